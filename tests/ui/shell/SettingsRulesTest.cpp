/*
 * Checks the settings rules that need no scene: building and opening links, parsing developer
 * amounts and judging gift codes. The mail tests take a finished link apart with a small decoder
 * and query splitter of their own, so the encoding is not checked by the code that made it.
 */
#include <gtest/gtest.h>

#include <map>

#include "ui/settings/Links.h"
#include "ui/settings/SettingPanelController.h"
#include "ui/settings/SettingsPopups.h"

namespace mk {
namespace {

// A plain URL decoder: %XX to the byte; anything else as it stands.
std::string Decode(const std::string& text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    // Both digits must be present, so a cut-off "%4" is copied as it stands. In "%40" the digits
    // give 64, which is '@', and the index skips them. Digits that are not hex make stoi throw.
    if (text[i] == '%' && i + 2 < text.size()) {
      out += static_cast<char>(std::stoi(text.substr(i + 1, 2), nullptr, 16));
      i += 2;
    } else {
      out += text[i];
    }
  }
  return out;
}

// The query of a mailto link split at '&' and '=' (which encoded fields cannot contain).
std::map<std::string, std::string> Query(const std::string& link) {
  std::map<std::string, std::string> fields;
  const auto q = link.find('?');
  std::string rest = link.substr(q + 1);
  std::size_t start = 0;
  while (start < rest.size()) {
    auto end = rest.find('&', start);
    // The last field has no '&' after it. Its end becomes the string's length, so the next start
    // lies beyond it and the loop stops.
    if (end == std::string::npos) end = rest.size();
    const std::string pair = rest.substr(start, end - start);
    const auto eq = pair.find('=');
    // Decoding comes after the split; the other way round, an encoded '&' inside a value would
    // start a new field.
    fields[pair.substr(0, eq)] = Decode(pair.substr(eq + 1));
    start = end + 1;
  }
  return fields;
}

TEST(MailLinkTest, EveryFieldIsEncodedSoDecodingGivesItBackAndNothingLeaksIntoTheQuery) {
  Links::MailFields f;
  f.address = "help@marigold.example";
  // Each value holds characters with a meaning in a link or a mail header: '&' and '=' here, then
  // a space and '?', quotes and a line break, and a non-ASCII sign in the body.
  f.userId = "u&cc=evil@x.example";
  f.deviceId = "id 1?x";
  f.deviceModel = "Pixel 9 \"Pro\"\r\nBcc: a@b";
  f.version = "0.1.0";
  f.type = "3";
  f.body = "Hello, kitchen & team = 100% ✓";
  for (bool settingsForm : {true, false}) {
    SCOPED_TRACE(settingsForm);
    const std::string link = Links::MailLink(f, settingsForm);
    EXPECT_EQ(link.rfind("mailto:help%40marigold.example?subject=", 0), 0u);
    // Read as unsigned so that a raw UTF-8 byte counts as 0x80 or more. The range leaves printable
    // ASCII without the space.
    for (unsigned char c : link) EXPECT_TRUE(c > 0x20 && c < 0x7f) << link;
    const auto query = Query(link);
    ASSERT_EQ(query.size(), 2u);  // only subject and body
    const std::string sep = settingsForm ? "___" : "###";
    EXPECT_EQ(query.at("subject"), "Marigold Kitchen Feedback_id_" + f.userId + sep + f.deviceId + sep +
                                       f.deviceModel + sep + f.version + sep + "Type:" + f.type);
    EXPECT_EQ(query.at("body"), f.body);
  }
}

TEST(MailLinkTest, OnlyHttpsPagesAndEncodedMailLinksAreOpened) {
  std::vector<std::string> opened;
  // The lambda holds a reference to a local vector, so the opener is reset before the test
  // returns.
  Links::SetOpener([&](const std::string& url) {
    opened.push_back(url);
    return true;
  });
  EXPECT_TRUE(Links::Open("https://marigold.example/privacy"));
  EXPECT_TRUE(Links::Open("mailto:a%40b?subject=x"));
  EXPECT_FALSE(Links::Open(""));
  EXPECT_FALSE(Links::Open("file:///etc/passwd"));
  EXPECT_FALSE(Links::Open("mailto:a@b?subject=two words"));
  Links::SetOpener(nullptr);
  // Only the two accepted links reached the opener; the three refused ones were stopped before it.
  EXPECT_EQ(opened.size(), 2u);
}

TEST(DeveloperInputTest, AmountsMustBeWholeNonNegativeNumbers) {
  // An empty optional means refused, which keeps a typed 0 apart from bad input. The text must be
  // digits from end to end, so " 7" and "12x" fail, and the last case is too large for a 32-bit
  // int.
  const std::pair<const char*, std::optional<int>> cases[] = {
      {"", std::nullopt},   {"abc", std::nullopt}, {"-5", std::nullopt}, {"12x", std::nullopt},
      {" 7", std::nullopt}, {"0", 0},              {"250", 250},         {"99999999999", std::nullopt}};
  for (const auto& [text, expected] : cases) {
    EXPECT_EQ(SettingPanelController::ParseAmount(text), expected) << '"' << text << '"';
  }
}

TEST(GiftCodeTest, RedeemNeedsMoreThanThreeCharacters) {
  EXPECT_FALSE(GiftCodePanel::CodeLooksValid(""));
  EXPECT_FALSE(GiftCodePanel::CodeLooksValid("ABC"));
  EXPECT_TRUE(GiftCodePanel::CodeLooksValid("ABCD"));
}

}  // namespace
}  // namespace mk

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/render/Fonts.h"

using engine::render::Fonts;

namespace {

// The bytes of each character of a UTF-8 text.
std::vector<std::string> Characters(const std::string& text) {
  std::vector<std::string> out;
  for (size_t i = 0; i < text.size();) {
    const unsigned char c = text[i];
    const size_t len = c < 0x80 ? 1 : c < 0xe0 ? 2 : c < 0xf0 ? 3 : 4;
    out.push_back(text.substr(i, len));
    i += len;
  }
  return out;
}

char32_t Codepoint(const std::string& ch) {
  const auto b = [&](size_t i) { return static_cast<char32_t>(static_cast<unsigned char>(ch[i])); };
  switch (ch.size()) {
    case 1:
      return b(0);
    case 2:
      return (b(0) & 0x1f) << 6 | (b(1) & 0x3f);
    case 3:
      return (b(0) & 0x0f) << 12 | (b(1) & 0x3f) << 6 | (b(2) & 0x3f);
    default:
      return (b(0) & 0x07) << 18 | (b(1) & 0x3f) << 12 | (b(2) & 0x3f) << 6 | (b(3) & 0x3f);
  }
}

}  // namespace

TEST(Fonts, ChineseJapaneseKoreanAndTheirFullWidthPunctuationNeedTheCjkFace) {
  const struct {
    const char* text;
    bool cjk;
  } cases[] = {
      {"设置", true},      {"設定", true},        {"설정", true},       {"タップ", true},
      {"。", true},        {"！", true},          {"：", true},         {"？", true},
      {"Settings", false}, {"Paramètres", false}, {"Настройки", false}, {"Cài đặt", false},
      {"×2", false},       {"→ …", false},        {"“OK”", false},      {"\xef\xbf\xbd", false},
  };
  for (const auto& c : cases) EXPECT_EQ(Fonts::NeedsCjk(c.text), c.cjk) << c.text;
}

TEST(Fonts, EveryWideCharacterOfTheCjkTablesIsDrawnWithTheCjkFace) {
  // A line of a wrapped text may hold a single character, so each one must pick the
  // face that has it: the Latin face has none of these.
  const std::filesystem::path folder = std::filesystem::path(MK_SOURCE_DATA_DIR) / "localization";
  for (const char* code : {"cn", "kr", "jp"}) {
    std::ifstream in(folder / (std::string(code) + ".json"));
    ASSERT_TRUE(in) << code;
    const nlohmann::json table = nlohmann::json::parse(in);
    for (const auto& [key, text] : table.items()) {
      for (const std::string& ch : Characters(text.get<std::string>())) {
        if (Codepoint(ch) >= 0x3000) {
          EXPECT_TRUE(Fonts::NeedsCjk(ch)) << code << " " << key << ": " << ch;
        }
      }
    }
  }
}

TEST(Fonts, CjkTextsAreMeasuredWithTheCjkFace) {
  ASSERT_TRUE(Fonts::HasCjkFont()) << "the game's packages install fonts-wqy-microhei";
  // CJK characters are a full em wide in a CJK face; the Latin face's empty boxes and
  // the per-character estimate are much narrower.
  for (const char* text : {"設定", "설정", "！", "タップ："}) {
    const float ems = static_cast<float>(Characters(text).size());
    EXPECT_NEAR(Fonts::MeasureWidth(text, 40.f), 40.f * ems, 4.f * ems) << text;
  }
}

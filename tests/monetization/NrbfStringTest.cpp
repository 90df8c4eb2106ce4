/*
 * Pins the byte layout that NrbfString::Wrap puts around a text and Unwrap takes off again: a
 * fixed 22-byte header, the text's length, the text itself and the end byte 0x0B. The tests
 * compare Wrap's output with bytes built by hand, send texts of chosen lengths through both calls,
 * and alter good streams to see Unwrap refuse them with an error.
 */
#include <gtest/gtest.h>

#include <string>

#include "monetization/NrbfString.h"

namespace mk {
namespace {

std::string Bytes(std::initializer_list<int> values) {
  std::string out;
  for (int v : values) out.push_back(static_cast<char>(v));
  return out;
}

// Built from numbers because a plain string literal would end at its first zero byte.
const std::string kHeader =
    Bytes({0x00, 1, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 1, 0, 0, 0, 0, 0, 0, 0, 0x06, 1, 0, 0, 0});

TEST(NrbfStringTest, AnEmptyCollectionHasTheExactStreamBytes) {
  const std::string text = R"({"adsCollection":[]})";
  EXPECT_EQ(text.size(), 20u);
  EXPECT_EQ(NrbfString::Wrap(text), kHeader + Bytes({20}) + text + Bytes({0x0B}));
}

TEST(NrbfStringTest, LengthsUseSevenBitGroupsLowFirst) {
  // Each length byte carries seven bits, and 0x80 marks that more follow: 127 fits one byte, while
  // 128 splits into 0 and 1 and gives 0x80 0x01.
  struct Case {
    std::size_t length;
    std::string prefix;
  } cases[] = {{0, Bytes({0})},
               {127, Bytes({0x7F})},
               {128, Bytes({0x80, 0x01})},
               {16383, Bytes({0xFF, 0x7F})},
               {16384, Bytes({0x80, 0x80, 0x01})}};
  for (const auto& c : cases) {
    const std::string text(c.length, 'a');
    const std::string stream = NrbfString::Wrap(text);
    EXPECT_EQ(stream.substr(22, c.prefix.size()), c.prefix) << c.length;
    EXPECT_EQ(stream.size(), 22 + c.prefix.size() + c.length + 1) << c.length;
    EXPECT_EQ(NrbfString::Unwrap(stream), text) << c.length;
  }
}

TEST(NrbfStringTest, StaleBytesAfterTheEndRecordAreIgnored) {
  EXPECT_EQ(NrbfString::Unwrap(NrbfString::Wrap("{}") + "x}]"), "{}");
}

TEST(NrbfStringTest, AnythingButTheStrictLayoutIsRefused) {
  const std::string good = NrbfString::Wrap("{}");
  // Changes one byte in a copy, so every case starts from the good stream. Offset 22 is the
  // length: 100 there promises more than the three bytes that follow.
  auto with = [&](std::size_t at, int value) {
    std::string s = good;
    s[at] = static_cast<char>(value);
    return s;
  };
  struct Case {
    const char* what;
    std::string bytes;
  } cases[] = {
      {"empty", ""},
      {"plain JSON", "{\"adsCollection\":[]}"},
      {"another first record", with(0, 0x0C)},
      {"another root id", with(1, 2)},
      {"another version", with(9, 2)},
      {"root not a string", with(17, 0x05)},
      {"another object id", with(18, 7)},
      {"length past the data", with(22, 100)},
      {"no end record", good.substr(0, good.size() - 1)},
      {"another end record", with(good.size() - 1, 0x0A)},
      {"six length bytes", kHeader + Bytes({0x80, 0x80, 0x80, 0x80, 0x80, 0x01}) + "{}" + Bytes({0x0B})},
      {"length above 31 bits", kHeader + Bytes({0xFF, 0xFF, 0xFF, 0xFF, 0x0F}) + Bytes({0x0B})},
      {"length cut off", kHeader + Bytes({0x80})},
  };
  for (const auto& c : cases) {
    std::string error;
    EXPECT_EQ(NrbfString::Unwrap(c.bytes, &error), std::nullopt) << c.what;
    EXPECT_FALSE(error.empty()) << c.what;
  }
}

}  // namespace
}  // namespace mk

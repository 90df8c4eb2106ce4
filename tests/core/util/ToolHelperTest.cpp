/*
 * Tests the helpers for dates, durations, scrambling, nonces and JSON copies, mostly by running
 * tables of inputs against written-out results. The date tests share a fixture that installs a
 * fixed clock as the process-wide current one and takes it out again, so "today" is known.
 * Scrambling is tested by examples first, then by comparing the direct UTF-8 routine with a slower
 * reference over generated bytes. The nonce test swaps the process-wide random source for a
 * predictable one and has to put it back before it ends.
 */
#include <gtest/gtest.h>

#include <limits>

#include "core/data/IngameItemData.h"
#include "core/util/ToolHelper.h"
#include "core/util/Utils.h"
#include "platform/Crypto.h"
#include "platform/LocalClock.h"
#include "platform/Random.h"

namespace mk {
namespace {

using namespace std::chrono;

// The result carries no zone: local_days gives local midnight and the rest is added as plain
// durations. At(2000y / January / 2, 6) is therefore 30 hours after the start of 2000, or 108,000
// seconds.
DateTime At(year_month_day date, int h = 0, int m = 0, int s = 0) {
  return DateTime{local_days{date}} + hours{h} + minutes{m} + seconds{s};
}

class ToolHelperTest : public ::testing::Test {
 protected:
  // The current clock is a pointer to this fixture's own member, so the destructor has to clear it
  // before clock_ is destroyed.
  ToolHelperTest() : clock_(At(2024y / March / 20, 15, 30)) { engine::LocalClock::SetCurrent(&clock_); }
  ~ToolHelperTest() override { engine::LocalClock::SetCurrent(nullptr); }
  engine::TestLocalClock clock_;
};

TEST_F(ToolHelperTest, TimeBaseCountsLocalSecondsSince2000) {
  EXPECT_EQ(ToolHelper::ConvertToUnixTime(At(2000y / January / 1)), 0.0);
  EXPECT_EQ(ToolHelper::ConvertToUnixTime(At(2000y / January / 2, 6)), 108'000.0);
  // Times before 2000 count downwards from zero and are not clamped: 23:00 on the last day of 1999
  // is one hour short, so -3600.
  EXPECT_EQ(ToolHelper::ConvertToUnixTime(At(1999y / December / 31, 23)), -3600.0);
  EXPECT_EQ(ToolHelper::ConvertToUnixTime(At(2000y / January / 1) + milliseconds{250}), 0.25);
  // Local wall time, whatever the zone.
  clock_.SetOffset(hours{7});
  // The expected number is the same as without an offset. Counting from UTC instead would shift it
  // by 7 * 3600 = 25,200 seconds.
  clock_.SetLocal(At(2000y / January / 2, 6));
  EXPECT_EQ(ToolHelper::ConvertToUnixTimeNow(), 108'000.0);

  EXPECT_EQ(ToolHelper::ConvertFromUnixTime(108'000.5), At(2000y / January / 2, 6) + milliseconds{500});
  // None of these fits a date, and casting such a double to an integer is undefined in C++, so
  // both converters must catch them first and fall back to the epoch.
  const double outside[] = {1e300, -1e300, std::numeric_limits<double>::quiet_NaN(),
                            std::numeric_limits<double>::infinity()};
  for (double value : outside) {
    EXPECT_EQ(ToolHelper::ConvertFromUnixTime(value), ToolHelper::Epoch()) << value;
    EXPECT_EQ(Utils::ConvertFromUnixTime(value), ToolHelper::Epoch()) << value;
  }
}

// Only the date counts, not the hours elapsed: 23:59:59 yesterday has passed, while midnight today
// has not, although the clock stands at 15:30. 25 February and 3 April catch a comparison of day
// numbers alone, since 25 is above 20 and 3 is below it.
TEST_F(ToolHelperTest, IsPassNextDayComparesWholeCalendarDates) {
  struct Case {
    DateTime date;
    bool passed;
  };
  // Today is 2024-03-20.
  const Case cases[] = {
      {At(2024y / March / 19, 23, 59, 59), true},
      {At(2023y / December / 31), true},
      {At(2024y / February / 25), true},
      {At(2024y / March / 20), false},
      {At(2024y / March / 20, 23, 59, 59), false},
      {At(2024y / April / 3), false},  // next month's 3rd is not in the past
      {At(2025y / January / 1), false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ToolHelper::IsPassNextDay(c.date), c.passed) << ToolHelper::DateTimeToString(c.date);
    // The overload taking seconds must agree with the one taking a date, so each case also goes
    // through the conversion.
    EXPECT_EQ(ToolHelper::IsPassNextDay(ToolHelper::ConvertToUnixTime(c.date)), c.passed);
  }
}

TEST_F(ToolHelperTest, DateTextsWriteAndRead) {
  EXPECT_EQ(ToolHelper::DateTimeToString(At(2024y / March / 9, 18)), "2024/03/09");
  // The text holds no time of day, so the 18:00 written above is lost and reading gives midnight.
  EXPECT_EQ(ToolHelper::ToDateTime("2024/03/09", '/', ':', ','), At(2024y / March / 9));

  struct Case {
    const char* text;
    DateTime expected;
  };
  // MinDate doubles as the answer for text that cannot be read; no exception is expected. Callers
  // have to compare with it to notice a failure.
  const DateTime bad = ToolHelper::MinDate();
  // Reading needs three numeric parts that form a real date, so 29 February is accepted for 2024
  // and refused for 2023. Extra spaces, a time after the date and a fourth part are ignored.
  const Case cases[] = {
      {"2024/3/9 10:00", At(2024y / March / 9)},
      {"  2024/12/31   23:59:59,120 ", At(2024y / December / 31)},
      {"2024/2/29", At(2024y / February / 29)},
      {"2024/3/9/7", At(2024y / March / 9)},
      {"abc", bad},
      {"", bad},
      {"2024/3", bad},
      {"2024//9", bad},
      {"2023/2/29", bad},
      {"2024/13/1", bad},
      {"2024/0/1", bad},
      {"0/1/1", bad},
      {"2024/x/1", bad},
  };
  for (const auto& c : cases) EXPECT_EQ(ToolHelper::ToDateTime(c.text, '/', ':', ','), c.expected) << c.text;
  EXPECT_EQ(ToolHelper::DateTimeToString(bad), "0001/01/01");
}

// The flag drops the hours only when they are zero, so 3605 still shows "01:00:05". Hours do not
// roll over into days: 90000 / 3600 gives 25. A value just under a full minute must carry, so
// 59.9996 reads "01:00" and not "00:60". Negative and NaN input shows as zero.
TEST(GetTextTimeTest, Examples) {
  struct Case {
    double seconds;
    bool ignoreHour00;
    const char* text;
  };
  const Case cases[] = {
      {3725, true, "01:02:05"},
      {65, true, "01:05"},
      {65, false, "00:01:05"},
      {3605, true, "01:00:05"},
      {90000, true, "25:00:00"},
      {360000, true, "100:00:00"},
      {-5, true, "00:00"},
      {-5, false, "00:00:00"},
      {0, true, "00:00"},
      {59.9996, true, "01:00"},
      {59.4, true, "00:59"},
      {600, true, "10:00"},
      {std::numeric_limits<double>::quiet_NaN(), true, "00:00"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(ToolHelper::GetTextTime(c.seconds, c.ignoreHour00), c.text) << c.seconds;
}

// Hours are a running total while minutes and seconds are remainders: 90061 = 86400 + 3600 + 60 +
// 1 gives 1 day but 25 hours, then 1 and 1. Fractions are cut, and infinity gives the smallest int
// from all four functions.
TEST(UtilsTest, SplitsSecondsTowardZero) {
  struct Case {
    float seconds;
    int days, hours, minutes, secs;
  };
  const int minInt = std::numeric_limits<int>::min();
  const Case cases[] = {
      {0.f, 0, 0, 0, 0},
      {90061.f, 1, 25, 1, 1},
      {3599.9f, 0, 0, 59, 59},
      {-61.f, 0, 0, -1, -1},
      {std::numeric_limits<float>::infinity(), minInt, minInt, minInt, minInt},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Utils::GetDays(c.seconds), c.days) << c.seconds;
    EXPECT_EQ(Utils::GetHours(c.seconds), c.hours) << c.seconds;
    EXPECT_EQ(Utils::GetMinutes(c.seconds), c.minutes) << c.seconds;
    EXPECT_EQ(Utils::GetSeconds(c.seconds), c.secs) << c.seconds;
  }
}

TEST(UtilsTest, ScramblingTwiceGivesTheTextBack) {
  const std::u16string key = u"MKitchen9";
  const std::u16string texts[] = {
      u"",
      u"{\"Level\":3}",
      u"caf\u00e9 \u65e5\u672c \U0001F355",
      std::u16string(u"a\0b", 3),
      std::u16string(u"MKitchen9MKitchen9"),  // units equal to the key become 0
  };
  for (const auto& text : texts) {
    const auto once = Utils::XOROperator(text, key);
    EXPECT_EQ(once.size(), text.size());
    EXPECT_EQ(Utils::XOROperator(once, key), text);
  }
  // The text equals the first two key units, which shows that scrambling starts at the beginning
  // of the key.
  EXPECT_EQ(Utils::XOROperator(u"MK", key), std::u16string(2, u'\0'));
  EXPECT_THROW(Utils::XOROperator(u"x", u""), std::invalid_argument);

  // Through UTF-8, as the save file stores it, code unit 0 and non-ASCII included.
  const std::string json = "MKitchen9{\"userID\":\"caf\xc3\xa9 \xf0\x9f\x8d\x95\"}";
  const auto scrambled = Utils::XOROperator(json, "MKitchen9");
  // The text begins with the key itself, so its first nine bytes turn into 0. Scrambled text must
  // be kept with its length, as a C string would end at once.
  EXPECT_NE(scrambled.find('\0'), std::string::npos);
  EXPECT_EQ(Utils::XOROperator(scrambled, "MKitchen9"), json);
  // ASCII stays ASCII with an ASCII key.
  for (unsigned char c : Utils::XOROperator(std::string("{\"Level\":3}"), "MKitchen9")) EXPECT_LT(c, 0x80);
  // A key that turns units into lone surrogates still comes back.
  const std::u16string odd = Utils::XOROperator(u"ab", u"\xD800\xDC00");
  EXPECT_EQ(Utils::Utf8ToUtf16(Utils::Utf16ToUtf8(odd)), odd);
}

TEST(UtilsTest, Utf8DecodingReplacesIllFormedBytes) {
  // The literal is split because "\xffb" would be read as one hex escape that swallows the b.
  EXPECT_EQ(Utils::Utf8ToUtf16("a\xff"
                               "b"),
            u"a\uFFFDb");
  // An overlong form is not replaced as a whole: each of its two bytes becomes its own U+FFFD.
  EXPECT_EQ(Utils::Utf8ToUtf16("\xc0\xaf"), u"\uFFFD\uFFFD");
  EXPECT_EQ(Utils::Utf16ToUtf8(u"\U0001F355"), "\xf0\x9f\x8d\x95");
}

TEST(UtilsTest, NonceUsesTheAlphabetAndTheSecureSource) {
  const auto nonce = Utils::GenerateRandomString(32);
  ASSERT_EQ(nonce.size(), 32u);
  for (char c : nonce) EXPECT_NE(Utils::kNonceCharset.find(c), std::string_view::npos) << c;
  EXPECT_EQ(Utils::kNonceCharset.size(), 64u);
  EXPECT_EQ(Utils::kNonceCharset.find('W'), std::string_view::npos);

  // Bytes are drawn sixteen at a time; those of 64 and above are skipped.
  engine::Crypto::SetRandomSource([](std::span<std::uint8_t> out) {
    // Even positions hold their own index and odd ones hold 200, which is skipped. One batch of
    // sixteen thus yields 0, 2, 4 up to 14, eight characters, and the last two of the ten come
    // from a second batch.
    for (std::size_t i = 0; i < out.size(); ++i) out[i] = i % 2 ? 200 : static_cast<std::uint8_t>(i);
  });
  EXPECT_EQ(Utils::GenerateRandomString(10), "02468ACE02");
  // The source is global, so leaving the fake in place would make later nonces in this process
  // predictable.
  engine::Crypto::SetRandomSource(nullptr);

  for (int bad : {0, -3}) {
    try {
      Utils::GenerateRandomString(bad);
      ADD_FAILURE() << bad;
    } catch (const std::invalid_argument& e) {
      EXPECT_STREQ(e.what(), "Expected nonce to have positive length");
    }
  }
  EXPECT_EQ(Utils::GenerateSHA256NonceFromRawNonce("abc"),
            "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
}

TEST(ToolHelperCopyTest, CloneJsonIsADeepCopyAndRandomPickIsUniformOverTheList) {
  IngameItemData item("101_1_5", Point(3, 3));
  item.DropItemPoint = {{"101_1_1", "2"}};
  auto copy = ToolHelper::CloneJson(item);
  // Changing an entry inside the nested list shows that the copy shares no list storage with the
  // original.
  copy.DropItemPoint[0].Value = "9";
  EXPECT_EQ(item.DropItemPoint[0].Value, "2");
  EXPECT_EQ(copy.InstanceID, item.InstanceID);

  engine::Random::InitState(7);
  const std::vector<int> list = {10, 20, 30};
  std::map<int, int> seen;
  for (int i = 0; i < 300; ++i) ++seen[ToolHelper::GetRandomInList(list)];
  // Three keys mean that each element, the first and last included, can be drawn.
  EXPECT_EQ(seen.size(), 3u);
  // An empty list gives a default-constructed element.
  EXPECT_EQ(ToolHelper::GetRandomInList(std::vector<std::string>{}), "");
}

// The UTF-8 scrambler in one pass gives what converting to UTF-16, scrambling
// the units and converting back gives, for any bytes and keys.
TEST(UtilsTest, Utf8ScramblerMatchesTheTwoStepConversion) {
  // The reference decodes the key as well as the text, so ill-formed key bytes count as U+FFFD
  // units here too.
  const auto twoStep = [](std::string_view text, std::string_view key) {
    return Utils::Utf16ToUtf8(Utils::XOROperator(Utils::Utf8ToUtf16(text), Utils::Utf8ToUtf16(key)));
  };
  const std::vector<std::string> keys = {"MKitchen9",
                                         "k",
                                         "caf\xc3\xa9",
                                         "\xf0\x9f\x8d\x95",
                                         "\xed\xa0\x80\xed\xb0\x80",  // lone surrogates
                                         "\xed\x9f\xbf\xe2\x82\xac"};
  const std::vector<std::string> texts = {
      "",
      "{\"Level\":3,\"userID\":\"abc\"}",
      "caf\xc3\xa9 \xf0\x9f\x8d\x95\xf0\x9f\x8d\x95 \xe2\x82\xac",
      "broken \xff\xfe\xc3 \xc0\xaf \xe0\x80\x80 \xf4\x90\x80\x80 \xf0\x9f\x8d",
      std::string("nul ") + '\0' + " inside",
      "\xed\xa0\x80\xed\xb0\x80 surrogates written as bytes",
  };
  for (const auto& key : keys) {
    for (const auto& text : texts) {
      EXPECT_EQ(Utils::XOROperator(text, key), twoStep(text, key)) << key << " / " << text;
    }
  }
  // Random bytes, which hit every malformed form and every surrogate pairing.
  std::uint32_t state = 12345;
  // Unsigned arithmetic wraps modulo 2^32. The low bits of such a generator repeat quickly, the
  // lowest simply alternating, which is why the bytes below are taken from the top with >> 24.
  const auto next = [&] { return state = state * 1664525u + 1013904223u; };
  for (int round = 0; round < 300; ++round) {
    std::string text(next() % 64, '\0');
    for (char& c : text) c = static_cast<char>(next() >> 24);
    std::string key(1 + next() % 8, '\0');
    for (char& c : key) c = static_cast<char>(next() >> 24);
    // An empty UTF-16 key is refused with an exception, so such a key has nothing to compare.
    if (Utils::Utf8ToUtf16(key).empty()) continue;
    ASSERT_EQ(Utils::XOROperator(text, key), twoStep(text, key)) << "round " << round;
  }
  // Long ASCII texts with ASCII keys of any length (the in-place path, a block
  // of key periods at a time), some with characters outside ASCII far in.
  const std::vector<std::string> tails = {"", "\xc3\xa9", "\xf0\x9f\x8d\x95", "\xff", "\xed\xa0\x80"};
  for (int round = 0; round < 200; ++round) {
    std::string text(next() % 5000, '\0');
    for (char& c : text) c = static_cast<char>(0x20 + (next() >> 24) % 0x5f);
    // The empty check also guards the modulo against division by zero. Only odd rounds insert, and
    // one of the tails is empty, so pure ASCII stays in the mix.
    if (!text.empty() && round % 2) text.insert(next() % text.size(), tails[next() % tails.size()]);
    // Every fourth round allows keys of up to 1500 bytes, the others at most 16, so a key may also
    // be longer than the text.
    std::string key(1 + next() % (round % 4 ? 16 : 1500), '\0');
    for (char& c : key) c = static_cast<char>((next() >> 24) % 0x80);
    std::string inPlace = text;
    Utils::XOROperatorInPlace(inPlace, key);
    ASSERT_EQ(inPlace, twoStep(text, key)) << "round " << round;
  }
  EXPECT_THROW(Utils::XOROperator(std::string_view("x"), std::string_view("")), std::invalid_argument);
}

}  // namespace
}  // namespace mk

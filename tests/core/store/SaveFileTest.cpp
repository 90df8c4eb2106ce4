/*
 * Checks the save format: the record's JSON, XOR-ed one UTF-16 unit at a time with a repeating key
 * and stored as UTF-8. The first test has the data store write a real file and reads it with a
 * separate decoder, so an error shared by the production encoder and decoder would still show. The
 * others call the scrambler and SaveFile::Decode directly, or change the key in the current
 * settings before the store starts.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "core/store/SaveFile.h"
#include "core/store/StoreFixture.h"
#include "core/util/Utils.h"
#include "platform/AtomicFile.h"

namespace mk {
namespace {

using testing::StoreFixture;

// An independent reading of the format: UTF-8 bytes to UTF-16 code units, each
// XOR-ed with the key's unit at position i mod key length.
std::u16string DecodeUtf8ToUtf16(const std::string& bytes) {
  std::u16string out;
  for (std::size_t i = 0; i < bytes.size();) {
    const auto b = static_cast<unsigned char>(bytes[i]);
    char32_t cp = 0;
    int extra = 0;
    if (b < 0x80) {
      cp = b;
    } else if ((b & 0xE0) == 0xC0) {
      cp = b & 0x1F;
      extra = 1;
    } else if ((b & 0xF0) == 0xE0) {
      cp = b & 0x0F;
      extra = 2;
    } else {
      cp = b & 0x07;
      extra = 3;
    }
    // Each continuation byte adds six bits, and the lead byte alone decides how many are read, so
    // the input must be well-formed UTF-8. For "ë", bytes C3 AB, the lead gives 3 and (3 << 6) |
    // 0x2B is 0xEB.
    for (int k = 1; k <= extra; ++k) cp = (cp << 6) | (static_cast<unsigned char>(bytes[i + k]) & 0x3F);
    i += 1 + extra;
    // A character beyond 0xFFFF becomes two units, and each takes its own key position. The pan
    // emoji U+1F373 leaves 0xF373 after the subtraction, which splits into 0xD83C and 0xDF73.
    if (cp >= 0x10000) {
      cp -= 0x10000;
      out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
      out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
    } else {
      out.push_back(static_cast<char16_t>(cp));
    }
  }
  return out;
}

std::string ReadBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

class SaveFileTest : public StoreFixture {};

TEST_F(SaveFileTest, TheFileIsTheJsonOfTheRecordXoredUnitByUnitWithTheKey) {
  auto& data = Loaded();
  data.gameData->userID = "Zoë 料理 🍳";  // two- and three-byte characters and a surrogate pair
  data.gameData->Tutorials = {"ShowEventPass"};
  data.SaveData(false);

  const std::string key = settings_.GetString("save.key");
  // The loop below repeats the key with a literal 9, so a key of another length has to stop the
  // test here.
  ASSERT_EQ(key.size(), 9u);
  const std::u16string scrambled = DecodeUtf8ToUtf16(ReadBytes(DataFile()));
  const std::u16string expected = DecodeUtf8ToUtf16(engine::JsonRecord::ToJson(*data.gameData));
  ASSERT_EQ(scrambled.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    ASSERT_EQ(static_cast<char16_t>(scrambled[i] ^ static_cast<char16_t>(key[i % 9])), expected[i])
        << "unit " << i;
  }
  EXPECT_NE(ReadBytes(DataFile()).substr(0, 3), "\xEF\xBB\xBF");
}

TEST_F(SaveFileTest, ScramblingIsItsOwnInverseAndKeepsAsciiAscii) {
  const std::string json = R"({"Level":3,"userID":"abc"})";
  const std::string once = Utils::XOROperator(json, "MKitchen9");
  // Two values below 0x80 also XOR to a value below 0x80, so each character stays one byte: '{'
  // (0x7B) with 'M' (0x4D) gives 0x36.
  for (unsigned char c : once) EXPECT_LT(c, 0x80);
  EXPECT_EQ(Utils::XOROperator(once, "MKitchen9"), json);
}

TEST_F(SaveFileTest, ABomIsAcceptedAndMissingKeysKeepNewRecordValues) {
  const std::string key = "MKitchen9";
  const std::string file = "\xEF\xBB\xBF" + Utils::XOROperator(R"({"Level":7,"unknown":1})", key);
  // The mark goes in front of the scrambled text, so Decode has to drop it before applying the
  // key; counted as a unit, it would shift each later character by one key position.
  GameData read = SaveFile::Decode(file, key);
  EXPECT_EQ(read.Level, 7);
  EXPECT_EQ(read.InventorySlot, 3);
  EXPECT_EQ(read.Day, 1);
  EXPECT_THROW(SaveFile::Decode(Utils::XOROperator(R"({"Level":7,)", key), key), engine::JsonError);
}

TEST_F(SaveFileTest, TheKeyIsTheSetting) {
  engine::Settings other =
      engine::Settings::LoadFrom(std::filesystem::path(MK_SOURCE_DATA_DIR) / "settings.json",
                                 dir_ / "none.json", {"save.key=Abcdefghi"});
  engine::Settings::SetCurrent(&other);
  auto& data = Loaded();
  EXPECT_EQ(data.KEY, "Abcdefghi");
  const GameData read = SaveFile::Decode(ReadBytes(DataFile()), "Abcdefghi");
  EXPECT_EQ(read.Level, data.gameData->Level);
  EXPECT_THROW(SaveFile::Decode(ReadBytes(DataFile()), settings_.GetString("save.key")), engine::JsonError);
  // `other` ends with this test body while the fixture's application lives on until the fixture's
  // destructor, so the current settings go back to the fixture's member first.
  engine::Settings::SetCurrent(&settings_);
}

}  // namespace
}  // namespace mk

// The save's bytes never change with the encoder behind them: representative
// saves encode exactly to the files an earlier build wrote (kept under
// saves/), and to an independent encoding (the JSON library's own dump of the
// record, scrambled unit by unit through UTF-16).

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "core/store/SaveFile.h"
#include "core/util/Utils.h"
#include "platform/AtomicFile.h"
#include "support/TempFolder.h"

namespace mk {
namespace {

const std::filesystem::path kSaves =
    std::filesystem::path(MK_TEST_DATA_DIR).parent_path() / "core/store/saves";
constexpr std::string_view kKey = "MKitchen9";

IngameItemData Item(std::string id, int x, int y, int n) {
  IngameItemData item(std::move(id), Point{x, y});
  item.InstanceID = std::string(32, static_cast<char>('a' + n % 6)) + std::to_string(n);
  return item;
}

GameData Empty() {
  GameData data;
  data.EnergyTimeStamp = 0;
  return data;
}

// Every field set, with the values a played game has: time stamps with
// fractions, pity counters, statuses, a float price.
GameData FullBoard() {
  GameData data = Empty();
  int n = 0;
  for (int x = 0; x < 9; ++x) {
    for (int y = 0; y < 7; ++y) {
      IngameItemData item = Item("2_" + std::to_string(x + 1) + "_" + std::to_string(y % 3 + 1), x, y, n++);
      item.ITEM_STATUS = static_cast<ITEM_STATUS>(n % 5);
      item.DropItemPoint = {{"2_1_1", std::to_string(n)}, {"2_2_1", "0.5"}};
      item.Stack = n % 4;
      item.CurrentItemCandrop = 20 - n % 20;
      item.DropItemTimeStamp = n % 3 == 0 ? 0 : 1766880000.25 + n * 13.1;
      item.SubTypeDropPoint = n % 2 ? std::vector<KeyValue>{{"7", "3"}} : std::vector<KeyValue>{};
      item.StackSubType = n % 2;
      item.SubTypeDropTimeStamp = -1.5 * n;
      item.BubbleTimeStamp = n % 7 == 0 ? 1e21 : 0.1 * n;
      item.InInventoryTimeStamp = 1766880123.456789;
      item.UnlockStart = n % 3;
      item.IsHaveItemRank = n % 2 == 0;
      data.IIDOnBoard.push_back(std::move(item));
    }
  }
  data.IIDOnBoard_Mini = {Item("9_1_1", 0, 0, 100), Item("9_1_2", 4, 4, 101)};
  data.ListInitItemIDs = {{"1_1_1", {"2_1_1", "2_1_2", "3_1_1"}}, {"1_2_1", {}}};
  data.ListInitItemIDs_Mini = {{"9_0_1", {"9_1_1"}}};
  data.ListItemInQueue = {Item("2_1_3", 0, 0, 200)};
  data.CurrentTasks = {"0_1_1", "0_1_2"};
  data.DoneTasks = {"0_0_1", "0_0_2", "0_0_3"};
  data.CheckFADoneTasks = {"0_0_1"};
  data.CurrentUnlockItemLevel = {{"2", "5"}, {"3", "2"}};
  data.CurrentUnlockItemLevel_Mini = {{"9", "1"}};
  data.Tutorials = {"3_1_3", "ShowEventPass", "ShowEventRank2"};
  data.decorationStates = {DecorationState{}, DecorationState{}};
  data.decorationStates[0].id = 101;
  data.decorationStates[0].skins = {1, 0, -1};
  data.decorationStates[1].id = 102;
  data.collectibles = {{1000000, 1234567}, {2000000, -3}, {3000000, 100}, {4000000, 0}};
  data.ListDiscoveryID = {"2_1_5"};
  data.ListMiniDiscoveryID = {};
  data.ListCurrentDailyTasks = {{"d_1", "0"}};
  data.ListDailyMission = {{"m_1", "2"}, {"m_2", "1"}};
  data.EnergyTimeStamp = 1766880000.5;
  data.unlimitedEnergyTimeStamp = 1766883600;
  data.unlimitedEnergyTime = 3600;
  data.Level = 27;
  data.AmountIAP = 2;
  data.Day = 14;
  data.InventorySlot = 9;
  data.SaveTime = 1766889999.999;
  data.userID = "u-5f3a";
  data.CurrentUnlockChest = "6_1_1";
  data.PlayerTier = 2;
  data.AdsSpeedUpTimeStamp = 1766880000.125;
  data.user_iap_value = 19.99f;
  data.BuyEnergyByGem = 3;
  data.DailyMissionMilstone = 4;
  data.StoreTransactions = {"tx-1", "tx-2"};
  return data;
}

GameData LargeInventory() {
  GameData data = FullBoard();
  for (int i = 0; i < 120; ++i) {
    IngameItemData item = Item("4_" + std::to_string(i % 9) + "_1", 0, 0, 300 + i);
    item.InInventoryTimeStamp = 1766880000 + i;
    data.IIDInInventory.push_back(std::move(item));
  }
  return data;
}

// Texts the writer must escape or repair: non-ASCII letters, a surrogate
// pair, quotes, backslashes, control characters, DEL, bytes that are not
// UTF-8, an encoded surrogate; and numbers JSON cannot hold.
GameData UnicodeAndOddValues() {
  GameData data = Empty();
  data.userID = "Zoë 料理 🍳";
  data.CurrentUnlockChest = "quote\" back\\slash /\b\f\n\r\t\x01\x1f\x7f";
  data.Tutorials = {"\xff\xfe broken", "\xED\xA0\x80 surrogate", "\xC3", "ok", ""};
  data.StoreTransactions = {"日本語", "emoji 🍳🍰", "mixed é\"\n"};
  data.IIDOnBoard = {Item("名前", 1, 2, 7)};
  data.IIDOnBoard[0].DropItemPoint = {{"ключ", "значение"}};
  data.EnergyTimeStamp = std::numeric_limits<double>::quiet_NaN();
  data.unlimitedEnergyTimeStamp = std::numeric_limits<double>::infinity();
  data.AdsSpeedUpTimeStamp = -0.0;
  data.SaveTime = std::numeric_limits<double>::denorm_min();
  data.user_iap_value = std::numeric_limits<float>::infinity();
  data.unlimitedEnergyTime = std::numeric_limits<int>::min();
  data.Level = std::numeric_limits<int>::max();
  return data;
}

struct Case {
  const char* name;
  std::function<GameData()> make;
  std::string key;
};

const std::vector<Case>& Cases() {
  static const std::vector<Case> cases = {
      {"empty", Empty, std::string(kKey)},
      {"full-board", FullBoard, std::string(kKey)},
      {"inventory", LargeInventory, std::string(kKey)},
      {"unicode", UnicodeAndOddValues, std::string(kKey)},
      // A key outside ASCII turns ASCII text into longer characters.
      {"unicode-key", UnicodeAndOddValues, "Clé🔑料"},
      {"full-board-unicode-key", FullBoard, "Clé🔑料"},
  };
  return cases;
}

// The record dumped by the JSON library, each UTF-16 unit XOR-ed with the key's.
std::string IndependentEncoding(const GameData& data, std::string_view key) {
  engine::json_detail::Out document;
  engine::json_detail::Write<engine::json_detail::Dialect::PlainRecord>(document, data);
  const std::string json = engine::json_detail::Dump(document, false);
  return Utils::Utf16ToUtf8(Utils::XOROperator(Utils::Utf8ToUtf16(json), Utils::Utf8ToUtf16(key)));
}

// When the save format gains a field, MK_WRITE_SAVE_FIXTURES=1 writes the
// files anew from the independent encoding; review their diff before keeping it.
TEST(SaveEncodingTest, RepresentativeSavesEncodeToTheBytesAnEarlierBuildWrote) {
  for (const Case& c : Cases()) {
    SCOPED_TRACE(c.name);
    const GameData data = c.make();
    if (std::getenv("MK_WRITE_SAVE_FIXTURES")) {
      ASSERT_TRUE(engine::WriteFileAtomically(kSaves / (std::string(c.name) + ".dat"),
                                              IndependentEncoding(data, c.key)));
    }
    const auto stored = engine::ReadFile(kSaves / (std::string(c.name) + ".dat"));
    ASSERT_TRUE(stored) << "missing " << c.name << ".dat";
    const std::string encoded = SaveFile::Encode(data, c.key);
    EXPECT_EQ(encoded.size(), stored->size());
    EXPECT_TRUE(encoded == *stored) << "the encoder's bytes differ from the stored file";
    EXPECT_TRUE(encoded == IndependentEncoding(data, c.key)) << "the encoder differs from the library's dump";
    // A stored file reads back to a record that encodes to it again.
    EXPECT_TRUE(SaveFile::Encode(SaveFile::Decode(*stored, c.key), c.key) == *stored);
  }
}

TEST(SaveEncodingTest, AWrittenSaveIsTheEncodingAndReusingTheBufferLeavesNoTail) {
  TempFolder dir;
  // Large, then small, then large again: a buffer kept between writes must
  // hold exactly each save's bytes.
  for (const char* name : {"inventory", "empty", "unicode-key", "full-board", "inventory"}) {
    SCOPED_TRACE(name);
    const Case& c = *std::find_if(Cases().begin(), Cases().end(),
                                  [&](const Case& k) { return k.name == std::string(name); });
    const GameData data = c.make();
    ASSERT_TRUE(SaveFile::Write(dir / "data.dat", data, c.key));
    const auto written = engine::ReadFile(dir / "data.dat");
    ASSERT_TRUE(written);
    EXPECT_TRUE(*written == IndependentEncoding(data, c.key));
  }
}

}  // namespace
}  // namespace mk

/*
 * Pins the saved form and the small rules of the game's data records: key order, defaults,
 * instance ids, starting drops, number texts, costs, points and decoration skins. Most tests build
 * a record, write or parse it as JSON, and compare the result with literal values. Those that
 * build a GameData first create a FixedClock, since a new record takes timestamps from the current
 * clock. The literal keys and numbers describe existing saves, so changing one means changing the
 * save format.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <regex>

#include "core/data/ConfigRecords.h"
#include "core/data/GameData.h"
#include "core/util/ToolHelper.h"
#include "platform/JsonMapping.h"
#include "platform/JsonRecord.h"
#include "platform/LocalClock.h"

namespace mk {
namespace {

using namespace std::chrono;

// Sets the current local time to 10:00 on 9 March 2024 for as long as the object lives. It hands
// out a pointer to its own member, so it must not be copied or moved, and it has to be declared
// before the records that read the time.
class FixedClock {
 public:
  FixedClock() : clock_(local_days{2024y / March / 9} + hours{10}) {
    engine::LocalClock::SetCurrent(&clock_);
  }
  // Withdraws the pointer before clock_ is destroyed, so that no later test reads a dead clock.
  ~FixedClock() { engine::LocalClock::SetCurrent(nullptr); }

 private:
  engine::TestLocalClock clock_;
};

std::vector<std::string> KeysOf(const std::string& json) {
  std::vector<std::string> keys;
  // ordered_json keeps the keys in the order of the text. Plain json would sort them, and a change
  // of the save order would go unnoticed.
  const auto document = nlohmann::ordered_json::parse(json);
  for (const auto& [key, value] : document.items()) keys.push_back(key);
  return keys;
}

// The designed fields in their order, then the store transactions whose grant the save holds.
TEST(GameDataTest, NewRecordWritesAll34FieldsInSaveOrder) {
  FixedClock clock;
  const std::vector<std::string> expected = {"IIDOnBoard",
                                             "IIDOnBoard_Mini",
                                             "IIDInInventory",
                                             "ListInitItemIDs",
                                             "ListInitItemIDs_Mini",
                                             "ListItemInQueue",
                                             "CurrentTasks",
                                             "DoneTasks",
                                             "CheckFADoneTasks",
                                             "CurrentUnlockItemLevel",
                                             "CurrentUnlockItemLevel_Mini",
                                             "Tutorials",
                                             "decorationStates",
                                             "collectibles",
                                             "ListDiscoveryID",
                                             "ListMiniDiscoveryID",
                                             "ListCurrentDailyTasks",
                                             "ListDailyMission",
                                             "EnergyTimeStamp",
                                             "unlimitedEnergyTimeStamp",
                                             "unlimitedEnergyTime",
                                             "Level",
                                             "AmountIAP",
                                             "Day",
                                             "InventorySlot",
                                             "SaveTime",
                                             "userID",
                                             "CurrentUnlockChest",
                                             "PlayerTier",
                                             "AdsSpeedUpTimeStamp",
                                             "user_iap_value",
                                             "BuyEnergyByGem",
                                             "DailyMissionMilstone",
                                             "StoreTransactions",
                                             "EventClaims"};
  const auto json = engine::JsonRecord::ToJson(GameData{});
  EXPECT_EQ(KeysOf(json), expected);
  // Fields without a value are written as empty ones, as with userID below, and not as null.
  EXPECT_EQ(json.find("null"), std::string::npos);
  EXPECT_EQ(json.find("MAX_ENERGY"), std::string::npos);

  const auto fresh = nlohmann::json::parse(json);
  EXPECT_EQ(fresh["Level"], 1);
  EXPECT_EQ(fresh["InventorySlot"], 3);
  EXPECT_EQ(fresh["Day"], 1);
  EXPECT_EQ(fresh["userID"], "");
  EXPECT_EQ(fresh["CurrentUnlockChest"], "");
  // Seconds from 1 January 2000 to the fixed time: 8834 days of 86400 seconds make 763257600, and
  // ten hours add 36000.
  EXPECT_DOUBLE_EQ(fresh["EnergyTimeStamp"].get<double>(), 763'293'600.0);
}

// Field names double as save keys. A renamed field would no longer match old saves: its stored
// value would be skipped as unknown and the default would take its place.
TEST(GameDataTest, ItemRecordKeysAreItsFieldNames) {
  IngameItemData item("101_1_1", Point(4, 3));
  EXPECT_EQ(
      KeysOf(engine::JsonRecord::ToJson(item)),
      (std::vector<std::string>{"ID", "Point", "InstanceID", "ITEM_STATUS", "DropItemPoint", "Stack",
                                "CurrentItemCandrop", "DropItemTimeStamp", "SubTypeDropPoint", "StackSubType",
                                "SubTypeDropTimeStamp", "CurrentSubTypeItemCandrop", "BubbleTimeStamp",
                                "InInventoryTimeStamp", "UnlockStart", "IsHaveItemRank"}));
}

TEST(GameDataTest, FilledRecordRoundTripsThroughThePlainRecordWriter) {
  FixedClock clock;
  GameData data({{1000000, 250}, {2000000, 20}});
  IngameItemData producer("101_1_5", Point(8, 6));
  producer.ITEM_STATUS = ITEM_STATUS::SEAL_CARTON;
  producer.DropItemPoint = {{"101_1_1", "3"}};
  // The half second checks that the fraction survives the text form.
  producer.DropItemTimeStamp = 763'207'200.5;
  producer.IsHaveItemRank = true;
  data.IIDOnBoard = {producer, IngameItemData("204_4_3", Point(0, 0))};
  data.ListInitItemIDs = {{"101_1_5", {"101_1_1", "101_1_2"}}};
  data.CurrentTasks = {"0_1_1"};
  data.decorationStates = {DecorationState{}};
  data.decorationStates[0].id = 107;
  data.decorationStates[0].skins = {1, 0, -1};
  // The non-ASCII letter here and 0.1f below, which has no exact binary form, are values that a
  // change in escaping or number formatting would alter.
  data.userID = "caf\u00e9";
  data.user_iap_value = 0.1f;
  data.DailyMissionMilstone = 2;

  const auto json = engine::JsonRecord::ToJson(data);
  const auto back = engine::JsonRecord::FromJson<GameData>(json);
  // Writing the parsed record again and comparing the texts covers all saved fields at once,
  // without a list to maintain.
  EXPECT_EQ(engine::JsonRecord::ToJson(back), json);
  ASSERT_EQ(back.IIDOnBoard.size(), 2u);
  EXPECT_EQ(back.IIDOnBoard[0].InstanceID, producer.InstanceID);
  EXPECT_EQ(back.IIDOnBoard[0].ITEM_STATUS, ITEM_STATUS::SEAL_CARTON);
  EXPECT_EQ(back.IIDOnBoard[0].Point, Point(8, 6));
  EXPECT_EQ(back.collectibles, data.collectibles);
  // The active skin is the index of the entry holding 1, so {1, 0, -1} gives 0.
  EXPECT_EQ(back.decorationStates[0].Skin(), 0);
  // The state is saved as its number, so inserting or reordering enumerators would change the
  // meaning of existing saves.
  EXPECT_NE(json.find("\"ITEM_STATUS\":3"), std::string::npos);
}

TEST(GameDataTest, MissingKeysKeepNewRecordDefaultsAndUnknownKeysAreIgnored) {
  FixedClock clock;
  const auto back = engine::JsonRecord::FromJson<GameData>(
      R"({"Level":7,"SomethingNew":[1,2,3],"IIDOnBoard":[{"ID":"101_1_1","Point":{"X":2,"Y":5}}]})");
  EXPECT_EQ(back.Level, 7);
  // Absent from the text, so the constructor's values remain: the same 3 and 1 that a new record
  // is written with.
  EXPECT_EQ(back.InventorySlot, 3);
  EXPECT_EQ(back.Day, 1);
  ASSERT_EQ(back.IIDOnBoard.size(), 1u);
  // A record without an instance id keeps the fresh one of its constructor.
  EXPECT_TRUE(std::regex_match(back.IIDOnBoard[0].InstanceID, std::regex("[0-9a-f]{32}")));
  EXPECT_EQ(back.IIDOnBoard[0].Point, Point(2, 5));
}

TEST(GameDataTest, InstanceIdsAre32LowerCaseHexDigitsAndDiffer) {
  IngameItemData a;
  IngameItemData b("101_1_1", Point(1, 1));
  // Both constructors make an id, the default one included; that is what gives items read from a
  // text without an id one of their own.
  EXPECT_TRUE(std::regex_match(a.InstanceID, std::regex("[0-9a-f]{32}"))) << a.InstanceID;
  EXPECT_TRUE(std::regex_match(b.InstanceID, std::regex("[0-9a-f]{32}"))) << b.InstanceID;
  EXPECT_NE(a.InstanceID, b.InstanceID);
  // Items of a table list each get their own id.
  const auto list =
      engine::JsonMapping::Deserialize<std::vector<IngameItemData>>(R"([{"ID":"a"},{"ID":"b"}])");
  EXPECT_NE(list[0].InstanceID, list[1].InstanceID);
}

TEST(GameDataTest, GetInitItemIdTakesTheFirstDropOfTheFirstEntryThatHasOne) {
  FixedClock clock;
  GameData data;
  // The first entry for 101_1_5 is empty and must be passed over in favour of the second. Each
  // call removes the drop it returns: {A, B} gives A and leaves {B}, then gives B, then nothing.
  data.ListInitItemIDs = {{"101_1_5", {}}, {"101_1_5", {"A", "B"}}, {"102_1_5", {"C"}}};
  EXPECT_EQ(data.GetInitItemID("101_1_5"), "A");
  EXPECT_EQ(data.ListInitItemIDs[1].DropIDs, std::vector<std::string>{"B"});
  EXPECT_EQ(data.GetInitItemID("101_1_5"), "B");
  // A used-up entry and an unknown id both give "", so callers cannot tell the two apart.
  EXPECT_EQ(data.GetInitItemID("101_1_5"), "");
  EXPECT_EQ(data.GetInitItemID("999_1_1"), "");
  // The mini variant has its own list, so it finds nothing here and leaves the C of the main list
  // for the next call.
  EXPECT_EQ(data.GetInitItemID_Mini("102_1_5"), "");
  EXPECT_EQ(data.GetInitItemID("102_1_5"), "C");
}

TEST(KeyValueTest, ReadsNumbersAndRejectsOtherTexts) {
  KeyValue reward("Coin", "150");
  EXPECT_EQ(reward.GetValueToInt(), 150);
  EXPECT_THROW(reward.GetKeyToInt(), std::invalid_argument);

  struct Case {
    const char* text;
    bool valid;
    int value;
  };
  // Blanks around the number and one sign are accepted. The whole text must be a decimal integer,
  // so a fraction, trailing letters, a hex prefix or two signs are refused instead of being read
  // up to the first bad character.
  const Case cases[] = {{"42", true, 42},   {" 7 ", true, 7},   {"+3", true, 3},
                        {"-12", true, -12}, {"", false, 0},     {"1.5", false, 0},
                        {"12a", false, 0},  {"0x10", false, 0}, {"+-1", false, 0}};
  for (const auto& c : cases) {
    KeyValue kv("k", c.text);
    if (c.valid) {
      EXPECT_EQ(kv.GetValueToInt(), c.value) << c.text;
    } else {
      EXPECT_THROW(kv.GetValueToInt(), std::invalid_argument) << c.text;
    }
  }
  // Well formed but above 2147483647, the top of a 32-bit int, so the exception differs from the
  // one for a malformed text.
  EXPECT_THROW(KeyValue("k", "99999999999").GetValueToInt(), std::out_of_range);
  EXPECT_FLOAT_EQ(KeyValue("k", "2.5").GetValueToFloat(), 2.5f);
  EXPECT_DOUBLE_EQ(KeyValue("k", "763207200.25").GetValueToDouble(), 763207200.25);
  EXPECT_EQ(KeyValueMaxLevel("209", "209_4_1,209_4_2").GetKeyToInt(), 209);
}

TEST(ShopItemConfigTest, GetCostReturnsACopyOfTheFirstEntryOfThatCurrency) {
  ShopItemConfig row;
  row.Cost = {{"Coin", "50"}, {"Gem", "5"}, {"Gem", "9"}};
  auto cost = row.GetCost("Gem");
  ASSERT_TRUE(cost);
  EXPECT_EQ(cost->Value, "5");
  // Changes the returned copy; the row, whose first Gem entry is at index 1, must still say 5.
  cost->Value = "0";
  EXPECT_EQ(row.Cost[1].Value, "5");
  EXPECT_FALSE(row.GetCost("Energy"));
  EXPECT_FALSE(ShopItemConfig{}.GetCost("Gem"));
}

TEST(PointTest, ConstructorsAndIndices) {
  // The index constructor and ToArrayIndex undo each other: 17 gives (2,3) and (2,3) gives 17. The
  // mini board numbers the same point 13, so the two kinds of index must not be mixed.
  EXPECT_EQ(Point(17), Point(2, 3));
  EXPECT_EQ(Point("4_3"), Point(4, 3));
  // Text after the second part is ignored, but a missing separator or a part that is not a number
  // throws.
  EXPECT_EQ(Point("4_3_extra"), Point(4, 3));
  EXPECT_THROW(Point("43"), std::invalid_argument);
  EXPECT_THROW(Point("a_3"), std::invalid_argument);
  EXPECT_EQ(Point(2, 3).ToArrayIndex(), 17);
  EXPECT_EQ(Point(2, 3).ToArrayIndex_Mini(), 13);
  EXPECT_EQ(Point(2, 3).ToString(), "Point(2,3)");
}

TEST(DecorationStateTest, FreshStateOwnsFreeSkinsAndSwitchesTheActiveOne) {
  DecorationData row;
  row.id = 107;
  row.skinPrices = {0, 0, 300};
  DecorationState state(row);
  // A price of 0 gives 0, owned but not active, and a price of 300 gives -1, not owned. With no
  // entry at 1 yet, Skin() falls back to 0.
  EXPECT_EQ(state.skins, (std::vector<int>{0, 0, -1}));
  EXPECT_EQ(state.Skin(), 0);
  // Refused because skin 0 is already the active one; skin 2 is refused because it is not owned.
  EXPECT_FALSE(state.CanApplySkin(0));
  EXPECT_TRUE(state.CanApplySkin(1));
  EXPECT_FALSE(state.CanApplySkin(2));
  state.SetSkin(1);
  EXPECT_EQ(state.skins, (std::vector<int>{0, 1, -1}));
  // SetSkin does not ask CanApplySkin: skin 2 goes from -1 to 1, and skin 1 drops back to 0. A
  // caller that must respect ownership has to check first.
  state.SetSkin(2);
  EXPECT_EQ(state.skins, (std::vector<int>{0, 0, 1}));
  EXPECT_EQ(state.Skin(), 2);
}

TEST(ConfigRecordsTest, SingleRecordsReadWithThePlainReaderKeepTheirDefaults) {
  // An empty object sets nothing, so the default of the record shows through.
  EXPECT_EQ(engine::JsonRecord::FromJson<RemoteCMP>("{}").type, "1");
  const auto version = engine::JsonRecord::FromJson<VersionApp>(R"({"androidVersion":"1.2"})");
  EXPECT_EQ(version.androidVersion, "1.2");
  EXPECT_EQ(version.RateUs, 1);
  EXPECT_EQ(version.iosVersion, "");
  EXPECT_TRUE(engine::JsonRecord::FromJson<NewUpdateData>(R"({"show":true})").show);
}

}  // namespace
}  // namespace mk

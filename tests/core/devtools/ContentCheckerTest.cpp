/*
 * Checks the content checker against the shipped data tables and against copies broken in one
 * chosen way. The shipped tables must give no problems, which is the baseline for the rest. For
 * each broken case a fresh copy is made, one edit is applied, the checker runs over the copy's
 * folder, and the expected table, JSON path and part of the message are looked up in its findings.
 * The expected path is worked out after the edit, from the copy itself, so most cases do not
 * depend on where a row stands in the shipped files. Two further tests cover translations that
 * must be accepted and the printed form of the report.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <sstream>

#include "core/devtools/ContentChecker.h"
#include "support/TempFolder.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// One line per problem, used to show in a failed test what the checker did report.
std::string Describe(const std::vector<mk::ContentProblem>& problems) {
  std::string text;
  for (const auto& p : problems) text += p.table + " " + p.path + ": " + p.message + "\n";
  return text;
}

// A private copy of the shipped tables that a test may break.
class ContentCopy {
 public:
  // The copy is recursive because the language tables sit in a subfolder. dir_ is already built
  // when this body runs, and it owns the files for as long as the object lives.
  ContentCopy() { fs::copy(MK_SOURCE_DATA_DIR, Dir(), fs::copy_options::recursive); }

  const fs::path& Dir() const { return dir_.Path(); }
  fs::path File(const std::string& key) const { return Dir() / (key + ".json"); }

  // Parses the file afresh on each call, so it shows earlier edits. It throws on malformed text,
  // so a case that breaks the syntax cannot use it afterwards to work out its path.
  json Read(const std::string& key) const {
    std::ifstream in(File(key));
    return json::parse(in);
  }
  void Write(const std::string& key, const json& table) const { WriteText(key, table.dump(1)); }
  void WriteText(const std::string& key, const std::string& text) const {
    std::ofstream out(File(key), std::ios::trunc);
    out << text;
  }
  // Rewrites the whole table from the changed value. It is const because only the files change,
  // not the object.
  void Edit(const std::string& key, const std::function<void(json&)>& change) const {
    json table = Read(key);
    change(table);
    Write(key, table);
  }

 private:
  TempFolder dir_;
};

// Changes one language's table of the copy.
void EditTexts(const ContentCopy& c, const std::string& code, const std::function<void(json&)>& change) {
  fs::path file = c.Dir() / "localization" / (code + ".json");
  // Parses strictly, so a language table that is absent or malformed throws here and is not
  // silently replaced.
  json texts = json::parse(std::ifstream(file));
  change(texts);
  // The temporary stream closes at the end of the statement, so the text is on disk before the
  // checker reads it.
  std::ofstream(file, std::ios::trunc) << texts.dump(1);
}

// Returns a reference into the array, so changes land in the table. Adding or erasing rows can
// invalidate it. An unknown id throws, since a case that edited nothing would otherwise fail with
// a misleading message.
json& ItemRow(json& items, const std::string& id) {
  for (auto& row : items)
    if (row["ID"] == id) return row;
  throw std::runtime_error("no row " + id);
}

// Same contract as ItemRow, with tasks looked up by TaskID.
json& TaskRow(json& tasks, const std::string& id) {
  for (auto& row : tasks)
    if (row["TaskID"] == id) return row;
  throw std::runtime_error("no task " + id);
}

// Gives the zero-based position that the checker's paths use, and throws for an absent entry so
// that no made-up index reaches an erase or an expected path.
size_t IndexOf(const json& list, const char* field, const std::string& id) {
  for (size_t i = 0; i < list.size(); ++i)
    if (list[i][field] == id) return i;
  throw std::runtime_error("no entry " + id);
}

// The report is streamed into the failure message, so a bad table in the source data is named
// directly in the test output.
TEST(ContentCheckerTest, ShippedTablesPass) {
  std::ostringstream out;
  int problems = mk::CheckContent(MK_SOURCE_DATA_DIR, out);
  EXPECT_EQ(problems, 0) << out.str();
  EXPECT_EQ(out.str(), "");
}

// One way of breaking the tables and the finding it must cause. The table named here is the one
// the problem is reported under, which is not always the one that breakIt edits.
struct BrokenTable {
  // Becomes the last part of the test's name, so it must be unique in the list and use only
  // letters, digits and underscores.
  const char* name;
  const char* table;
  std::function<void(const ContentCopy&)> breakIt;
  std::function<std::string(const ContentCopy&)> path;  // expected JSON path
  const char* message;                                  // expected part of the message
};

// For paths known in advance; the copy is ignored.
std::function<std::string(const ContentCopy&)> Path(std::string path) {
  return [path](const ContentCopy&) { return path; };
}

// Puts off the index lookup until the test runs. A task found at index 4 with the rest
// ".UnlockRequirements" gives "task_data[4].UnlockRequirements". The task must still exist after
// the edit, or the lookup throws.
std::function<std::string(const ContentCopy&)> TaskPath(std::string task, std::string rest) {
  return [task, rest](const ContentCopy& copy) {
    return "task_data[" + std::to_string(IndexOf(copy.Read("task_data"), "TaskID", task)) + "]" + rest;
  };
}

// The same delayed lookup for item rows, so a row that moves in the source table needs no change
// here.
std::function<std::string(const ContentCopy&)> ItemPath(std::string id, std::string rest) {
  return [id, rest](const ContentCopy& copy) {
    return "Item_Data[" + std::to_string(IndexOf(copy.Read("Item_Data"), "ID", id)) + "]" + rest;
  };
}

class ContentCheckerBreakTest : public testing::TestWithParam<BrokenTable> {};

// Asks for one matching problem and tolerates others, because a single edit can upset several
// rules at once. Table and path must match exactly, while the message need only contain the given
// part.
TEST_P(ContentCheckerBreakTest, ReportsTheBrokenTable) {
  const BrokenTable& c = GetParam();
  ContentCopy copy;
  c.breakIt(copy);
  auto problems = mk::FindContentProblems(copy.Dir());
  // Computed after breakIt, since some edits add the very row or entry that the path points at.
  std::string path = c.path(copy);
  bool found = false;
  for (const auto& p : problems)
    found = found || (p.table == c.table && p.path == path && p.message.find(c.message) != std::string::npos);
  EXPECT_TRUE(found) << "expected " << c.table << " " << path << ": ..." << c.message << "...\ngot:\n"
                     << Describe(problems);
}

// Building this list only stores callables. No table is read until a test calls breakIt and path,
// so a missing data folder cannot fail during static initialisation.
const BrokenTable kBrokenTables[] = {
    {"dangling_order_item", "task_data",
     [](const ContentCopy& c) {
       // The new key must be an id without a row, so that the lookup itself fails and not a later
       // rule about producers.
       c.Edit("task_data", [](json& t) { TaskRow(t, "0_1_1")["CompleteCondition"][0]["Key"] = "2_1_99"; });
     },
     TaskPath("0_1_1", ".CompleteCondition[0].Key"), "item \"2_1_99\" has no row"},
    {"weights_short_of_100", "Item_Data",
     [](const ContentCopy& c) {
       c.Edit("Item_Data", [](json& t) {
         auto& row = ItemRow(t, "1_2_4");
         // Weights are stored as text, hence the conversion both ways. Taking one from the first
         // weight brings a total of 100 down to 99, whatever the single weights are.
         row["DropItem"][0]["Value"] =
             std::to_string(std::stoi(row["DropItem"][0]["Value"].get<std::string>()) - 1);
       });
     },
     ItemPath("1_2_4", ".DropItem"), "weights add up to 99, not 100"},
    {"order_no_producer_serves", "task_data",
     [](const ContentCopy& c) {
       // Unlike the dangling id above, this one must be refused because nothing available at level
       // 2 produces it.
       c.Edit("task_data", [](json& t) { TaskRow(t, "0_2_1")["CompleteCondition"][0]["Key"] = "19_1_1"; });
     },
     TaskPath("0_2_1", ".CompleteCondition[0].Key"), "no producer the player can own at level 2"},
    {"order_before_its_machine", "task_data",
     [](const ContentCopy& c) {
       // The espresso machine is the reward of level 5, so its drinks can be ordered from level 6 on.
       c.Edit("task_data", [](json& t) { TaskRow(t, "0_5_1")["CompleteCondition"][0]["Key"] = "8_1_1"; });
     },
     TaskPath("0_5_1", ".CompleteCondition[0].Key"), "no producer the player can own at level 5"},
    {"pity_list_out_of_order", "Item_Data",
     [](const ContentCopy& c) {
       c.Edit("Item_Data", [](json& t) {
         auto& points = ItemRow(t, "1_2_4")["DropItemPoint"];
         // The two lists are matched by position, so swapping the first two entries leaves the
         // same contents but pairs each with the wrong drop.
         std::swap(points[0], points[1]);
       });
     },
     ItemPath("1_2_4", ".DropItemPoint[0]"), "at the same position as DropItem"},
    {"pity_zero_starves_other_drops", "Item_Data",
     [](const ContentCopy& c) {
       // The index is 1, so the expected path ends in DropItemPoint[1].Value and points at the
       // entry, not the list.
       c.Edit("Item_Data", [](json& t) { ItemRow(t, "1_2_4")["DropItemPoint"][1]["Value"] = "0"; });
     },
     ItemPath("1_2_4", ".DropItemPoint[1].Value"), "forces this drop every time"},
    {"auto_dropper_without_counter", "Item_Data",
     [](const ContentCopy& c) {
       // The field stays, as an empty list, so the finding is about the absent counter and not
       // about a missing field.
       c.Edit("Item_Data", [](json& t) { ItemRow(t, "1_2_8")["SubTypeDropPoint"] = json::array(); });
     },
     ItemPath("1_2_8", ".SubTypeDropPoint"), "has no counter for \"202_4_1\""},
    {"merge_into_other_chain", "Item_Data",
     [](const ContentCopy& c) {
       // Points the item at a different chain, so the target fails as the successor of 2_1_1.
       c.Edit("Item_Data", [](json& t) { ItemRow(t, "2_1_1")["MergeID"] = "3_1_2"; });
     },
     ItemPath("2_1_1", ".MergeID"), "not the next level of the chain"},
    {"chest_without_last_drop", "Item_Data",
     [](const ContentCopy& c) {
       c.Edit("Item_Data", [](json& t) { ItemRow(t, "101_6_1")["DropItemLastID"] = ""; });
     },
     ItemPath("101_6_1", ".DropItemLastID"), "drops for ever"},
    {"value_item_past_its_table", "Item_Data",
     [](const ContentCopy& c) {
       c.Edit("Item_Data", [](json& t) {
         // A copy, not a reference: the original row must keep its own id and level while this one
         // becomes its successor.
         json row = ItemRow(t, "206_4_4");
         row["ID"] = "206_4_5";
         row["ItemLevel"] = 5;
         // Linking the old top to the new row keeps the chain in order, which leaves level 5,
         // outside 1 to 4, as the fault to find. This comes before push_back, which may move the
         // rows.
         ItemRow(t, "206_4_4")["MergeID"] = "206_4_5";
         t.push_back(row);
       });
     },
     [](const ContentCopy& c) {
       // The row was appended, so its index is the new size less one.
       return "Item_Data[" + std::to_string(c.Read("Item_Data").size() - 1) + "].ItemLevel";
     },
     "within its value table (1 to 4)"},
    {"named_row_missing", "Item_Data",
     [](const ContentCopy& c) {
       // With the row gone there is no index to name, so the problem is expected on the table as a
       // whole.
       c.Edit("Item_Data", [](json& t) { t.erase(t.begin() + IndexOf(t, "ID", "300_1_1")); });
     },
     Path("Item_Data"), "needs a row \"300_1_1\""},
    {"bubble_on_first_board", "First_Board_Data",
     [](const ContentCopy& c) { c.Edit("First_Board_Data", [](json& t) { t[1]["ITEM_STATUS"] = 1; }); },
     Path("First_Board_Data[1].ITEM_STATUS"), "no bubbles"},
    {"first_board_off_grid", "First_Board_Data",
     [](const ContentCopy& c) { c.Edit("First_Board_Data", [](json& t) { t[0]["Point"]["X"] = 9; }); },
     Path("First_Board_Data[0].Point"), "outside the 9-by-7 board"},
    {"order_in_two_levels", "Level_Data",
     [](const ContentCopy& c) {
       // The order already belongs to the first level; the second level now claims it as well.
       c.Edit("Level_Data", [](json& t) { t[1]["TaskRequire"].push_back("0_1_1"); });
     },
     [](const ContentCopy& c) {
       // Points at the entry just appended: in a list that has grown to four orders, that is
       // TaskRequire[3].
       return "Level_Data[1].TaskRequire[" +
              std::to_string(c.Read("Level_Data")[1]["TaskRequire"].size() - 1) + "]";
     },
     "must carry the level"},
    {"level_reward_is_currency_name", "Level_Data",
     [](const ContentCopy& c) { c.Edit("Level_Data", [](json& t) { t[0]["Rewards"][0]["Key"] = "Coin"; }); },
     Path("Level_Data[0].Rewards[0].Key"), "neither an allowed key nor an item id"},
    {"furniture_without_chooser", "Level_Data",
     [](const ContentCopy& c) {
       // The edit is made in the decoration table, but the finding is expected at the level row
       // that hands out the furniture.
       c.Edit("decoration_data", [](json& t) {
         for (auto& row : t["decorationsCollection"])
           if (row["id"] == 105) {
             // Both lists are replaced together and keep equal lengths, so the two agree and only
             // the free, choiceless skins remain to complain about.
             row["skinPrices"] = {0, 0};
             row["currencies"] = {0, 0};
           }
       });
     },
     Path("Level_Data[5].FunitureID"), "opens no skin chooser"},
    {"milestone_ids_skip", "Milestones_Data",
     [](const ContentCopy& c) { c.Edit("Milestones_Data", [](json& t) { t[1]["ID"] = 3; }); },
     Path("Milestones_Data[1].ID"), "run 1, 2, 3"},
    {"daily_step_gap", "DailyTask",
     [](const ContentCopy& c) {
       c.Edit("DailyTask", [](json& t) {
         // Collects the rows to keep and swaps the table for them, which avoids erasing from an
         // array while looping over it. All rows of group 1 at step 5 go, since one left over
         // would still fill the step.
         json kept = json::array();
         for (auto& row : t)
           if (!(row["ItemType"] == 1 && row["SetNo"] == 5)) kept.push_back(row);
         t = kept;
       });
     },
     Path("DailyTask"), "group 1 has no order at step 5"},
    {"daily_step_without_alternative", "DailyTask",
     [](const ContentCopy& c) {
       c.Edit("DailyTask", [](json& t) {
         // Gives every row of this step the same first item, so the rows remain but no longer
         // offer a choice.
         for (auto& row : t)
           if (row["ItemType"] == 2 && row["SetNo"] == 3)
             row["GameTask"]["CompleteCondition"][0]["Key"] = "5_1_2";
       });
     },
     Path("DailyTask"), "group 2 step 3 needs alternatives"},
    {"daily_group_on_the_level_orders_chains", "DailyTask",
     [](const ContentCopy& c) {
       // Group 1 only ever asks for coffee and juices, which level 7's first orders need too.
       c.Edit("DailyTask", [](json& t) {
         // Odd steps get 8_1_1 and even ones 9_1_1. Step 1 therefore asks for 8_1_1 in all of its
         // rows, and level 7 leaves it no candidate.
         for (auto& row : t)
           if (row["ItemType"] == 1)
             row["GameTask"]["CompleteCondition"][0]["Key"] = row["SetNo"].get<int>() % 2 ? "8_1_1" : "9_1_1";
       });
     },
     Path("DailyTask"), "group 1 has no candidate at step 1 at level 7"},
    {"level_orders_take_every_daily_chain", "DailyTask",
     [](const ContentCopy& c) {
       // Level 9's last order also asks for the two chains its other orders leave free.
       const std::string last = c.Read("Level_Data")[8]["TaskRequire"].back();
       // Capturing by reference is fine because Edit calls the function before it returns.
       c.Edit("task_data", [&](json& t) {
         TaskRow(t, last)["CompleteCondition"] = {{{"Key", "6_1_1"}, {"Value", "1"}},
                                                  {{"Key", "9_1_1"}, {"Value", "1"}}};
       });
     },
     Path("DailyTask"), "group 1 has no candidate at step 1 at level 9"},
    {"daily_id_reuses_level_order", "DailyTask",
     [](const ContentCopy& c) { c.Edit("DailyTask", [](json& t) { t[0]["GameTask"]["TaskID"] = "0_1_1"; }); },
     Path("DailyTask[0].GameTask.TaskID"), "also a level order"},
    {"eleven_daily_missions", "DailyMissions",
     [](const ContentCopy& c) {
       c.Edit("DailyMissions", [](json& t) {
         // The added row has the next free id, a reward and a count, so it is the number of
         // missions that is wrong and not the row.
         t.push_back({{"ID", 11}, {"Rewards", {{{"Key", "Gem"}, {"Value", "1"}}}}, {"Count", 1}});
       });
     },
     Path("DailyMissions"), "exactly ten missions"},
    {"pack_field_misspelled", "IAP_Config",
     [](const ContentCopy& c) {
       c.Edit("IAP_Config", [](json& t) {
         // The value is kept under a name that differs only in its first letter, then the proper
         // field is removed. The finding must point at the unknown name, which shows that field
         // names are compared with case.
         t["packs"][0]["PackLifeTime"] = t["packs"][0]["packLifeTime"];
         t["packs"][0].erase("packLifeTime");
       });
     },
     Path("IAP_Config.packs[0].PackLifeTime"), "unknown field"},
    {"named_product_missing", "IAP_Config",
     [](const ContentCopy& c) {
       c.Edit("IAP_Config", [](json& t) {
         auto& packs = t["packs"];
         // The product is found by its id, so its place in the list does not matter; the expected
         // path is the table, as no row is left to name.
         packs.erase(packs.begin() + IndexOf(packs, "PackID", "com.marigold.kitchen.starter1"));
       });
     },
     Path("IAP_Config"), "needs the product \"com.marigold.kitchen.starter1\""},
    {"coin_slots_of_one_type", "Shop_Item_Config",
     [](const ContentCopy& c) {
       c.Edit("Shop_Item_Config", [](json& t) {
         for (auto& row : t)
           if (row["LevelThreshold"] <= 5 && row["Type_ID"] != 2) row["LevelThreshold"] = 6;
       });
     },
     Path("Shop_Item_Config"), "at least 3 different Type_ID"},
    {"placement_missing_in_segment", "Player_Classify_Data",
     [](const ContentCopy& c) {
       c.Edit("Player_Classify_Data", [](json& t) {
         auto& list = t["adsSettingsCollection"][3]["adsSettings"];
         // An absent placement has no entry of its own, so the path names the list of this
         // segment, at index 3.
         list.erase(list.begin() + IndexOf(list, "adsName", "Ad_Bubble"));
       });
     },
     Path("Player_Classify_Data.adsSettingsCollection[3].adsSettings"), "\"Ad_Bubble\" is missing"},
    {"queue_fills_after_the_order_info_level", "Level_Data",
     [](const ContentCopy& c) {
       c.Edit("Level_Data", [](json& t) {
         auto& rewards = t[0]["Rewards"];
         // Removes all rewards with this key from the first level, however many there are. The
         // finding names the tutorial at level 2 that can then never start, though the fault lies
         // in the rewards of the level before.
         rewards.erase(std::remove_if(rewards.begin(), rewards.end(),
                                      [](const json& r) { return r["Key"] == "201_7_1"; }),
                       rewards.end());
       });
     },
     Path("Level_Data[0].Rewards"), "\"TutShowOrderInfo\", which follows it at level 2, never starts"},
    {"list_tutorial_task_missing", "task_data",
     [](const ContentCopy& c) {
       // Here the missing row is noticed through a tutorial that waits for it, so the message
       // carries both ids.
       c.Edit("task_data", [](json& t) { t.erase(IndexOf(t, "TaskID", "1_4_1")); });
     },
     Path("task_data"), "tutorial \"12000000\" waits for task \"1_4_1\", which has no row"},
    {"list_tutorial_task_waits_for_a_later_level", "task_data",
     [](const ContentCopy& c) {
       // Level 5 lies beyond the task's own level, so the task could not open when its level needs
       // it. The path names the whole requirement list, not the changed entry.
       c.Edit("task_data", [](json& t) { TaskRow(t, "1_4_1")["UnlockRequirements"][0]["Value"] = "5"; });
     },
     TaskPath("1_4_1", ".UnlockRequirements"), "waits for a level after its own"},
    {"daily_group_before_its_tutorial", "DailyTask",
     [](const ContentCopy& c) { c.Edit("DailyTask", [](json& t) { t[0]["LevelUnlock"] = 4; }); },
     Path("DailyTask[0].LevelUnlock"), "before the daily-orders tutorial at level 7"},
    {"task_pass_opening_orders_short_of_first_step", "item_event_pass_data",
     [](const ContentCopy& c) {
       // The first step is set to 14 while the opening level's orders pay 11, so it cannot be
       // reached from those orders alone. The 11 comes from the shipped orders, so changing their
       // tickets means changing the expected message too.
       c.Edit("item_event_pass_data", [](json& t) { t["ItemEventPass"][0]["ticketRequire"] = 14; });
     },
     Path("item_event_pass_data.ItemEventPass[0].ticketRequire"),
     "the orders of level 8, where the pass opens, pay 11 tickets, short of its first step (14)"},
    {"task_pass_top_out_of_its_lifetime", "item_event_pass_data",
     [](const ContentCopy& c) { c.Edit("event_pass_data", [](json& t) { t["time"] = 3 * 86400; }); },
     Path("item_event_pass_data.ItemEventPass[29].ticketRequire"),
     "for the pass's 3 days (levels 8 to 10) pay 41 tickets, short of its top (240)"},
    {"shop_supply_placement_missing", "Player_Classify_Data",
     [](const ContentCopy& c) {
       c.Edit("Player_Classify_Data", [](json& t) {
         auto& list = t["adsSettingsCollection"][0]["adsSettings"];
         // Covers a second placement name in another segment, the first one, so the check is not
         // tied to a single pair.
         list.erase(list.begin() + IndexOf(list, "adsName", "Ad_Daily_Skip"));
       });
     },
     Path("Player_Classify_Data.adsSettingsCollection[0].adsSettings"), "\"Ad_Daily_Skip\" is missing"},
    {"placement_row_nothing_shows", "Player_Classify_Data",
     [](const ContentCopy& c) {
       c.Edit("Player_Classify_Data", [](json& t) {
         // The opposite of a missing placement: a complete row whose name the game does not know.
         t["adsSettingsCollection"][5]["adsSettings"].push_back(
             {{"adsName", "Ad_ShopBox"}, {"adsQuota", 2}, {"adsCooldown", 3600}});
       });
     },
     [](const ContentCopy& c) {
       // The row was appended, so the last index of the list after the edit is the one expected.
       return "Player_Classify_Data.adsSettingsCollection[5].adsSettings[" +
              std::to_string(
                  c.Read("Player_Classify_Data")["adsSettingsCollection"][5]["adsSettings"].size() - 1) +
              "].adsName";
     },
     "no placement of the game is named \"Ad_ShopBox\""},
    {"wrapper_read_as_bare_array", "decoration_data",
     [](const ContentCopy& c) {
       // Writes only the inner list in place of the object around it. The content is still valid
       // JSON, so the finding must concern the shape.
       c.Write("decoration_data", c.Read("decoration_data")["decorationsCollection"]);
     },
     Path("decoration_data"), "must be a JSON object"},
    {"table_does_not_parse", "Milestones_Data",
     [](const ContentCopy& c) { c.WriteText("Milestones_Data", "[{\"ID\": 1,"); }, Path("Milestones_Data"),
     "does not parse"},
    {"number_beyond_a_double", "Milestones_Data",
     [](const ContentCopy& c) { c.WriteText("Milestones_Data", R"([{"ID":1},{"ID":2,"Exp":1e400}])"); },
     Path("Milestones_Data[1].Exp"), "number out of range"},
    {"nested_too_deep", "Milestones_Data",
     [](const ContentCopy& c) {
       // The brackets balance, so the text is well formed and depth is the only complaint. With
       // 100000 levels, a reader that recursed without a limit could exhaust the stack.
       c.WriteText("Milestones_Data",
                   "[{\"Rewards\":" + std::string(100000, '[') + std::string(100000, ']') + "}]");
     },
     [](const ContentCopy&) {
       std::string path = "Milestones_Data[0].Rewards";
       // The path leads to the 65th container: the outer array, the row object and the Rewards
       // array are three, and 62 inner arrays follow. The checker must stop there, having accepted
       // 64.
       for (int i = 0; i < 62; ++i) path += "[0]";
       return path;
     },
     "nested too deep"},
    {"table_missing", "remote_CMP", [](const ContentCopy& c) { fs::remove(c.File("remote_CMP")); },
     Path("remote_CMP"), "missing"},
    {"too_few_slot_prices", "Buy_Slot",
     [](const ContentCopy& c) { c.Edit("Buy_Slot", [](json& t) { t.erase(t.end() - 1); }); },
     Path("Buy_Slot"), "at least 32 prices"},
    {"pass_tickets_fall", "item_event_pass2_data",
     [](const ContentCopy& c) {
       // A later step now asks for fewer tickets than the one before it, so the requirements no
       // longer rise.
       c.Edit("item_event_pass2_data", [](json& t) { t["ItemEventPass"][4]["ticketRequire"] = 1; });
     },
     Path("item_event_pass2_data.ItemEventPass[4].ticketRequire"), "must rise"},
    {"endless_offer_bought_without_product", "item_event_endless_data",
     [](const ContentCopy& c) {
       // Entry index 1 becomes one that needs a store product. The product number counts from one,
       // so the message asks for the one ending in 2.
       c.Edit("item_event_endless_data", [](json& t) { t["ItemEndlessData"][1]["type"] = 1; });
     },
     Path("item_event_endless_data.ItemEndlessData[1]"),
     "needs the store product com.marigold.kitchen.endless_2"},
    {"endless_product_sells_other_goods", "item_event_endless_data",
     [](const ContentCopy& c) {
       // The reward is changed only in the offer, so it no longer agrees with what the matching
       // store product holds.
       c.Edit("item_event_endless_data",
              [](json& t) { t["ItemEndlessData"][3]["rewards"][0]["Value"] = "1"; });
     },
     Path("item_event_endless_data.ItemEndlessData[3].rewards"), "sells other goods"},
    {"item_text_missing", "localization/en",
     [](const ContentCopy& c) {
       fs::path file = c.Dir() / "localization" / "en.json";
       json texts = json::parse(std::ifstream(file));
       // Removes the text from the English table itself, which the item rules need. The finding's
       // table is "localization/en", while its path begins with the bare language code.
       texts.erase("name_1_2_4");
       std::ofstream(file, std::ios::trunc) << texts.dump(1);
     },
     Path("en.name_1_2_4"), "missing English text"},
    {"translation_text_missing", "localization/de",
     [](const ContentCopy& c) { EditTexts(c, "de", [](json& t) { t.erase("name_1_2_4"); }); },
     Path("de.name_1_2_4"), "missing text (German is offered"},
    {"translation_text_empty", "localization/es",
     [](const ContentCopy& c) { EditTexts(c, "es", [](json& t) { t["txt_claim"] = ""; }); },
     Path("es.txt_claim"), "must be a non-empty text"},
    {"translation_placeholder_dropped", "localization/fr",
     [](const ContentCopy& c) { EditTexts(c, "fr", [](json& t) { t["txt_player_level"] = "Niveau"; }); },
     Path("fr.txt_player_level"), "placeholders none differ from the English {0}"},
    {"translation_placeholder_renamed", "localization/it",
     [](const ContentCopy& c) {
       // Still one placeholder, but of another kind: the comparison looks at the placeholders
       // themselves and not only at their number.
       EditTexts(c, "it", [](json& t) { t["txt_milestone_title"] = "Giorno %d"; });
     },
     Path("it.txt_milestone_title"), "placeholders %d differ from the English {0}"},
    {"translation_key_misspelt", "localization/pt",
     [](const ContentCopy& c) { EditTexts(c, "pt", [](json& t) { t["txt_claimm"] = "Resgatar"; }); },
     Path("pt.txt_claimm"), "not a text of the English table"},
    {"translation_table_missing", "localization/it",
     [](const ContentCopy& c) { fs::remove(c.Dir() / "localization" / "it.json"); }, Path("it"),
     "missing (it.json)"},
    {"translation_table_not_an_object", "localization/de",
     [](const ContentCopy& c) {
       // An empty array parses without error, so this tests the demand for an object and not the
       // parser.
       std::ofstream(c.Dir() / "localization" / "de.json", std::ios::trunc) << "[]";
     },
     Path("de"), "one JSON object"},
};

// Runs the test once per entry of the list, so each broken table passes or fails by itself.
INSTANTIATE_TEST_SUITE_P(Tables, ContentCheckerBreakTest, testing::ValuesIn(kBrokenTables),
                         [](const testing::TestParamInfo<BrokenTable>& info) {
                           // Uses the entry's name in place of a running number, so a failure
                           // reads as the rule concerned and inserting a case renames no other.
                           return std::string(info.param.name);
                         });

// A translation may reorder the parts the game fills in, and "%%" is no placeholder.
TEST(ContentCheckerTest, TranslationMayMovePlaceholders) {
  ContentCopy copy;
  // The English table is edited too, because translations are compared with it. The other
  // languages then differ from it, which the filter below leaves out.
  EditTexts(copy, "en", [](json& t) {
    t["txt_player_level"] = "Level {0} of {1}, 100%% done";
    t["txt_milestone_title"] = "%d of %s";
    // A percent sign in running text. In printf terms "% m" here and "% e" in the German line
    // begin like a conversion with a space flag, yet neither may be counted as a placeholder.
    t["txt_get_more_200_skiptime"] = "to get 200% more skip time!";
  });
  EditTexts(copy, "de", [](json& t) {
    // The same two fill-ins in the other order; a comparison by position would wrongly report
    // them.
    t["txt_player_level"] = "{1}: Level {0}, zu 100%% fertig";
    t["txt_milestone_title"] = "%s: %d";
    t["txt_get_more_200_skiptime"] = "und erhalte 200 % extra!";
  });
  // Gathers the findings in place of a count, so a failure shows the text at fault. Only German
  // entries starting with txt_ are looked at.
  std::string reported;
  for (const auto& p : mk::FindContentProblems(copy.Dir()))
    if (p.table == "localization/de" && p.path.starts_with("de.txt_"))
      reported += p.path + ": " + p.message + "\n";
  EXPECT_EQ(reported, "");
}

TEST(ContentCheckerTest, PrintsEachProblemWithKeyAndPathAndCountsThem) {
  ContentCopy copy;
  // Two independent faults in one table, so the count and the number of printed lines must both be
  // 2.
  copy.Edit("task_data", [](json& t) {
    TaskRow(t, "0_1_1")["CompleteCondition"][0]["Key"] = "2_1_99";
    // The amount is kept as text, and zero is refused as a reward.
    TaskRow(t, "0_1_2")["Rewards"][0]["Value"] = "0";
  });
  std::ostringstream out;
  int problems = mk::CheckContent(copy.Dir(), out);
  EXPECT_EQ(problems, 2) << out.str();
  size_t first = IndexOf(copy.Read("task_data"), "TaskID", "0_1_1");
  // The printed line is the table, a space, the path, a colon and the message. That is why
  // "task_data" appears twice, once as the table and once as the start of the path.
  EXPECT_NE(out.str().find("task_data task_data[" + std::to_string(first) +
                           "].CompleteCondition[0].Key: item \"2_1_99\""),
            std::string::npos)
      << out.str();
  const std::string text = out.str();
  // Counts newlines, so a message that spanned two lines or a summary line at the end would fail
  // here.
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 2) << text;
}

}  // namespace

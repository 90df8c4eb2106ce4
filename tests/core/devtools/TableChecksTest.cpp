/*
 * Runs the table checks on small JSON texts held in memory, then once on the shipped folder. A
 * test puts its rows into the fixture's map and calls Run, which hands the checks a reader over
 * that map and a log that sorts the written lines into problems and notes. The tests compare the
 * lines word for word and in order, and also compare the returned number with the count of
 * problems. Changing a message or the order of the checks therefore breaks these tests.
 */
#include <gtest/gtest.h>

#include <map>
#include <sstream>

#include "core/devtools/TableChecks.h"

namespace mk {
namespace {

// Built-in texts held in memory, with the lines the checks wrote.
class TableChecksTest : public ::testing::Test {
 protected:
  // Binds the log to the fixture's two lists and returns what RunTableChecks returns. The lists
  // are appended to and not cleared here, so a test that runs twice has to empty them in between.
  int Run() {
    log_.write = [this](const std::string& text, bool problem) {
      (problem ? problems_ : notes_).push_back(text);
    };
    // A key that is not in the map gives nullopt, which tells a missing text from a present but
    // empty list such as "[]".
    const BuiltInTextReader read = [this](std::string_view key) -> std::optional<std::string> {
      auto it = texts_.find(std::string(key));
      if (it == texts_.end()) return std::nullopt;
      return it->second;
    };
    return RunTableChecks(read, log_);
  }

  // The three tables start as empty lists, which pass without a problem, so a test replaces just
  // the ones it is about.
  std::map<std::string, std::string> texts_{{"Item_Data", "[]"}, {"task_data", "[]"}, {"DailyTask", "[]"}};
  TableCheckLog log_;
  std::vector<std::string> problems_;
  std::vector<std::string> notes_;
};

TEST_F(TableChecksTest, ItemRowsReportEachBrokenReference) {
  // Three known items for the rows under test to refer to. They also show two accepted endings of
  // a merge chain: a MergeID of "0" and no MergeID at all, neither of which is in any expected
  // list.
  const std::string base =
      R"({"ID":"101_1_1","MergeID":"101_1_2"},{"ID":"101_1_2","MergeID":"0"},{"ID":"101_1_3"})";
  // The percents in DropItem have to add up to 100: 60 + 40 passes, while 60 + 39 = 99 gives the
  // Total problem, as does the unreadable "all". The points are free of that rule, as 3 and 9
  // pass. Two drops in a row without DropItemPoint give the same line twice, once per drop, and no
  // Total line. A DropItemLastID of 999_999_999 is accepted although no such item exists.
  struct Case {
    const char* name;
    std::string row;
    std::vector<std::string> problems;
  } cases[] = {
      {"merge id unknown", R"({"ID":"9_9_1","MergeID":"nope"})", {"MergeID Invalid ItemID nope"}},
      {"sound producer",
       R"({"ID":"201_2_1","DropItem":[{"Key":"101_1_1","Value":"60"},{"Key":"101_1_2","Value":"40"}],
           "DropItemPoint":[{"Key":"101_1_1","Value":"3"},{"Key":"101_1_2","Value":"9"}],
           "DropItemLastID":"999_999_999"})",
       {}},
      {"drops add up to 99",
       R"({"ID":"201_2_1","DropItem":[{"Key":"101_1_1","Value":"60"},{"Key":"nope","Value":"39"}],
           "DropItemPoint":[{"Key":"101_1_1","Value":"3"}]})",
       {"DropItem Invalid ItemID nope", "Invalid 201_2_1 DropItemPoint NOT CONTAIN ItemID nope",
        "Invalid 201_2_1 DropItemPoint Total"}},
      {"drop without points",
       R"({"ID":"201_2_1","DropItem":[{"Key":"101_1_1","Value":"50"},{"Key":"101_1_2","Value":"50"}]})",
       {"Invalid NO DropItemPoint ItemID 201_2_1", "Invalid NO DropItemPoint ItemID 201_2_1"}},
      {"unreadable percent",
       R"({"ID":"201_2_1","DropItem":[{"Key":"101_1_1","Value":"all"}],"DropItemPoint":[{"Key":"101_1_1","Value":"1"}]})",
       {"Invalid 201_2_1 DropItemPoint Total"}},
      {"point of an unknown item",
       R"({"ID":"201_2_1","DropItemPoint":[{"Key":"zz","Value":"1"}]})",
       {"DropItemPoint Invalid ItemID zz"}},
      {"sub-type drop without points",
       R"({"ID":"201_2_1","SubTypeDrop":[{"Key":"101_1_3","Value":"1"}]})",
       {"Invalid NO DropItemPoint ItemID 201_2_1"}},
      {"sub-type point of another item",
       R"({"ID":"201_2_1","SubTypeDrop":[{"Key":"101_1_3","Value":"1"}],
           "SubTypeDropPoint":[{"Key":"101_1_1","Value":"1"},{"Key":"gone","Value":"1"}]})",
       {"Invalid 201_2_1 SubTypeDropPoint NOT CONTAIN ItemID 101_1_3",
        "SubTypeDropPoint Invalid ItemID gone"}},
      {"last drop unknown",
       R"({"ID":"201_2_1","DropItemLastID":"bad"})",
       {"DropItemLastID Invalid ItemID bad"}},
  };
  for (const Case& c : cases) {
    problems_.clear();
    notes_.clear();
    // The base rows stay in the table with the case's row, so its references to 101_1_1 up to
    // 101_1_3 resolve.
    texts_["Item_Data"] = "[" + base + "," + c.row + "]";
    EXPECT_EQ(Run(), static_cast<int>(c.problems.size())) << c.name;
    EXPECT_EQ(problems_, c.problems) << c.name;
    // The pass lines are written even when problems were found, so they mean that a check ran to
    // its end. The spelling "Passs" and the space at the end of the second line are part of the
    // compared text.
    EXPECT_EQ(notes_, (std::vector<std::string>{"Passs Check ItemDataBase", "Pass CheckValidTask ",
                                                "Pass CheckValidTask DailyTask"}))
        << c.name;
  }
}

TEST_F(TableChecksTest, OrderTablesReportUnknownItemsAndMissingLists) {
  texts_["Item_Data"] = R"([{"ID":"101_1_1"},{"ID":"204_4_1"}])";
  texts_["task_data"] = R"([
    {"TaskID":"0_1_1","CompleteCondition":[{"Key":"101_1_1","Value":"3"}],"Rewards":[{"Key":"204_4_1","Value":"2"}]},
    {"TaskID":"0_1_2","CompleteCondition":[{"Key":"nope","Value":"1"}],"Rewards":[{"Key":"Coin","Value":"5"}]},
    {"TaskID":"0_1_3"},
    {"TaskID":"0_1_4","CompleteCondition":null,"Rewards":[]}])";
  // The order sits one level deeper here, under GameTask. Coin is accepted as a reward in this
  // table, although task_data reports it; Gem is reported.
  texts_["DailyTask"] = R"([
    {"GameTask":{"TaskID":"2_1_1","CompleteCondition":[{"Key":"101_1_1","Value":"1"}],
                 "Rewards":[{"Key":"Coin","Value":"25"},{"Key":"Gem","Value":"1"}]}},
    {"GameTask":{"TaskID":"2_1_2","CompleteCondition":[{"Key":"gone","Value":"1"}]}}])";
  // Five problems come from task_data and three from DailyTask. A list that is absent and one that
  // is null both count as NULL, but the empty Rewards of 0_1_4 passes.
  EXPECT_EQ(Run(), 8);
  EXPECT_EQ(problems_, (std::vector<std::string>{
                           "CheckValidTask CompleteCondition ItemIDInvalid ItemID nope",
                           "CheckValidTask Reward ItemIDInvalid ItemID Coin",
                           "Error CompleteCondition NULL 0_1_3",
                           "Error Reward NULL 0_1_3",
                           "Error CompleteCondition NULL 0_1_4",
                           "CheckValidTask DailyTask Reward ItemIDInvalid ItemID Gem",
                           "CheckValidTask DailyTask CompleteCondition ItemIDInvalid ItemID gone",
                           "Error DailyTask Reward NULL 2_1_2",
                       }));
}

TEST_F(TableChecksTest, MissingTextStopsTheCheckThatNeedsIt) {
  // DailyTask is still present, yet its pass line is missing from the notes: the run ends at the
  // first text it can't get, with that one problem.
  texts_.erase("task_data");
  EXPECT_EQ(Run(), 1);
  EXPECT_EQ(notes_, std::vector<std::string>{"Passs Check ItemDataBase"});

  problems_.clear();
  notes_.clear();
  // Both texts are gone now, and the result is still 1 because the run ends at Item_Data.
  texts_.erase("Item_Data");
  EXPECT_EQ(Run(), 1);
  EXPECT_TRUE(notes_.empty());

  problems_.clear();
  // Valid JSON of the wrong kind, an object in place of the list, counts as one problem too.
  texts_["Item_Data"] = R"({"not":"a list"})";
  EXPECT_EQ(Run(), 1);
}

TEST_F(TableChecksTest, ShippedTablesPass) {
  std::ostringstream out;
  // This overload reads from a folder and writes to a stream; the collected text is printed when
  // the check fails, so the broken rows can be seen.
  EXPECT_EQ(RunTableChecks(MK_SOURCE_DATA_DIR, out), 0) << out.str();
  EXPECT_NE(out.str().find("Pass CheckValidTask DailyTask\n"), std::string::npos);
}

}  // namespace
}  // namespace mk

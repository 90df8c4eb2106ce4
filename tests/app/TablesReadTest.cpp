// The real game reads every table it registers: a new game's first start, then
// a return to it at a later level through the screens that load their tables
// when first shown. A table no read reaches is a table the game ships but
// never uses, or one whose reader lost its way to the registry.

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "events/EventPlayFixture.h"

namespace mk {
namespace {

class TablesReadTest : public testing::EventPlayTest {
 public:
  // The read count of every registered table at the end of `script`.
  std::map<std::string, int> Reads(const std::string& script) {
    const auto out = Run(script + "tables\nquit\n");
    EXPECT_EQ(out.exitCode, 0) << out.Errors();
    const auto tables = out.Values("tables");
    if (tables.empty()) {
      ADD_FAILURE() << "no tables line\n" << out.Errors();
      return {};
    }
    return tables.back().get<std::map<std::string, int>>();
  }

  // The save moved to `level`, past the introductions, with a sellable item at the top left.
  void ReturnAtLevel(int level) {
    EditSave([level](GameData& data) {
      data.Level = level;
      PlacePairs(data, 1, "2_1_1");
      MarkIntroductionsPlayed(data);
      MarkEventIntroductionsPlayed(data);
    });
  }
};

TEST_F(TablesReadTest, ANewGameAndReturnsToItReadEveryRegisteredTable) {
  std::vector<std::map<std::string, int>> runs;
  runs.push_back(Reads("run 8\ntap ConsentPopup/Accept\nrun 5\n"));
  ASSERT_FALSE(runs[0].empty());
  MarkCalendarSeen();
  ReturnAtLevel(6);
  runs.push_back(
      Reads("run 8\ngoto Merge\nrun 4\n"
            // Selecting an item offers its sale by its chain's level cap.
            "tap BoardScreen/Board/ItemHolders/0_0\nrun 1\n"
            "tap BoardScreen/BtnInventory\nrun 1\nkey escape\nrun 1\n"
            "offer relax\nrun 1\n"));
  // The merge event's week starts on its small board's layout.
  ReturnAtLevel(10);
  runs.push_back(Reads("run 8\ngoto Merge\nrun 4\n"));

  std::vector<std::string> unread;
  for (const auto& [key, reads] : runs[0]) {
    int total = 0;
    for (const auto& run : runs) total += run.count(key) ? run.at(key) : 0;
    if (total == 0) unread.push_back(key);
  }
  EXPECT_EQ(unread, std::vector<std::string>{}) << "tables the game never read";
  // Read only when a new game is made: its starting wallet, board and first drops.
  for (const char* key : {"collectible_data", "First_Board_Data", "First_Drops_Data"}) {
    EXPECT_EQ(runs[0].at(key), 1) << key << " is read once by the new game";
    EXPECT_EQ(runs[1].at(key) + runs[2].at(key), 0) << key << " is not read again by a game that has a save";
  }
}

}  // namespace
}  // namespace mk

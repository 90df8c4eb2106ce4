// The merge screen's buttons each get their own place however many of them a
// player's level shows: a button drawn over another takes its taps (and, over
// the inventory button, the items dropped on it).

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "events/EventPlayFixture.h"

namespace mk {
namespace {

// A button's rectangle as left, top or bottom edge, and size. The comparisons are strict, so boxes
// that merely touch are apart: one at x 0 with width 10 and one at x 10 do not overlap.
struct Box {
  float x, y, w, h;
  bool Overlaps(const Box& o) const { return x < o.x + o.w && o.x < x + w && y < o.y + o.h && o.y < y + h; }
};

class MergeScreenLayoutTest : public testing::EventPlayTest {
 public:
  void SetUp() override {
    EventPlayTest::SetUp();
    ASSERT_NO_FATAL_FAILURE(StartNewGame());
    MarkCalendarSeen();
  }

  // Rewrites the save between runs. The queue is assigned, not appended to, so it holds one item
  // however often this is called.
  void AtLevel(int level) {
    EditSave([level](GameData& data) {
      data.Level = level;
      MarkIntroductionsPlayed(data);
      IngameItemData queued;
      queued.ID = "2_1_1";
      queued.InstanceID = "queued-1";
      data.ListItemInQueue = {queued};
      MarkEventIntroductionsPlayed(data);
      data.Tutorials.push_back("ShowDailyMission");
    });
  }
};

// The active buttons of the merge scene by name, from the driver's tree of scenes.
std::map<std::string, Box> ActiveButtons(const nlohmann::json& scenes) {
  // Only names listed here are compared, so a new button on the screen has to be added to be
  // checked.
  static const std::vector<std::string> kButtons = {
      "BtnInventory",      "DailyMissionBtn", "BtnMergePass", "BtnTaskPass", "BtnEventRank2", "BtnEventMerge",
      "BtnEventMergePack", "BtnTask",         "BtnShop",      "BtnBack",     "BtnInQueue"};
  std::map<std::string, Box> found;
  // An inactive node ends the walk before its children, so a button under a hidden parent is left
  // out even if it is marked active itself.
  std::function<void(const nlohmann::json&)> walk = [&](const nlohmann::json& o) {
    if (!o.value("active", false)) return;
    const std::string name = o.value("name", "");
    if (std::find(kButtons.begin(), kButtons.end(), name) != kButtons.end() && o.contains("rect")) {
      const auto& r = o["rect"];
      // Keyed by name: a later active node with the same name replaces the earlier one.
      found[name] = {r[0], r[1], r[2], r[3]};
    }
    for (const auto& child : o.value("children", nlohmann::json::array())) walk(child);
  };
  for (const auto& scene : scenes) {
    if (scene["scene"] == "Merge")
      for (const auto& root : scene["roots"]) walk(root);
  }
  return found;
}

TEST_F(MergeScreenLayoutTest, AtEveryLevelTheButtonsAreApartAndTheInventoryButtonOpensTheInventory) {
  // 7 and 8 lie on either side of the level where the missions button appears.
  for (int level : {7, 8, 10}) {
    SCOPED_TRACE("level " + std::to_string(level));
    AtLevel(level);
    const auto out = Run(
        "run 8\ngoto Merge\nrun 6\ntree\ntap BoardScreen/BtnInventory\nrun 1\nfind InventoryPanel\nquit\n");
    ASSERT_EQ(out.exitCode, 0) << out.Errors();
    const auto trees = out.Values("scenes");
    ASSERT_FALSE(trees.empty()) << out.Errors();
    // The script prints the tree before it taps, so these places are those of the screen without
    // the inventory opened by that tap.
    const auto buttons = ActiveButtons(trees.front());
    EXPECT_TRUE(buttons.count("BtnInventory"));
    EXPECT_EQ(buttons.count("DailyMissionBtn"), level >= 8 ? 1u : 0u)
        << "the missions button shows past level 7";
    // Starting b just after a compares each pair once and never a button with itself.
    for (auto a = buttons.begin(); a != buttons.end(); ++a) {
      for (auto b = std::next(a); b != buttons.end(); ++b)
        EXPECT_FALSE(a->second.Overlaps(b->second)) << a->first << " overlaps " << b->first;
    }
    const auto finds = out.With("found");
    ASSERT_FALSE(finds.empty());
    // The default of false makes an answer without an "active" field fail the check instead of
    // throwing.
    EXPECT_TRUE(finds.back().value("active", false)) << "a tap on the inventory button opens the inventory";
  }
}

}  // namespace
}  // namespace mk

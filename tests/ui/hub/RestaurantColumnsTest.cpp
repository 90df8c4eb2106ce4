// The restaurant's side columns give every live event and offer button its own
// slot, whatever set of events a level shows: a button drawn over another takes
// its taps, so each button here must open its own panel.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "events/EventPlayFixture.h"
#include "support/ScreenChecks.h"

namespace mk {
namespace {

using testing::Box;

// The column buttons and the panel each opens.
const std::map<std::string, std::string>& ColumnButtons() {
  static const std::map<std::string, std::string> buttons = {
      {"BtnEndless", "EndlessPanel"},
      {"BtnSpin", "SpinPanel"},
      {"BtnEventRank2", "EventRank2Panel"},
      {"BtnEventMerge", "EventMergePanel"},
      {"BtnEventMergePack", "EventMergePackPanel"},
      {"BtnMergePass", "MergePassPanel"},
      {"BtnTaskPass", "TaskPassPanel"},
      {"RemoveAdsIcon", "RemoveAdsPanel"},
      {"StarterPackIcon", "StarterPackPanel"},
      {"DailyOfferIcon", "DailyPackPanel"},
      {"RelaxCornerIcon", "RelaxCornerPanel"},
  };
  return buttons;
}

// The restaurant's other buttons, which the columns must keep clear of.
const std::vector<std::string>& FixedButtons() {
  static const std::vector<std::string> buttons = {"DailyMissionBtn", "BtnPlay",    "BtnTask",
                                                   "BtnDecoration",   "BtnSetting", "BtnLevel"};
  return buttons;
}

// The active buttons of the restaurant by name, from the driver's tree of scenes: the box and path
// of the pressable face (the object itself, or the first one inside it that takes taps).
struct Found {
  std::map<std::string, Box> boxes;
  std::map<std::string, std::string> paths;
};

// The children of a tree node, by reference: `face` hands out pointers into them.
const nlohmann::json& ChildrenOf(const nlohmann::json& o) {
  static const nlohmann::json none = nlohmann::json::array();
  const auto it = o.find("children");
  return it != o.end() && it->is_array() ? *it : none;
}

Found ActiveButtons(const nlohmann::json& scenes) {
  Found found;
  std::function<const nlohmann::json*(const nlohmann::json&, std::string&)> face =
      [&](const nlohmann::json& o, std::string& path) -> const nlohmann::json* {
    if (!o.value("active", false)) return nullptr;
    if (o.contains("interactable") && o.contains("rect")) return &o;
    for (const auto& child : ChildrenOf(o)) {
      std::string inner = path + "/" + child.value("name", "");
      if (const auto* f = face(child, inner)) {
        path = inner;
        return f;
      }
    }
    return nullptr;
  };
  std::function<void(const nlohmann::json&, const std::string&)> walk = [&](const nlohmann::json& o,
                                                                            const std::string& parent) {
    if (!o.value("active", false)) return;
    const std::string name = o.value("name", "");
    const std::string path = parent.empty() ? name : parent + "/" + name;
    const bool known = ColumnButtons().count(name) ||
                       std::find(FixedButtons().begin(), FixedButtons().end(), name) != FixedButtons().end();
    std::string facePath = path;
    if (const auto* f = known ? face(o, facePath) : nullptr) {
      const auto& r = (*f)["rect"];
      found.boxes[name] = Box::FromJson(r);
      found.paths[name] = facePath;
      return;
    }
    for (const auto& child : ChildrenOf(o)) walk(child, path);
  };
  for (const auto& scene : scenes) {
    if (scene["scene"] == "Decoration")
      for (const auto& root : scene["roots"]) walk(root, "");
  }
  return found;
}

class RestaurantColumnsTest : public testing::EventPlayTest {
 public:
  void SetUp() override {
    EventPlayTest::SetUp();
    ASSERT_NO_FATAL_FAILURE(StartNewGame());
    MarkCalendarSeen();
    MarkArrivalPopupsSeen();
  }

  void AtLevel(int level) {
    EditSave([level](GameData& data) {
      data.Level = level;
      MarkIntroductionsPlayed(data);
      MarkEventIntroductionsPlayed(data);
      data.Tutorials.insert(data.Tutorials.end(), {"ShowDailyMission", "ShowEventSpin", "10000000"});
    });
  }
};

TEST_F(RestaurantColumnsTest, AtLevelsWithLiveEventsEachColumnButtonHasItsSlotAndOpensItsPanel) {
  for (int level : {10, 14, 22}) {
    SCOPED_TRACE("level " + std::to_string(level));
    AtLevel(level);
    const auto look = Run("run 8\ngoto Decoration\nrun 4\ntree\nquit\n");
    ASSERT_EQ(look.exitCode, 0) << look.Errors();
    const auto trees = look.Values("scenes");
    ASSERT_FALSE(trees.empty()) << look.Errors();
    const auto found = ActiveButtons(trees.front());
    const auto& buttons = found.boxes;
    EXPECT_TRUE(buttons.count("BtnSpin") && buttons.count("BtnEndless") && buttons.count("BtnEventRank2"))
        << "the wheel, the endless offer and the league are live from level 10";
    for (auto a = buttons.begin(); a != buttons.end(); ++a) {
      EXPECT_TRUE(a->second.Inside(Box{0.f, 0.f, 1080.f, 1920.f}, 0)) << a->first << " leaves the screen";
      for (auto b = std::next(a); b != buttons.end(); ++b)
        EXPECT_FALSE(a->second.Overlaps(b->second, 0)) << a->first << " overlaps " << b->first;
    }

    // The restaurant offers the starter pack once it has loaded: close it first.
    std::string script = "run 8\ngoto Decoration\nrun 4\nkey escape\nrun 1\nscenes\n";
    std::vector<std::string> asked;
    for (const auto& [name, panel] : ColumnButtons()) {
      if (!buttons.count(name)) continue;
      asked.push_back(name);
      script += "tap " + found.paths.at(name) + "\nrun 1\nfind " + panel + "\nkey escape\nrun 1\n";
    }
    const auto out = Run(script + "quit\n");
    ASSERT_EQ(out.exitCode, 0) << out.Errors() << out.With("scenes").front().dump();
    const auto finds = out.With("found");
    ASSERT_EQ(finds.size(), asked.size()) << out.Errors();
    for (std::size_t i = 0; i < asked.size(); ++i)
      EXPECT_TRUE(finds[i].value("active", false)) << "a tap on " << asked[i] << " opens its own panel";
  }
}

}  // namespace
}  // namespace mk

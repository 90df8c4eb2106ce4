// Every screen a player meets, drawn headless and read back from the script
// driver: the gallery, the restaurant and the merge screen at the levels where
// their buttons change, and every popup their buttons (and the popups' own
// buttons) open. In each frame the texts stay in their boxes, the buttons can
// be pressed and say what they cost, and each popup closes on Escape without
// leaving its dim behind. Screenshots go to the tests' output folder
// ("screens/").

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "events/EventPlayFixture.h"
#include "support/InteractiveGame.h"
#include "support/ScreenChecks.h"
#include "support/ScriptedPlay.h"
#include "support/TestOutput.h"

namespace mk {
namespace {

namespace fs = std::filesystem;
using testing::Box;
using testing::Screen;
using testing::Widget;

// Buttons that leave the screen or spend the run's state rather than open
// something to look at: the walk does not press them.
bool LeavesOrSpends(const Widget& w) {
  static const std::vector<std::string> names = {
      "BtnPlay",   "BtnHome",      "BtnBack", "Back",    "BtnClose", "Close",      "CloseButton",
      "BtnFinish", "BtnFinishAll", "BtnGo",   "Accept",  "Decline",  "BtnApprove", "BtnCancel",
      "BtnFail",   "BtnReset",     "BtnQuit", "BtnSell", "BtnUndo"};
  const auto slash = w.path.rfind('/');
  const std::string name = slash == std::string::npos ? w.path : w.path.substr(slash + 1);
  for (const auto& n : names)
    if (name == n) return true;
  // Board cells and items move the game on; the walk is about screens.
  return w.path.find("/ItemHolders/") != std::string::npos || w.path.find("Furniture/") != std::string::npos;
}

bool IsTutorial(const std::string& layer) { return layer.find("Tutorial") != std::string::npos; }

class EveryScreenFitsTest : public testing::EventPlayTest {
 public:
  void SetUp() override {
    EventPlayTest::SetUp();
    out_ = TestOutputFolder() / "screens";
    fs::create_directories(out_);
  }

  // A player at `level` past the introductions the screens are not about.
  void AtLevel(int level) {
    ASSERT_NO_FATAL_FAILURE(StartNewGame());
    MarkCalendarSeen();
    MarkArrivalPopupsSeen();
    EditSave([level](GameData& data) {
      data.Level = level;
      MarkIntroductionsPlayed(data);
      MarkEventIntroductionsPlayed(data);
      data.Tutorials.insert(data.Tutorials.end(), {"ShowDailyMission", "ShowEventSpin", "10000000"});
    });
  }

  std::unique_ptr<InteractiveGame> Start(const std::vector<std::string>& extra = {}) {
    auto args = Args(extra);
    args.insert(args.end(),
                {"--set", "store.test_policy=ask", "--script", "-", "--output-dir", out_.string()});
    return std::make_unique<InteractiveGame>(args, dir_ / "game.log");
  }

  static nlohmann::json Popups(InteractiveGame& game) {
    const auto line = game.AskOne("popups");
    return line.contains("popups") ? line["popups"] : nlohmann::json::array();
  }

  // Draws the frame to `name`.png and checks it; returns what the driver saw.
  Screen Look(InteractiveGame& game, const std::string& name) {
    const auto lines = game.Ask("shot $OUT/" + name + ".png\ntree");
    const auto trees = testing::With(lines, "scenes");
    if (trees.empty()) {
      ADD_FAILURE() << name << ": no tree";
      return Screen(nlohmann::json{{"scenes", nlohmann::json::array()}});
    }
    Screen screen(trees.front());
    ++looked_;
    const Box whole = ScreenBox(screen);
    const std::string faults =
        testing::Faults({screen.TextsOutsideTheirBoxes(), screen.TextsCutByMasks(),
                         screen.ButtonsUnderButtons(), screen.ButtonsOffScreen(whole),
                         screen.ButtonsUnderBanner("TestBanner/Strip"), screen.ButtonsWithoutPrice()});
    EXPECT_TRUE(faults.empty()) << "on " << name << " (" << (out_ / (name + ".png")).string() << "):\n"
                                << faults;
    return screen;
  }

  static Box ScreenBox(const Screen& screen) {
    for (const auto& w : screen.Widgets())
      if (w.parent < 0 && w.rect && w.rect->x == 0 && w.rect->y == 0 && w.rect->w > 0) return *w.rect;
    return {0, 0, 540, 960};
  }

  // Closes whatever opened by itself (the daily reward, an offer), looking at each first.
  void ClearPopups(InteractiveGame& game, const std::string& where, std::size_t keep = 0) {
    for (int i = 0; i < 6; ++i) {
      const auto stack = Popups(game);
      if (stack.size() <= keep) return;
      const std::string top = stack.back();
      Look(game, where + "-" + top);
      if (IsTutorial(top)) return;
      game.Ask("key escape\nrun 1");
      if (Popups(game) == stack) {
        ADD_FAILURE() << top << " does not close on Escape at " << where;
        return;
      }
    }
  }

  // Sends commands; a command the game refuses fails the test.
  std::vector<nlohmann::json> Send(InteractiveGame& game, const std::string& commands) {
    auto lines = game.Ask(commands);
    for (const auto& line : lines)
      if (line.contains("error")) ADD_FAILURE() << commands << ": " << line.dump();
    return lines;
  }

  Screen Now(InteractiveGame& game) {
    const auto trees = testing::With(game.Ask("tree"), "scenes");
    return Screen(trees.empty() ? nlohmann::json{{"scenes", nlohmann::json::array()}} : trees.front());
  }

  // The layer a new dim or mask belongs to (its root's name), or "".
  static std::string NewLayer(const std::vector<std::string>& before, const std::vector<std::string>& now) {
    for (const auto& mask : now)
      if (std::find(before.begin(), before.end(), mask) == before.end())
        return mask.substr(0, mask.find('/'));
    return "";
  }

  static bool IsLive(const Screen& screen, const std::string& path) {
    for (const Widget* w : screen.LiveButtons())
      if (w->path == path) return true;
    return false;
  }

  // Presses each live button of the screen that opens a layer, looks at it,
  // then at the layers its own buttons open (one step deeper), and closes each
  // on Escape: the stack and the dims are what they were before it opened.
  void Walk(InteractiveGame& game, const std::string& where, int depth, const std::string& layer = "") {
    const Screen here = Look(game, where);
    const auto stackBefore = Popups(game);
    Screen current = here;
    std::set<std::string> pressed;
    for (const Widget* button : here.LiveButtons()) {
      if (LeavesOrSpends(*button) || !pressed.insert(button->path).second) continue;
      // Inside an open layer, only that layer's buttons; each still there to press.
      if (!layer.empty() && !button->path.starts_with(layer + "/")) continue;
      if (!IsLive(current, button->path)) continue;
      const auto masksBefore = current.Masks();
      Send(game, "tap " + button->path + "\nrun 1");
      const auto stack = Popups(game);
      const Screen after = Now(game);
      if (after.Find("TestStoreModal/Box")) {
        Look(game, where + "-store-" + Leaf(button->path));
        Send(game, "store answer cancel\nrun 1");
        // The store's answer shows for a moment, then the screen is free again.
        Look(game, where + "-store-cancelled-" + Leaf(button->path));
        Send(game, "run 6");
        current = Now(game);
        continue;
      }
      std::string opened = stack.size() > stackBefore.size() ? stack.back().get<std::string>() : "";
      if (opened.empty()) opened = NewLayer(masksBefore, after.Masks());
      if (opened.empty()) {
        // Nothing opened over this screen; a button that changed it in place ends its walk.
        if (stack != stackBefore) break;
        // Inside a popup a button may change what it shows (a tab): that is a state to look at too.
        current = layer.empty() ? after : Look(game, where + "-" + Leaf(button->path));
        continue;
      }
      const std::string name = where + "-" + opened;
      if (depth > 0 && !IsTutorial(opened)) {
        Walk(game, name, depth - 1, opened);
      } else {
        Look(game, name);
      }
      if (IsTutorial(opened)) break;  // a tutorial waits for its tap; the walk of this screen ends
      Send(game, "key escape\nrun 1");
      auto closed = Popups(game);
      current = Now(game);
      const bool stillOpen = std::find(closed.begin(), closed.end(), opened) != closed.end();
      EXPECT_FALSE(stillOpen) << opened << " (opened by " << button->path << ") does not close on Escape";
      // A mask left after the close, of no layer that is open now.
      std::vector<std::string> leftBehind;
      for (const auto& mask : current.Masks()) {
        const std::string root = mask.substr(0, mask.find('/'));
        const bool ofOpenLayer = std::find(closed.begin(), closed.end(), root) != closed.end();
        if (!ofOpenLayer && std::find(masksBefore.begin(), masksBefore.end(), mask) == masksBefore.end())
          leftBehind.push_back(mask);
      }
      EXPECT_TRUE(leftBehind.empty()) << opened << " leaves a mask behind:\n"
                                      << testing::Faults({leftBehind});
      if (stillOpen) break;
      // What opened by itself once that layer closed (an offer) is looked at and closed too.
      if (closed.size() > stackBefore.size()) {
        ClearPopups(game, name + "-then", stackBefore.size());
        closed = Popups(game);
        current = Now(game);
      }
      // The layer opened in place of this one: this screen's walk ends.
      if (closed != stackBefore) break;
    }
  }

  static std::string Leaf(const std::string& path) {
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
  }

  fs::path out_;
  int looked_ = 0;
};

TEST_F(EveryScreenFitsTest, TheGalleryAndItsItemPageFit) {
  auto game = Start({"--scene", "gallery"});
  game->Ask("run 2");
  Look(*game, "gallery");
  game->Ask("tap GalleryCanvas/SafeArea/ItemsPanel/AllItems\nrun 1");
  Look(*game, "gallery-items");
  EXPECT_EQ(game->Quit(), 0);
}

TEST_F(EveryScreenFitsTest, TheOpeningOfANewGameFits) {
  auto game = Start();
  game->Ask("until found ConsentPopup 30");
  Look(*game, "new-consent");
  game->Ask("tap ConsentPopup/Accept\nuntil scene Decoration 30\nrun 5");
  const Screen welcome = Look(*game, "new-restaurant");
  // The guide's hand points at Play, the one hand on the screen, and the rest of the screen dims.
  std::vector<const Widget*> hands;
  for (const auto& w : welcome.Widgets())
    if (w.sprite == "hand" && w.rect) hands.push_back(&w);
  const Widget* play = welcome.Find("BtnPlay");
  ASSERT_TRUE(play && play->rect);
  ASSERT_EQ(hands.size(), 1u);
  const Box& hand = *hands.front()->rect;
  const Box fingertip{hand.x, hand.y + hand.h * 0.7f, hand.w, hand.h * 0.3f};  // its top, y up
  EXPECT_TRUE(fingertip.Overlaps(*play->rect, 0)) << hand.Text() << " vs Play " << play->rect->Text();
  EXPECT_FALSE(welcome.Masks().empty()) << "nothing dims around Play";
  // The room pans with a drag across its floor, as far as its furniture reaches and no further.
  const auto roomX = [&] { return Now(*game).Find("Restaurant/Room")->rect->x; };
  const float before = roomX();
  Send(*game, "drag Restaurant/Room/Customers/Customer6 UIController/AniTopRight\nrun 1");
  const float panned = roomX();
  EXPECT_GT(panned, before) << "the room follows the finger to the right";
  Send(*game, "drag Restaurant/Room/Customers/Customer6 UIController/AniTopRight\nrun 1");
  Send(*game, "drag Restaurant/Room/Customers/Customer6 UIController/AniTopRight\nrun 1");
  EXPECT_LT(roomX() - before, 400.f) << "the pan stops where the furniture ends";
  EXPECT_EQ(game->Quit(), 0);
}

class EveryScreenAtLevelTest : public EveryScreenFitsTest, public ::testing::WithParamInterface<int> {};

TEST_P(EveryScreenAtLevelTest, TheRestaurantTheMergeScreenAndTheirPopupsFit) {
  const int level = GetParam();
  ASSERT_NO_FATAL_FAILURE(AtLevel(level));
  auto game = Start();
  const std::string at = "level" + std::to_string(level);
  game->Ask("run 8\ngoto Decoration\nrun 4");
  ClearPopups(*game, at + "-restaurant");
  Walk(*game, at + "-restaurant", 1);
  game->Ask("goto Merge\nrun 4");
  ClearPopups(*game, at + "-merge");
  Walk(*game, at + "-merge", 1);
  // The bar below the board tells about the item a player taps: each kind on the board once.
  const Screen board = Now(*game);
  std::set<std::string> kinds;
  for (const auto& w : board.Widgets()) {
    // An item is a child of a cell, which is a child of "ItemHolders".
    if (w.parent < 0) continue;
    const Widget& cell = board.Widgets()[w.parent];
    if (cell.parent < 0 || !board.Widgets()[cell.parent].path.ends_with("/ItemHolders")) continue;
    if (kinds.size() >= 6 || !kinds.insert(Leaf(w.path)).second) continue;
    Send(*game, "tap " + cell.path + "\nrun 1");
    Look(*game, at + "-merge-item-" + Leaf(w.path));
  }
  // The banner takes its own strip below the screen's buttons.
  game->Ask("ads banner on\nrun 1");
  Look(*game, at + "-merge-banner");
  EXPECT_EQ(game->Quit(), 0);
}

// The levels where the restaurant's and the merge screen's buttons change.
INSTANTIATE_TEST_SUITE_P(Levels, EveryScreenAtLevelTest, ::testing::Values(3, 8, 10, 14, 22),
                         [](const auto& info) { return "Level" + std::to_string(info.param); });

}  // namespace
}  // namespace mk

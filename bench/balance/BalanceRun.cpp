// The balance run: a scripted player plays a new game with the built-in
// tables by the orders, in the real game binary (headless, its own data
// folder under the build tree, a fixed seed and calendar), and prints per
// level the moves, the orders served, the hours it waited and the game hours
// since the start. It buys nothing and watches no video.
//
// The player plays four sessions a day (08:00, 12:30, 17:00, 21:00). A session
// goes on while energy is left, coming back ten minutes later when stock or a
// chest timer holds it, for at most 45 minutes; then the player is away until
// the next session, and energy beyond the cap is lost as a player's would be.
// Its waits are the hours of game time it spends away from the board.
//
//     build/mk_balance_run [--hours H] [--seed N] [--moves N] [--trace on]

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

#include "support/InteractiveGame.h"
#include "support/OrderPlayer.h"

using nlohmann::json;

namespace {

constexpr const char* kStart = "2027-03-01 08:00:00";
// A player who plays four times a day: each session lasts while energy is left,
// with short waits for stock or a chest, for at most three quarters of an hour.
constexpr int kSessionStarts[] = {8 * 60, 12 * 60 + 30, 17 * 60, 21 * 60};  // minutes after midnight
constexpr double kSessionSeconds = 45 * 60;
constexpr int kShortWaitSeconds = 600;
constexpr int kEnergyToStay = 20;

// Seconds since the start of the run, from the game's clock text.
double SecondsOf(const std::string& clock) {
  std::tm t{};
  int year = 0, month = 0;
  double seconds = 0;
  if (std::sscanf(clock.c_str(), "%d-%d-%d %d:%d:%lf", &year, &month, &t.tm_mday, &t.tm_hour, &t.tm_min,
                  &seconds) != 6)
    return 0;
  t.tm_year = year - 1900;
  t.tm_mon = month - 1;
  // The calendar is read as UTC on both ends, so the machine's zone plays no part.
  return static_cast<double>(timegm(&t)) + seconds;
}

// The active buttons under a tutorial, found in the whole tree.
void Buttons(const json& node, const std::string& path, std::vector<std::string>& found) {
  if (!node.value("active", false)) return;
  const std::string here = path.empty() ? node.value("name", "") : path + "/" + node.value("name", "");
  if (node.value("name", "").rfind("Btn", 0) == 0 && node.value("interactable", true)) found.push_back(here);
  for (const auto& child : node.value("children", json::array())) Buttons(child, here, found);
}

class BalanceRun {
 public:
  BalanceRun(InteractiveGame& game, OrderPlayer& player, bool trace)
      : game_(game), player_(player), trace_(trace) {}

  // A tutorial or a popup over the screen is passed as a player would: its
  // button, or the back key. False when there was none.
  bool ClearOverlays() {
    const json all = game_.AskOne("tree");
    for (const auto& scene : all.value("scenes", json::array())) {
      for (const auto& root : scene.value("roots", json::array())) {
        if (root.value("name", "").rfind("Tutorial", 0) != 0 || !root.value("active", false)) continue;
        // A button that leads nowhere yet is followed by the next one on the next call.
        std::vector<std::string> buttons;
        Buttons(root, "", buttons);
        if (!buttons.empty()) {
          const std::string& button = buttons[tries_++ % buttons.size()];
          const auto said = game_.Ask("tap " + button + "\nrun 1");
          if (trace_)
            std::fprintf(stderr, "%s tutorial: tap %s: %s\n", game_.Clock().c_str(), button.c_str(),
                         json(said).dump().c_str());
          return true;
        }
      }
    }
    if (!game_.AskOne("popups").value("popups", json::array()).empty()) {
      game_.Ask("key escape\nrun 1");
      return true;
    }
    return false;
  }

  // The level panel: a milestone that is due is claimed first, then the level-up
  // leads to the restaurant; back on the board the new level's orders wait.
  bool LevelUp() {
    const int level = player_.State().value("Level", 0);
    for (int attempt = 0; attempt < 8 && player_.State().value("Level", 0) == level; ++attempt) {
      if (!game_.AskOne("find PanelLevel/Panel").value("active", false))
        game_.Ask("tap TaskCanvas/BtnFinishAll\nrun 1");
      std::vector<std::string> buttons;
      Buttons(game_.AskOne("tree PanelLevel"), "", buttons);
      std::string pick;
      for (const char* wanted : {"GOLevelUpNoAds/BtnLevelUp", "BtnMilestonReward", "GoLevelUp/BtnLevelUp"})
        for (const auto& b : buttons)
          if (pick.empty() && b.ends_with(wanted)) pick = b;
      if (pick.empty()) {
        ClearOverlays();
        continue;
      }
      if (trace_) std::fprintf(stderr, "%s level panel: tap %s\n", game_.Clock().c_str(), pick.c_str());
      game_.Ask("tap " + pick + "\nrun 2" +
                (pick.ends_with("BtnLevelUp") ? "\nuntil scene Decoration 30\nrun 6" : ""));
      for (int n = 0; n < 20 && ClearOverlays(); ++n) {
      }
    }
    game_.Ask("goto Merge\nuntil found TaskCanvas/TaskViewport/TaskContainer 30\nrun 2");
    for (int n = 0; n < 10 && ClearOverlays(); ++n) {
    }
    return player_.State().value("Level", 0) > level;
  }

  // Away from the board: a few minutes while a session lasts and energy is
  // left (stock or a chest timer is what holds the player), else until the
  // next session of the day.
  void Wait(int energy) {
    const double now = SecondsOf(game_.Clock());
    double away = kShortWaitSeconds;
    if (energy < kEnergyToStay || now - sessionStart_ >= kSessionSeconds) {
      const double day = std::floor(now / 86400) * 86400;
      double next = day + 86400 + kSessionStarts[0] * 60.0;
      for (const int minute : kSessionStarts)
        if (day + minute * 60.0 > now) {
          next = day + minute * 60.0;
          break;
        }
      away = next - now;
      sessionStart_ = next;
      ++sessions_;
    }
    // The game is left in the background meanwhile, as a player's phone would hold it.
    game_.Ask("pause\nclock +" + std::to_string(static_cast<long long>(away)) + "\nresume\nrun 2");
    waited_ += away;
  }

  int sessions() const { return sessions_; }
  double waited() const { return waited_; }

 private:
  InteractiveGame& game_;
  OrderPlayer& player_;
  bool trace_;
  std::size_t tries_ = 0;
  double waited_ = 0;
  double sessionStart_ = SecondsOf(kStart);
  int sessions_ = 1;
};

struct Row {
  int level, moves, orders;
  double waited, total;
};

}  // namespace

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  double budgetHours = 24 * 28;
  long long maxMoves = 60000;
  std::string seed = "11";
  bool trace = false;
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string flag = argv[i];
    if (flag == "--hours") budgetHours = std::atof(argv[i + 1]);
    if (flag == "--moves") maxMoves = std::atoll(argv[i + 1]);
    if (flag == "--seed") seed = argv[i + 1];
    if (flag == "--trace") trace = std::string(argv[i + 1]) == "on";
  }
  const std::filesystem::path dir = MK_BALANCE_DIR;
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir / "data");
  InteractiveGame game(
      {"--headless", "--data-dir", (dir / "data").string(), "--content-dir", MK_SOURCE_DATA_DIR, "--seed",
       seed, "--clock", kStart, "--set", "ads.test_policy=none", "--script", "-"},
      dir / "game.log");
  // The guided opening, followed by the hand's own cells and button.
  game.Ask(
      "until found ConsentPopup 30\ntap ConsentPopup/Accept\nuntil scene Decoration 30\ngoto Merge\n"
      "until found TaskCanvas/TaskViewport/TaskContainer 30\nrun 1\n"
      "drag BoardScreen/Board/ItemHolders/3_2 BoardScreen/Board/ItemHolders/3_4\nrun 2\n"
      "tap BoardScreen/Board/ItemHolders/4_3\nrun 1\ntap BoardScreen/Board/ItemHolders/4_3\nrun 1\n"
      "tap Tutorial3_1_3/StateMachine/ServeFirstOrder/BtnGo\nrun 2");
  OrderPlayer player(game, MK_SOURCE_DATA_DIR);
  BalanceRun run(game, player, trace);
  const double start = SecondsOf(kStart);
  std::vector<Row> rows;
  int level = player.State().value("Level", 1);
  int levelMoves = 0, levelOrders = level == 1 ? 1 : 0, idle = 0, overlays = 0;
  double levelWaited = 0;
  long long moves = 0;
  int restarts = 0;
  double lastRestart = 0;
  std::string lastBoard;
  while (moves < maxMoves && (SecondsOf(game.Clock()) - start) / 3600 < budgetHours) {
    if (player.LevelDone()) {
      if (!run.LevelUp()) {
        std::fprintf(stderr, "the level-up from level %d did not happen\n", level);
        break;
      }
      rows.push_back(
          {level, levelMoves, levelOrders, levelWaited / 3600, (SecondsOf(game.Clock()) - start) / 3600});
      std::printf("level %2d done: %5d moves, %2d orders, %6.1f h waited, %7.1f h in all\n", level,
                  levelMoves, levelOrders, levelWaited / 3600, rows.back().total);
      std::fflush(stdout);
      level = player.State().value("Level", level);
      levelMoves = levelOrders = 0;
      levelWaited = 0;
      continue;
    }
    const int ordersBefore = player.stats().orders;
    if (player.Step()) {
      ++moves;
      ++levelMoves;
      if (trace) std::fprintf(stderr, "%s %s\n", game.Clock().c_str(), player.last().c_str());
      // A new item may bring its introduction: read it before going on, as a player does.
      const std::string& last = player.last();
      if (last.rfind("take", 0) == 0 || last.rfind("open", 0) == 0 || last.rfind("tap twice 1", 0) == 0 ||
          last.rfind("tap twice 2", 0) == 0)
        for (int n = 0; n < 5 && run.ClearOverlays(); ++n) {
        }
      levelOrders += player.stats().orders - ordersBefore;
      // Moves that change nothing (a screen in the way) count as being stuck.
      const std::string board = player.State()["IIDOnBoard"].dump();
      idle = board == lastBoard ? idle + 1 : 0;
      lastBoard = board;
      if (idle == 0) overlays = 0;
      if (idle < 30) continue;
      idle = 0;
    }
    // A screen that keeps coming back is waited out like anything else.
    if (overlays < 5 && run.ClearOverlays()) {
      ++overlays;
      continue;
    }
    overlays = 0;
    // Full energy and nothing to do: something on screen is in the way that no
    // button clears, so the player closes the game and opens it again.
    const double now = SecondsOf(game.Clock());
    if (player.Energy(player.State()) >= 95 && now - lastRestart > 6 * 3600) {
      lastRestart = now;
      ++restarts;
      game.Ask(
          "restart\nuntil scene Decoration 30\nrun 2\ngoto Merge\n"
          "until found TaskCanvas/TaskViewport/TaskContainer 30\nrun 2");
      player.Forget();
      continue;
    }
    if (trace) {
      const json data = player.State();
      std::string ids;
      for (const auto& item : player.Board(data)) ids += item.id + ":" + std::to_string(item.status) + " ";
      std::fprintf(stderr, "%s waits at level %d, energy %d, orders %s, board %s, popups %s\n",
                   game.Clock().c_str(), data.value("Level", 0), player.Energy(data),
                   data["CurrentTasks"].dump().c_str(), ids.c_str(), game.AskOne("popups").dump().c_str());
    }
    const double before = run.waited();
    run.Wait(player.Energy(player.State()));
    levelWaited += run.waited() - before;
  }
  const json data = player.State();
  std::printf("\nlevel  moves  orders  waited h  total h\n");
  for (const auto& r : rows)
    std::printf("%5d  %5d  %6d  %8.1f  %7.1f\n", r.level, r.moves, r.orders, r.waited, r.total);
  std::printf(
      "\nreached level %d after %.1f h of game time (%.1f h waited, %.1f days), %lld moves, %d sessions, "
      "%d restarts\n",
      data.value("Level", 0), (SecondsOf(game.Clock()) - start) / 3600, run.waited() / 3600,
      (SecondsOf(game.Clock()) - start) / 86400, moves, run.sessions(), restarts);
  return game.Quit() == 0 ? 0 : 1;
}

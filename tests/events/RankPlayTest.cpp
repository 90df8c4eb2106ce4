// The real game, headless, over a save at the rank event's unlock level: the
// merge screen starts the first event, the start layer starts a round,
// merges of ticketed items raise the score, moving the clock past the round's
// end settles it, and a top place is claimed once, also across a restart and
// a kill right after the claim.

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "core/data/GameData.h"
#include "events/EventPlayFixture.h"
#include "platform/AtomicFile.h"
#include "support/GameProcess.h"
#include "support/KillRounds.h"
#include "support/PlayedTutorials.h"
#include "support/TempFolder.h"
#include "support/TestOutput.h"

namespace mk {
namespace {

using testing::kData;
using testing::Outcome;

// The path ends in a slash, so a script adds the child's name directly, while the button's path
// below has none and a child such as the red dot is added with its own slash.
const std::string kPanel = "EventRank2Panel/Panel/";
const std::string kButton = "UIController/AniBotLeft/Content/EventRank2/BtnEventRank2";

// Read from the game's own data table, so that every clock move in the scripts follows the round
// length the game itself uses. A missing table fails here at once.
int RoundSeconds() {
  return nlohmann::json::parse(engine::ReadFile(kData / "event_rank2_data.json").value())["roundDuration"]
      .get<int>();
}
// Row 0 of the table belongs to place 1. Amounts are stored as text there, hence the conversion,
// and a row without a "Gem" entry gives 0.
int FirstPlaceGems() {
  const auto rows = nlohmann::json::parse(engine::ReadFile(kData / "item_event_rank2_data.json").value());
  for (const auto& kv : rows["rewards"][0]["Rewards"])
    if (kv["Key"] == "Gem") return std::stoi(kv["Value"].get<std::string>());
  return 0;
}

class RankPlayTest : public testing::EventPlayTest {
 public:
  // The scripts' "state" output is JSON and not a GameData, so the first test repeats this lookup
  // with the same id. A save without such a record counts as 0.
  static int Gems(const GameData& data) {
    for (const auto& c : data.collectibles)
      if (c.id == 2000000) return c.amount;
    return 0;
  }

  // A new game moved to level 9 with ticketed pairs of level-`level` items.
  void SaveAtRankLevel(int pairs, int level) {
    // A fatal failure inside a helper leaves only that helper. The wrapper makes it leave this
    // method too, so no save is edited that was never made.
    ASSERT_NO_FATAL_FAILURE(StartNewGame());
    ASSERT_NO_FATAL_FAILURE(EditSave([&](GameData& data) {
      // Level 9 is where the event opens when its record gives level 0. A lower level would leave
      // the merge screen without the event.
      data.Level = 9;
      // The last part of an item id is its level, so level 6 places pairs of "2_1_6". The tickets
      // matter because only ticketed items score when merged.
      PlacePairs(data, pairs, "2_1_" + std::to_string(level), true);
      // The passes were introduced already, so the restaurant opens no panel of theirs.
      data.Tutorials.insert(data.Tutorials.end(), {"ShowEventPass2", "ShowEventPass"});
      // The merge results are known already, so no discovery popup covers the board.
      for (int l = 1; l <= 10; ++l) data.ListDiscoveryID.push_back("2_1_" + std::to_string(l));
      MarkIntroductionsPlayed(data);
    }));
    // The daily reward calendar covers no button.
    MarkCalendarSeen();
    // Nor does the starter offer, which the restaurant opens by itself at a start.
    EditPrefs([](engine::PreferenceStore& prefs) { prefs.SetInt("com.marigold.kitchen.starter1", 1); });
  }

  // Pair i lies on cells 2i and 2i+1, counted row by row on a board seven cells wide, and a holder
  // is named column_row. For i = 3 the cells are 6 and 7, so "6_0" is dragged onto "0_1". This
  // holds only while PlacePairs fills the board in the same order. The short run after each drag
  // lets one merge finish before the next begins.
  static std::string Merges(int pairs) {
    std::string merges;
    for (int i = 0; i < pairs; ++i) {
      const int a = 2 * i, b = 2 * i + 1;
      merges += "drag BoardScreen/Board/ItemHolders/" + std::to_string(a % 7) + "_" + std::to_string(a / 7) +
                " BoardScreen/Board/ItemHolders/" + std::to_string(b % 7) + "_" + std::to_string(b / 7) +
                "\nrun 0.5\n";
    }
    return merges;
  }
};

TEST_F(RankPlayTest, ARoundIsPlayedWonAndClaimedOnceAcrossARestart) {
  // Eight merges of two ticketed level 6 items each are worth 8 * 2 * 6 = 96 points, which must be
  // enough for place 1, since the payment is compared with the first row of the table.
  const int pairs = 8, level = 6;
  SaveAtRankLevel(pairs, level);
  // Taken from the save before the game starts, so the reward is checked as a difference and not
  // as an absolute amount.
  const int gems0 = Gems(Save());
  const auto board = (TestOutputFolder() / "rank-leaderboard.png").string();
  const auto popup = (TestOutputFolder() / "rank-reward-popup.png").string();
  // The script is one long session whose outputs are read by position later: four finds, six ranks
  // and two states. A command added in the middle shifts the indexes below. The panel is closed
  // before the drags on the board, and the clock moves by a whole round after the merges, so the
  // round's end has surely passed.
  const auto out = Run("run 8\ngoto Merge\nrun 5\nfind " + kPanel +
                       "LayerStart\nrank\n"
                       "tap " +
                       kPanel + "LayerStart/Card/BtnStartPlay\nrun 1\nrank\ntap " + kPanel +
                       "BtnClose\nrun 1\n" + Merges(pairs) +
                       "run 1\nrank\n"
                       "clock +" +
                       std::to_string(RoundSeconds()) +
                       "\nrun 2\nrank\n"
                       "tap " +
                       kButton + "\nrun 2\nshot " + board + "\nfind " + kPanel +
                       "BtnClaimRewardMain\n"
                       "tap " +
                       kPanel + "BtnClaimRewardMain\nrun 1\nshot " + popup +
                       "\n"
                       "tap " +
                       kPanel +
                       "RewardPanel/Card/BtnClaim\nrun 2\nrank\nstate\n"
                       "find " +
                       kButton +
                       "\n"
                       "restart\nrun 8\ngoto Merge\nrun 5\nrank\nstate\nfind " +
                       kButton + "\nquit\n");
  // The exit code comes first, because the outputs of a script that stopped early are incomplete
  // and would only give misleading failures.
  ASSERT_EQ(out.exitCode, 0) << out.Errors();
  const auto finds = out.With("found");
  ASSERT_EQ(finds.size(), 4u);
  EXPECT_TRUE(finds[0]["active"]) << "the merge screen starts the first event and offers its round";
  EXPECT_TRUE(finds[1]["active"]) << "a won place offers its claim";
  EXPECT_FALSE(finds[2]["active"]) << "the button rests through the cooldown";
  EXPECT_FALSE(finds[3]["active"]) << "also after a restart";

  const auto rank = out.Values("rank");
  ASSERT_EQ(rank.size(), 6u);
  // The six ranks are, in order: before the start, after the start, after the merges, after the
  // round's end, after the claim, and after the restart.
  EXPECT_TRUE(rank[0]["waiting"]);
  EXPECT_EQ(rank[1]["status"], 1) << "the start button starts the round";
  // The score is read before the clock moves, so it holds the merges of this round alone.
  EXPECT_EQ(rank[2]["score"], pairs * 2 * level) << "both ticketed sources of each merge score their level";
  // In these outputs status 1 is a running round, 3 a won one, 4 a lost one and 5 an event that is
  // over.
  EXPECT_EQ(rank[3]["status"], 3) << "moving the clock past the round's end settles it";
  EXPECT_EQ(rank[3]["place"], 1);
  EXPECT_TRUE(rank[4]["claimed"]);
  EXPECT_TRUE(rank[5]["claimed"]);
  EXPECT_EQ(rank[5]["status"], 5) << "after a restart a claimed event is over";

  const auto states = out.Values("data");
  // One state was written right after the claim and one after the restart. Comparing both with the
  // starting gems shows a payment that is missing as well as one that comes twice.
  ASSERT_EQ(states.size(), 2u);
  auto gems = [](const nlohmann::json& data) {
    for (const auto& c : data["collectibles"])
      if (c["id"] == 2000000) return c["amount"].get<int>();
    return 0;
  };
  EXPECT_EQ(gems(states[0]), gems0 + FirstPlaceGems());
  EXPECT_EQ(gems(states[1]), gems0 + FirstPlaceGems()) << "paid once, also after the restart";
  for (const auto& item : states[0]["IIDOnBoard"])
    EXPECT_FALSE(item["IsHaveItemRank"]) << "a win clears the tickets";
}

// The claim is killed at moments around it: every run afterwards has either
// no payment and a pending claim, or one payment and the claim recorded.
TEST_F(RankPlayTest, AKillAroundTheClaimNeverPaysTwiceOrLosesIt) {
  const int pairs = 8, level = 6;
  SaveAtRankLevel(pairs, level);
  // This session plays up to a won but unclaimed round and quits. Everything after it starts from
  // the files it leaves.
  ASSERT_EQ(Run("run 8\ngoto Merge\nrun 5\ntap " + kPanel + "LayerStart/Card/BtnStartPlay\nrun 1\ntap " +
                kPanel + "BtnClose\nrun 1\n" + Merges(pairs) + "clock +" + std::to_string(RoundSeconds()) +
                "\nrun 2\nquit\n")
                .exitCode,
            0);
  // The gems are read after the win and before any claim, so each later run must show either this
  // amount or this amount plus the reward.
  const int gems0 = Gems(Save());
  TempFolder snapshot;
  // The snapshot keeps the unclaimed win. The timed claim below uses up the win in the working
  // folder, and so may each killed run.
  std::filesystem::copy(
      dir_.Path(), snapshot.Path(),
      std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
  // The script stops at the tap on the claim button, with no run after it, so that the timed
  // session ends close to the moment of the claim.
  const std::string claim = "run 8\ngoto Merge\nrun 5\ntap " + kButton + "\nrun 2\ntap " + kPanel +
                            "BtnClaimRewardMain\nrun 1\ntap " + kPanel + "RewardPanel/Card/BtnClaim\n";
  // The script lies beside the snapshot and not in it, so it is neither copied into the game's
  // folder nor wiped with it between rounds.
  const auto scriptFile =
      snapshot.Path().parent_path() / (snapshot.Path().filename().string() + "-claim.txt");
  {
    std::ofstream f(scriptFile);
    // The long run keeps the game alive after the claim. Without it the process could quit by
    // itself before a late kill reaches it.
    f << claim << "run 30\nquit\n";
  }
  const auto begin = std::chrono::steady_clock::now();
  ASSERT_EQ(Run(claim + "quit\n").exitCode, 0);
  // The time covers the whole session from launch to exit and scales the plan below to the
  // machine. If it is 2000 ms, the kills fall between 1000 and 2150 ms and are moved in steps of
  // 500 ms.
  const int claimMs = MillisSince(begin);
  // The kills move until some land before the claim is stored and some after.
  const KillPlan plan{.rounds = KillRoundCount(8, 3),
                      .seed = 27,
                      .window = {claimMs / 2, claimMs + 150},
                      .laterMs = claimMs / 4,
                      .earlierMs = claimMs / 4};
  const auto start = [&] {
    // The folder is emptied first, because copying over it would leave files that an earlier round
    // had added.
    std::filesystem::remove_all(dir_.Path());
    std::filesystem::copy(snapshot.Path(), dir_.Path(), std::filesystem::copy_options::recursive);
    auto args = Args();
    args.insert(args.end(), {"--script", scriptFile.string()});
    return SpawnGame(args);
  };
  // The next launch finishes or keeps what the kill left.
  const auto check = [&](KillRound& round) {
    // The check looks at a fresh launch and not at the raw files, since a launch may complete a
    // claim whose payment was saved but whose record was cut off.
    const auto after = Run("run 8\ngoto Merge\nrun 5\nrank\nquit\n");
    ASSERT_EQ(after.exitCode, 0) << after.Errors();
    const auto rank = after.Values("rank");
    ASSERT_EQ(rank.size(), 1u);
    const int gems = Gems(Save());
    // This flag sorts the round to one side of the claim. It has to be set before the aiming call
    // at the end, which receives the round.
    round.news = rank[0]["claimed"].get<bool>();
    if (round.news) {
      EXPECT_EQ(gems, gems0 + FirstPlaceGems());
    } else {
      EXPECT_EQ(gems, gems0);
      EXPECT_EQ(rank[0]["status"], 3) << "an unpaid win stays claimable";
    }
    AimAroundTheMoment(round);
  };
  // Declared outside the macro, because the macro runs its statement in a block of its own and a
  // variable made there would be gone afterwards.
  int paidRounds = 0;
  ASSERT_NO_FATAL_FAILURE(paidRounds = KillRounds(plan, start, check));
  std::filesystem::remove(scriptFile);
  // If all kills fell on one side of the claim, only half of the rule would have been tried, so
  // the spread is checked as well.
  ExpectKillsOnBothSides(paidRounds, plan.rounds, "the claim");
}

// The opponents' last tick of a round falls on its end and counts: the
// clock moved past the end leaves the last check-in on the end itself.
TEST_F(RankPlayTest, TheOpponentsTickOnTheRoundsEndCounts) {
  SaveAtRankLevel(1, 1);
  // The clock goes 30 seconds too far on purpose. A check-in stamped with the current time would
  // then differ from the round's end, and the last check could tell.
  const auto out =
      Run("run 8\ngoto Merge\nrun 5\ntap " + kPanel + "LayerStart/Card/BtnStartPlay\nrun 1\ntap " + kPanel +
          "BtnClose\nrun 1\nclock +" + std::to_string(RoundSeconds() + 30) + "\nrun 2\nrank\nprefs\nquit\n");
  ASSERT_EQ(out.exitCode, 0) << out.Errors();
  const auto rank = out.Values("rank");
  ASSERT_EQ(rank.size(), 1u);
  EXPECT_EQ(rank[0]["status"], 4) << "the round was settled";
  const auto prefs = out.With("prefs");
  ASSERT_EQ(prefs.size(), 1u);
  // A stored value may come back as text or as a number, and both have to be compared as numbers.
  const auto number = [](const nlohmann::json& v) {
    return v.is_string() ? std::stod(v.get<std::string>()) : v.get<double>();
  };
  const double start = number(testing::Pref(prefs[0], "er2_round_start_time"));
  const double last = number(testing::Pref(prefs[0], "er2_checkin_last_time"));
  // The last check-in lies exactly one round after the start, without the extra 30 seconds. This
  // needs a round length that is a whole number of opponents' intervals.
  EXPECT_DOUBLE_EQ(last - start, RoundSeconds());
}

TEST_F(RankPlayTest, ALostRoundOffersTheNextOneAndTheRestaurantButtonOpensTheBoard) {
  SaveAtRankLevel(1, 1);
  const std::string decor = "UIController/AniLeft/Content/EventRank2/BtnEventRank2";
  // The five finds are, in order: the red dot after the loss, the start card, the red dot in the
  // running round, the restaurant's button and the panel it opens. The two ranks enclose the start
  // of round 2.
  const auto out =
      Run("run 8\ngoto Merge\nrun 5\ntap " + kPanel + "LayerStart/Card/BtnStartPlay\nrun 1\ntap " + kPanel +
          "BtnClose\nrun 1\nclock +" + std::to_string(RoundSeconds()) +
          "\nrun 2\nrank\n"
          "find " +
          kButton + "/Noti\ntap " + kButton + "\nrun 2\nfind " + kPanel +
          "LayerStart\n"
          "tap " +
          kPanel + "LayerStart/Card/BtnStartPlay\nrun 1\nrank\nfind " + kButton +
          "/Noti\n"
          "tap " +
          kPanel + "BtnClose\nrun 1\nshot " + (TestOutputFolder() / "rank-merge-screen.png").string() +
          "\ngoto Decoration\nrun 4\nshot " + (TestOutputFolder() / "rank-restaurant.png").string() +
          "\nfind " + decor + "\ntap " + decor + "\nrun 1\nfind EventRank2Panel\nquit\n");
  ASSERT_EQ(out.exitCode, 0) << out.Errors();
  const auto rank = out.Values("rank");
  ASSERT_EQ(rank.size(), 2u);
  EXPECT_EQ(rank[0]["status"], 4) << "two points cannot beat nineteen cooks";
  // A loss moves the round number on at once. The status still tells of the lost round 1 while the
  // number already names the offered round 2, and the waiting flag separates this from a running
  // round.
  EXPECT_EQ(rank[0]["round"], 2);
  EXPECT_TRUE(rank[0]["waiting"]);
  EXPECT_TRUE(rank[0]["ticketWindow"]) << "the event's time goes on between rounds";
  EXPECT_EQ(rank[1]["status"], 1);
  EXPECT_EQ(rank[1]["round"], 2);
  EXPECT_EQ(rank[1]["score"], 0) << "a new round starts level";
  const auto finds = out.With("found");
  ASSERT_EQ(finds.size(), 5u);
  EXPECT_TRUE(finds[0]["active"]) << "the red dot shows while no round runs";
  EXPECT_TRUE(finds[1]["active"]) << "the next round is offered";
  EXPECT_FALSE(finds[2]["active"]) << "and hides while it runs";
  EXPECT_TRUE(finds[3]["active"]) << "the restaurant shows its button";
  EXPECT_TRUE(finds[4]["active"]) << "which opens the leaderboard";
}

// The start card of a round covers the board, not the panel's close button,
// and the header gives the offered round its whole length.
TEST_F(RankPlayTest, WhileTheStartCardShowsTheCloseButtonClosesThePanel) {
  SaveAtRankLevel(1, 1);
  const auto out = Run("run 8\ngoto Merge\nrun 5\nfind " + kPanel + "LayerStart\ntree " + kPanel +
                       "TxtRoundCountdown\ntap " + kPanel + "BtnClose\nrun 1\nfind EventRank2Panel\nquit\n");
  ASSERT_EQ(out.exitCode, 0) << out.Errors();
  const auto finds = out.With("found");
  ASSERT_EQ(finds.size(), 2u);
  EXPECT_TRUE(finds[0]["active"]) << "the first round waits for its start";
  // This checks "found" and not "active", because the closed panel is gone from the scene and not
  // merely hidden.
  EXPECT_FALSE(finds[1]["found"]) << "a tap on the close button closes the panel";
  const auto header = out.Values("text");
  ASSERT_EQ(header.size(), 1u);
  const int round = RoundSeconds();
  // The expected text is built from the table. A round of 905 seconds would read "Each round lasts
  // 15:05".
  EXPECT_EQ(header[0], fmt::format("Each round lasts {:02d}:{:02d}", round / 60 % 60, round % 60))
      << "no time of the round has passed before it starts";
}

}  // namespace
}  // namespace mk

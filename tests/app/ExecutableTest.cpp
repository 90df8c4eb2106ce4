/*
 * Starts the game's binary with chosen arguments and checks its exit code, its error text and its
 * script replies; one test calls the clock parser directly instead. A script is passed as text
 * with "--script -", and the replies come back as JSON lines in command order, so tests pick them
 * by index. Commands that succeed silently take no index, which makes the expected line count part
 * of each script's meaning. Exit code 2 stands for a refused start, 1 for a script in which a
 * command failed, and 0 for a good run.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>

#include "platform/CommandLine.h"
#include "support/GameProcess.h"
#include "support/TempFolder.h"

namespace {

// Text that is not JSON throws here, which fails the test that asked.
nlohmann::json Parse(const std::string& line) { return nlohmann::json::parse(line); }

// Every run starts its calendar here, whatever the machine's clock says.
constexpr const char* kClock = "2027-01-01 10:00:00";

TEST(Executable, HeadlessRunForAFixedNumberOfFramesExitsCleanly) {
  TempFolder dir;
  GameRun run =
      RunGame({"--headless", "--data-dir", dir.Path().string(), "--clock", kClock, "--frames", "30"});
  EXPECT_EQ(run.exitCode, 0) << run.err;
  // Thirty frames are half a game second, and the preference store must already exist by then.
  EXPECT_TRUE(std::filesystem::exists(dir / "prefs.sqlite3"));
}

TEST(Executable, HelpListsEveryOption) {
  GameRun run = RunGame({"--help"});
  ASSERT_EQ(run.exitCode, 0);
  // Options are checked by name, so a new one is covered only after it is added here.
  for (const char* option :
       {"--headless", "--frames", "--script", "--data-dir", "--content-dir", "--seed", "--clock", "--set",
        "--scene", "--check-tables", "--output-dir", "--help", "--version"}) {
    EXPECT_NE(run.out.find(option), std::string::npos) << option;
  }
}

TEST(Executable, BadArgumentsAndSettingsAreClearErrors) {
  TempFolder dir;
  // The message is a fragment to be found in the error output, not the full text. An entry should
  // break one rule only, or another refusal may be reported first.
  struct Case {
    std::vector<std::string> args;
    std::string message;
  } cases[] = {
      {{"--frames", "ten"}, "--frames expects a whole number"},
      {{"--clock", "2026-13-01 00:00:00"}, "--clock expects"},
      {{"--unknown"}, "unknown option '--unknown'"},
      {{"--headless", "--data-dir", dir.Path().string(), "--set", "no.such.key=1"}, "no.such.key"},
      {{"--headless", "--data-dir", dir.Path().string(), "--set", "window.width=wide"}, "window.width"},
      {{"--script", "x.txt"}, "--script needs --headless"},
      {{"--frames", "5"}, "--frames needs --headless"},
      {{"--clock", "2027-01-01 00:00:00"}, "--clock needs --headless"},
      {{"--headless", "--data-dir", dir.Path().string(), "--set", "save.key="}, "save.key must not be empty"},
      {{"--headless", "--output-dir", dir.Path().string()}, "--output-dir needs --script"},
  };
  for (const auto& c : cases) {
    GameRun run = RunGame(c.args);
    EXPECT_EQ(run.exitCode, 2) << c.message;
    EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
  }
}

// A setting that takes one of a few words refuses any other word, from --set
// or the data folder's settings file, as it refuses a value of the wrong type;
// each of its words starts the game.
TEST(Executable, ASettingOfAFewWordsTakesOnlyThoseWords) {
  // The order of the words matters: the refusal must list them in the same order.
  struct Setting {
    std::string key;
    std::vector<std::string> words;
  } settings[] = {
      {"ads.test_policy", {"player", "watch", "skip", "fail", "none"}},
      {"store.test_policy", {"ask", "approve", "cancel", "fail", "pending"}},
  };
  for (const auto& setting : settings) {
    SCOPED_TRACE(setting.key);
    std::string listed;
    // Joins the words with a comma and a space, giving "ask, approve, cancel, fail, pending" for
    // the store setting.
    for (const auto& word : setting.words) listed += (listed.empty() ? "" : ", ") + word;
    const std::string refusal = "\"" + setting.key + "\" in --set must be one of " + listed;
    // The empty word, the capital letter and the trailing space show that the match is exact, with
    // no trimming or case folding.
    for (const std::string bad : {"nonsense", "", "Player", "approve "}) {
      TempFolder dir;
      GameRun run = RunGame({"--headless", "--data-dir", dir.Path().string(), "--clock", kClock, "--frames",
                             "1", "--set", setting.key + "=" + bad});
      EXPECT_EQ(run.exitCode, 2) << "'" << bad << "'";
      EXPECT_NE(run.err.find(refusal + ", got \"" + bad + "\""), std::string::npos) << run.err;
    }
    {
      TempFolder dir;
      // The key is written whole, dot included, as one flat name. The stream closes at the end of
      // the statement, so the file is complete before the game reads it.
      std::ofstream(dir / "settings.json") << nlohmann::json{{setting.key, "sometimes"}}.dump();
      GameRun run =
          RunGame({"--headless", "--data-dir", dir.Path().string(), "--clock", kClock, "--frames", "1"});
      EXPECT_EQ(run.exitCode, 2);
      // This check leaves out the "in --set" part, since the value now comes from the settings
      // file.
      EXPECT_NE(run.err.find("must be one of " + listed + ", got \"sometimes\""), std::string::npos)
          << run.err;
    }
    for (const auto& word : setting.words) {
      // A fresh folder for each word keeps one run's files from affecting the next.
      TempFolder dir;
      GameRun run = RunGame({"--headless", "--data-dir", dir.Path().string(), "--clock", kClock, "--frames",
                             "1", "--set", setting.key + "=" + word});
      EXPECT_EQ(run.exitCode, 0) << word << ": " << run.err;
    }
  }
}

TEST(Executable, VersionPrintsTheProjectsVersion) {
  GameRun run = RunGame({"--version"});
  EXPECT_EQ(run.exitCode, 0);
  const std::string prefix = "marigold-kitchen ";
  // Must hold before the cut below, whose unsigned length would wrap around on output shorter than
  // the prefix and newline.
  ASSERT_TRUE(run.out.starts_with(prefix) && run.out.ends_with("\n")) << run.out;
  // Cuts off the prefix and the final newline. For "marigold-kitchen 1.2.3" and its newline that
  // is 23 - 17 - 1 = 5 characters, leaving "1.2.3".
  const std::string version = run.out.substr(prefix.size(), run.out.size() - prefix.size() - 1);
  EXPECT_EQ(std::count(version.begin(), version.end(), '.'), 2) << version;
  // Digits and dots only, so a suffix such as "-beta" fails.
  EXPECT_EQ(version.find_first_not_of("0123456789."), std::string::npos) << version;
}

TEST(Executable, AWindowedStartWithNoDisplaySaysSoAndFails) {
  TempFolder dir;
  // The display variables are passed with no value, so that a desktop on the machine running the
  // tests does not decide the result.
  GameRun run = RunGame(
      {"--data-dir", dir.Path().string()}, "",
      {{"DISPLAY", std::nullopt}, {"WAYLAND_DISPLAY", std::nullopt}, {"SDL_VIDEODRIVER", std::nullopt}});
  EXPECT_EQ(run.exitCode, 2);
  EXPECT_NE(run.err.find("no display found"), std::string::npos) << run.err;
  EXPECT_NE(run.err.find("--headless"), std::string::npos) << run.err;
}

TEST(Executable, AStartWithNoRemoteAddressLogsThatAsInformation) {
  TempFolder dir;
  GameRun run =
      RunGame({"--headless", "--data-dir", dir.Path().string(), "--clock", kClock, "--frames", "600"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_NE(run.err.find("[info] no remote config address is set"), std::string::npos) << run.err;
  // Looks for any error line, so an unrelated error within these ten game seconds fails the test
  // as well.
  EXPECT_EQ(run.err.find("[error]"), std::string::npos) << run.err;
}

TEST(ScriptDriver, ReportsOneJsonObjectPerCommandAndFailsTheRunOnAnError) {
  TempFolder dir;
  // Six commands answer: scenes, both finds, the tap, prefs and the unknown command. The comment,
  // frames, run, both clock changes and quit print nothing.
  const std::string script =
      "# a comment line\n"
      "frames 2\n"
      "run 0.5   # half a second\n"
      "scenes\n"
      "find Boot\n"
      "find Missing/*/Thing\n"
      "tap Missing\n"
      "clock +3600\n"
      "clock set \"2027-01-01 08:00:00\"\n"
      "prefs\n"
      "no_such_command\n"
      "quit\n"
      "scenes\n";  // after quit: not run
  GameRun run =
      RunGame({"--headless", "--data-dir", dir.Path().string(), "--clock", kClock, "--script", "-"}, script);
  // A failed command does not stop the script, since prefs still answers after the failed tap; the
  // failure shows in the exit code at the end.
  EXPECT_EQ(run.exitCode, 1);
  auto lines = run.Lines();
  // A seventh line would mean that the scenes command after quit had run.
  ASSERT_EQ(lines.size(), 6u) << run.out;
  EXPECT_EQ(Parse(lines[0])["active"], "Boot");
  EXPECT_EQ(Parse(lines[1]), (nlohmann::json{{"found", true}, {"active", true}, {"path", "Boot"}}));
  EXPECT_EQ(Parse(lines[2])["found"], false);
  EXPECT_EQ(Parse(lines[3])["error"], "no object at 'Missing'");
  EXPECT_TRUE(Parse(lines[4])["prefs"].is_object());
  EXPECT_EQ(Parse(lines[5])["error"], "unknown command 'no_such_command'");
}

TEST(ScriptDriver, RestartKeepsTheDataFolder) {
  TempFolder dir;
  GameRun run = RunGame({"--headless", "--data-dir", dir.Path().string(), "--clock", kClock, "--script", "-"},
                        "frames 1\nrestart\nframes 1\nscenes\nquit\n");
  EXPECT_EQ(run.exitCode, 0) << run.err;
  ASSERT_EQ(run.Lines().size(), 1u);
  // One frame after the restart Boot is the only scene loaded, as at a first start.
  EXPECT_EQ(Parse(run.Lines()[0])["scenes"], nlohmann::json::array({"Boot"}));
}

TEST(CommandLine, ParsesTheLocalClock) {
  auto t = engine::ParseLocalDateTime("2026-12-27 23:59:59");
  // The parser returns an empty optional for text it refuses, so this must hold before the value
  // is read.
  ASSERT_TRUE(t);
  using namespace std::chrono;
  auto days = floor<std::chrono::days>(*t);
  EXPECT_EQ(year_month_day{days}, year{2026} / December / 27);
  // 23:59:59 is 23 * 3600 + 59 * 60 + 59 = 86399 seconds into the day, the last one before
  // midnight.
  EXPECT_EQ(duration_cast<seconds>(*t - days).count(), 86399);
  // In turn: a day February does not have, a missing time, an hour past 23, and a stray character
  // after a good time.
  for (const char* bad :
       {"2026-02-30 00:00:00", "2026-12-27", "2026-12-27 24:00:00", "2026-12-27 10:00:00x"}) {
    EXPECT_FALSE(engine::ParseLocalDateTime(bad)) << bad;
  }
}

}  // namespace

namespace {

TEST(ScriptDriver, PointerCommandsTreeAndScreenshotDriveTheInterface) {
  TempFolder dir;
  const std::string panel = "GalleryCanvas/SafeArea/WidgetsPanel";
  const std::string png = (dir / "shot.png").string();
  const std::string script =
      "frames 2\n"
      "tree " +
      panel +
      "/Toggle\n"
      "tap " +
      panel +
      "/Toggle\n"
      "tree " +
      panel +
      "/Toggle\n"
      "press " +
      panel +
      "/Toggle 1\n"  // no long-press handler there: it clicks
      "tree " +
      panel +
      "/Toggle\n"
      "drag " +
      panel + "/Slider/Handle " + panel +
      "/Slider/Fill\n"
      "tree " +
      panel +
      "/Slider\n"
      "tap " +
      panel +
      "/DisabledButton\n"  // reaches it, nothing happens
      "pause\nresume\nfocus off\nfocus on\n"
      "watch messages on\nwatch messages off\n"
      "watch nothing on\n"
      "shot " +
      png +
      "\n"
      "quit\n";
  GameRun run = RunGame({"--headless", "--scene", "gallery", "--data-dir", dir.Path().string(), "--clock",
                         kClock, "--script", "-"},
                        script);
  auto lines = run.Lines();
  // Four tree commands and the one refused watch answer. The tap, press, drag, pause, focus and
  // shot commands are silent when they succeed.
  ASSERT_EQ(lines.size(), 5u) << run.out << run.err;
  EXPECT_EQ(Parse(lines[0])["isOn"], true);
  EXPECT_EQ(Parse(lines[1])["isOn"], false);
  // The toggle starts on, the tap turns it off, and the one-second press turns it on again because
  // it counts as a click.
  EXPECT_EQ(Parse(lines[2])["isOn"], true);
  EXPECT_LT(Parse(lines[3])["value"].get<double>(), 0.6);
  EXPECT_EQ(Parse(lines[4])["error"], "nothing to watch called 'nothing'");
  // The refused watch is the only failure in the script, and the screenshot taken after it must
  // still be written.
  EXPECT_EQ(run.exitCode, 1);
  ASSERT_TRUE(std::filesystem::exists(png));
  // A size floor, so that an empty or cut-off file does not pass as a picture.
  EXPECT_GT(std::filesystem::file_size(png), 1000u);
}

// A script names its output folder as $OUT; the folder comes from --output-dir,
// and a shot into $OUT without one fails instead of writing somewhere else.
TEST(ScriptDriver, ShotsIntoOUTGoToTheOutputFolderGivenOnTheCommandLine) {
  TempFolder dir;
  const auto out = dir / "pictures";
  std::filesystem::create_directories(out);
  const std::vector<std::string> args = {"--headless", "--scene",           "gallery",
                                         "--data-dir", dir.Path().string(), "--clock",
                                         kClock,       "--script",          "-"};
  // A copy, so that the original list can serve the second run without an output folder.
  auto withOut = args;
  withOut.insert(withOut.end(), {"--output-dir", out.string()});
  GameRun run = RunGame(withOut, "frames 2\nshot $OUT/gallery.png\nquit\n");
  EXPECT_EQ(run.exitCode, 0) << run.out << run.err;
  EXPECT_TRUE(std::filesystem::exists(out / "gallery.png"));

  GameRun without = RunGame(args, "frames 2\nshot $OUT/gallery.png\nquit\n");
  EXPECT_EQ(without.exitCode, 1);
  const auto lines = without.Lines();
  ASSERT_EQ(lines.size(), 1u) << without.out;
  EXPECT_EQ(Parse(lines[0])["error"], "shot $OUT/gallery.png needs --output-dir for $OUT");
  // Taken literally, $OUT would be a relative path and leave a folder of that name in the working
  // directory.
  EXPECT_FALSE(std::filesystem::exists(std::filesystem::current_path() / "$OUT"));
}

}  // namespace

namespace {

std::vector<nlohmann::json> Replies(const GameRun& run) {
  std::vector<nlohmann::json> replies;
  for (const auto& line : run.Lines()) replies.push_back(nlohmann::json::parse(line));
  return replies;
}

// Sixty frames must add exactly one second. Steps rounded to 16 or 17 milliseconds would give
// 0.960 or 1.020, and the ".000" below would not match.
TEST(ScriptDriver, FramesMoveTheCalendarByExactlyOneSixtiethOfASecond) {
  TempFolder dir;
  GameRun run = RunGame(
      {"--headless", "--data-dir", dir.Path().string(), "--clock", "2027-01-01 00:00:00", "--script", "-"},
      "frames 60\nclock\nrun 60\nclock\nframes 7\nclock set \"2027-01-01 12:00:00\"\nframes 600\n"
      "clock\nquit\n");
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const auto replies = Replies(run);
  ASSERT_EQ(replies.size(), 3u) << run.out;
  EXPECT_EQ(replies[0]["clock"], "2027-01-01 00:00:01.000");
  EXPECT_EQ(replies[1]["clock"], "2027-01-01 00:01:01.000");
  // Setting the clock also drops the fraction left by the seven frames before it, about 0.117
  // seconds; then 600 frames add ten seconds to 12:00:00.
  EXPECT_EQ(replies[2]["clock"], "2027-01-01 12:00:10.000");
}

TEST(ScriptDriver, OutOfRangeArgumentsAreRefusedAndChangeNothing) {
  TempFolder dir;
  const std::string script =
      "run 5\n"  // the save record is loaded behind the consent popup
      "clock +1e30\nclock -1e30\nclock +4e9\nrun 1e30\nrun -1\n"
      "save 2147483647\nsave 99999999999999999999\nsave -100000\nsave ten\nsave 1 2\n"
      "clock\nsave 5\nquit\n";
  GameRun run = RunGame({"--headless", "--data-dir", dir.Path().string(), "--clock", "2027-01-01 00:00:00",
                         "--seed", "1", "--script", "-"},
                        script);
  EXPECT_EQ(run.exitCode, 1);
  const auto replies = Replies(run);
  ASSERT_EQ(replies.size(), 12u) << run.out;
  // The first ten replies are the three clock moves, two runs and five saves that must be refused.
  // The opening "run 5" is silent.
  for (std::size_t i = 0; i < 10; ++i) EXPECT_TRUE(replies[i].contains("error")) << replies[i];
  EXPECT_NE(replies[0]["error"].get<std::string>().find("clock must be within"), std::string::npos);
  // The argument itself fits, but the total does not: 50 coins are already held, so adding
  // 2147483647 would pass the upper limit.
  EXPECT_NE(replies[5]["error"].get<std::string>().find("outside 0 to 2147483647"), std::string::npos);
  // Only the opening "run 5" has moved the clock; the refused moves and runs added nothing.
  EXPECT_EQ(replies[10]["clock"], "2027-01-01 00:00:05.000");
  EXPECT_EQ(replies[11]["saved"], true);
  // 50 coins plus the 5 just saved, which also shows that the refused saves left the balance
  // alone.
  EXPECT_EQ(replies[11]["coins"], 55);
}

TEST(ScriptDriver, UntilRunsFramesUntilItsConditionHoldsOrItsGameSecondsRunOut) {
  TempFolder dir;
  GameRun run =
      RunGame({"--headless", "--data-dir", dir.Path().string(), "--clock", "2027-01-01 00:00:00", "--seed",
               "1", "--script", "-"},
              "until found ConsentPopup 30\nconsent accept\nuntil scene Decoration 30\nscenes\n"
              "clock\nuntil found NoSuchThing 2\nclock\nuntil nothing x 1\nuntil scene Decoration\nquit\n");
  EXPECT_EQ(run.exitCode, 1);
  const auto replies = Replies(run);
  // Each command before quit gives one reply here, since until and consent answer on success too.
  ASSERT_EQ(replies.size(), 9u) << run.out;
  EXPECT_EQ(replies[0]["until"], "found ConsentPopup");
  // More than zero frames means the popup was not there at the start and had to be waited for.
  EXPECT_GT(replies[0]["frames"], 0);
  EXPECT_EQ(replies[2]["until"], "scene Decoration");
  EXPECT_EQ(replies[3]["scenes"], nlohmann::json::array({"Decoration"}));  // the change has finished
  EXPECT_EQ(replies[5]["error"], "until found NoSuchThing: not met within 2 game seconds");
  // The time-out is game time: exactly two seconds of frames ran.
  const std::string before = replies[4]["clock"], after = replies[6]["clock"];
  // The first 19 characters are the date and time to the second. The milliseconds are cut off
  // because the parser refuses trailing text.
  EXPECT_EQ(engine::ParseLocalDateTime(after.substr(0, 19)).value() -
                engine::ParseLocalDateTime(before.substr(0, 19)).value(),
            std::chrono::seconds(2));
  // With equal milliseconds as well, the wait was two seconds exactly and not merely when rounded.
  EXPECT_EQ(before.substr(19), after.substr(19));
  // Reply 7 is an unknown kind of condition, and reply 8 is a known one without its time limit.
  EXPECT_TRUE(replies[7].contains("error"));
  EXPECT_TRUE(replies[8].contains("error"));
}

}  // namespace

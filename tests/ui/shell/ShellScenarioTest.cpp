/*
 * Plays script files in the headless game as a separate process and checks the JSON lines it
 * prints. Run turns the output into a list of objects in printed order, and the tests pick lines
 * by name or field and compare them with the language tables or fixed values. The order of the
 * lines is the order of the script's steps, so the expected lists double as a timeline. A changed
 * script usually means changed counts here.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>

#include "support/GameProcess.h"
#include "support/TempFolder.h"

namespace mk {
namespace {

// The scenarios folder is a sibling of the test data folder.
const std::filesystem::path kScenarios = std::filesystem::path(MK_TEST_DATA_DIR).parent_path() / "scenarios";

class ShellScenarioTest : public ::testing::Test {
 public:
  std::vector<nlohmann::json> Run(const std::string& script) {
    // The fixed clock and seed keep a run repeatable. The data folder belongs to the fixture, so a
    // second Run within one test would start from the first one's saves.
    GameRun run = RunGame({"--headless", "--data-dir", dir_.Path().string(), "--clock", "2027-03-01 10:00:00",
                           "--seed", "3", "--script", (kScenarios / script).string()});
    // EXPECT and not ASSERT, because ASSERT can only be used in a function returning void. The
    // lines are parsed even after a failed exit, and one that is not JSON throws.
    EXPECT_EQ(run.exitCode, 0) << run.err;
    std::vector<nlohmann::json> lines;
    for (const auto& line : run.Lines()) lines.push_back(nlohmann::json::parse(line));
    return lines;
  }
  // Keeps the value of one field from the lines that have it, in printed order; other lines are
  // skipped.
  static std::vector<nlohmann::json> All(const std::vector<nlohmann::json>& lines, const std::string& field) {
    std::vector<nlohmann::json> out;
    for (const auto& l : lines) {
      if (l.contains(field)) out.push_back(l[field]);
    }
    return out;
  }
  // Every image sprite under a described object.
  static void Sprites(const nlohmann::json& node, std::vector<std::string>& out) {
    // The node's own sprite goes in before its children's, and out is added to, so several roots
    // can share one list.
    if (node.contains("sprite")) out.push_back(node["sprite"]);
    if (node.contains("children")) {
      for (const auto& child : node["children"]) Sprites(child, out);
    }
  }
  // Every text under a described object.
  static void Texts(const nlohmann::json& node, std::vector<std::string>& out) {
    // A parent's text comes before its children's. The test of a language chosen in play relies on
    // this order when it takes the first text as the label.
    if (node.contains("text")) out.push_back(node["text"]);
    if (node.contains("children")) {
      for (const auto& child : node["children"]) Texts(child, out);
    }
  }
  TempFolder dir_;
};

TEST_F(ShellScenarioTest, TheTopBarShowsTheSavesValuesAfterTheStartAndAfterEveryGrant) {
  const auto lines = Run("shell_top_bar_follows_the_save.txt");
  const auto bars = All(lines, "topbar");
  // One dump after the start and one after each of two grants: 7 rubies, then 120 gold.
  ASSERT_EQ(bars.size(), 3u);
  for (const auto& bar : bars) {
    // The bar shows text and the save holds a number, so the number is turned into plain digits
    // for the comparison.
    EXPECT_EQ(bar["gold"], std::to_string(bar["save"]["gold"].get<int>()));
    EXPECT_EQ(bar["ruby"], std::to_string(bar["save"]["ruby"].get<int>()));
    EXPECT_EQ(bar["energy"], std::to_string(bar["save"]["energy"].get<int>()));
    EXPECT_EQ(bar["level"], std::to_string(bar["save"]["level"].get<int>()));
  }
  EXPECT_EQ(bars[1]["save"]["ruby"].get<int>(), bars[0]["save"]["ruby"].get<int>() + 7);
  EXPECT_EQ(bars[2]["save"]["gold"].get<int>(), bars[1]["save"]["gold"].get<int>() + 120);
  // No drawn-art placeholder anywhere on the game screen.
  std::vector<std::string> sprites;
  const auto trees = All(lines, "scenes");
  ASSERT_FALSE(trees.empty());
  // Only the last scene dump is searched, through all the roots of each of its scenes.
  for (const auto& scene : trees.back()) {
    for (const auto& root : scene["roots"]) Sprites(root, sprites);
  }
  EXPECT_FALSE(sprites.empty());
  for (const auto& s : sprites) EXPECT_NE(s, "(missing)");
}

TEST_F(ShellScenarioTest, TheLanguageListTicksOnlyTheLanguageLastChosenAndEveryOneCanBeChosenAgain) {
  const auto lines = Run("shell_language_list.txt");
  std::vector<std::vector<std::string>> ticked;
  std::vector<nlohmann::json> headings;
  for (const auto& l : lines) {
    if (l.value("name", "") == "Heading") headings.push_back(l["text"]);
    if (l.value("name", "") != "List") continue;
    std::vector<std::string> on;
    for (const auto& row : l["children"]) {
      // A row without an isOn field counts as not ticked. Every ticked row is collected, so two
      // ticks at once would show as an inner list of two names.
      if (row.value("isOn", false)) on.push_back(row["name"]);
    }
    ticked.push_back(on);
  }
  // English comes back at the end, which proves that a language left earlier can be chosen again.
  EXPECT_EQ(ticked,
            (std::vector<std::vector<std::string>>{{"English"}, {"German"}, {"French"}, {"English"}}));
  ASSERT_EQ(headings.size(), 1u);
  EXPECT_EQ(headings[0], "Settings") << "the game speaks the language ticked last";
}

TEST_F(ShellScenarioTest,
       JapaneseChosenInTheLanguageListShowsInTheSettingsAtOnceAndOnTheRestaurantAfterARestart) {
  std::ifstream in(std::filesystem::path(MK_SOURCE_DATA_DIR) / "localization" / "jp.json");
  const nlohmann::json japanese = nlohmann::json::parse(in);
  const auto lines = Run("shell_language_japanese.txt");
  std::vector<std::string> headings;
  std::vector<std::string> play;
  for (const auto& l : lines) {
    if (l.value("name", "") == "Heading") headings.push_back(l["text"]);
    if (l.value("name", "") == "BtnPlay") Texts(l, play);
  }
  // The Japanese texts themselves, not the English ones a missing font falls back to.
  const std::string settings = japanese["setting_title"];
  ASSERT_NE(settings, "Settings");
  EXPECT_EQ(headings, (std::vector<std::string>{settings, settings}));
  // The whole list is compared, so the play button must have been printed once and carry a single
  // text.
  EXPECT_EQ(play, std::vector<std::string>{japanese["txt_play"]});
}

TEST_F(ShellScenarioTest, ALanguageChosenInPlayReachesTheRestaurantAndTheMergeScreenWithoutARestart) {
  const auto table = [](const std::string& code) {
    std::ifstream in(std::filesystem::path(MK_SOURCE_DATA_DIR) / "localization" / (code + ".json"));
    return nlohmann::json::parse(in);
  };
  const nlohmann::json en = table("en"), jp = table("jp"), fr = table("fr");
  const auto lines = Run("shell_language_in_play.txt");
  std::map<std::string, std::vector<std::string>> shown;
  for (const auto& l : lines) {
    // Lines without a name read as an empty string and match none of the cases below.
    const std::string name = l.value("name", "");
    if (name == "BtnPlay" || name == "BtnTask" || name == "BtnShop") {
      std::vector<std::string> texts;  // the label, then a badge's count
      Texts(l, texts);
      // A button printed without any text adds nothing, so it shows up below as a list that is too
      // short.
      if (!texts.empty()) shown[name].push_back(texts.front());
    }
    if (name == "txtInfoName") shown[name].push_back(l["text"]);
  }
  using Words = std::vector<std::string>;
  // The restaurant before and after Japanese is chosen there; then the merge screen
  // (the hub's task button and the board's order button share a name) before and after French.
  EXPECT_EQ(shown["BtnPlay"], (Words{en["txt_play"], jp["txt_play"]}));
  // The first two entries come from the restaurant and the last two from the merge screen, where
  // the same name carries the word for orders.
  EXPECT_EQ(shown["BtnTask"], (Words{en["txt_tasks"], jp["txt_tasks"], jp["txt_orders"], fr["txt_orders"]}));
  // There is no English entry, since the shop button is first printed when Japanese is already in
  // use.
  EXPECT_EQ(shown["BtnShop"], (Words{jp["txt_shop"], fr["txt_shop"]}));
  EXPECT_EQ(shown["txtInfoName"], (Words{jp["name_1_1_1"], fr["name_1_1_1"]}));
}

TEST_F(ShellScenarioTest, MusicOffSurvivesARestartTheLanguageSwitchShowsAndEscapeClosesTheTopPopup) {
  const auto lines = Run("shell_settings.txt");
  std::vector<nlohmann::json> texts;
  for (const auto& l : lines) {
    if (l.value("name", "") == "Heading") texts.push_back(l["text"]);
  }
  ASSERT_EQ(texts.size(), 2u);
  EXPECT_EQ(texts[0], "Settings");
  EXPECT_EQ(texts[1], "Paramètres");

  // The switch's "On" and "Off" looks: off after the tap, and still off after the restart.
  std::vector<std::pair<bool, bool>> looks;
  for (const auto& l : lines) {
    if (l.value("name", "") != "BtnMusic") continue;
    // Both start as false, so a missing child gives a pair that matches neither look.
    bool on = false, off = false;
    for (const auto& child : l["children"]) {
      if (child["name"] == "On") on = child["active"];
      if (child["name"] == "Off") off = child["active"];
    }
    looks.emplace_back(on, off);
  }
  EXPECT_EQ(looks, (std::vector<std::pair<bool, bool>>{{false, true}, {false, true}}));
  // The last dump counts, as it holds the preferences at the latest point printed. The stored 0
  // agrees with the "Off" look above.
  const auto prefs = All(lines, "prefs").back();
  EXPECT_EQ(prefs["music_audio"]["value"], 0);

  const auto popups = All(lines, "popups");
  ASSERT_EQ(popups.size(), 3u);
  // The first dump has the settings alone on the stack, and the two after it are empty.
  EXPECT_EQ(popups[0], nlohmann::json::array({"SettingPanel"}));
  EXPECT_EQ(popups[1], nlohmann::json::array());
  EXPECT_EQ(popups[2], nlohmann::json::array());
  for (const auto& l : lines) {
    if (l.contains("path") && l["path"] == "SettingPanel") {
      EXPECT_FALSE(l["found"]);
    }
  }
  // Escape with nothing open leaves the game where it was.
  for (const auto& l : lines) {
    // A line whose active field is not a string names no scene and is passed over.
    if (l.contains("scenes") && l["active"].is_string()) {
      EXPECT_EQ(l["active"], "Decoration");
    }
  }
}

}  // namespace
}  // namespace mk

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "support/GameProcess.h"
#include "support/TempFolder.h"

namespace mk {
namespace {

const std::filesystem::path kScenarios = std::filesystem::path(MK_TEST_DATA_DIR).parent_path() / "scenarios";

nlohmann::json Table(const std::string& code) {
  std::ifstream in(std::filesystem::path(MK_SOURCE_DATA_DIR) / "localization" / (code + ".json"));
  return nlohmann::json::parse(in, nullptr, false);
}

// A player on the board picks a language in the settings: the settings and the info bar of the next
// item tapped speak it, in the words of that language's table.
TEST(LanguagePlay, EachLanguageChosenOverTheBoardShowsItsOwnTexts) {
  TempFolder dir;
  const GameRun run =
      RunGame({"--headless", "--data-dir", dir.Path().string(), "--clock", "2027-03-01 10:00:00", "--seed",
               "3", "--script", (kScenarios / "shell_language_board.txt").string()});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  std::vector<std::string> headings, names, descriptions;
  for (const auto& line : run.Lines()) {
    const auto json = nlohmann::json::parse(line);
    const std::string name = json.value("name", "");
    if (name == "Heading") headings.push_back(json["text"]);
    if (name == "txtInfoName") names.push_back(json["text"]);
    if (name == "txtInfoDes") descriptions.push_back(json["text"]);
  }
  const nlohmann::json english = Table("en");
  const std::vector<std::string> codes = {"pt", "ru", "id", "vn"};  // the order the script picks them in
  ASSERT_EQ(headings.size(), codes.size());
  ASSERT_EQ(names.size(), codes.size());
  ASSERT_EQ(descriptions.size(), codes.size());
  for (std::size_t i = 0; i < codes.size(); ++i) {
    SCOPED_TRACE(codes[i]);
    const nlohmann::json table = Table(codes[i]);
    ASSERT_TRUE(table.is_object());
    EXPECT_EQ(headings[i], table["setting_title"]);
    EXPECT_NE(headings[i], english["setting_title"]);
    EXPECT_EQ(names[i], table["name_1_1_1"]);
    EXPECT_NE(names[i], english["name_1_1_1"]);
    EXPECT_EQ(descriptions[i].rfind(table["des_1_1_1"].get<std::string>(), 0), 0u) << descriptions[i];
  }
}

}  // namespace
}  // namespace mk

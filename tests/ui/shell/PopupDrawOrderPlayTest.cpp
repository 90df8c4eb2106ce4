// The real game, headless: however many popups a run has opened, the one
// opened last over another draws above it, so a tap on its close reaches it.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "support/GameProcess.h"
#include "support/TempFolder.h"

namespace mk {
namespace {

TEST(PopupDrawOrderPlayTest, APopupOpenedOverAnotherTakesTheTapsAfterAHundredPopups) {
  TempFolder dir;
  // Each round opens the settings, the language list over them, closes the
  // list by its close button and the settings by the back key.
  std::string script = "run 4\nconsent accept\nrun 5\n";
  constexpr int kRounds = 120;
  for (int round = 0; round < kRounds; ++round) {
    script +=
        "settings\nrun 1\ntap SettingPanel/Panel/BtnLanguage\nrun 1\ntap LanguagesPanel/Panel/BtnClose\n"
        "run 1\nfind LanguagesPanel\nkey escape\nrun 1\n";
  }
  script += "quit\n";
  const GameRun run = RunGame({"--headless", "--data-dir", dir.Path().string(), "--clock",
                               "2027-03-01 10:00:00", "--seed", "3", "--script", "-"},
                              script);
  ASSERT_EQ(run.exitCode, 0) << run.err.substr(run.err.size() > 2000 ? run.err.size() - 2000 : 0);
  int rounds = 0;
  for (const auto& text : run.Lines()) {
    const auto line = nlohmann::json::parse(text);
    if (!line.contains("found")) continue;
    EXPECT_FALSE(line["found"]) << "the list's close reached it in round " << rounds;
    ++rounds;
  }
  EXPECT_EQ(rounds, kRounds);
}

}  // namespace
}  // namespace mk

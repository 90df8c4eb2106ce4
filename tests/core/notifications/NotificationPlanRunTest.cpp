// The notification planner in the real game: placed at start, it writes the
// schedule of a run to the data folder.
#include <gtest/gtest.h>

#include <map>
#include <nlohmann/json.hpp>

#include "platform/AtomicFile.h"
#include "support/GameProcess.h"
#include "support/TempFolder.h"

namespace mk {
namespace {

std::map<int, std::string> Scheduled(const nlohmann::json& file) {
  std::map<int, std::string> byId;
  for (const auto& n : file["scheduled"]) byId[n["id"].get<int>()] = n["deliveryTime"].get<std::string>();
  return byId;
}

TEST(NotificationPlanRun, AStartPlansTheLaunchRemindersAndTheRestaurantReplansTheProducerNotice) {
  TempFolder dir;
  const std::string script =
      "run 4\nconsent accept\n"
      "run 12\n"  // the planner waits seven seconds of game time after the services come up
      "goto Merge\nrun 4\ngoto Decoration\nrun 4\n"
      "quit\n";
  GameRun run = RunGame({"--headless", "--data-dir", dir.Path().string(), "--clock", "2027-03-01 06:00:00",
                         "--seed", "1", "--script", "-"},
                        script);
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const auto text = engine::ReadFile(dir / "notifications.json");
  ASSERT_TRUE(text) << "no schedule was written";
  const auto file = nlohmann::json::parse(*text);
  // 08:30 is only 150 minutes away at 06:00: no morning reminder.
  const std::map<int, std::string> expected = {{12, "2027-03-01 11:55:00"},
                                               {20, "2027-03-01 20:30:00"},
                                               {3, "2027-03-04 20:00:00"},
                                               {7, "2027-03-08 20:00:00"},
                                               {15, "2027-03-16 20:00:00"}};
  EXPECT_EQ(Scheduled(file), expected);
  std::vector<std::string> channels;
  for (const auto& c : file["channels"]) channels.push_back(c["id"]);
  EXPECT_EQ(channels, (std::vector<std::string>{"game_channel0", "news_channel2", "reminder_channel1"}));
  // Back in the restaurant the producer notice is planned anew (cancelled first); energy is full, so no
  // energy notice.
  EXPECT_EQ(file["cancelled"], nlohmann::json::array({9}));
}

}  // namespace
}  // namespace mk

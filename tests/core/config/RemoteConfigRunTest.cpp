// The real game against a local remote-configuration address: the device's
// identifier reaches "test_ids", "Player_Classify_Data" is loaded, and the
// driver's `until` does not outrun a slow reply.
#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>

#include "core/data/GameData.h"
#include "core/store/SaveFile.h"
#include "platform/AtomicFile.h"
#include "platform/Settings.h"
#include "support/GameProcess.h"
#include "support/RemoteConfigServer.h"
#include "support/SaveKey.h"
#include "support/TempFolder.h"

namespace mk {
namespace {

using nlohmann::json;

constexpr const char* kDeviceId = "0f1e2d3c4b5a69788796a5b4c3d2e1f0";

// A data folder whose device identifier is known.
struct Device {
  Device() { EXPECT_TRUE(engine::WriteFileAtomically(dir / "device_unique_id", kDeviceId)); }
  TempFolder dir;
};

// The replies of a run in `device`'s folder, against `server` when given.
std::vector<json> PlayRun(const Device& device, const std::string& script, const RemoteConfigServer* server) {
  std::vector<std::string> args = {
      "--headless", "--data-dir", device.dir.Path().string(), "--clock", "2027-03-01 10:00:00", "--seed", "1",
      "--script",   "-"};
  if (server) {
    args.push_back("--set");
    args.push_back(server->Setting());
  }
  GameRun run = RunGame(args, script);
  EXPECT_EQ(run.exitCode, 0) << run.err;
  std::vector<json> replies;
  for (const auto& line : run.Lines()) replies.push_back(json::parse(line));
  return replies;
}

json TestIds(std::initializer_list<const char*> ids) { return json{{"test_ids", json{{"ids", ids}}.dump()}}; }

TEST(RemoteConfigRun, ADeviceListedInTestIdsIsATestDeviceAndOneThatIsNotIsRefused) {
  const std::string script = "until found ConsentPopup 30\ndeveloper cheats on\nprefs\nquit\n";
  struct Case {
    json remote;
    bool testDevice;
  } cases[] = {
      {TestIds({"someone-else-0000", kDeviceId}), true},
      {TestIds({"someone-else-0000", "another-device-1111"}), false},
  };
  for (const auto& c : cases) {
    Device device;
    RemoteConfigServer server(c.remote);
    const auto replies = PlayRun(device, script, &server);
    ASSERT_EQ(replies.size(), 3u) << c.remote;
    EXPECT_EQ(replies[1],
              (json{{"testDevice", c.testDevice}, {"allowed", c.testDevice}, {"cheatActive", c.testDevice}}));
    EXPECT_EQ(replies[2]["prefs"].contains("IsCheatActive"), c.testDevice);
  }
}

TEST(RemoteConfigRun, TheRemotePlayerSegmentTableIsLoaded) {
  Device device;
  // A first start writes the new game; the player is then made level 3.
  ASSERT_EQ(PlayRun(device, "until found ConsentPopup 30\nconsent accept\nuntil scene Decoration 30\nquit\n",
                    nullptr)
                .size(),
            3u);
  const std::string key = mk::testing::SaveKey();
  const auto save = device.dir / "data.dat";
  GameData data = SaveFile::Decode(engine::ReadFile(save).value(), key);
  data.Level = 3;
  ASSERT_TRUE(SaveFile::Write(save, data, key));

  RemoteConfigServer server(json{{"Player_Classify_Data", R"({"LevelThresholds":[2,3,4]})"}});
  const auto replies = PlayRun(device, "until scene Decoration 30\nsegment\nquit\n", &server);
  ASSERT_EQ(replies.size(), 2u);
  EXPECT_EQ(replies[1]["level"], 3);
  EXPECT_EQ(replies[1]["segment"], 2);
  EXPECT_EQ(replies[1]["LevelThresholds"], json({2, 3, 4}));
  EXPECT_EQ(replies[1]["moneyThreshold"].size(), 3u);  // the money limits keep their initial values
}

TEST(RemoteConfigRun, UntilHoldsGameTimeWhileTheRemoteReplyIsOnItsWay) {
  // However long the reply takes in real time, the popup comes after the same number of frames.
  std::vector<json> waits;
  for (auto delay : {std::chrono::milliseconds(0), std::chrono::milliseconds(700)}) {
    Device device;
    RemoteConfigServer server(TestIds({}), delay);
    const auto replies = PlayRun(device, "until found ConsentPopup 30\nquit\n", &server);
    ASSERT_EQ(replies.size(), 1u);
    waits.push_back(replies[0]);
  }
  EXPECT_EQ(waits[0]["until"], "found ConsentPopup");
  EXPECT_EQ(waits[0]["frames"], waits[1]["frames"]);
  EXPECT_LT(waits[0]["seconds"].get<double>(), 5.0);
}

}  // namespace
}  // namespace mk

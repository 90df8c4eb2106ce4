#include <gtest/gtest.h>

#include <chrono>
#include <nlohmann/json.hpp>

#include "sdk/core/VFile.h"
#include "support/GameProcess.h"
#include "support/IngestServer.h"
#include "support/TempFolder.h"

namespace {

using nlohmann::json;

constexpr const char* kSingle = "/event-log-v2";
constexpr const char* kBatch = "/batch/event-log-v2";
constexpr const char* kAb = "/kapigateway/abtestingservice/sdk-request/get-config";

// The real game, headless, with its SDK pointed at a local ingest server.
class SdkProcessTest : public ::testing::Test {
 protected:
  std::vector<std::string> Arguments() const {
    return {"--headless",
            "--data-dir",
            dir_.Path().string(),
            "--clock",
            "2027-03-01 10:00:00",
            "--set",
            "sdk.ab_base_url=" + server_.Url(""),
            "--set",
            "sdk.single_url=" + server_.Url(kSingle),
            "--set",
            "sdk.batch_url=" + server_.Url(kBatch),
            "--script",
            "-"};
  }
  GameRun Play(const std::string& script) { return RunGame(Arguments(), script); }
  GameRun PlayInSteps(std::vector<InputStep> steps) { return RunGameInSteps(Arguments(), std::move(steps)); }
  std::vector<json> SessionRecords() const {
    std::vector<json> records;
    for (const auto& request : server_.Requests(kSingle)) {
      records.push_back(json::parse(json::parse(request.body)["data"].get<std::string>()));
    }
    return records;
  }

  IngestServer server_;
  TempFolder dir_;
};

// Headless, play time is the test clock's time, not the machine's.
TEST_F(SdkProcessTest, ASessionOf45SecondsOnTheTestClockReports45) {
  GameRun run = Play("frames 5\nclock +45\nquit\n");
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const auto records = SessionRecords();
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(records[0]["sessionTime"], 45);
  EXPECT_EQ(records[0]["modeTotalTime"], 45);
}

// The A/B fetch, a batch and the session upload all get no answer: quit still
// writes the store and the process ends within seconds.
TEST_F(SdkProcessTest, QuitWritesTheStoreAndEndsWithinFiveSecondsWhileEveryKindOfRequestIsHeld) {
  for (const char* path : {kAb, kBatch, kSingle}) server_.Hold(path);
  // Quit once the A/B fetch and a batch are held: on a busy machine their
  // threads may reach the server later than 20 game seconds of frames take.
  GameRun run = PlayInSteps({{nullptr, "run 20\n", {}},
                             {[this] { return server_.Count(kAb) >= 1 && server_.Count(kBatch) >= 1; },
                              "quit\n", "run 0.25\nscenes\n"}});
  const auto ended = std::chrono::steady_clock::now();
  ASSERT_EQ(run.exitCode, 0) << run.err;
  ASSERT_EQ(server_.Count(kAb), 1u);
  ASSERT_GE(server_.Count(kBatch), 1u);
  const auto single = server_.Requests(kSingle);
  ASSERT_EQ(single.size(), 1u);  // sent at the quit
  EXPECT_LT(ended - single[0].at, std::chrono::seconds(5));

  vantor::VFile::SetPersistentDataPath(dir_.Path());
  vantor::VFile store("Sdk/DataNew");
  const auto text = store.Load();
  vantor::VFile::SetPersistentDataPath({});
  ASSERT_TRUE(text.has_value());
  const json stored = json::parse(json::parse(*text)["Request_Queue"].get<std::string>());
  ASSERT_TRUE(stored.is_array());
  EXPECT_FALSE(stored.empty());  // the records of the held batch wait for the next launch
}

}  // namespace

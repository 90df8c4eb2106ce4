#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/startup/GameSceneParts.h"
#include "platform/Application.h"

namespace mk {
namespace {

class GameScenePartsTest : public ::testing::Test {
 public:
  GameScenePartsTest() { GameSceneParts::Clear(); }
  ~GameScenePartsTest() override { GameSceneParts::Clear(); }
  engine::Application app_;
};

// A part that misses what it needs stops the scene's build and the run, and
// the error names the scene and the piece; no later part runs.
TEST_F(GameScenePartsTest, APartMissingWhatItNeedsStopsTheStartNamingIt) {
  std::vector<std::string> ran;
  GameSceneParts::Add("Room", 1, [&] { ran.push_back("first"); });
  GameSceneParts::Add("Room", 2, [&] {
    int* hub = nullptr;
    GameSceneParts::Need(hub, "interface hub (UIController)");
    ran.push_back("needy");
  });
  GameSceneParts::Add("Room", 3, [&] { ran.push_back("after"); });
  EXPECT_TRUE(GameSceneParts::BuildScene("Room"));
  EXPECT_EQ(ran, std::vector<std::string>{"first"});
  const std::string& failure = GameSceneParts::StartFailure();
  EXPECT_NE(failure.find("'Room'"), std::string::npos) << failure;
  EXPECT_NE(failure.find("interface hub (UIController)"), std::string::npos) << failure;
  EXPECT_TRUE(app_.QuitRequested());
}

}  // namespace
}  // namespace mk

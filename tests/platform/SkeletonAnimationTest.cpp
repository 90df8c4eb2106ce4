/*
 * Runs a skeleton component through frames of 0.1 s and compares its start, complete and end
 * events, logged with their frame numbers, to values worked out by hand. The test sets the
 * animation lengths itself, so an event's frame follows from length divided by time scale, rounded
 * up to a whole frame. The fixture's handlers fill the log that the tests read.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Application.h"
#include "platform/GameObject.h"
#include "platform/SkeletonAnimation.h"
#include "platform/Time.h"

using namespace engine;

namespace {

class Skeletons : public ::testing::Test {
 protected:
  void SetUp() override {
    skeleton = GameObject::Create("Curtain")->AddComponent<SkeletonAnimation>();
    skeleton->SetAnimationDuration("play", 0.5f);
    skeleton->SetAnimationDuration("loop", 0.4f);
    // Keeping the bare pointer is enough, because the callers below pass string literals, which
    // live as long as the program.
    auto record = [this](const char* what) {
      return [this, what](const SkeletonTrackEntry& e) {
        log.push_back(std::string(what) + " " + e.animation + "@" + std::to_string(Time::frameCount()));
      };
    };
    skeleton->onStart = record("start");
    skeleton->onComplete = record("complete");
    skeleton->onEnd = record("end");
  }
  void Frames(int count) { app.RunFrames(count, 0.1f); }

  Application app;
  SkeletonAnimation* skeleton = nullptr;
  std::vector<std::string> log;
};

TEST_F(Skeletons, ALoopCompletesEveryPassAndAOneShotOnceAndHolds) {
  auto entry = skeleton->SetAnimation(0, "loop", true);
  Frames(8);  // two passes of 0.4 s
  EXPECT_EQ(entry->completions, 2);
  skeleton->SetAnimation(0, "play", false)->timeScale = 2.f;  // 0.25 s at double speed
  Frames(10);
  // At double speed the 0.5 s animation takes 0.25 s and ends within the third frame, so it
  // completes at 8 + 3 = 11. Replacing the loop fires its end before the new start, in the same
  // frame. "play" logs no end, since it stays on the track after completing.
  EXPECT_EQ(log, (std::vector<std::string>{"start loop@0", "complete loop@4", "complete loop@8", "end loop@8",
                                           "start play@8", "complete play@11"}));
  EXPECT_EQ(skeleton->GetCurrent(0)->animation, "play");  // held on its last pose
  EXPECT_EQ(skeleton->pose().offset.y, 0.f);
}

struct QueueCase {
  const char* name;
  const char* first;
  bool firstLoops;
  int framesBeforeQueueing;
  // Zero or less counts from the end of the previous animation and a positive value from its
  // start. After the 0.5 s "play", -0.2 starts at 0.3 s, frame 3, and 1.0 at frame 10. The loop
  // case queues at 0.5 s, inside the second pass, which ends at 0.8 s, frame 8.
  float delay;
  int startFrame;  // frame in which "second" starts
};

TEST_F(Skeletons, QueuedAnimationsStartAfterTheirDelay) {
  const std::vector<QueueCase> cases = {
      {"at the end of a one-shot", "play", false, 0, 0.f, 5},
      {"before the end", "play", false, 0, -0.2f, 3},
      {"seconds after the start", "play", false, 0, 1.f, 10},
      {"at the end of the pass under way", "loop", true, 5, 0.f, 8},
      {"on an empty track", nullptr, false, 0, 0.3f, 3},
  };
  for (const QueueCase& c : cases) {
    SCOPED_TRACE(c.name);
    app.RunFrame(0.f);  // a frame boundary for the counts below
    const std::int64_t origin = Time::frameCount();
    skeleton->ClearTracks();
    if (c.first) skeleton->SetAnimation(0, c.first, c.firstLoops);
    Frames(c.framesBeforeQueueing);
    auto second = skeleton->AddAnimation(0, "second", true, c.delay);
    log.clear();
    Frames(15);
    const std::string expected = "start second@" + std::to_string(origin + c.startFrame);
    EXPECT_NE(std::find(log.begin(), log.end(), expected), log.end()) << testing::PrintToString(log);
    EXPECT_EQ(skeleton->GetCurrent(0), second);
  }
}

TEST_F(Skeletons, SettingReplacesTheQueueAndClearingEndsTheTrack) {
  skeleton->SetAnimation(0, "play", false);
  skeleton->AddAnimation(0, "loop", true, 0.f);
  // Replaces the running animation and also drops the queued "loop", which would otherwise take
  // over within the 20 frames.
  skeleton->SetAnimation(0, "idle", true);
  Frames(20);
  EXPECT_EQ(skeleton->GetCurrent(0)->animation, "idle");
  skeleton->ClearTrack(0);
  EXPECT_EQ(skeleton->GetCurrent(0), nullptr);
  EXPECT_EQ(log.back(), "end idle@20");
  EXPECT_EQ(skeleton->pose().scale, (Vec2{1, 1}));
}

TEST_F(Skeletons, TimeScaleZeroPausesAndTracksAreIndependent) {
  skeleton->SetAnimation(0, "loop", true);
  skeleton->SetAnimation(1, "play", false);
  Frames(2);
  skeleton->timeScale = 0.f;
  const SkeletonAnimation::Pose before = skeleton->pose();
  Frames(10);
  EXPECT_FLOAT_EQ(skeleton->GetCurrent(0)->trackTime, 0.2f);
  EXPECT_EQ(skeleton->pose().offset, before.offset);
  skeleton->timeScale = 1.f;
  // 0.2 s before the pause and 0.3 s after it make 0.5 s: the one-shot just ends and the loop has
  // passed 0.4 s once. The ten paused frames add nothing.
  Frames(3);
  EXPECT_EQ(skeleton->GetCurrent(1)->completions, 1);
  EXPECT_EQ(skeleton->GetCurrent(0)->completions, 1);
}

TEST_F(Skeletons, ACompleteHandlerMayChainTheNextAnimation) {
  skeleton->onComplete = [this](const SkeletonTrackEntry& e) {
    // The handler replaces the entry that is being completed. Without the name check, a finished
    // pass of "loop" would restart it too.
    if (e.animation == "play") skeleton->SetAnimation(0, "loop", true);
  };
  skeleton->SetAnimation(0, "play", false);
  Frames(5);
  EXPECT_EQ(skeleton->GetCurrent(0)->animation, "loop");
  EXPECT_EQ(skeleton->GetCurrent(0)->trackTime, 0.f);
}

TEST_F(Skeletons, ThePoseMovesWhilePlaying) {
  skeleton->SetAnimation(0, "loop", true);
  app.RunFrame(0.05f);  // an eighth of the pass
  const SkeletonAnimation::Pose p = skeleton->pose();
  EXPECT_GT(p.offset.y, 0.f);
  EXPECT_NE(p.scale.x, 1.f);
}

}  // namespace

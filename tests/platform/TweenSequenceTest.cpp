/*
 * Builds timelines out of tweens, intervals and callbacks, runs them in frames of 0.1 s and
 * compares the logged "<tag>@<frame>" entries with times worked out by hand. Since one frame is
 * 0.1 s, an event at 0.8 s belongs to frame 8. The tests cover placing, looping, nesting, killing
 * and joining, and what happens to a timeline when an object it animates is destroyed.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Application.h"
#include "platform/GameObject.h"
#include "platform/Time.h"
#include "platform/TweenSequence.h"
#include "support/LogCapture.h"

using namespace engine;

namespace {

class Sequences : public ::testing::Test {
 protected:
  void Frames(int count) { app.RunFrames(count, 0.1f); }
  // Logs "<tag>@<frame>".
  std::function<void()> Mark(std::string tag) {
    return [this, tag] { log.push_back(tag + "@" + std::to_string(Time::frameCount())); };
  }

  Application app;
  std::vector<std::string> log;
};

TEST_F(Sequences, AppendJoinInsertAndCallbacksKeepTheirTimes) {
  GameObject* row = GameObject::Create("Row");
  Sequence seq = Sequence::Create();
  // Join starts together with the tween appended before it, so both run from 0. What follows waits
  // for the longer one: the interval covers 0.6 to 0.8 s, the callback comes at 0.8 s and the
  // second scale ends at 1.0 s. InsertCallback takes an absolute time and does not move the end.
  seq.Append(Tween::Scale(row->transform(), 2.f, 0.3f).SetEase(Ease::Linear).OnComplete(Mark("grown")))
      .Join(Tween::MoveLocal(row->transform(), {6, 0}, 0.6f).SetEase(Ease::Linear).OnComplete(Mark("moved")))
      .AppendInterval(0.2f)
      .AppendCallback(Mark("callback"))
      .Append(Tween::Scale(row->transform(), 1.f, 0.2f).SetEase(Ease::Linear).OnComplete(Mark("shrunk")))
      .InsertCallback(0.1f, Mark("early"))
      .OnComplete(Mark("done"));
  EXPECT_FLOAT_EQ(seq.Duration(), 1.0f);  // 0.6 (the longer of the pair) + 0.2 + 0.2
  Frames(2);
  EXPECT_NEAR(row->transform().localScale().x, 1.f + 2.f / 3.f, 1e-4f);
  EXPECT_NEAR(row->transform().localPosition().x, 2.f, 1e-4f);
  // Eleven frames in all, one more than the sequence needs, so a callback that fired twice would
  // show up in the log.
  Frames(9);
  EXPECT_EQ(
      log, (std::vector<std::string>{"early@1", "grown@3", "moved@6", "callback@8", "shrunk@10", "done@10"}));
  EXPECT_EQ(row->transform().localScale(), (Vec2{1, 1}));
  EXPECT_EQ(row->transform().localPosition(), (Vec2{6, 0}));
}

TEST_F(Sequences, RestartLoopsReplayFromTheCapturedStart) {
  GameObject* chest = GameObject::Create("Chest");
  Sequence seq = Sequence::Create();
  // One pass lasts 0.4 s, which puts the beats at frames 4, 8 and 12. On a replay the first tween
  // must grow from the scale it read in the first pass.
  seq.Append(Tween::Scale(chest->transform(), 1.2f, 0.2f).SetEase(Ease::OutBack))
      .Append(Tween::Scale(chest->transform(), 1.f, 0.2f).SetEase(Ease::InBack))
      .AppendCallback(Mark("beat"))
      .SetLoops(3);
  Frames(3);  // 0.1 s into the second beat
  EXPECT_GT(chest->transform().localScale().x, 1.f);
  Frames(9);
  EXPECT_EQ(log, (std::vector<std::string>{"beat@4", "beat@8", "beat@12"}));
  EXPECT_EQ(chest->transform().localScale(), (Vec2{1, 1}));
  EXPECT_FALSE(seq.IsActive());
}

TEST_F(Sequences, YoyoLoopsPlayBackwardWithoutCallbacks) {
  GameObject* arrow = GameObject::Create("Arrow");
  Sequence seq = Sequence::Create();
  seq.Append(Tween::MoveLocalX(arrow->transform(), 10.f, 1.f).SetEase(Ease::Linear))
      .AppendCallback(Mark("end"))
      .SetLoops(2, LoopType::Yoyo);
  // 1.5 s is halfway through the backward pass, so x is back at 5. The callback sits at the
  // turning point and fires once, going forward.
  Frames(15);
  EXPECT_NEAR(arrow->transform().localPosition().x, 5.f, 1e-3f);
  Frames(5);
  EXPECT_EQ(arrow->transform().localPosition().x, 0.f);
  EXPECT_EQ(log, (std::vector<std::string>{"end@10"}));
}

TEST_F(Sequences, ANestedSequenceReplaysWithItsParentsLoops) {
  GameObject* gift = GameObject::Create("Gift");
  Sequence pulse = Sequence::Create();
  pulse.Append(Tween::Scale(gift->transform(), 1.5f, 0.2f).SetEase(Ease::Linear))
      .Append(Tween::Scale(gift->transform(), 1.f, 0.2f).SetEase(Ease::Linear))
      .AppendCallback(Mark("pulse"));
  Sequence outer = Sequence::Create();
  // One outer pass lasts 0.1 + 0.4 = 0.5 s, hence the entries at frames 5 and 10. The inner
  // callback logs before the outer one because it ends the part that comes first.
  outer.AppendInterval(0.1f).Append(pulse).AppendCallback(Mark("loop")).SetLoops(2);
  Frames(2);  // 0.2 s: halfway up
  EXPECT_NEAR(gift->transform().localScale().x, 1.25f, 1e-4f);
  Frames(4);  // 0.6 s: the second loop's interval, back at rest
  EXPECT_EQ(gift->transform().localScale(), (Vec2{1, 1}));
  Frames(2);  // 0.8 s: at the top again
  EXPECT_NEAR(gift->transform().localScale().x, 1.5f, 1e-4f);
  Frames(10);
  EXPECT_EQ(log, (std::vector<std::string>{"pulse@5", "loop@5", "pulse@10", "loop@10"}));
  EXPECT_EQ(gift->transform().localScale(), (Vec2{1, 1}));
}

TEST_F(Sequences, KillingATargetStopsOnlyItsPartOfASequence) {
  GameObject* a = GameObject::Create("A");
  GameObject* b = GameObject::Create("B");
  Sequence seq = Sequence::Create();
  seq.Append(Tween::MoveLocalX(a->transform(), 10.f, 1.f).SetEase(Ease::Linear))
      .Join(Tween::MoveLocalX(b->transform(), 10.f, 1.f).SetEase(Ease::Linear))
      .OnComplete(Mark("done"));
  Frames(3);
  EXPECT_TRUE(Tween::IsTweening(a));
  // Counts one tween, the part that moves A. The sequence itself goes on: B arrives and the
  // completion still comes at frame 10.
  EXPECT_EQ(Tween::KillTarget(a), 1);
  Frames(7);
  EXPECT_NEAR(a->transform().localPosition().x, 3.f, 1e-3f);
  EXPECT_EQ(b->transform().localPosition().x, 10.f);
  EXPECT_EQ(log, (std::vector<std::string>{"done@10"}));
}

TEST_F(Sequences, ADestroyedTargetInsideIsSkippedAndASequenceTargetStopsTheWhole) {
  GameObject* token = GameObject::Create("Token");
  GameObject* other = GameObject::Create("Other");
  Sequence seq = Sequence::Create();
  seq.Append(Tween::MoveLocalX(token->transform(), 10.f, 0.5f))
      .Append(Tween::MoveLocalX(other->transform(), 10.f, 0.5f))
      .OnComplete(Mark("done"));
  Frames(2);
  // Token's part is dropped but its 0.5 s stays in the timeline, so Other still moves from 0.5 to
  // 1.0 s and the end does not come early.
  Destroy(token);
  Frames(8);
  EXPECT_EQ(other->transform().localPosition().x, 10.f);
  EXPECT_EQ(log, (std::vector<std::string>{"done@10"}));

  GameObject* panel = GameObject::Create("Panel");
  Sequence owned = Sequence::Create();
  // The tween animates Other, which stays alive, but the sequence is tied to Panel. Destroying
  // Panel therefore ends the whole sequence without its completion callback.
  owned.Append(Tween::Scale(other->transform(), 3.f, 1.f)).SetTarget(panel).OnComplete(Mark("owned"));
  Frames(2);
  Destroy(panel);
  Frames(10);
  EXPECT_FALSE(owned.IsActive());
  EXPECT_EQ(log.size(), 1u);
}

TEST_F(Sequences, CompleteAndKillWithCompletionRunEverythingInOrder) {
  float value = 0.f;
  Sequence seq = Sequence::Create();
  seq.Append(Tween::Value<float>(0.f, 4.f, 1.f, [&](float v) { value = v; }).OnComplete(Mark("first")))
      .AppendCallback(Mark("between"))
      .Append(Tween::Value<float>(4.f, 9.f, 1.f, [&](float v) { value = v; }).OnComplete(Mark("second")))
      .OnComplete(Mark("done"));
  Frames(3);
  // Killing with completion plays the rest at once: both tweens jump to their ends in timeline
  // order and the callbacks between them run, which is why the four entries carry frame 3.
  seq.Kill(true);
  EXPECT_EQ(value, 9.f);
  EXPECT_EQ(log, (std::vector<std::string>{"first@3", "between@3", "second@3", "done@3"}));
  EXPECT_FALSE(seq.IsActive());
}

TEST_F(Sequences, OnlyUnstartedTweensJoin) {
  LogCapture logs;
  float value = 0.f;
  Tween running = Tween::Value<float>(0.f, 1.f, 1.f, [&](float v) { value = v; });
  Frames(1);
  Sequence seq = Sequence::Create();
  // The running tween is refused with a warning and goes on by itself. The sequence is left with
  // only the zero-length call, so it finishes quickly.
  seq.Append(running).Append(Tween::DelayedCall(0.f, nullptr));
  EXPECT_TRUE(logs.Contains(LogLevel::Warning, "cannot join"));
  EXPECT_TRUE(running.IsActive());
  Frames(10);
  EXPECT_EQ(value, 1.f);  // it ran on its own
  EXPECT_FALSE(seq.IsActive());

  Sequence other = Sequence::Create();
  Tween taken = Tween::DelayedCall(0.2f, Mark("taken"));
  other.Append(taken);
  Sequence thief = Sequence::Create();
  // Must have no effect: "taken" stays with its first sequence and fires once. Eleven frames have
  // passed and the call waits 0.2 s, so it fires at frame 13.
  thief.Append(taken);  // already in a sequence
  Frames(5);
  EXPECT_EQ(log, (std::vector<std::string>{"taken@13"}));
}

TEST_F(Sequences, ScaledSequencesFreezeAndRealtimeOnesRunAtTimeScaleZero) {
  Sequence scaled = Sequence::Create();
  scaled.AppendInterval(0.5f).AppendCallback(Mark("scaled"));
  Sequence realtime = Sequence::Create();
  // SetUpdate(true) makes the sequence follow real time, so it reaches 0.5 s at frame 5 although
  // the time scale is 0.
  realtime.AppendInterval(0.5f).AppendCallback(Mark("realtime")).SetUpdate(true);
  Time::SetTimeScale(0.f);
  Frames(10);
  EXPECT_EQ(log, (std::vector<std::string>{"realtime@5"}));
  EXPECT_TRUE(scaled.IsActive());
}

}  // namespace

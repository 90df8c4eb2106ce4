/*
 * Runs tweens in frames of 0.1 s and checks the value they write, their callbacks and whether
 * their handle is still active. The fixture owns the application that steps them and one float
 * with a getter and a setter, so many tests need no game object. Start values are read when a
 * tween starts, not when it is made, and several tests depend on that. The rest covers loops, time
 * scale, killing, overwriting and destroyed targets. The last two tests use no fixture, because
 * they need to control when an application exists.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Application.h"
#include "platform/GameObject.h"
#include "platform/SplinePath.h"
#include "platform/Time.h"
#include "platform/Tween.h"
#include "platform/TweenManager.h"
#include "support/LogCapture.h"

using namespace engine;

namespace {

constexpr float kStep = 0.1f;

class Tweens : public ::testing::Test {
 protected:
  // Runs `count` frames of 0.1 s.
  void Frames(int count) { app.RunFrames(count, kStep); }

  Application app;
  float value = 0.f;
  // Both functions capture the fixture itself, so a tween built from them reads and writes value
  // directly and a test may change it between frames.
  std::function<float()> get = [this] { return value; };
  std::function<void(float)> set = [this](float v) { value = v; };
};

struct EaseCase {
  Ease ease;
  const char* name;
};

// Listed by hand, so an ease added to the enum is tested only once it has a row here.
const std::vector<EaseCase> kEases = {
    {Ease::Linear, "Linear"},           {Ease::InQuad, "InQuad"},     {Ease::OutQuad, "OutQuad"},
    {Ease::InOutQuad, "InOutQuad"},     {Ease::InCubic, "InCubic"},   {Ease::OutCubic, "OutCubic"},
    {Ease::InOutCubic, "InOutCubic"},   {Ease::InStrong, "InStrong"}, {Ease::OutStrong, "OutStrong"},
    {Ease::InOutStrong, "InOutStrong"}, {Ease::InSine, "InSine"},     {Ease::OutSine, "OutSine"},
    {Ease::InOutSine, "InOutSine"},     {Ease::InBack, "InBack"},     {Ease::OutBack, "OutBack"},
    {Ease::InOutBack, "InOutBack"},     {Ease::InBounce, "InBounce"}, {Ease::OutBounce, "OutBounce"},
    {Ease::InOutBounce, "InOutBounce"}, {Ease::InFlash, "InFlash"},   {Ease::OutFlash, "OutFlash"},
    {Ease::InOutFlash, "InOutFlash"},
};

TEST_F(Tweens, EveryEaseEndsOnTheEndValueAtTheEndTime) {
  for (const EaseCase& c : kEases) {
    SCOPED_TRACE(c.name);
    value = 2.f;
    int completions = 0;
    // The handle is kept to ask about the state; the tween runs without it being touched. The loop
    // resets value to 2 for the next ease, and each tween has ended by then, so no two of them
    // write it together.
    Tween t = Tween::To<float>(get, set, 12.f, 1.f).SetEase(c.ease).OnComplete([&] { ++completions; });
    Frames(5);
    EXPECT_NEAR(value, 2.f + 10.f * Evaluate(c.ease, 0.5f), 1e-4f);
    Frames(4);  // 0.9 s
    EXPECT_TRUE(t.IsActive());
    EXPECT_EQ(completions, 0);
    Frames(1);  // 1.0 s
    // An exact comparison: the last step has to write the end value itself, not a curve result
    // that is merely close to it.
    EXPECT_EQ(value, 12.f);
    EXPECT_FALSE(t.IsActive());
    EXPECT_TRUE(t.IsComplete());
    Frames(3);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(value, 12.f);
  }
  EXPECT_EQ(Tween::ActiveCount(), 0);
}

// A tween made during a frame starts on the next one, like a wait begun in the same frame.
class TweenBesideWait : public Component {
 public:
  std::int64_t tweenDone = 0;
  std::int64_t waitDone = 0;

 protected:
  void Start() override {
    // Created in the same call as the wait below, so both must skip the current frame and count
    // 0.4 s from the next one. If one of them counted this frame, it would finish a frame early.
    Tween::Scale(transform(), 2.f, 0.4f).OnComplete([this] { tweenDone = Time::frameCount(); });
    StartCoroutine(Wait());
  }
  Routine Wait() {
    co_await WaitForSeconds{0.4f};
    waitDone = Time::frameCount();
  }
};

TEST_F(Tweens, ATweenAndAWaitOfTheSameLengthEndInTheSameFrame) {
  auto* c = GameObject::Create("Bar")->AddComponent<TweenBesideWait>();
  Frames(1);  // Start runs here
  Frames(5);
  // Both counters begin at 0, so without this check two callbacks that did not run would pass as
  // equal.
  EXPECT_GT(c->waitDone, 0);
  EXPECT_EQ(c->tweenDone, c->waitDone);
  EXPECT_EQ(c->transform().localScale(), (Vec2{2.f, 2.f}));
}

TEST_F(Tweens, DelayKeepsTheValueAndTheStartIsReadWhenTheDelayEnds) {
  value = 1.f;
  int starts = 0;
  Tween t =
      Tween::To<float>(get, set, 11.f, 0.5f).SetEase(Ease::Linear).SetDelay(0.3f).OnStart([&] { ++starts; });
  Frames(2);
  value = 6.f;  // moved by someone else during the delay
  Frames(1);    // 0.3 s: starts from 6
  EXPECT_EQ(starts, 1);
  EXPECT_TRUE(t.IsStarted());
  EXPECT_EQ(value, 6.f);
  Frames(2);  // 0.5 s: 0.2 of 0.5 s played
  // Two frames after the start, 0.2 of 0.5 s is 0.4 of the way from 6 to 11, which gives 8. Had
  // the start been read at creation, it would be 1 + 10 * 0.4 = 5.
  EXPECT_NEAR(value, 6.f + 5.f * 0.4f, 1e-4f);
  Frames(2);
  EXPECT_TRUE(t.IsActive());
  Frames(1);  // 0.8 s
  EXPECT_EQ(value, 11.f);
  EXPECT_FALSE(t.IsActive());
  EXPECT_EQ(starts, 1);
}

struct LoopCase {
  const char* name;
  int loops;
  LoopType type;
  // Value at 1.5 s. Restart begins again at 0 and yoyo comes back from 10, so both show 5;
  // incremental goes on from 10 and shows 15.
  float atHalfOfSecondLoop;
  // An even number of yoyo passes ends at the start value and an odd number at the end value. Two
  // incremental passes add up to 20.
  float atEnd;
  int endFrame;
};

TEST_F(Tweens, LoopsRestartReturnOrContinue) {
  const std::vector<LoopCase> cases = {
      {"restart", 3, LoopType::Restart, 5.f, 10.f, 30},
      {"yoyo", 2, LoopType::Yoyo, 5.f, 0.f, 20},
      {"yoyo odd", 3, LoopType::Yoyo, 5.f, 10.f, 30},
      {"incremental", 2, LoopType::Incremental, 15.f, 20.f, 20},
  };
  for (const LoopCase& c : cases) {
    SCOPED_TRACE(c.name);
    value = 0.f;
    int steps = 0;
    int completions = 0;
    Tween t = Tween::To<float>(get, set, 10.f, 1.f)
                  .SetEase(Ease::Linear)
                  .SetLoops(c.loops, c.type)
                  .OnStepComplete([&] { ++steps; })
                  .OnComplete([&] { ++completions; });
    Frames(15);
    EXPECT_NEAR(value, c.atHalfOfSecondLoop, 1e-3f);
    EXPECT_EQ(steps, 1);
    // Stops one frame before the end, so the checks around the next single frame pin the exact
    // frame in which the tween finishes. For "yoyo" that is 4 frames, up to frame 19.
    Frames(c.endFrame - 15 - 1);
    EXPECT_TRUE(t.IsActive());
    Frames(1);
    EXPECT_EQ(value, c.atEnd);
    // The last pass counts as a step too, so the step callback runs once per loop in addition to
    // the single completion.
    EXPECT_EQ(steps, c.loops);
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(t.IsActive());
  }
}

TEST_F(Tweens, EndlessLoopsRunUntilKilled) {
  Tween t = Tween::To<float>(get, set, 1.f, 0.4f).SetEase(Ease::InOutSine).SetLoops(-1, LoopType::Yoyo);
  // 99.9 s is 249.75 passes of 0.4 s. Stopping inside a pass keeps rounding in the summed time
  // from changing the loop count.
  Frames(999);
  EXPECT_TRUE(t.IsPlaying());
  EXPECT_GE(value, 0.f);
  EXPECT_LE(value, 1.f);
  EXPECT_EQ(t.CompletedLoops(), 249);
  t.Kill();
  EXPECT_FALSE(t.IsActive());
}

TEST_F(Tweens, ScaledTweensFreezeAtTimeScaleZeroRealtimeOnesRun) {
  float real = 0.f;
  Tween scaled = Tween::To<float>(get, set, 1.f, 1.f).SetEase(Ease::Linear);
  Tween realtime =
      Tween::Value<float>(0.f, 1.f, 1.f, [&](float v) { real = v; }).SetEase(Ease::Linear).SetUpdate(true);
  bool realCall = false;
  bool scaledCall = false;
  Tween::DelayedCall(0.5f, [&] { realCall = true; });
  // The last argument ties the call to scaled time. The call above leaves it out and runs in real
  // time, so it fires while the time scale is 0.
  Tween::DelayedCall(
      0.5f, [&] { scaledCall = true; }, false);
  Frames(2);
  Time::SetTimeScale(0.f);
  Frames(8);
  EXPECT_NEAR(value, 0.2f, 1e-5f);
  EXPECT_EQ(real, 1.f);
  EXPECT_TRUE(realCall);
  EXPECT_FALSE(scaledCall);
  EXPECT_FALSE(realtime.IsActive());
  Time::SetTimeScale(0.5f);
  // Six frames at half speed add 0.3 s to the 0.2 s played before the freeze. That makes 0.5 s,
  // which is when the scaled call is due and the scaled tween is halfway.
  Frames(6);  // 0.3 s of scaled time
  EXPECT_TRUE(scaledCall);
  EXPECT_NEAR(value, 0.5f, 1e-5f);
  EXPECT_TRUE(scaled.IsActive());
}

struct KillCase {
  const char* name;
  bool complete;
  float valueAfter;
  int completions;
};

TEST_F(Tweens, KillStopsWhereItIsOrJumpsToTheEnd) {
  const std::vector<KillCase> cases = {{"plain", false, 4.f, 0}, {"completing", true, 10.f, 1}};
  for (const KillCase& c : cases) {
    SCOPED_TRACE(c.name);
    value = 0.f;
    int completions = 0;
    int kills = 0;
    int updates = 0;
    // OnKill is expected once in both cases, while OnComplete runs only when the kill asks for
    // completion.
    Tween t = Tween::To<float>(get, set, 10.f, 1.f)
                  .SetEase(Ease::Linear)
                  .OnUpdate([&] { ++updates; })
                  .OnComplete([&] { ++completions; })
                  .OnKill([&] { ++kills; });
    Frames(4);
    t.Kill(c.complete);
    EXPECT_NEAR(value, c.valueAfter, 1e-4f);
    // Taken after the kill, so an update made by the jump to the end is not held against it; only
    // later frames must add none.
    const int updatesAtKill = updates;
    Frames(10);
    EXPECT_NEAR(value, c.valueAfter, 1e-4f);
    EXPECT_EQ(completions, c.completions);
    EXPECT_EQ(kills, 1);
    EXPECT_EQ(updates, updatesAtKill);
    EXPECT_FALSE(t.IsActive());
    t.Kill(true);  // a dead tween stays dead
    EXPECT_EQ(completions, c.completions);
  }
}

TEST_F(Tweens, KillByTargetOrIdReachesOnlyThoseTweens) {
  GameObject* a = GameObject::Create("A");
  GameObject* b = GameObject::Create("B");
  Tween moveA = Tween::MoveLocal(a->transform(), {10, 0}, 1.f);
  Tween scaleA = Tween::Scale(a->transform(), 3.f, 1.f);
  Tween moveB = Tween::MoveLocal(b->transform(), {10, 0}, 1.f).SetId("slide");
  // Shares the beginning of the other id, which shows that KillId compares whole ids.
  Tween other = Tween::To<float>(get, set, 1.f, 1.f).SetId("slide-not");
  Frames(2);
  EXPECT_TRUE(Tween::IsTweening(a));
  EXPECT_EQ(Tween::KillTarget(a, true), 2);
  EXPECT_EQ(a->transform().localPosition(), (Vec2{10, 0}));
  EXPECT_EQ(a->transform().localScale(), (Vec2{3, 3}));
  EXPECT_FALSE(Tween::IsTweening(a));
  EXPECT_TRUE(moveB.IsActive());
  EXPECT_EQ(Tween::KillId("slide"), 1);
  EXPECT_FALSE(moveB.IsActive());
  EXPECT_TRUE(other.IsActive());
  // B's only tween is already gone, so nothing is left to count. KillAll then finds just "other".
  EXPECT_EQ(Tween::KillTarget(b), 0);
  EXPECT_EQ(Tween::KillAll(), 1);
  EXPECT_EQ(Tween::ActiveCount(), 0);
}

TEST_F(Tweens, CompleteJumpsToTheEndOnce) {
  int completions = 0;
  Tween t = Tween::To<float>(get, set, 10.f, 1.f).SetDelay(5.f).OnComplete([&] { ++completions; });
  t.Complete();  // not even started: the start value is read first
  EXPECT_EQ(value, 10.f);
  EXPECT_EQ(completions, 1);
  t.Complete();
  // 10 s is longer than the 5 s delay and the 1 s duration together, so a tween that was still
  // scheduled would complete a second time here.
  Frames(100);
  EXPECT_EQ(completions, 1);
}

TEST_F(Tweens, ADestroyedTargetStopsTheTweenWithoutCallbacks) {
  GameObject* go = GameObject::Create("Token");
  int updates = 0;
  int completions = 0;
  int kills = 0;
  Tween t = Tween::Move(go->transform(), {100, 0}, 1.f)
                .OnUpdate([&] { ++updates; })
                .OnComplete([&] { ++completions; })
                .OnKill([&] { ++kills; });
  Frames(3);
  Destroy(go);
  Frames(1);  // still alive through this frame's tween step, freed at its end
  const int updatesBefore = updates;
  // Two seconds, well past the tween's planned end, so a late completion would be seen. A
  // destroyed target also skips OnKill, unlike an explicit Kill.
  Frames(20);
  EXPECT_EQ(updates, updatesBefore);
  EXPECT_EQ(completions, 0);
  EXPECT_EQ(kills, 0);
  EXPECT_FALSE(t.IsActive());
  t.Kill(true);  // safe on a dead target
  EXPECT_EQ(completions, 0);
}

TEST_F(Tweens, ATargetDestroyedInsideItsOwnCallbackStopsAtOnce) {
  GameObject* go = GameObject::Create("Token");
  int updates = 0;
  Tween t = Tween::Scale(go->transform(), 2.f, 1.f).OnUpdate([&] {
    // Destroys the object while its own tween is being stepped. After the callback returns, the
    // step must not touch the transform again, and no third update may follow.
    if (++updates == 2) app.DestroyImmediate(go);
  });
  // The 0.15 s delay runs out in frame 2, the same frame in which the first tween destroys the
  // object. This tween must notice that and not read its start value from it.
  Tween::Scale(go->transform(), 0.f, 1.f).SetDelay(0.15f);
  Frames(10);
  EXPECT_EQ(updates, 2);
  EXPECT_FALSE(t.IsActive());
  EXPECT_EQ(Tween::ActiveCount(), 0);
}

class Owner : public Component {
 public:
  int calls = 0;
};

TEST_F(Tweens, ADelayedCallTiedToADestroyedComponentNeverRuns) {
  auto* owner = GameObject::Create("Owner")->AddComponent<Owner>();
  int calls = 0;
  // The lambda holds a raw pointer to the component. SetTarget is what keeps the call from running
  // once the component is gone, so it must not be left out. The local counter exists because owner
  // cannot be read after the destruction.
  Tween::DelayedCall(0.5f, [owner, &calls] {
    ++owner->calls;
    ++calls;
  }).SetTarget(owner);
  Frames(2);
  // Happens at 0.2 s, before the call is due at 0.5 s.
  Destroy(owner->gameObject());
  Frames(10);
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(Tween::ActiveCount(), 0);
}

TEST_F(Tweens, AnOverwritingTweenStopsRunningTweensOfTheSamePropertyWhenItStarts) {
  GameObject* bubble = GameObject::Create("Bubble");
  Tween grow = Tween::Scale(bubble->transform(), 2.f, 1.f).SetEase(Ease::Linear);
  Tween moves = Tween::MoveLocal(bubble->transform(), {5, 0}, 1.f);
  // Overwriting takes effect when the tween starts, not when it is made, so "grow" keeps running
  // through the 0.5 s delay and reaches 1.5.
  Tween shrink =
      Tween::Scale(bubble->transform(), 0.f, 0.5f).SetEase(Ease::Linear).SetDelay(0.5f).SetOverwrite();
  Tween later =
      Tween::Scale(bubble->transform(), 4.f, 0.5f).SetEase(Ease::Linear).SetDelay(2.f).SetOverwrite();
  Frames(5);  // shrink starts at 0.5 s from 1.5
  EXPECT_FALSE(grow.IsActive());
  EXPECT_TRUE(moves.IsActive());  // another property
  EXPECT_TRUE(later.IsActive());  // still waiting: not running
  Frames(2);
  // 0.2 of 0.5 s leaves 0.6 of the way from 1.5 to 0, which is 0.9. If "grow" were still writing
  // the scale, the value would be different.
  EXPECT_NEAR(bubble->transform().localScale().x, 1.5f * 0.6f, 1e-4f);
  Frames(3);
  EXPECT_EQ(bubble->transform().localScale(), (Vec2{0, 0}));
  // Brings the total to 26 frames. "later" starts at 2.0 s and ends at 2.5 s, frame 25, so it has
  // finished one frame before the check.
  Frames(16);
  EXPECT_EQ(bubble->transform().localScale(), (Vec2{4, 4}));
}

TEST_F(Tweens, ValueTypesRelativeEndsAndIntegerRounding) {
  int count = 0;
  Color colour = Color::White();
  GameObject* go = GameObject::Create("Row");
  go->transform().SetLocalPosition({1, 1});
  Tween::Value<int>(0, 7, 1.f, [&](int v) { count = v; }).SetEase(Ease::Linear);
  Tween::To<Color>([&] { return colour; }, [&](Color c) { colour = c; }, Color{1, 1, 0.7f, 1}, 1.f)
      .SetEase(Ease::Linear);
  // A relative end is added to the position at the start: (1, 1) plus (2, -1) gives (3, 0).
  Tween::MoveLocal(go->transform(), {2, -1}, 1.f).SetRelative().SetEase(Ease::Linear);
  Frames(5);
  EXPECT_EQ(count, 4);  // 3.5 rounds away from zero
  EXPECT_NEAR(colour.b, 0.85f, 1e-5f);
  EXPECT_EQ(colour.r, 1.f);
  Frames(5);
  EXPECT_EQ(count, 7);
  EXPECT_EQ(colour, (Color{1, 1, 0.7f, 1}));
  EXPECT_EQ(go->transform().localPosition(), (Vec2{3, 0}));
}

TEST_F(Tweens, PathsPassTheirPointsAndEndOnTheLast) {
  GameObject* go = GameObject::Create("Prop");
  go->transform().SetPosition({0, 0});
  // The path begins at the object's current position, so the two points make two segments of 10
  // each. At constant speed half the time covers half the length, which is the corner.
  Tween::Path(go->transform(), {{10, 0}, {10, 10}}, 1.f, PathType::Linear).SetEase(Ease::Linear);
  Frames(5);  // half the length: the corner
  EXPECT_NEAR(go->transform().position().x, 10.f, 0.05f);
  EXPECT_NEAR(go->transform().position().y, 0.f, 0.05f);
  Frames(5);
  EXPECT_EQ(go->transform().position(), (Vec2{10, 10}));

  GameObject* curved = GameObject::Create("Curved");
  Tween::Path(curved->transform(), {{5, 5}, {10, 0}}, 1.f, PathType::CatmullRom).SetEase(Ease::Linear);
  Frames(5);
  EXPECT_NEAR(curved->transform().position().x, 5.f, 0.05f);  // symmetric: the middle point
  EXPECT_NEAR(curved->transform().position().y, 5.f, 0.05f);
  Frames(5);
  EXPECT_EQ(curved->transform().position(), (Vec2{10, 0}));
}

TEST_F(Tweens, ASplineFlightEndsOnItsLastAnchorAndStopsWithTheSpline) {
  GameObject* splineObject = GameObject::Create("spline");
  // Anchors are local to the spline object, so in world space they lie at (100, 0) and (100, 10).
  // The offset shows that the flight converts them.
  splineObject->transform().SetPosition({100, 0});
  auto* spline = splineObject->AddComponent<SplinePath>();
  spline->AddAnchor({0, 0});
  spline->AddAnchor({0, 10});
  spline->SetInTangent(0, {5, 0});  // mirrored: the curve leaves towards -x
  spline->SetInTangent(1, {5, 0});
  GameObject* token = GameObject::Create("token", splineObject);
  int arrivals = 0;
  Tween::FollowSpline(token->transform(), *spline, 1.f).SetEase(Ease::InOutStrong).OnComplete([&] {
    ++arrivals;
  });
  Frames(3);
  // Checked early in the flight, where the first anchor's tangent pulls towards -x. The second
  // anchor's tangent bends the curve the other way.
  EXPECT_LT(token->transform().position().x, 100.f);  // bent away from the straight line
  Frames(7);
  EXPECT_EQ(arrivals, 1);
  EXPECT_NEAR(token->transform().position().x, 100.f, 1e-4f);
  EXPECT_NEAR(token->transform().position().y, 10.f, 1e-4f);

  Tween again = Tween::FollowSpline(token->transform(), *spline, 1.f);
  Frames(3);
  // The token is a child of the spline object, so the tween loses both the object it moves and the
  // curve it reads.
  Destroy(splineObject);  // takes the token with it
  Frames(3);
  EXPECT_FALSE(again.IsActive());
}

TEST_F(Tweens, PunchSwingsAndSettlesOnTheStartScale) {
  GameObject* item = GameObject::Create("Item");
  item->transform().SetLocalScale({1.2f, 1.2f});
  // Both limits start outside the range the scale can reach, so the first update replaces them.
  float lowest = 10.f;
  float highest = 0.f;
  Tween::PunchScale(item->transform(), {-0.1f, -0.1f}, 1.f, 1, 1.f).OnUpdate([&] {
    lowest = std::min(lowest, item->transform().localScale().x);
    highest = std::max(highest, item->transform().localScale().x);
  });
  Frames(10);
  EXPECT_LT(lowest, 1.2f - 0.04f);
  EXPECT_GT(highest, 1.2f + 0.01f);  // elasticity 1 swings past the start
  // An exact comparison: the swing has to end on the scale the item had before the punch, so that
  // repeated punches do not drift.
  EXPECT_EQ(item->transform().localScale(), (Vec2{1.2f, 1.2f}));
}

TEST_F(Tweens, CallbacksMayStartAndKillTweens) {
  std::vector<std::string> log;
  // Declared outside the callback so that the handle outlives it and can be checked after the
  // kill.
  Tween second;
  Tween::To<float>(get, set, 1.f, 0.2f).OnComplete([&] {
    log.push_back("first done");
    second = Tween::To<float>(get, set, 5.f, 0.2f).OnComplete([&] { log.push_back("second done"); });
    // Runs while the manager is still stepping the first tween, so tweens may be added and removed
    // during that step. value then stays at 1 instead of moving on to 5.
    Tween::KillAll();  // reaches the tween just made
  });
  Frames(2);
  EXPECT_EQ(log, (std::vector<std::string>{"first done"}));
  EXPECT_FALSE(second.IsActive());
  Frames(5);
  EXPECT_EQ(value, 1.f);
}

TEST(TweenLifetime, ANewApplicationStartsWithNoTweens) {
  int calls = 0;
  {
    // The inner block destroys the application while its call is still pending, so the call has to
    // vanish with it.
    Application first;
    Tween::DelayedCall(1.f, [&] { ++calls; });
    EXPECT_EQ(Tween::ActiveCount(), 1);
  }
  EXPECT_EQ(TweenManager::Existing(), nullptr);
  Application second;
  EXPECT_EQ(Tween::ActiveCount(), 0);
  // Ten seconds, far beyond the 1 s delay of the old call. Had it survived into the second
  // application, calls would no longer be 0.
  second.RunFrames(100, 0.1f);
  EXPECT_EQ(calls, 0);
  Tween::DelayedCall(0.1f, [&] { ++calls; });
  // A fresh call still works, so the second application has a working tween manager of its own.
  second.RunFrames(2, 0.1f);
  EXPECT_EQ(calls, 1);
}

TEST(TweenLifetime, NoApplicationMeansAnInactiveHandle) {
  LogCapture logs;
  Tween t = Tween::DelayedCall(1.f, [] {});
  EXPECT_FALSE(t.IsActive());
  // Setters and Kill have to accept an inactive handle, so callers may chain them without checking
  // first. The failure is reported only through the log.
  t.SetDelay(2.f).Kill();
  EXPECT_TRUE(logs.Contains(LogLevel::Error, "no application"));
}

}  // namespace

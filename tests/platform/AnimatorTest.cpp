/*
 * Plays states on Animator components in frames of fixed length and checks the resulting pose, the
 * current state and the callbacks. A state becomes current by being the first added to its layer,
 * by Play, or by a transition whose conditions hold when a frame runs. Its clip then writes values
 * to the object or its descendants as time passes. Expected values follow from frame counts, so
 * changing the frame length changes nearly all the numbers here.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "platform/Animator.h"
#include "platform/Application.h"
#include "platform/GameObject.h"
#include "platform/Time.h"
#include "support/LogCapture.h"

using namespace engine;

namespace {

class Animators : public ::testing::Test {
 protected:
  // A frame lasts 0.05 s, so a clip of 0.35 s takes 7 frames and one second takes 20.
  void Frames(int count) { app.RunFrames(count, 0.05f); }
  Animator* NewAnimator(const char* name = "Popup") {
    return GameObject::Create(name)->AddComponent<Animator>();
  }

  Application app;
  std::vector<std::string> log;
};

// Writes entries and exits to a list owned by the test, so one instance attached to several states
// shows their order across states. Updates come with every frame and are only counted, by state
// name.
class Recording : public AnimatorStateBehaviour {
 public:
  explicit Recording(std::vector<std::string>& log) : log_(log) {}
  void OnStateEnter(Animator&, const AnimatorStateInfo& info, int layer) override {
    log_.push_back("enter " + info.name + " " + std::to_string(layer));
  }
  void OnStateUpdate(Animator&, const AnimatorStateInfo& info, int) override { ++updates[info.name]; }
  void OnStateExit(Animator&, const AnimatorStateInfo& info, int) override {
    log_.push_back("exit " + info.name);
  }
  std::map<std::string, int> updates;

 private:
  // Held by reference: the list must stay alive as long as the animator can still call this
  // behaviour.
  std::vector<std::string>& log_;
};

TEST_F(Animators, PlayPosesAtOnceAndReportsTheEndOnce) {
  Animator* a = NewAnimator();
  a->AddState("Idle");
  a->AddState("Appear", AnimatorClip::Appear());
  a->AddState("Disappear", AnimatorClip::Disappear());
  // The frame number in the entry shows when the end was reported, and a second report for the
  // same state would add a second entry.
  a->onStateEnd = [&](const std::string& state, int layer) {
    log.push_back(state + "@" + std::to_string(Time::frameCount()) + "/" + std::to_string(layer));
  };
  Transform& t = a->transform();
  a->Play("Appear");
  EXPECT_EQ(t.localScale(), (Vec2{0, 0}));  // no full-size flash before the first frame
  EXPECT_FLOAT_EQ(a->GetCurrentStateLength(), 0.35f);
  Frames(3);
  EXPECT_GT(t.localScale().x, 0.5f);
  Frames(4);  // 0.35 s
  EXPECT_EQ(t.localScale(), (Vec2{1, 1}));
  EXPECT_EQ(a->GetCurrentAnimatorStateInfo().name, "Appear");
  EXPECT_GE(a->GetCurrentAnimatorStateInfo().normalizedTime, 1.f);
  Frames(10);  // held at the end
  EXPECT_EQ(t.localScale(), (Vec2{1, 1}));
  a->Play("Disappear");
  Frames(6);
  EXPECT_EQ(t.localScale(), (Vec2{0, 0}));
  // Appear starts at frame 0 and ends at 7. After 3 + 4 + 10 frames Disappear starts at 17 and
  // ends at 23. Holding the last pose for ten frames adds no further report, and Idle, replaced
  // before a frame ran, has none.
  EXPECT_EQ(log, (std::vector<std::string>{"Appear@7/0", "Disappear@23/0"}));
}

TEST_F(Animators, TheDefaultStateStartsOnTheFirstUpdateAndBehavioursSeeEveryStep) {
  Animator* a = NewAnimator();
  auto recording = std::make_shared<Recording>(log);
  a->AddState("Default", AnimatorClip(1.f, true)).behaviours.push_back(recording);
  a->AddState("ItemBubble", AnimatorClip(0.5f)).behaviours.push_back(recording);
  // The default state can already be asked for by name, but its entry is not called until the
  // first frame.
  EXPECT_EQ(a->GetCurrentAnimatorStateInfo().name, "Default");  // before it has run
  EXPECT_TRUE(log.empty());
  Frames(2);
  a->Play("ItemBubble");
  Frames(1);
  EXPECT_EQ(log, (std::vector<std::string>{"enter Default 0", "exit Default", "enter ItemBubble 0"}));
  // Two frames give two updates, so the frame that enters the default state updates it as well.
  EXPECT_EQ(recording->updates["Default"], 2);
  EXPECT_EQ(recording->updates["ItemBubble"], 1);
}

// Plays another state from its own entry, like a state that hands over with no delay.
class HandOver : public AnimatorStateBehaviour {
 public:
  // Play runs here while the animator is still entering the state, so the animator must cope with
  // its current state changing during that call.
  void OnStateEnter(Animator& animator, const AnimatorStateInfo&, int) override { animator.Play("Appear"); }
};

TEST_F(Animators, ABehaviourMayChangeTheStateFromItsEntry) {
  Animator* a = NewAnimator();
  a->AddState("Delay").behaviours.push_back(std::make_shared<HandOver>());
  a->AddState("Appear", AnimatorClip::Appear());
  // One frame is enough to enter Delay, hand over and pose Appear. A scale below 1 shows that the
  // new clip has been applied.
  Frames(1);
  EXPECT_EQ(a->GetCurrentAnimatorStateInfo().name, "Appear");
  EXPECT_LT(a->transform().localScale().x, 1.f);
}

TEST_F(Animators, ParametersDriveTransitionsAndTriggersAreConsumed) {
  Animator* a = NewAnimator("Host");
  a->AddState("Idle", AnimatorClip(1.f, true));
  a->AddState("Walk", AnimatorClip(1.f, true));
  a->AddState("Act", AnimatorClip(0.2f));
  // Speed is never declared with AddParameter. Until SetFloat is called it does not pass 0.01,
  // which keeps the first step in Idle.
  a->AddTransition({"Idle", "Walk", {{"Speed", AnimatorConditionMode::Greater, 0.01f}}});
  a->AddTransition({"Walk", "Idle", {{"Speed", AnimatorConditionMode::Less, 0.01f}}});
  // The empty source name means the transition is not tied to a state; here it fires from Idle.
  a->AddTransition({"", "Act", {{"Act", AnimatorConditionMode::If}}});
  a->AddTransition({"Act", "Idle", {}});  // at the end of the clip
  a->AddParameter("Act", AnimatorParameterType::Trigger);

  struct Step {
    const char* what;
    std::function<void()> change;
    const char* expected;
  };
  // The steps run in order on one animator, and each starts from the state the one before it left.
  const std::vector<Step> steps = {
      {"still", [] {}, "Idle"},
      {"walks", [&] { a->SetFloat("Speed", 2.f); }, "Walk"},
      {"stops", [&] { a->SetFloat("Speed", 0.f); }, "Idle"},
      {"acts", [&] { a->SetTrigger("Act"); }, "Act"},
      {"trigger used up", [] {}, "Act"},
      {"act ends after 0.2 s", [&] { Frames(4); }, "Idle"},
      {"cleared before it was seen",
       [&] {
         a->SetTrigger("Act");
         a->ResetTrigger("Act");
       },
       "Idle"},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.what);
    s.change();
    // Conditions are read when a frame runs, not when a parameter is set. That is why a trigger
    // set and reset within one step is never seen.
    Frames(1);
    EXPECT_EQ(a->GetCurrentAnimatorStateInfo().name, s.expected);
  }
  EXPECT_FALSE(a->GetBool("Act"));
  // The transition names Act before AddParameter declares it, so a count of 1 shows that the two
  // did not make separate parameters.
  int triggers = 0;
  for (const AnimatorParameter& p : a->parameters()) triggers += p.type == AnimatorParameterType::Trigger;
  EXPECT_EQ(triggers, 1);
}

TEST_F(Animators, LayersKeepTheirOwnStatesAndTags) {
  Animator* a = NewAnimator();
  a->AddState("Base", AnimatorClip(0.1f)).tag = "Disable";
  // The last argument is the layer, 0 when left out. Glow is the first state on layer 1 and so its
  // default, which is why that layer does not carry the tag at first.
  a->AddState("Glow", AnimatorClip(1.f, true), 1);
  a->AddState("Off", AnimatorClip(0.1f), 1).tag = "Disable";
  Frames(1);
  ASSERT_EQ(a->layerCount(), 2);
  EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(0).IsTag("Disable"));
  EXPECT_FALSE(a->GetCurrentAnimatorStateInfo(1).IsTag("Disable"));
  a->Play("Off");  // found on layer 1
  EXPECT_EQ(a->GetCurrentAnimatorStateInfo(1).name, "Off");
  EXPECT_EQ(a->GetCurrentAnimatorStateInfo(0).name, "Base");
}

TEST_F(Animators, PlayingAtANormalisedTimeWithSpeedZeroHoldsThatPose) {
  Animator* a = NewAnimator("Cell");
  AnimatorClip scroll(1.f);
  // An empty path means the animator's own object. A quarter of the way from 0 to 100 is x = 25,
  // and 20 frames at normal speed would have run the clip to its end.
  scroll.LocalPosition("", {{0.f, {0, 0}}, {1.f, {100, 0}}});
  a->AddState("scroll", scroll);
  a->speed = 0.f;
  a->Play("scroll", 0, 0.25f);
  EXPECT_FLOAT_EQ(a->transform().localPosition().x, 25.f);
  Frames(20);
  EXPECT_FLOAT_EQ(a->transform().localPosition().x, 25.f);
  EXPECT_FLOAT_EQ(a->GetCurrentAnimatorStateInfo().normalizedTime, 0.25f);
}

TEST_F(Animators, ClipsDriveDescendantsWrapLoopsAndSkipMissingObjects) {
  Animator* a = NewAnimator("Panel");
  // The inner call runs first and makes Stars a child of the panel, which gives the path
  // Stars/Star used by the clip.
  GameObject* star = GameObject::Create("Star", GameObject::Create("Stars", a->gameObject()));
  AnimatorClip flash(1.f, true);
  flash.LocalRotation("Stars/Star", {{0.f, 0.f}, {1.f, 90.f}});
  flash.LocalScale("Stars/Missing", {{0.f, {2, 2}}});
  float alpha = 0.f;
  // The easing on the first key shapes the stretch that starts there: halfway, InQuad gives 0.5 *
  // 0.5 = 0.25, while the rotation without easing gives 45 of 90 degrees.
  flash.Channel<float>("", {{0.f, 0.f, Ease::InQuad}, {1.f, 1.f}}, [&](GameObject&, float v) { alpha = v; });
  a->AddState("StarFlash", flash);
  Frames(30);  // 1.5 s: the middle of the second pass
  EXPECT_NEAR(star->transform().localRotation(), 45.f, 1e-3f);
  EXPECT_NEAR(alpha, 0.25f, 1e-4f);
}

TEST_F(Animators, UnknownStatesAreReportedAndIgnored) {
  LogCapture logs;
  Animator* a = NewAnimator();
  a->AddState("Appear", AnimatorClip::Appear());
  a->Play("Appear");
  a->Play("Missing");
  EXPECT_TRUE(logs.Contains(LogLevel::Warning, "no state 'Missing'"));
  EXPECT_EQ(a->GetCurrentAnimatorStateInfo().name, "Appear");
  // A layer that does not exist yields an info with an empty name.
  EXPECT_EQ(a->GetCurrentAnimatorStateInfo(5).name, "");
}

TEST_F(Animators, DisabledOrFrozenAnimatorsStandStillUnlessUnscaled) {
  Animator* scaled = NewAnimator("Scaled");
  scaled->AddState("Appear", AnimatorClip::Appear());
  Animator* unscaled = NewAnimator("Unscaled");
  unscaled->AddState("Appear", AnimatorClip::Appear());
  unscaled->unscaledTime = true;
  Animator* off = NewAnimator("Off");
  off->AddState("Appear", AnimatorClip::Appear());
  // Play poses the object at scale 0 at once, and disabling it then keeps that pose.
  off->Play("Appear");
  off->SetEnabled(false);
  Time::SetTimeScale(0.f);
  // Ten frames are 0.5 s of unscaled time, more than the 0.35 s of Appear. The scaled animator
  // still enters its default state and takes the first pose, but gets no further.
  Frames(10);
  EXPECT_EQ(scaled->transform().localScale(), (Vec2{0, 0}));
  EXPECT_EQ(unscaled->transform().localScale(), (Vec2{1, 1}));
  EXPECT_EQ(off->transform().localScale(), (Vec2{0, 0}));
}

}  // namespace

/*
 * Checks small animation components by driving them through the engine's own frame loop rather
 * than calling their update code. Tests create game objects, set the component's fields, advance
 * the application by frames or seconds, and read the result from the animator, skeleton, transform
 * or canvas. Time and random numbers are global, so the fixture resets the clock and seeds the
 * generator before each test and restores the time scale after it.
 */
#include <gtest/gtest.h>

#include <memory>

#include "core/anim/AutoDisableAnimator.h"
#include "core/anim/CanvasCameraAssign.h"
#include "core/anim/RandomDelayAnimatorState.h"
#include "core/anim/Rotate.h"
#include "core/anim/SpineGraphicAnimationController.h"
#include "platform/Animator.h"
#include "platform/Application.h"
#include "platform/GameObject.h"
#include "platform/Random.h"
#include "platform/SkeletonAnimation.h"
#include "platform/Time.h"
#include "platform/ui/Canvas.h"

namespace mk {
namespace {

class AnimationComponentsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Time::Reset();
    // A fixed seed makes the random delay the same on each run, which the test that first expects
    // the Wait state relies on.
    engine::Random::InitState(7);
  }
  // Some tests stop game time with a scale of 0, and that would carry over into the next test.
  void TearDown() override { engine::Time::SetTimeScale(1.f); }

  engine::Application app_;
};

TEST_F(AnimationComponentsTest, RandomDelayIsTruncatedToWholeMilliseconds) {
  RandomDelayAnimatorState behaviour;
  struct Case {
    float maxDelay;
    float draw;
    // The milliseconds are cut off, not rounded: 0.2 s * 0.00499 is 0.998 ms and gives 0, 0.2 s *
    // 0.0051 is 1.02 ms and gives 1, and 1.5 s * 0.3333 is 499.95 ms and gives 499.
    int ms;
  } cases[] = {{0.2f, 0.f, 0},     {0.2f, 1.f, 200}, {0.2f, 0.5f, 100},   {0.2f, 0.00499f, 0},
               {0.2f, 0.0051f, 1}, {0.f, 0.9f, 0},   {1.5f, 0.3333f, 499}};
  for (const Case& c : cases) {
    behaviour.maxDelay = c.maxDelay;
    EXPECT_EQ(behaviour.DelayMilliseconds(c.draw), c.ms) << c.maxDelay << " " << c.draw;
  }
}

TEST_F(AnimationComponentsTest, RandomDelayWithZeroMaximumPlaysTheNextStateAtOnce) {
  auto* animator = engine::GameObject::Create("Item")->AddComponent<engine::Animator>();
  auto behaviour = std::make_shared<RandomDelayAnimatorState>();
  behaviour->maxDelay = 0.f;
  animator->AddState("Wait", engine::AnimatorClip(1.f)).behaviours.push_back(behaviour);
  animator->AddState("Appear", engine::AnimatorClip(1.f));
  animator->Play("Wait");
  // No frame is run between Play and this check, so a zero delay has to switch states within Play
  // itself. nextState is not set here, so its default has to name the Appear state.
  EXPECT_EQ(animator->GetCurrentAnimatorStateInfo().name, "Appear");
}

TEST_F(AnimationComponentsTest, RandomDelayPlaysTheNextStateWithinTheMaximum) {
  auto* animator = engine::GameObject::Create("Item")->AddComponent<engine::Animator>();
  auto behaviour = std::make_shared<RandomDelayAnimatorState>();
  behaviour->nextState = "Idle";
  animator->AddState("Wait", engine::AnimatorClip(5.f)).behaviours.push_back(behaviour);
  animator->AddState("Idle", engine::AnimatorClip(5.f));
  app_.RunFrame(0.f);
  animator->Play("Wait");
  EXPECT_EQ(animator->GetCurrentAnimatorStateInfo().name, "Wait");  // the fixed seed draws a delay above 0
  engine::Time::SetTimeScale(0.f);                                  // the wait runs on real time
  // 21 hundredths of a second outlast the drawn delay. Game time stands still and the clips last 5
  // s, so the change to Idle cannot come from the Wait clip ending.
  app_.RunFor(0.21, 0.01f);
  EXPECT_EQ(animator->GetCurrentAnimatorStateInfo().name, "Idle");
}

TEST_F(AnimationComponentsTest, AutoDisableNeedsEveryLayerTagged) {
  auto* animator = engine::GameObject::Create("Fx")->AddComponent<engine::Animator>();
  auto behaviour = std::make_shared<AutoDisableAnimator>();
  auto& done = animator->AddState("Done", engine::AnimatorClip(1.f, true), 0);
  done.tag = "Disable";
  done.behaviours.push_back(behaviour);
  // The behaviour sits on a state of layer 0 but has to look at the other layer too. Busy has no
  // tag, so the animator stays enabled although Done is tagged.
  animator->AddState("Busy", engine::AnimatorClip(1.f, true), 1);
  auto& quiet = animator->AddState("Quiet", engine::AnimatorClip(1.f, true), 1);
  quiet.tag = "Disable";
  animator->Play("Done", 0);
  animator->Play("Busy", 1);
  app_.RunFrames(3);
  EXPECT_TRUE(animator->enabled());

  // Quiet is tagged, so now both layers show a Disable state and the animator turns itself off
  // within two frames.
  animator->Play("Quiet", 1);
  app_.RunFrames(2);
  EXPECT_FALSE(animator->enabled());
}

TEST_F(AnimationComponentsTest, SpineControllerDrivesTrackZero) {
  auto* go = engine::GameObject::Create("Chef");
  auto* skeleton = go->AddComponent<engine::SkeletonAnimation>();
  auto* controller = go->AddComponent<SpineGraphicAnimationController>();
  // This is the speed Resume has to return to. A value other than 1 shows that it is really read
  // from the field.
  controller->normalTimeScale = 0.8f;

  controller->PlayAnimation("idle", true);
  ASSERT_TRUE(skeleton->GetCurrent(0));
  EXPECT_EQ(skeleton->GetCurrent(0)->animation, "idle");
  EXPECT_TRUE(skeleton->GetCurrent(0)->loop);

  // The 2 is the speed of this track entry. It is separate from the time scale of the whole
  // skeleton, which Pause and Resume change below.
  controller->PlayAnimation("wave", false, 2.f);
  EXPECT_EQ(skeleton->GetCurrent(0)->animation, "wave");
  EXPECT_FLOAT_EQ(skeleton->GetCurrent(0)->timeScale, 2.f);

  skeleton->SetAnimationDuration("wave", 0.5f);
  controller->AddAnimation("idle", true, 0.f);
  controller->Pause();
  EXPECT_FLOAT_EQ(skeleton->timeScale, 0.f);
  controller->Resume();
  EXPECT_FLOAT_EQ(skeleton->timeScale, 0.8f);

  controller->SetMachineSkin("summer");
  EXPECT_EQ(skeleton->skin(), "summer");
}

TEST_F(AnimationComponentsTest, RotateTurnsClockwiseOnGameTime) {
  auto* go = engine::GameObject::Create("Spinner");
  go->AddComponent<Rotate>();
  app_.RunFor(0.5, 0.1f);
  // Half a second gives 50 degrees, so the default speed is 100 degrees a second, and clockwise is
  // the negative direction.
  EXPECT_NEAR(go->transform().localRotation(), -50.f, 0.01f);
  engine::Time::SetTimeScale(0.f);
  app_.RunFor(0.5, 0.1f);
  // With a time scale of 0 another half second adds nothing, so the turning follows game time and
  // not real time.
  EXPECT_NEAR(go->transform().localRotation(), -50.f, 0.01f);
}

TEST_F(AnimationComponentsTest, CanvasTakesTheSortingOnlyWhenAskedTo) {
  for (bool override : {false, true}) {
    auto* go = engine::GameObject::Create("Canvas");
    // The object is inactive while its components are added and their fields set, so the
    // assignment first runs on activation, with the final values in place.
    go->SetActive(false);
    auto* canvas = go->AddComponent<engine::ui::Canvas>();
    auto* assign = go->AddComponent<CanvasCameraAssign>();
    assign->shouldOverrideSorting = override;
    assign->sortingLayerName = "Popup";
    assign->sortingOrder = 12;
    go->SetActive(true);
    // Without the flag the canvas keeps its own defaults, order 0 and layer Default, even though
    // the component holds other values.
    EXPECT_EQ(canvas->sortingOrder, override ? 12 : 0);
    EXPECT_EQ(canvas->sortingLayerName, override ? "Popup" : "Default");
  }
}

}  // namespace
}  // namespace mk

/*
 * Steps particle systems in frames of 0.1 s and compares particle counts and liveness with values
 * worked out by hand. Emission and life are separate: a system that has stopped emitting stays
 * alive while its particles, or by default a child system, still live. Further tests cover how
 * activation, stopping and playing pass through a hierarchy, and that equal systems produce equal
 * particles.
 */
#include <gtest/gtest.h>

#include "platform/Application.h"
#include "platform/GameObject.h"
#include "platform/ParticleSystem.h"

using namespace engine;

namespace {

class Particles : public ::testing::Test {
 protected:
  ParticleSystem* NewSystem(GameObject* parent = nullptr) {
    // The component is active as soon as it is added, so the settings below change a system that
    // already plays. They still count, because no particle is emitted before the first frame.
    auto* ps = GameObject::Create("Effect", parent)->AddComponent<ParticleSystem>();
    ps->duration = 0.5f;
    ps->emissionRate = 10.f;
    ps->burstCount = 3;
    ps->startLifetime = 0.3f;
    return ps;
  }
  void Frames(int count) { app.RunFrames(count, 0.1f); }

  Application app;
};

TEST_F(Particles, AOneShotEmitsForItsDurationAndStaysAliveUntilTheLastParticleDies) {
  ParticleSystem* ps = NewSystem();
  EXPECT_TRUE(ps->isEmitting());  // playOnAwake: alive from activation
  EXPECT_TRUE(ps->IsAlive());
  EXPECT_EQ(ps->particleCount(), 0);
  Frames(2);
  EXPECT_EQ(ps->particleCount(), 3 + 2);  // the burst, then one per 0.1 s
  Frames(3);                              // 0.5 s: emission over
  EXPECT_FALSE(ps->isEmitting());
  EXPECT_TRUE(ps->IsAlive());
  // The time is now 0.7 s. The last particle has lived 0.2 of its 0.3 s, so the system is alive
  // though emission ended at 0.5 s.
  Frames(2);
  EXPECT_TRUE(ps->IsAlive());
  Frames(1);  // the last one, born at 0.5 s, dies at 0.8 s
  EXPECT_FALSE(ps->IsAlive());
  EXPECT_EQ(ps->particleCount(), 0);
}

TEST_F(Particles, ALoopKeepsGoingUntilStopped) {
  ParticleSystem* ps = NewSystem();
  ps->loop = true;
  Frames(30);
  EXPECT_TRUE(ps->isEmitting());
  ps->Stop();
  EXPECT_TRUE(ps->IsAlive());
  // Stop without arguments ends emission only; three frames are the full 0.3 s lifetime, after
  // which the remaining particles are gone.
  Frames(3);
  EXPECT_FALSE(ps->IsAlive());
  ps->Play();
  // The second argument also removes the live particles, so the system is dead without another
  // frame. The first one extends the stop to child systems.
  ps->Stop(true, true);
  EXPECT_FALSE(ps->IsAlive());
}

TEST_F(Particles, ChildSystemsFollowAndKeepTheParentAlive) {
  ParticleSystem* parent = NewSystem();
  ParticleSystem* child = NewSystem(parent->gameObject());
  child->duration = 2.f;
  // Stops and clears the parent alone, which separates the two answers of IsAlive: true with
  // children, false without.
  parent->Stop(false, true);
  EXPECT_TRUE(parent->IsAlive());  // the child still plays
  EXPECT_FALSE(parent->IsAlive(false));
  parent->Stop(true, true);
  EXPECT_FALSE(parent->IsAlive());
  parent->Play();
  EXPECT_TRUE(child->isEmitting());
}

TEST_F(Particles, ActivationPlaysAndDeactivationClears) {
  ParticleSystem* ps = NewSystem();
  ps->gameObject()->SetActive(false);
  EXPECT_FALSE(ps->IsAlive());
  ps->gameObject()->SetActive(true);
  EXPECT_TRUE(ps->isEmitting());
  auto* manual = GameObject::Create("Manual")->AddComponent<ParticleSystem>();
  manual->playOnAwake = false;
  manual->gameObject()->SetActive(false);
  // Going inactive and active again would start a system with playOnAwake set; this one must stay
  // idle.
  manual->gameObject()->SetActive(true);
  EXPECT_FALSE(manual->IsAlive());
}

TEST_F(Particles, RunsRepeatExactlyAndParticlesFlyOutward) {
  ParticleSystem* a = NewSystem();
  ParticleSystem* b = NewSystem();
  Frames(2);
  ASSERT_EQ(a->particleCount(), 5);
  ASSERT_EQ(a->particleCount(), b->particleCount());
  for (int i = 0; i < a->particleCount(); ++i) {
    // Positions are compared for exact equality, so both systems must draw the same random
    // sequence although they are separate objects.
    EXPECT_EQ(a->particles()[static_cast<std::size_t>(i)].position,
              b->particles()[static_cast<std::size_t>(i)].position);
  }
  EXPECT_NEAR(a->particles()[0].position.Length(), 0.2f, 1e-5f);  // speed 1 for 0.2 s
}

}  // namespace

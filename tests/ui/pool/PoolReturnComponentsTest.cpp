/*
 * Checks the components that send a pooled object back, or park one ahead of use, with no caller
 * returning it by hand. Each test registers a template whose path the pool later builds from, so
 * registration has to come before the first spawn or preload. The Application is then stepped in
 * small frames, and the active flag, the parent or the parked count shows whether the component
 * has acted yet.
 */
#include <gtest/gtest.h>

#include "platform/Animator.h"
#include "platform/Application.h"
#include "platform/Assets.h"
#include "platform/GameObject.h"
#include "platform/ParticleSystem.h"
#include "platform/Time.h"
#include "ui/pool/AutoDespawnAfterFinishAnimation.h"
#include "ui/pool/AutoDespawnParticle.h"
#include "ui/pool/InstantiteSpawPrefabs.h"
#include "ui/pool/SmartPool.h"

namespace mk {
namespace {

class PoolReturnComponentsTest : public ::testing::Test {
 protected:
  void SetUp() override { engine::Time::Reset(); }
  void TearDown() override { engine::Assets::ClearRegistrations(); }

  // Declared ahead of board_, so the application is constructed before the board object is
  // created.
  engine::Application app_;
  engine::GameObject* board_ = engine::GameObject::Create("Board");
};

TEST_F(PoolReturnComponentsTest, AnimationLengthDecidesWhenTheObjectReturns) {
  engine::Assets::RegisterTemplate("Fx/Merge", [](engine::GameObject* parent) {
    engine::GameObject* go = engine::GameObject::Create("Merge", parent);
    engine::GameObject* art = engine::GameObject::Create("Art", go);
    auto* animator = art->AddComponent<engine::Animator>();
    animator->AddState("Idle", engine::AnimatorClip(5.f));
    animator->AddState("Pop", engine::AnimatorClip(0.6f));
    // The component sits on the root while the Animator is on the child, so it has to find it
    // below its own object. Of the two states, only the 0.6 s of the named one may become the
    // delay, not the 5 s of Idle.
    go->AddComponent<AutoDespawnAfterFinishAnimation>()->animationName = "Pop";
    return go;
  });
  auto* pool = SmartPool::Instance();
  engine::GameObject* fx = pool->Spawn("Fx/Merge", board_);
  auto* component = fx->GetComponent<AutoDespawnAfterFinishAnimation>();
  ASSERT_TRUE(component->Animator);
  EXPECT_EQ(component->Animator->GetCurrentAnimatorStateInfo().name, "Pop");
  EXPECT_FLOAT_EQ(component->delay, 0.6f);
  // Half a second is short of the 0.6 s delay; the next 0.2 s brings the total to 0.7 s and the
  // object is parked.
  app_.RunFor(0.5, 0.1f);
  EXPECT_TRUE(fx->activeSelf());
  app_.RunFor(0.2, 0.1f);
  EXPECT_FALSE(fx->activeSelf());
  EXPECT_EQ(pool->FindPool("Fx/Merge")->ParkedCount(), 1);

  // The measured length is kept for the next showing.
  component->Animator->AddState("Long", engine::AnimatorClip(3.f));
  component->animationName = "Long";
  EXPECT_EQ(pool->Spawn("Fx/Merge", board_), fx);
  EXPECT_FLOAT_EQ(component->delay, 0.6f);
}

TEST_F(PoolReturnComponentsTest, FinishedParticlesReturnOrDeactivateTheirTarget) {
  engine::Assets::RegisterTemplate("Fx/Sparkle", [](engine::GameObject* parent) {
    engine::GameObject* go = engine::GameObject::Create("Sparkle", parent);
    auto* ps = go->AddComponent<engine::ParticleSystem>();
    // Emission ends at 0.3 s and the last particle may live 0.2 s more, so the effect still counts
    // as running at 0.3 s and is back well before 0.8 s.
    ps->duration = 0.3f;
    ps->startLifetime = 0.2f;
    go->AddComponent<AutoDespawnParticle>();
    return go;
  });
  auto* pool = SmartPool::Instance();
  engine::GameObject* fx = pool->Spawn("Fx/Sparkle", board_);
  app_.RunFor(0.3, 0.05f);
  EXPECT_TRUE(fx->activeSelf());
  app_.RunFor(0.5, 0.05f);
  EXPECT_FALSE(fx->activeSelf());
  EXPECT_EQ(fx->parent(), pool->Container());

  // Acting on the parent, without the pool.
  engine::GameObject* holder = engine::GameObject::Create("Holder");
  engine::GameObject* child = engine::GameObject::Create("Burst", holder);
  auto* ps = child->AddComponent<engine::ParticleSystem>();
  ps->duration = 0.2f;
  ps->startLifetime = 0.1f;
  // With this flag the parent is switched off instead of the particle object. Holder did not come
  // from the pool, so its parent stays null rather than becoming the container.
  child->AddComponent<AutoDeactiveParticle>()->isGotParrent = true;
  app_.RunFor(0.6, 0.05f);
  EXPECT_FALSE(holder->activeSelf());
  EXPECT_EQ(holder->parent(), nullptr);
}

TEST_F(PoolReturnComponentsTest, PreloaderParksOneInstance) {
  engine::Assets::RegisterTemplate(
      "Items/Cell", [](engine::GameObject* parent) { return engine::GameObject::Create("Cell", parent); });
  engine::GameObject::Create("Preloader")->AddComponent<InstantiteSpawPrefabs>()->item = "Items/Cell";
  // The item path is assigned after AddComponent returns, so the preload has to wait for this
  // frame; a frame of zero length is enough.
  app_.RunFrame(0.f);
  Pool* pool = SmartPool::Instance()->FindPool("Items/Cell");
  ASSERT_NE(pool, nullptr);
  EXPECT_EQ(pool->ParkedCount(), 1);
  EXPECT_EQ(pool->nextId(), 1);
}

}  // namespace
}  // namespace mk

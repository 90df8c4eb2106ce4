/*
 * Checks how SmartPool hands out, takes back and names instances of a template. Spawn reuses a
 * parked instance when there is a usable one and builds a new one otherwise; Despawn deactivates
 * an instance and moves it under the pool's container. The fixture's template counts how often it
 * runs, which tells a fresh build from a reuse. Destroyed objects, double returns and objects the
 * pool did not make are covered because each could otherwise corrupt the parked list.
 */
#include <gtest/gtest.h>

#include <set>

#include "platform/Application.h"
#include "platform/Assets.h"
#include "platform/GameObject.h"
#include "platform/Time.h"
#include "ui/pool/AutoDeActiveAfterDelay.h"
#include "ui/pool/SmartPool.h"

namespace mk {
namespace {

class SmartPoolTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Time::Reset();
    // The lambda captures the fixture, so TearDown has to drop the registration before the fixture
    // is gone.
    engine::Assets::RegisterTemplate("Items/Cell", [this](engine::GameObject* parent) {
      ++built_;
      return engine::GameObject::Create("Cell", parent);
    });
    pool_ = SmartPool::Instance();
  }
  void TearDown() override { engine::Assets::ClearRegistrations(); }

  engine::GameObject* SpawnCell() { return pool_->Spawn("Items/Cell", board_); }

  engine::Application app_;
  engine::GameObject* board_ = engine::GameObject::Create("Board");
  SmartPool* pool_ = nullptr;
  int built_ = 0;
};

TEST_F(SmartPoolTest, NamesInstancesByCountAndReusesAReturnedOne) {
  engine::GameObject* a = SpawnCell();
  engine::GameObject* b = SpawnCell();
  engine::GameObject* c = SpawnCell();
  EXPECT_EQ(a->name(), "Cell_00");
  EXPECT_EQ(b->name(), "Cell_01");
  EXPECT_EQ(c->name(), "Cell_02");

  pool_->Despawn(b);
  EXPECT_FALSE(b->activeSelf());
  EXPECT_EQ(b->parent(), pool_->Container());

  // The instance comes back with the name it was built with, and built_ stays at 3 because the
  // template did not run again.
  engine::GameObject* again = SpawnCell();
  EXPECT_EQ(again, b);
  EXPECT_EQ(again->name(), "Cell_01");
  EXPECT_EQ(again->parent(), board_);
  EXPECT_TRUE(again->activeSelf());
  EXPECT_EQ(built_, 3);
}

TEST_F(SmartPoolTest, NameRuleSwitchesAtTen) {
  // Ids below ten are padded to two digits, so 9 gives Cell_09, while 10 and 123 are written as
  // they are.
  struct Case {
    int id;
    const char* name;
  } cases[] = {{0, "Cell_00"}, {9, "Cell_09"}, {10, "Cell_10"}, {11, "Cell_11"}, {123, "Cell_123"}};
  for (const Case& c : cases) EXPECT_EQ(Pool::InstanceName("Cell", c.id), c.name) << c.id;

  engine::GameObject* last = nullptr;
  // Eleven spawns use the ids 0 to 10, so the last one carries 10.
  for (int i = 0; i < 11; ++i) last = SpawnCell();
  EXPECT_EQ(last->name(), "Cell_10");
}

TEST_F(SmartPoolTest, ReturningTwiceParksOnce) {
  engine::GameObject* a = SpawnCell();
  pool_->Despawn(a);
  // If the second return parked the object again, the two spawns below would both receive it and
  // two users would share one instance.
  pool_->Despawn(a);
  Pool* pool = pool_->FindPool("Items/Cell");
  ASSERT_NE(pool, nullptr);
  EXPECT_EQ(pool->ParkedCount(), 1);

  engine::GameObject* first = SpawnCell();
  engine::GameObject* second = SpawnCell();
  EXPECT_EQ(first, a);
  EXPECT_NE(second, a);
  EXPECT_EQ(second->name(), "Cell_01");
}

TEST_F(SmartPoolTest, DestroyedParkedInstanceIsSkipped) {
  engine::GameObject* a = SpawnCell();
  engine::GameObject* b = SpawnCell();
  pool_->Despawn(a);
  pool_->Despawn(b);  // b is on top
  engine::Destroy(b);
  app_.RunFrame(0.016f);

  // The pool has to pass over the dead b on top and go on to a, instead of stopping or returning
  // b.
  EXPECT_EQ(SpawnCell(), a);
  engine::GameObject* fresh = SpawnCell();
  // Two instances were built before, so the new one gets id 2; the id of the destroyed one is not
  // given out again.
  EXPECT_EQ(fresh->name(), "Cell_02");
  EXPECT_EQ(built_, 3);
}

TEST_F(SmartPoolTest, InstanceAwaitingDestructionIsNotReused) {
  engine::GameObject* a = SpawnCell();
  pool_->Despawn(a);
  engine::Destroy(a);  // carried out at the end of the frame
  // No frame has run, so the object still exists in memory. The pool has to notice the pending
  // destruction, or the caller would get an object that vanishes at the end of the frame.
  EXPECT_NE(SpawnCell(), a);
}

TEST_F(SmartPoolTest, ForeignObjectIsOnlyDeactivated) {
  engine::GameObject* stranger = engine::GameObject::Create("Stranger", board_);
  // An object unknown to the pool is hidden where it stands: it keeps its parent, and no pool is
  // created on its account.
  pool_->Despawn(stranger);
  EXPECT_FALSE(stranger->activeSelf());
  EXPECT_EQ(stranger->parent(), board_);
  EXPECT_EQ(pool_->FindPool("Items/Cell"), nullptr);
}

TEST_F(SmartPoolTest, PreloadMakesTheInstancesThatLaterSpawnsReuse) {
  pool_->Preload("Items/Cell", 3);
  EXPECT_EQ(built_, 3);
  Pool* pool = pool_->FindPool("Items/Cell");
  ASSERT_NE(pool, nullptr);
  EXPECT_EQ(pool->ParkedCount(), 3);

  std::set<std::string> names;
  // A set is compared because the order in which parked instances come back does not matter here.
  for (int i = 0; i < 3; ++i) names.insert(SpawnCell()->name());
  EXPECT_EQ(built_, 3);
  EXPECT_EQ(names, (std::set<std::string>{"Cell_00", "Cell_01", "Cell_02"}));
  // The three preloaded instances are all in use, so this spawn has to build a fourth.
  SpawnCell();
  EXPECT_EQ(built_, 4);
}

TEST_F(SmartPoolTest, SpawnUnderParentResetsTheLocalTransform) {
  board_->transform().SetLocalPosition({50.f, 20.f});
  engine::GameObject* a = SpawnCell();
  a->transform().SetLocalPosition({3.f, 4.f});
  a->transform().SetLocalScale({2.f, 2.f});
  pool_->Despawn(a);
  // The board is at (50, 20) and the cell at (3, 4) inside it, which gives (53, 24).
  EXPECT_EQ(a->transform().position(), (engine::Vec2{53.f, 24.f}));  // world position kept when parked

  engine::GameObject* other = engine::GameObject::Create("Other");
  engine::GameObject* again = pool_->Spawn("Items/Cell", other);
  EXPECT_EQ(again->parent(), other);
  // Without the reset, the offset and the double scale of the previous use would show up under the
  // new parent.
  EXPECT_EQ(again->transform().localPosition(), (engine::Vec2{0.f, 0.f}));
  EXPECT_EQ(again->transform().localScale(), (engine::Vec2{1.f, 1.f}));
}

TEST_F(SmartPoolTest, SpawnAtPositionPlacesAndActivates) {
  engine::GameObject* a = pool_->Spawn("Items/Cell", engine::Vec2{7.f, -2.f}, 90.f);
  ASSERT_NE(a, nullptr);
  EXPECT_TRUE(a->activeInHierarchy());
  EXPECT_EQ(a->transform().position(), (engine::Vec2{7.f, -2.f}));
  EXPECT_FLOAT_EQ(a->transform().rotation(), 90.f);
}

TEST_F(SmartPoolTest, UnknownTemplateSpawnsNothing) {
  // A failed spawn gives null, so the result needs a check wherever the path may be unregistered.
  EXPECT_EQ(pool_->Spawn("Items/Missing", board_), nullptr);
  EXPECT_EQ(pool_->Spawn("", board_), nullptr);
}

TEST_F(SmartPoolTest, AutoDeActiveReturnsAfterItsDelayOnEachEnable) {
  engine::Assets::RegisterTemplate("Fx/Puff", [](engine::GameObject* parent) {
    engine::GameObject* go = engine::GameObject::Create("Puff", parent);
    go->AddComponent<AutoDeActiveAfterDelay>()->delay = 0.5f;
    return go;
  });
  engine::GameObject* puff = pool_->Spawn("Fx/Puff", board_);
  app_.RunFor(0.4, 0.1f);
  EXPECT_TRUE(puff->activeSelf());
  app_.RunFor(0.2, 0.1f);
  EXPECT_FALSE(puff->activeSelf());
  EXPECT_EQ(puff->parent(), pool_->Container());

  // The timer has to start afresh on each enable. If it ran only once, the reused object would
  // stay visible after the 0.6 s below.
  EXPECT_EQ(pool_->Spawn("Fx/Puff", board_), puff);
  app_.RunFor(0.6, 0.1f);
  EXPECT_FALSE(puff->activeSelf());
}

}  // namespace
}  // namespace mk

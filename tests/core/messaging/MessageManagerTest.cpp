/*
 * Checks the message bus: who receives a message, in what order, and what happens when the list of
 * subscribers changes during a delivery. Listeners write their name and the type number into one
 * shared list, and the tests compare that list as a whole, so both order and count are covered.
 * The bus is a component in the scene, which lets the tests destroy listeners or let time pass by
 * running frames.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/messaging/MessageManager.h"
#include "platform/Application.h"
#include "platform/GameObject.h"
#include "platform/Time.h"

namespace mk {
namespace {

// Shared by all listeners and cleared in SetUp. An entry looks like "C:25", the listener's name
// and the number of the type; a PlainListener writes "plain" alone.
std::vector<std::string> gCalls;

// A subscriber component that records deliveries and can run an action inside Handle.
class Listener : public engine::Component, public IMessageHandle {
 public:
  explicit Listener(std::string name) : name_(std::move(name)) {}
  // The entry is written before onHandle runs, so messages sent from inside the action show up
  // after it.
  void Handle(const Message& message) override {
    gCalls.push_back(name_ + ":" + std::to_string(static_cast<int>(message.type)));
    if (onHandle) onHandle();
  }
  std::function<void()> onHandle;

 private:
  std::string name_;
};

// A subscriber that is not a scene object.
class PlainListener : public IMessageHandle {
 public:
  void Handle(const Message&) override { gCalls.push_back("plain"); }
};

class MessageManagerTest : public ::testing::Test {
 protected:
  // app_ is a member and so exists before the bus object is created here.
  void SetUp() override {
    gCalls.clear();
    engine::Time::Reset();
    bus_ = engine::GameObject::Create("Bus")->AddComponent<MessageManager>();
  }
  Listener* Make(const std::string& name) {
    return engine::GameObject::Create(name)->AddComponent<Listener>(name);
  }
  void Send(WexelMessageType type) { bus_->SendMessage(Message(type)); }

  engine::Application app_;
  MessageManager* bus_ = nullptr;
};

constexpr auto kMerged = WexelMessageType::OnItemMerged;

// Ties enumerators to their numbers: inserting or removing one in the middle shifts those behind
// it and fails here.
TEST_F(MessageManagerTest, TypeNumbersAreFixed) {
  struct Case {
    WexelMessageType type;
    int number;
  };
  const Case cases[] = {{WexelMessageType::OnGameStart, 0},
                        {WexelMessageType::OnDataChange, 4},
                        {WexelMessageType::OnGamePlay, 7},
                        {WexelMessageType::OnCollectibleSpend, 12},
                        {WexelMessageType::OnChangeFurnitureSkin, 21},
                        {WexelMessageType::OnLoadingCompleted, 24},
                        {WexelMessageType::OnItemMerged, 25},
                        {WexelMessageType::OnTutorial10000000, 27},
                        {WexelMessageType::TutorialDialog, 30},
                        {WexelMessageType::OnBackToMergeScene, 33},
                        {WexelMessageType::OnBuyIAP, 38},
                        {WexelMessageType::OnTaskQueueUpdated, 39}};
  for (const auto& c : cases) EXPECT_EQ(static_cast<int>(c.type), c.number);
}

TEST_F(MessageManagerTest, DeliversToTheMostRecentSubscriberFirstAndOnce) {
  auto* a = Make("A");
  auto* b = Make("B");
  auto* c = Make("C");
  // A is subscribed a second time at the end. It is still called once and keeps its old place; had
  // it moved, it would come first and not last.
  for (auto* l : {a, b, c, a}) bus_->AddSubcriber(kMerged, l);
  bus_->AddSubcriber(WexelMessageType::OnDataChange, b);
  Send(kMerged);
  EXPECT_EQ(gCalls, (std::vector<std::string>{"C:25", "B:25", "A:25"}));
  gCalls.clear();
  Send(WexelMessageType::OnGameEnd);                        // nobody listens
  bus_->RemoveSubcriber(WexelMessageType::OnGamePause, a);  // never subscribed
  EXPECT_TRUE(gCalls.empty());
}

// Traces one delivery in which the list changes. C runs first, removes itself and adds Late, but
// Late does not get the message in flight. B then sends OnDataChange, which is delivered in full
// before the outer message reaches A, so "Late:4" stands between B and A. The next send finds Late
// as the newest subscriber, ahead of B and A, and C is gone.
TEST_F(MessageManagerTest, ChangesDuringADeliveryApplyAsTheyHappen) {
  auto* a = Make("A");
  auto* b = Make("B");
  auto* c = Make("C");
  auto* late = Make("Late");
  for (auto* l : {a, b, c}) bus_->AddSubcriber(kMerged, l);
  // C removes itself and subscribes Late; B sends a nested message.
  c->onHandle = [&] {
    bus_->RemoveSubcriber(kMerged, c);
    bus_->AddSubcriber(kMerged, late);
  };
  bus_->AddSubcriber(WexelMessageType::OnDataChange, late);
  b->onHandle = [&] {
    b->onHandle = nullptr;
    Send(WexelMessageType::OnDataChange);
  };
  Send(kMerged);
  EXPECT_EQ(gCalls, (std::vector<std::string>{"C:25", "B:25", "Late:4", "A:25"}));
  gCalls.clear();
  Send(kMerged);
  EXPECT_EQ(gCalls, (std::vector<std::string>{"Late:25", "B:25", "A:25"}));
}

TEST_F(MessageManagerTest, DestroyedSubscribersAreDropped) {
  auto* a = Make("A");
  auto* b = Make("B");
  auto* c = Make("C");
  for (auto* l : {a, b, c}) bus_->AddSubcriber(kMerged, l);
  // C destroys B outright while the message is in flight: B is not called.
  c->onHandle = [&] { app_.DestroyImmediate(b->gameObject()); };
  Send(kMerged);
  EXPECT_EQ(gCalls, (std::vector<std::string>{"C:25", "A:25"}));

  // An object destroyed without unsubscribing is skipped and its entry removed.
  c->onHandle = nullptr;
  // Destroy is followed by a frame so that the removal has been carried out before the next send;
  // DestroyImmediate above needs none.
  engine::Destroy(a->gameObject());
  app_.RunFrame(0.016f);
  gCalls.clear();
  Send(kMerged);
  EXPECT_EQ(gCalls, (std::vector<std::string>{"C:25"}));
  // One entry is left, C's: those of A and B were removed although neither unsubscribed.
  EXPECT_EQ(bus_->Subscribers(kMerged).size(), 1u);

  // A subscriber need not be a component, and it takes its place in the order like the others,
  // newest first. It lives on the stack, so it is unsubscribed below before it goes out of scope;
  // the bus outlives it and would keep a pointer to it.
  PlainListener plain;
  bus_->AddSubcriber(kMerged, &plain);
  gCalls.clear();
  Send(kMerged);
  EXPECT_EQ(gCalls, (std::vector<std::string>{"plain", "C:25"}));
  bus_->RemoveSubcriber(kMerged, &plain);
}

TEST_F(MessageManagerTest, MessagesCarryTypedData) {
  Message spawned(WexelMessageType::OnItemSpawned, {std::string("101_1_1"), ITEM_STATUS::DOUBLE_BUBBLE});
  ASSERT_NE(spawned.Get<std::string>(0), nullptr);
  EXPECT_EQ(*spawned.Get<std::string>(0), "101_1_1");
  EXPECT_EQ(*spawned.Get<ITEM_STATUS>(1), ITEM_STATUS::DOUBLE_BUBBLE);
  // Asking for the wrong type or for an index past the end gives null, so callers can test the
  // pointer before using it.
  EXPECT_EQ(spawned.Get<int>(0), nullptr);
  EXPECT_EQ(spawned.Get<int>(5), nullptr);
  // A message built without data differs from one built with an empty list: the first holds no
  // value, the second holds an empty one.
  EXPECT_FALSE(Message(WexelMessageType::OnDataChange).data.has_value());
  EXPECT_TRUE(Message(WexelMessageType::OnBuyIAP, {}).data.has_value());
}

TEST_F(MessageManagerTest, DelayedSendWaitsForScaledTime) {
  auto* a = Make("A");
  bus_->AddSubcriber(kMerged, a);
  bus_->SendMessageWithDelay(Message(kMerged), 0.5f);
  // With the time scale at 0, the 60 frames add up to 6 s of real frame time but no scaled time,
  // so the 0.5 s delay does not move. At scale 1, four frames give 0.4 s, still too early, and
  // three more give 0.7 s, by which time the message has arrived once.
  engine::Time::SetTimeScale(0.f);
  app_.RunFrames(60, 0.1f);
  EXPECT_TRUE(gCalls.empty());
  engine::Time::SetTimeScale(1.f);
  app_.RunFrames(4, 0.1f);
  EXPECT_TRUE(gCalls.empty());
  app_.RunFrames(3, 0.1f);
  EXPECT_EQ(gCalls, (std::vector<std::string>{"A:25"}));
}

TEST_F(MessageManagerTest, ALaterManagerDestroysItselfAndSubscriptionsStay) {
  auto* a = Make("A");
  bus_->AddSubcriber(kMerged, a);
  // The second manager is gone after the next frame, so its pointer must not be used from there
  // on. The first stays the instance and keeps its subscribers.
  auto* second = engine::GameObject::Create("Bus2")->AddComponent<MessageManager>();
  app_.RunFrame(0.016f);
  EXPECT_EQ(MessageManager::Instance(), bus_);
  (void)second;
  Send(kMerged);
  EXPECT_EQ(gCalls, (std::vector<std::string>{"A:25"}));
}

}  // namespace
}  // namespace mk

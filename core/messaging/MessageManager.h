#pragma once

#include <functional>
#include <map>
#include <vector>

#include "core/messaging/Message.h"
#include "core/messaging/SubscriberRef.h"
#include "platform/Routine.h"
#include "platform/Singleton.h"

namespace mk {

// The message bus: synchronous delivery on the main thread to every
// subscriber of a message's type, the most recent subscriber first. The first
// manager object becomes the shared instance and is kept across scene loads;
// later copies destroy themselves.
class MessageManager final : public engine::PersistentSingleton<MessageManager> {
 public:
  static MessageManager* Instance() { return instance(); }

  // Appends `handle` to the list of `type` unless it is already there.
  void AddSubcriber(WexelMessageType type, IMessageHandle* handle);
  void RemoveSubcriber(WexelMessageType type, IMessageHandle* handle);
  // Delivers at once. A handler subscribed during the delivery waits for the
  // next message; one unsubscribed during it (by itself or another) is not
  // called afterwards; destroyed subscribers are dropped. Handlers may send.
  void SendMessage(const Message& message);
  // Sees every message sent, before its subscribers (the script driver's watch).
  using Observer = std::function<void(const Message&)>;
  static void SetObserver(Observer observer);
  // Sends after `delay` seconds of scaled game time.
  void SendMessageWithDelay(Message message, float delay);

  // Live subscribers of `type` in subscription order.
  std::vector<IMessageHandle*> Subscribers(WexelMessageType type) const;

 private:
  engine::Routine DelayedSend(Message message, float delay);
  void DropDead(WexelMessageType type);

  std::map<WexelMessageType, std::vector<SubscriberRef<IMessageHandle>>> subcribers_;
};

}  // namespace mk

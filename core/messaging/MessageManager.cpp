/*
 * Keeps one ordered list of subscribers per message type and delivers a message by walking a copy
 * of that list from the back. Destroyed subscribers read as empty, are passed over and are erased
 * before and after the walk. A delayed message waits in a coroutine and then takes the same path
 * as an immediate one.
 */
#include "core/messaging/MessageManager.h"

#include <algorithm>

namespace mk {

void MessageManager::AddSubcriber(WexelMessageType type, IMessageHandle* handle) {
  if (!handle) return;
  auto& list = subcribers_[type];
  for (const auto& entry : list) {
    // A dead entry does not count as a duplicate: a new object can be allocated at the address of
    // a destroyed one and must still be able to subscribe.
    if (entry.Is(handle) && entry.Get()) return;
  }
  list.emplace_back(handle);
}

void MessageManager::RemoveSubcriber(WexelMessageType type, IMessageHandle* handle) {
  auto it = subcribers_.find(type);
  if (it == subcribers_.end()) return;
  auto& list = it->second;
  auto found =
      std::find_if(list.begin(), list.end(), [handle](const auto& entry) { return entry.Is(handle); });
  if (found != list.end()) list.erase(found);
}

namespace {
MessageManager::Observer gObserver;
}  // namespace

void MessageManager::SetObserver(Observer observer) { gObserver = std::move(observer); }

void MessageManager::SendMessage(const Message& message) {
  if (gObserver) gObserver(message);
  auto it = subcribers_.find(message.type);
  if (it == subcribers_.end()) return;
  DropDead(message.type);
  // Walk a copy from the most recent subscriber down; before each call make
  // sure the entry is still subscribed and alive, since handlers may change
  // the list (or destroy each other) while the message is in flight.
  const auto snapshot = it->second;
  for (auto entry = snapshot.rbegin(); entry != snapshot.rend(); ++entry) {
    IMessageHandle* handle = entry->Get();
    if (!handle) continue;
    // Looked up again for each entry because the last handler may have changed it. With A, B, C
    // subscribed, C runs first; if it removes A, the copy still holds A but this check skips it.
    const auto& current = subcribers_[message.type];
    const bool stillSubscribed = std::any_of(current.begin(), current.end(),
                                             [handle](const auto& e) { return e.Is(handle) && e.Get(); });
    if (stillSubscribed) handle->Handle(message);
  }
  DropDead(message.type);
}

void MessageManager::SendMessageWithDelay(Message message, float delay) {
  StartCoroutine(DelayedSend(std::move(message), delay));
}

engine::Routine MessageManager::DelayedSend(Message message, float delay) {
  // The message is a by-value parameter, so the coroutine owns it during the wait.
  co_await engine::WaitForSeconds{delay};
  SendMessage(message);
}

std::vector<IMessageHandle*> MessageManager::Subscribers(WexelMessageType type) const {
  std::vector<IMessageHandle*> live;
  if (auto it = subcribers_.find(type); it != subcribers_.end()) {
    for (const auto& entry : it->second) {
      if (auto* handle = entry.Get()) live.push_back(handle);
    }
  }
  return live;
}

void MessageManager::DropDead(WexelMessageType type) {
  auto& list = subcribers_[type];
  std::erase_if(list, [](const auto& entry) { return entry.Get() == nullptr; });
}

}  // namespace mk

/*
 * Holds popup requests in order and opens at most one a frame, while the panel stack is empty and
 * no scene is loading. Request tries at once and Update tries again later, both through Pump,
 * which first drops requests left over from an earlier scene.
 */
#include "ui/popup/PopupQueue.h"

#include <algorithm>

#include "core/startup/SceneController.h"
#include "platform/Log.h"
#include "platform/Time.h"
#include "ui/popup/BasePanel.h"

namespace mk {
namespace {

int Transitions() {
  // Without a scene controller the count stays 0, so no request looks outdated.
  auto* switcher = SceneController::Existing();
  return switcher ? switcher->CompletedTransitions() : 0;
}

bool SceneChanging() {
  auto* switcher = SceneController::Existing();
  return switcher && switcher->isLoading;
}

}  // namespace

void PopupQueue::Request(std::string name, std::function<void()> open, bool keepAcrossScenes) {
  if (!open || IsWaiting(name)) return;
  // The queue lives across scenes; its requests go with it when the game stops.
  auto* queue = Instance();
  queue->entries_.push_back({std::move(name), std::move(open), keepAcrossScenes, Transitions()});
  queue->Pump();
}

bool PopupQueue::IsWaiting(std::string_view name) {
  auto* queue = Existing();
  return queue && std::any_of(queue->entries_.begin(), queue->entries_.end(),
                              [name](const Entry& e) { return e.name == name; });
}

std::vector<std::string> PopupQueue::Waiting() {
  std::vector<std::string> names;
  if (auto* queue = Existing())
    for (const auto& e : queue->entries_) names.push_back(e.name);
  return names;
}

void PopupQueue::Clear() {
  if (auto* queue = Existing()) queue->entries_.clear();
}

void PopupQueue::OnRegistration() { engine::SceneManager::DontDestroyOnLoad(gameObject()); }

void PopupQueue::Update() { Pump(); }

void PopupQueue::Pump() {
  if (entries_.empty() || SceneChanging()) return;
  const int now = Transitions();
  // A request stamped with transition 3 goes once the count reads 4, unless it is kept.
  std::erase_if(entries_, [now](const Entry& e) {
    if (e.keep || e.transition == now) return false;
    engine::Log::Debug("{} was asked for in the scene before; it does not open here", e.name);
    return true;
  });
  if (entries_.empty() || !BasePanel::Stack().empty() || openedFrame_ == engine::Time::frameCount()) return;
  // The entry is taken out and the frame marked before `open` runs, so `open` may call Request
  // itself: the new entry, even under the same name, waits for a later frame.
  Entry next = std::move(entries_.front());
  entries_.pop_front();
  openedFrame_ = engine::Time::frameCount();
  next.open();
}

}  // namespace mk

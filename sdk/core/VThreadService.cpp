/*
 * Lets any thread hand work to the engine's main thread through a shared queue. Init, which must
 * run on the main thread, records its id and hooks Pump to the frame event.
 */
#include "sdk/core/VThreadService.h"

#include "sdk/core/VAction.h"
#include "sdk/core/VGameObj.h"

namespace vantor {

void VThreadService::Init() {
  mainThreadId_ = std::this_thread::get_id();
  // One subscription, also when the hook runs again.
  static std::atomic<std::uint64_t> subscription{0};
  if (auto old = subscription.exchange(0)) VGameObj::OnUpdate().Remove(old);
  subscription = VGameObj::OnUpdate().Add(&VThreadService::Pump);
}

void VThreadService::OnPreContinue() { mainThreadId_ = std::this_thread::get_id(); }

VThreadService& VThreadService::Service() {
  static VThreadService service;
  return service;
}

std::optional<std::thread::id> VThreadService::MainThreadId() {
  const std::thread::id id = mainThreadId_.load();
  // A default id belongs to no running thread and stands for "not recorded yet"; IsMainThread is
  // then false.
  if (id == std::thread::id{}) return std::nullopt;
  return id;
}

bool VThreadService::IsMainThread() { return MainThreadId() == std::this_thread::get_id(); }

VQueue<std::shared_ptr<MainThreadAction>>& VThreadService::MainThreadActions() {
  static VQueue<std::shared_ptr<MainThreadAction>> queue;
  return queue;
}

void VThreadService::Pump() {
  // The queue's lock is released before the action runs, so an action may enqueue another.
  if (auto action = MainThreadActions().TryDequeue()) (*action)->RunBase();
}

void VThreadService::ResetForTesting() {
  mainThreadId_ = std::thread::id{};
  MainThreadActions().Clear();
}

}  // namespace vantor

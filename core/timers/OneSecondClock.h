#pragma once

#include <functional>
#include <vector>

#include "core/messaging/MessageManager.h"
#include "core/messaging/SubscriberRef.h"
#include "core/timers/DailyResetGate.h"
#include "core/util/ToolHelper.h"
#include "platform/Component.h"
#include "platform/Routine.h"
#include "platform/Scene.h"
#include "platform/Time.h"

namespace mk {

// A clock of the game's time base that gains one second per pass of a loop
// paced by real seconds, ticks its subscribers on every pass while the time
// scale is not 0, and on every pass offers the local date to the daily reset
// (DailyResetGate: once per new date for both clocks together). The first
// copy becomes the shared instance of its kind and is kept across scene loads;
// a later copy keeps running for itself. GlobalTimer and MiniGlobalTimer are
// its two kinds.
template <class Derived, class Timer>
class OneSecondClock : public engine::Component, public IMessageHandle {
 public:
  static Derived* Instance() { return instance_.Get(); }
  // What runs when the local date changes (the daily-orders reset); one for both kinds of clock.
  static void SetDailyReset(std::function<void()> reset) { DailyResetGate::SetReset(std::move(reset)); }

  double UnixTimeStampNow = 0;
  double UnixTimeStampMidnight = 0;
  double UnixServerTimeStampNow = 0;  // seconds ticked since start
  int SubCount = 0;

  void SubcribeITimer(Timer* timer) { Add(iTimers_, timer); }
  void UnSubcribeITimer(Timer* timer) { Remove(iTimers_, timer); }
  void SubcribeImmortalTimer(Timer* timer) { Add(iImmortalTimers_, timer); }
  void UnSubcribeImmortalTimer(Timer* timer) { Remove(iImmortalTimers_, timer); }

  double GetUnixTimeStampNow(bool serverTime = false) const {
    return serverTime ? UnixServerTimeStampNow : UnixTimeStampNow;
  }

  // A time skip for the normal subscribers; the clock's own time does not move.
  void OnAddTime(int sec) {
    Walk(iTimers_, [sec](Timer& timer) { timer.OnAddTime(sec); });
  }

  void ClearTimers() { iTimers_ = {}; }

  void Handle(const Message& message) override {
    if (message.type == WexelMessageType::OnBackToMergeScene) ClearTimers();
  }

  // One pass of the loop (the loop calls it once per real second).
  void Tick() {
    if (engine::Time::timeScale() != 0.f) {
      UnixTimeStampNow += 1;
      UnixServerTimeStampNow += 1;
      SubCount = static_cast<int>(iTimers_.size());
      Walk(iTimers_, [](Timer& timer) { timer.OnTick(); });
      Walk(iImmortalTimers_, [](Timer& timer) { timer.OnTick(); });
    }
    // The local date decides, not this clock's now: that runs up to a second
    // ahead of the device and would reset before midnight.
    DailyResetGate::Pass(DailyResetGate::Today());
    SetResetTarget();
  }

  // 23:59:59 of the current local day in the time base.
  static double ResetTargetForNow() {
    using namespace std::chrono;
    const auto today = floor<days>(engine::LocalClock::Current().Now());
    return ToolHelper::ConvertToUnixTime(DateTime{today + days{1} - seconds{1}});
  }

  std::vector<Timer*> NormalTimers() const { return Live(iTimers_); }
  std::vector<Timer*> ImmortalTimers() const { return Live(iImmortalTimers_); }

 protected:
  void Start() override {
    if (!instance_) {
      instance_ = static_cast<Derived*>(this);
      engine::SceneManager::DontDestroyOnLoad(gameObject());
      DailyResetGate::Arm(DailyResetGate::Today());
    }
    UnixTimeStampNow = ToolHelper::ConvertToUnixTimeNow();
    SetResetTarget();
    StartCoroutine(TickLoop());
    StartCoroutine(SubscribeToBus());
  }

  void OnDestroy() override {
    if (auto* bus = MessageManager::Instance())
      bus->RemoveSubcriber(WexelMessageType::OnBackToMergeScene, this);
  }

  void OnApplicationFocus(bool) override { UnixTimeStampNow = ToolHelper::ConvertToUnixTimeNow(); }
  void OnApplicationPause(bool) override { UnixTimeStampNow = ToolHelper::ConvertToUnixTimeNow(); }

 private:
  using List = std::vector<SubscriberRef<Timer>>;

  void SetResetTarget() { UnixTimeStampMidnight = ResetTargetForNow(); }

  engine::Routine TickLoop() {
    for (;;) {
      Tick();
      co_await engine::WaitForSecondsRealtime{1.f};
    }
  }

  engine::Routine SubscribeToBus() {
    co_await engine::EndOfFrame{};
    co_await engine::WaitUntil{[] { return MessageManager::Instance() != nullptr; }};
    MessageManager::Instance()->AddSubcriber(WexelMessageType::OnBackToMergeScene, this);
  }

  static void Add(List& list, Timer* timer) {
    if (!timer) return;
    for (const auto& entry : list) {
      if (entry.Is(timer) && entry.Get()) return;
    }
    list.emplace_back(timer);
  }

  static void Remove(List& list, Timer* timer) {
    std::erase_if(list, [timer](const auto& entry) { return entry.Is(timer); });
  }

  static std::vector<Timer*> Live(const List& list) {
    std::vector<Timer*> live;
    for (const auto& entry : list) {
      if (auto* timer = entry.Get()) live.push_back(timer);
    }
    return live;
  }

  // Calls every entry once, first to last, re-reading the list at each step:
  // destroyed entries are dropped, entries appended meanwhile are called in
  // the same walk, and a removal (of the entry itself or an earlier one) does
  // not make the walk skip the entry that moves into its place.
  template <class Call>
  void Walk(List& list, Call call) {
    std::size_t i = 0;
    while (i < list.size()) {
      Timer* timer = list[i].Get();
      if (!timer) {
        list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
        continue;
      }
      call(*timer);
      if (i < list.size() && list[i].Is(timer)) ++i;
    }
  }

  static inline engine::Ref<Derived> instance_;
  List iTimers_;
  List iImmortalTimers_;
};

}  // namespace mk

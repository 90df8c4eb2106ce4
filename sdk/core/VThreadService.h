#pragma once

#include <atomic>
#include <memory>
#include <optional>
#include <thread>

#include "sdk/core/ServiceHooks.h"
#include "sdk/core/VQueue.h"

namespace vantor {

class MainThreadAction;

// Knows the engine's main thread and runs queued MainThreadActions there, one
// per frame.
class VThreadService : public IPioneerService {
 public:
  // The after-first-scene hook: records the main thread and subscribes the pump.
  static void Init();
  // Records the calling thread as the main thread again (before each continue).
  void OnPreContinue() override;
  static VThreadService& Service();

  static std::optional<std::thread::id> MainThreadId();
  static bool IsMainThread();
  static VQueue<std::shared_ptr<MainThreadAction>>& MainThreadActions();

  // One frame of the pump: runs at most one queued action.
  static void Pump();

  // Forgets the main thread and the queue (tests).
  static void ResetForTesting();

 private:
  static inline std::atomic<std::thread::id> mainThreadId_{};
};

}  // namespace vantor

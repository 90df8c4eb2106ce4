/*
 * Sets the queue's receiver after the scene load; from then on each record is made and sent in one
 * step.
 */
#include "core/analytics/VantorSdkBridge.h"

#include <atomic>

#include "platform/LoadStages.h"
#include "platform/Log.h"

namespace mk {

void VantorSdkBridge::Install() {
  static std::atomic<bool> installed{false};
  // exchange returns the previous value, so only the first call registers the hook.
  if (installed.exchange(true)) return;
  engine::LoadStages::Register(engine::LoadStage::AfterSceneLoad, [] { Connect(); });
}

void VantorSdkBridge::Connect() { VantorRecordQueue::SetReceiver(&VantorSdkBridge::Forward); }

void VantorSdkBridge::Forward(const PendingVantorRecord& record) {
  // The SDK never lets a failure reach the game.
  try {
    // Making the record is inside the try as well, since its constructor may throw.
    record.make()->Send();
  } catch (const std::exception& e) {
    engine::Log::Debug("Vantor record not handed over: {}", e.what());
  }
}

}  // namespace mk

#pragma once

#include "core/analytics/VantorRecordQueue.h"

namespace mk {

// Hands the game's SDK records to the publisher SDK's upload service.
class VantorSdkBridge {
 public:
  // Registers the hand-over for the after-first-scene load stage, when the
  // SDK's store and services are up; records sent before then wait in
  // VantorRecordQueue. Call once at start, after vantor::InstallAnalytics.
  static void Install();
  // Connects the queue to the SDK now (the stage hook's work).
  static void Connect();
  // Makes the SDK record of one sent record and hands it to the SDK's upload.
  static void Forward(const PendingVantorRecord& record);
};

}  // namespace mk

#pragma once

#include <gtest/gtest.h>

#include "SdkTestSupport.h"
#include "sdk/core/VDataPool.h"
#include "sdk/core/VDeviceInfoRepo.h"
#include "sdk/core/VPlayerInfoRepo.h"

namespace vantor {

// A fresh store in its own folder, a fixed clock (2026-12-27 10:00 local,
// UTC+2) and empty repository caches.
class SdkRecordsFixture : public ::testing::Test {
 protected:
  SdkRecordsFixture()
      : clock_(std::chrono::local_days(std::chrono::year(2026) / 12 / 27) + std::chrono::hours(10),
               std::chrono::hours(2)) {
    ResetAll();
  }
  ~SdkRecordsFixture() override { ResetAll(); }

  // What a new process sees: the file as written at the last stop.
  void Restart() {
    ASSERT_TRUE(VDataPool::Instance().SaveData());
    ResetAll();
  }

  static void ResetAll() {
    VDataPool::ResetForTesting();
    VDeviceInfoRepo::ResetForTesting();
    VPlayerInfoRepo::ResetCacheForTesting();
  }

  SdkDataFolder folder_;
  FixedClock clock_;
};

}  // namespace vantor

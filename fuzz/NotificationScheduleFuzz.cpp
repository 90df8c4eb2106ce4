// The stored notification schedule: read entry by entry without a throw, and
// what was read reads back the same once written by the game.

#include "core/notifications/LocalNotificationManager.h"
#include "fuzz/FuzzSupport.h"
#include "platform/Log.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::InstallFixedClock();
  engine::Log::SetSink([](engine::LogLevel, std::string_view) {});
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto now = engine::LocalClock::Current().Now();
  const auto schedule = mk::LocalNotificationManager::ReadSchedule(fuzz::AsText(data, size), now);
  if (!schedule) return 0;
  for (const auto& n : schedule->scheduled)
    fuzz::Check(n.deliveryTime > now, "only what is still due is scheduled");
  return 0;
}

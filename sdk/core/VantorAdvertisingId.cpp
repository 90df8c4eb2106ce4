/*
 * Keeps the advertising id in memory and refreshes it during start-up. Init publishes the stored
 * id first, then asks the installed source and, when that yields a non-empty text, replaces the id
 * in memory, in the store and among the player's properties. One mutex guards both the id and the
 * source, so readers on other threads get a whole copy.
 */
#include "sdk/core/VantorAdvertisingId.h"

#include <mutex>

#include "sdk/core/VDataPool.h"
#include "sdk/core/VPlayerInfoRepo.h"

namespace vantor {
namespace {

std::mutex gMutex;
std::string gId;
std::function<std::optional<std::string>()> gSource;

void SetId(std::string id) {
  std::lock_guard guard(gMutex);
  gId = std::move(id);
}

}  // namespace

std::string VantorAdvertisingId::vantorAdvertisingId() {
  std::lock_guard guard(gMutex);
  return gId;
}

void VantorAdvertisingId::SetSource(std::function<std::optional<std::string>()> source) {
  std::lock_guard guard(gMutex);
  gSource = std::move(source);
}

void VantorAdvertisingId::ResetForTesting() {
  std::lock_guard guard(gMutex);
  gId.clear();
  gSource = nullptr;
}

VRoutine VantorAdvertisingId::Init() {
  SetId(VDataPool::Instance().GetOrSet<std::string>(kStoreKey, ""));
  std::function<std::optional<std::string>()> source;
  {
    // The source is copied out under the lock and called after it is released. SetId takes the
    // same non-recursive mutex, so holding it through the steps below would deadlock.
    std::lock_guard guard(gMutex);
    source = gSource;
  }
  try {
    // No source, no value and an empty text are treated alike: the id loaded above stays.
    if (auto id = source ? source() : std::nullopt; id && !id->empty()) {
      SetId(*id);
      VDataPool::Instance().Save(kStoreKey, *id);
      VPlayerInfoRepo::SelfDefine::AddProperty("advertisingId", *id);
    }
  } catch (...) {
    // No advertising service, limited tracking: the stored id stays.
  }
  // This yield makes the function a coroutine, which is what lets it return a VRoutine without a
  // return statement.
  co_yield VRoutine::NextFrame{};
}

}  // namespace vantor

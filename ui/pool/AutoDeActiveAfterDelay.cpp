/*
 * A coroutine begun on each enable waits `delay` seconds, then hands the object to SmartPool.
 */
#include "ui/pool/AutoDeActiveAfterDelay.h"

#include "ui/pool/SmartPool.h"

namespace mk {

void AutoDeActiveAfterDelay::OnEnable() { StartCoroutine(ReturnLater()); }

engine::Routine AutoDeActiveAfterDelay::ReturnLater() {
  co_await engine::WaitForSeconds{delay};
  SmartPool::Instance()->Despawn(gameObject());
}

}  // namespace mk

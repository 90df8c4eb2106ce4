/*
 * Makes the first spawn of a template cheaper by parking one instance early; an unknown address
 * logs a warning instead.
 */
#include "ui/pool/InstantiteSpawPrefabs.h"

#include "platform/Assets.h"
#include "platform/Log.h"
#include "ui/pool/SmartPool.h"

namespace mk {

void InstantiteSpawPrefabs::Start() {
  if (!engine::Assets::HasTemplate(item)) {
    engine::Log::Warning("no object template at address '{}' to preload", item);
    return;
  }
  SmartPool::Instance()->Preload(item, 1);
}

}  // namespace mk

/*
 * Reuses instances by template address. Spawn finds or creates the pool of the address, which
 * reactivates a parked instance or instantiates a new one. Despawn finds the way back through the
 * PoolIdentify component that the pool put on the instance, moves it under the SmartPool object
 * and parks it inactive.
 */
#include "ui/pool/SmartPool.h"

#include <fmt/format.h>

#include <algorithm>

#include "core/util/ToolHelper.h"
#include "platform/Assets.h"
#include "platform/GameObject.h"

namespace mk {

Pool::Pool(std::string templateAddress, int size) : template_(std::move(templateAddress)) {
  // Reserves room only; no instance is made here, and a negative size counts as 0.
  inactive_.reserve(static_cast<std::size_t>(std::max(size, 0)));
}

std::string Pool::InstanceName(const std::string& templateName, int id) {
  return id < 10 ? fmt::format("{}_0{}", templateName, id) : fmt::format("{}_{}", templateName, id);
}

engine::GameObject* Pool::Take(engine::GameObject* parent) {
  while (!inactive_.empty()) {
    engine::GameObject* parked = inactive_.back().Get();
    inactive_.pop_back();
    // An instance destroyed while parked, or about to be, is dropped and the next one tried.
    if (parked && !parked->IsDestroyRequested()) return parked;
  }
  engine::GameObject* made = engine::Assets::Instantiate(template_, parent);
  if (!made) return nullptr;
  made->SetName(InstanceName(made->name(), nextId_));
  ++nextId_;
  // The link is live only while a shared_ptr owns the pool, as Init arranges; otherwise Despawn
  // could not find the pool.
  made->AddComponent<PoolIdentify>()->pool = weak_from_this();
  return made;
}

engine::GameObject* Pool::Spawn(engine::Vec2 position, float rotation) {
  engine::GameObject* instance = Take(nullptr);
  if (!instance) return nullptr;
  instance->transform().SetPosition(position);
  instance->transform().SetRotation(rotation);
  instance->SetActive(true);
  return instance;
}

engine::GameObject* Pool::Spawn(engine::GameObject* parent) {
  engine::GameObject* instance = Take(parent);
  if (!instance) return nullptr;
  // A reused instance may still hang under the container; a new one was already built under
  // `parent`.
  if (instance->parent() != parent) instance->SetParent(parent, true);
  instance->SetActive(true);
  ToolHelper::SetDefaultTransform(instance);
  return instance;
}

void Pool::Despawn(engine::GameObject* instance) {
  if (!instance) return;
  // Stacked twice, one object would be handed to two later spawns.
  const bool parked = std::any_of(inactive_.begin(), inactive_.end(),
                                  [instance](const auto& ref) { return ref.Get() == instance; });
  if (!parked) inactive_.emplace_back(instance);
  instance->SetActive(false);
}

Pool& SmartPool::Init(std::string_view templateAddress, int quantify) {
  // For a pool that already exists `quantify` has no effect.
  auto it = pools_.find(templateAddress);
  if (it == pools_.end()) {
    it = pools_
             .emplace(std::string(templateAddress),
                      std::make_shared<Pool>(std::string(templateAddress), quantify))
             .first;
  }
  return *it->second;
}

Pool* SmartPool::FindPool(std::string_view templateAddress) const {
  auto it = pools_.find(templateAddress);
  return it == pools_.end() ? nullptr : it->second.get();
}

engine::GameObject* SmartPool::Spawn(std::string_view templateAddress, engine::GameObject* parent) {
  if (templateAddress.empty()) return nullptr;
  return Init(templateAddress, DEFAULT_POOL_SIZE).Spawn(parent);
}

engine::GameObject* SmartPool::Spawn(std::string_view templateAddress, engine::Vec2 position,
                                     float rotation) {
  if (templateAddress.empty()) return nullptr;
  return Init(templateAddress, DEFAULT_POOL_SIZE).Spawn(position, rotation);
}

void SmartPool::Despawn(engine::GameObject* instance) {
  if (!instance) return;
  auto* identify = instance->GetComponent<PoolIdentify>();
  std::shared_ptr<Pool> pool = identify ? identify->pool.lock() : nullptr;
  if (!pool) {
    instance->SetActive(false);
    return;
  }
  // Under the container the instance no longer goes down with its former parent.
  instance->SetParent(Container(), true);
  pool->Despawn(instance);
}

void SmartPool::Preload(std::string_view templateAddress, int quantify) {
  if (templateAddress.empty()) return;
  Pool& pool = Init(templateAddress, quantify);
  // Every instance is spawned before the first is returned. Returned at once, each would be taken
  // again by the next Spawn, and a quantity of 3 would make a single instance.
  std::vector<engine::GameObject*> made;
  for (int i = 0; i < quantify; ++i) {
    if (engine::GameObject* instance = pool.Spawn(engine::Vec2{}, 0.f)) made.push_back(instance);
  }
  for (engine::GameObject* instance : made) Despawn(instance);
}

}  // namespace mk

/*
 * Two components poll their particle system on every update and, once it is no longer alive,
 * return the object to SmartPool or just switch it off. One shared helper picks the object for
 * both.
 */
#include "ui/pool/AutoDespawnParticle.h"

#include "platform/ParticleSystem.h"
#include "ui/pool/SmartPool.h"

namespace mk {
namespace {

// The object the component acts on, once its particle system has finished; null before.
engine::GameObject* FinishedTarget(const engine::Ref<engine::ParticleSystem>& ps, engine::GameObject* self,
                                   bool useParent) {
  const auto* system = ps.Get();
  // Without a particle system nothing counts as finished, so the object stays as it is.
  if (!system || system->IsAlive()) return nullptr;
  return useParent && self->parent() ? self->parent() : self;
}

}  // namespace

void AutoDespawnParticle::Awake() { ps = GetComponent<engine::ParticleSystem>(); }

void AutoDespawnParticle::Update() {
  if (auto* target = FinishedTarget(ps, gameObject(), isGotParrent)) SmartPool::Instance()->Despawn(target);
}

void AutoDeactiveParticle::Awake() { ps = GetComponent<engine::ParticleSystem>(); }

void AutoDeactiveParticle::Update() {
  if (auto* target = FinishedTarget(ps, gameObject(), isGotParrent)) target->SetActive(false);
}

}  // namespace mk

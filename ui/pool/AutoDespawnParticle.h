#pragma once

#include "platform/Component.h"
#include "platform/Object.h"

namespace engine {
class ParticleSystem;
}

namespace mk {

// Once its particle system has finished, returns its object (or the parent) to the pool.
class AutoDespawnParticle final : public engine::Component {
 public:
  engine::Ref<engine::ParticleSystem> ps;
  bool isGotParrent = false;

 protected:
  void Awake() override;
  void Update() override;
};

// The same, but only deactivates the object (or the parent).
class AutoDeactiveParticle final : public engine::Component {
 public:
  engine::Ref<engine::ParticleSystem> ps;
  bool isGotParrent = false;

 protected:
  void Awake() override;
  void Update() override;
};

}  // namespace mk

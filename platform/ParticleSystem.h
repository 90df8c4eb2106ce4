#pragma once

#include <vector>

#include "platform/Component.h"
#include "platform/Math.h"

namespace engine {

struct Particle {
  Vec2 position;  // in the object's local space
  Vec2 velocity;
  float age = 0.f;
  float lifetime = 1.f;
};

// Stand-in for a particle system: it emits points that fly outwards and fade
// out after their lifetime, for `duration` seconds (again and again when
// looping). Directions follow the golden angle, so runs repeat exactly. It
// draws nothing; a renderer reads the particles. With playOnAwake it plays
// each time its object becomes active (counting as alive from then on, its
// first particles appearing on the next frame), and it clears when deactivated.
class ParticleSystem : public Component {
 public:
  float duration = 1.f;
  bool loop = false;
  bool playOnAwake = true;
  float startLifetime = 1.f;
  float startSpeed = 1.f;
  float emissionRate = 10.f;  // per second
  int burstCount = 0;         // emitted at the start of each cycle
  int maxParticles = 100;
  Vec2 gravity;
  bool unscaledTime = false;

  // The systems on descendants follow when `withChildren`.
  void Play(bool withChildren = true);
  // Stops emitting; particles in flight live out their lifetime unless `clear`.
  void Stop(bool withChildren = true, bool clear = false);
  void Clear(bool withChildren = true);
  // Emitting or with particles in flight (or, with children, any descendant system is).
  bool IsAlive(bool withChildren = true) const;
  bool isPlaying() const { return isEmitting() || !particles_.empty(); }
  bool isEmitting() const { return emitting_ || (pendingPlay_ && playOnAwake); }
  float time() const { return time_; }
  int particleCount() const { return static_cast<int>(particles_.size()); }
  const std::vector<Particle>& particles() const { return particles_; }

  // Moves the simulation on by `seconds`; the frame loop calls it.
  void Advance(float seconds);

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void LateUpdate() override;

 private:
  template <class F>
  void ForSelfAndChildren(bool withChildren, F&& f);
  void Emit(int count);

  bool emitting_ = false;
  bool pendingPlay_ =
      false;  // activated with playOnAwake: plays on its first step, with the settings of then
  float time_ = 0.f;
  int cycleEmitted_ = 0;  // by the emission rate in this cycle
  int emitted_ = 0;
  std::vector<Particle> particles_;
};

}  // namespace engine

/*
 * Simulates particles on the CPU, once per frame from LateUpdate. A step carries out a pending
 * play, ages and moves the existing particles, removes the expired ones and then emits those that
 * are due. Activation only marks a play as pending, while deactivation stops emission and clears
 * the particles.
 */
#include "platform/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "platform/GameObject.h"
#include "platform/Time.h"

namespace engine {
namespace {

constexpr float kGoldenAngle = 2.39996323f;  // radians
// Float frame steps add up a hair short of round numbers.
constexpr float kAgeEpsilon = 1e-6f;

}  // namespace

template <class F>
void ParticleSystem::ForSelfAndChildren(bool withChildren, F&& f) {
  if (!withChildren || !gameObject()) {
    f(*this);
    return;
  }
  for (ParticleSystem* system : gameObject()->GetComponentsInChildren<ParticleSystem>(true)) f(*system);
}

void ParticleSystem::Play(bool withChildren) {
  ForSelfAndChildren(withChildren, [](ParticleSystem& s) {
    s.pendingPlay_ = false;
    // Playing while already emitting does not restart the cycle or repeat the burst.
    if (s.emitting_) return;
    s.emitting_ = true;
    s.time_ = 0.f;
    s.cycleEmitted_ = 0;
    s.Emit(s.burstCount);
  });
}

void ParticleSystem::Stop(bool withChildren, bool clear) {
  ForSelfAndChildren(withChildren, [clear](ParticleSystem& s) {
    s.emitting_ = false;
    s.pendingPlay_ = false;
    if (clear) s.particles_.clear();
  });
}

void ParticleSystem::Clear(bool withChildren) {
  ForSelfAndChildren(withChildren, [](ParticleSystem& s) { s.particles_.clear(); });
}

bool ParticleSystem::IsAlive(bool withChildren) const {
  if (isPlaying()) return true;
  if (!withChildren || !gameObject()) return false;
  for (const ParticleSystem* s : gameObject()->GetComponentsInChildren<ParticleSystem>(true)) {
    if (s->isPlaying()) return true;
  }
  return false;
}

void ParticleSystem::Emit(int count) {
  for (int i = 0; i < count && static_cast<int>(particles_.size()) < maxParticles; ++i) {
    // emitted_ is not reset by Play or Stop, so a replay continues the sequence of directions.
    // Particles over the cap do not advance it.
    const float angle = kGoldenAngle * static_cast<float>(emitted_++);
    particles_.push_back({{}, Vec2{std::cos(angle), std::sin(angle)} * startSpeed, 0.f, startLifetime});
  }
}

void ParticleSystem::Advance(float seconds) {
  if (pendingPlay_ && playOnAwake) Play(false);
  pendingPlay_ = false;
  for (Particle& p : particles_) {
    p.age += seconds;
    // Velocity changes before position, so the path depends slightly on step size.
    p.velocity += gravity * seconds;
    p.position += p.velocity * seconds;
  }
  std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime - kAgeEpsilon; });
  if (!emitting_) return;
  float remaining = seconds;
  while (emitting_ && remaining > 0.f) {
    // Emit up to the end of the cycle, then start the next one or stop.
    const float step = std::min(remaining, std::max(0.f, duration - time_));
    time_ += step;
    // Counted from the cycle's start, so float steps do not lose a particle on the way.
    const int due = static_cast<int>(std::floor(emissionRate * time_ + 1e-4f));
    Emit(due - cycleEmitted_);
    // Particles refused by the cap still count as emitted, so they are not made up later.
    cycleEmitted_ = std::max(cycleEmitted_, due);
    remaining -= step;
    if (time_ < duration - 1e-6f) break;
    if (!loop) {
      emitting_ = false;
    } else {
      time_ = 0.f;
      cycleEmitted_ = 0;
      Emit(burstCount);
      // A zero duration makes every step 0, so remaining would never shrink; leaving here limits
      // it to one such burst per call.
      if (duration <= 0.f) break;
    }
  }
}

void ParticleSystem::OnEnable() { pendingPlay_ = playOnAwake; }

void ParticleSystem::OnDisable() { Stop(false, true); }

void ParticleSystem::LateUpdate() { Advance(unscaledTime ? Time::unscaledDeltaTime() : Time::deltaTime()); }

}  // namespace engine

/*
 * Advance takes each layer through one step: it enters the default state if none is playing, moves
 * the clip time on, poses the object, reports the end of the state, runs the update behaviours and
 * last tries the transitions. Play, default entry and transitions all change state through Enter,
 * which raises the layer's entry counter. Callbacks may call Play in the middle of a step, so the
 * code compares that counter after each one and drops its work on a state that has been left.
 * Parameters live in one list shared by all layers and steer the transitions.
 */
#include "platform/Animator.h"

#include <exception>

#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Time.h"

namespace engine {
namespace {

// Float frame steps add up a hair short of round numbers; this close to the end is the end.
constexpr float kEndEpsilon = 1e-6f;

// Logs a std::exception from a callback and carries on, so one failing behaviour does not stop the
// rest of the step. Anything else thrown passes through.
template <class F>
void Guarded(const char* what, F&& f) {
  try {
    f();
  } catch (const std::exception& e) {
    Log::Error("an animator's {} threw: {}", what, e.what());
  }
}

}  // namespace

// ---- set-up -----------------------------------------------------------------

Animator::Layer* Animator::LayerAt(int layer) {
  // SetDefaultState and AddTransition do nothing on this null; AddState avoids it by turning a
  // negative layer into 0.
  if (layer < 0) return nullptr;
  // Asking for layer 2 of an empty animator creates layers 0, 1 and 2. Advance passes over a layer
  // without states, as its default stays -1.
  if (static_cast<std::size_t>(layer) >= layers_.size()) layers_.resize(static_cast<std::size_t>(layer) + 1);
  return &layers_[static_cast<std::size_t>(layer)];
}

// With duplicate names the state added first is found.
int Animator::IndexOf(const Layer& layer, std::string_view name) const {
  for (std::size_t i = 0; i < layer.states.size(); ++i) {
    if (layer.states[i]->name == name) return static_cast<int>(i);
  }
  return -1;
}

// The returned reference stays valid as more states are added, because each state has its own
// allocation and the vector moves only the pointers.
AnimatorState& Animator::AddState(std::string name, AnimatorClip clip, int layer) {
  Layer* l = LayerAt(layer < 0 ? 0 : layer);
  auto state = std::make_unique<AnimatorState>();
  state->name = std::move(name);
  state->clip = std::move(clip);
  l->states.push_back(std::move(state));
  if (l->defaultState < 0) l->defaultState = 0;
  return *l->states.back();
}

// The state must have been added before; an unknown name leaves the default as it was.
void Animator::SetDefaultState(std::string_view name, int layer) {
  if (Layer* l = LayerAt(layer)) {
    const int index = IndexOf(*l, name);
    if (index >= 0) l->defaultState = index;
  }
}

void Animator::AddTransition(AnimatorTransition transition, int layer) {
  if (Layer* l = LayerAt(layer)) l->transitions.push_back(std::move(transition));
}

void Animator::AddParameter(std::string name, AnimatorParameterType type) { Param(name, type); }

// Checks the range itself instead of using LayerAt, so a lookup does not create layers.
AnimatorState* Animator::FindState(std::string_view name, int layer) {
  if (layer < 0 || static_cast<std::size_t>(layer) >= layers_.size()) return nullptr;
  Layer& l = layers_[static_cast<std::size_t>(layer)];
  const int index = IndexOf(l, name);
  return index >= 0 ? l.states[static_cast<std::size_t>(index)].get() : nullptr;
}

bool Animator::HasState(std::string_view name, int layer) const {
  if (layer < 0 || static_cast<std::size_t>(layer) >= layers_.size()) return false;
  return IndexOf(layers_[static_cast<std::size_t>(layer)], name) >= 0;
}

// ---- playing ----------------------------------------------------------------

AnimatorStateInfo Animator::Info(const Layer& layer, int state) const {
  AnimatorStateInfo info;
  if (state < 0) return info;
  const AnimatorState& s = *layer.states[static_cast<std::size_t>(state)];
  info.name = s.name;
  info.tag = s.tag;
  info.loop = s.clip.loop();
  const float length = s.clip.length();
  // A 2 s clip at state speed 2 lasts 1 s. A speed of zero or below cannot divide, so the clip's
  // own length is given. The animator's overall speed is not counted.
  info.length = s.speed > 0.f ? length / s.speed : length;
  // Measured in clip seconds: time 1 in a 2 s clip is 0.5 at any speed. A current state without
  // length counts as finished (1), a state that is not playing as 0.
  info.normalizedTime = state == layer.current ? (length > 0.f ? layer.time / length : 1.f) : 0.f;
  return info;
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int layer) const {
  if (layer < 0 || static_cast<std::size_t>(layer) >= layers_.size()) return {};
  const Layer& l = layers_[static_cast<std::size_t>(layer)];
  // Before the first entry this describes the default state; with no states at all the info is
  // empty.
  return Info(l, l.current >= 0 ? l.current : l.defaultState);
}

void Animator::Play(std::string_view state, int layer, float normalizedTime) {
  for (std::size_t i = 0; i < layers_.size(); ++i) {
    if (layer >= 0 && static_cast<std::size_t>(layer) != i) continue;
    const int index = IndexOf(layers_[i], state);
    if (index >= 0) {
      Enter(static_cast<int>(i), index, normalizedTime);
      return;
    }
  }
  Log::Warning("the animator of '{}' has no state '{}'", gameObject() ? gameObject()->name() : "?", state);
}

void Animator::Sample(Layer& layer) {
  if (layer.current < 0 || !gameObject()) return;
  layer.states[static_cast<std::size_t>(layer.current)]->clip.Sample(*gameObject(), layer.time);
}

// Runs the exit callbacks while the old state is still current, then switches, poses the object
// and runs the enter callbacks, which thus see the new pose.
void Animator::Enter(int layerIndex, int state, float normalizedTime) {
  Layer& layer = layers_[static_cast<std::size_t>(layerIndex)];
  // If this entry is number 5 and an exit callback calls Play, the nested Enter becomes 6 and
  // completes; back here 6 differs from 5 and this entry gives up, so the newer choice stands.
  const std::uint64_t entry = ++layer.entries;
  if (layer.current >= 0) {
    const AnimatorStateInfo leaving = Info(layer, layer.current);
    // A copy, so a callback may change the state's behaviour list without upsetting the loop.
    const auto behaviours = layer.states[static_cast<std::size_t>(layer.current)]->behaviours;
    for (const auto& b : behaviours) {
      Guarded("OnStateExit", [&] { b->OnStateExit(*this, leaving, layerIndex); });
      if (layer.entries != entry) return;  // the exit chose another state
    }
  }
  const AnimatorState& s = *layer.states[static_cast<std::size_t>(state)];
  layer.current = state;
  layer.time = normalizedTime * s.clip.length();
  // A state entered at or past its end is already marked as ended, so onStateEnd is not called for
  // it.
  layer.ended = !s.clip.loop() && normalizedTime >= 1.f;
  Sample(layer);
  const AnimatorStateInfo entering = Info(layer, state);
  const auto behaviours = s.behaviours;
  for (const auto& b : behaviours) {
    Guarded("OnStateEnter", [&] { b->OnStateEnter(*this, entering, layerIndex); });
    if (layer.entries != entry) return;
  }
}

void Animator::LateUpdate() { Advance(unscaledTime ? Time::unscaledDeltaTime() : Time::deltaTime()); }

void Animator::Advance(float seconds) {
  for (std::size_t i = 0; i < layers_.size(); ++i) {
    const int layerIndex = static_cast<int>(i);
    if (layers_[i].current < 0) {
      if (layers_[i].defaultState < 0) continue;
      // The new state also receives this step's time below.
      Enter(layerIndex, layers_[i].defaultState, 0.f);
    }
    Layer& layer = layers_[i];
    if (layer.current < 0) continue;
    const std::uint64_t entry = layer.entries;
    const AnimatorState& s = *layer.states[static_cast<std::size_t>(layer.current)];
    layer.time += seconds * speed * s.speed;
    Sample(layer);
    const float length = s.clip.length();
    if (!s.clip.loop() && !layer.ended && layer.time >= length - kEndEpsilon) {
      // Set before the callback, so the end is reported once even if the callback throws.
      layer.ended = true;
      const std::string name = s.name;
      if (onStateEnd) Guarded("onStateEnd", [&] { onStateEnd(name, layerIndex); });
      // The callback started another entry; its updates and transitions wait for the next step.
      if (layer.entries != entry) continue;
    }
    const AnimatorStateInfo info = Info(layer, layer.current);
    const auto behaviours = s.behaviours;
    for (const auto& b : behaviours) {
      Guarded("OnStateUpdate", [&] { b->OnStateUpdate(*this, info, layerIndex); });
      if (layer.entries != entry) break;
    }
    if (layer.entries == entry) TryTransitions(layerIndex);
  }
}

// Tests transitions in the order they were added and takes at most one per step, so earlier ones
// have priority.
void Animator::TryTransitions(int layerIndex) {
  Layer& layer = layers_[static_cast<std::size_t>(layerIndex)];
  const AnimatorState& current = *layer.states[static_cast<std::size_t>(layer.current)];
  const float length = current.clip.length();
  // Time is not wrapped for loops, so an exit time of 0.5 is also met throughout every later
  // round.
  const float normalized = length > 0.f ? (layer.time + kEndEpsilon) / length : 1.f;
  for (const AnimatorTransition& t : layer.transitions) {
    if (!t.from.empty() && t.from != current.name) continue;
    if (t.from.empty() && t.to == current.name) continue;  // "any state" does not re-enter itself
    const bool waitsForExit = t.hasExitTime || t.conditions.empty();
    if (waitsForExit && normalized < (t.hasExitTime ? t.exitTime : 1.f)) continue;
    bool holds = true;
    for (const AnimatorCondition& c : t.conditions) holds = holds && Holds(c);
    if (!holds) continue;
    const int target = IndexOf(layer, t.to);
    if (target < 0) {
      Log::Warning("an animator transition leads to the unknown state '{}'", t.to);
      continue;
    }
    // Triggers are cleared only once the transition is certain, and before Enter, so that a
    // callback can set them again for the next one.
    for (const AnimatorCondition& c : t.conditions) {
      if (const AnimatorParameter* p = Find(c.parameter); p && p->type == AnimatorParameterType::Trigger) {
        ResetTrigger(c.parameter);
      }
    }
    Enter(layerIndex, target, 0.f);
    // Must leave the loop here: the callbacks in Enter may have added transitions and moved the
    // vector being walked.
    return;
  }
}

bool Animator::Holds(const AnimatorCondition& c) const {
  const AnimatorParameter* p = Find(c.parameter);
  // An undeclared parameter fails every mode, IfNot included.
  if (!p) return false;
  const float number =
      p->type == AnimatorParameterType::Int ? static_cast<float>(p->intValue) : p->floatValue;
  switch (c.mode) {
    case AnimatorConditionMode::If:
      return p->boolValue;
    case AnimatorConditionMode::IfNot:
      return !p->boolValue;
    case AnimatorConditionMode::Greater:
      return number > c.threshold;
    case AnimatorConditionMode::Less:
      return number < c.threshold;
    case AnimatorConditionMode::Equals:
      return number == c.threshold;
    case AnimatorConditionMode::NotEqual:
      return number != c.threshold;
  }
  return false;
}

// ---- parameters -------------------------------------------------------------

const AnimatorParameter* Animator::Find(std::string_view name) const {
  // The pointer found here holds only until a parameter is added, which may move the vector.
  for (const AnimatorParameter& p : parameters_) {
    if (p.name == name) return &p;
  }
  return nullptr;
}

// A name keeps the type it was first given; a different type passed later is ignored.
AnimatorParameter& Animator::Param(std::string_view name, AnimatorParameterType type) {
  for (AnimatorParameter& p : parameters_) {
    if (p.name == name) return p;
  }
  parameters_.push_back({std::string(name), type});
  return parameters_.back();
}

void Animator::SetFloat(std::string_view name, float value) {
  Param(name, AnimatorParameterType::Float).floatValue = value;
}
void Animator::SetInteger(std::string_view name, int value) {
  Param(name, AnimatorParameterType::Int).intValue = value;
}
void Animator::SetBool(std::string_view name, bool value) {
  Param(name, AnimatorParameterType::Bool).boolValue = value;
}
// Stays set until a transition that reads it is taken or ResetTrigger is called.
void Animator::SetTrigger(std::string_view name) {
  Param(name, AnimatorParameterType::Trigger).boolValue = true;
}
void Animator::ResetTrigger(std::string_view name) {
  Param(name, AnimatorParameterType::Trigger).boolValue = false;
}

// Reading an undeclared name gives zero and does not declare it.
float Animator::GetFloat(std::string_view name) const {
  const AnimatorParameter* p = Find(name);
  return p ? p->floatValue : 0.f;
}

int Animator::GetInteger(std::string_view name) const {
  const AnimatorParameter* p = Find(name);
  return p ? p->intValue : 0;
}

bool Animator::GetBool(std::string_view name) const {
  const AnimatorParameter* p = Find(name);
  return p && p->boolValue;
}

}  // namespace engine

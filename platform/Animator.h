#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/AnimatorClip.h"
#include "platform/Component.h"

namespace engine {

class Animator;

enum class AnimatorParameterType { Float, Int, Bool, Trigger };

struct AnimatorParameter {
  std::string name;
  AnimatorParameterType type = AnimatorParameterType::Float;
  float floatValue = 0.f;
  int intValue = 0;
  bool boolValue = false;  // bools and triggers
};

enum class AnimatorConditionMode {
  If,        // bool or trigger set
  IfNot,     // bool or trigger clear
  Greater,   // float or int above the threshold
  Less,      // float or int below the threshold
  Equals,    // int equal to the threshold
  NotEqual,  // int not equal to the threshold
};

struct AnimatorCondition {
  std::string parameter;
  AnimatorConditionMode mode = AnimatorConditionMode::If;
  float threshold = 0.f;
};

// A switch from one state (or from any state, with `from` empty) to another,
// taken at once when every condition holds and, with an exit time, once the
// state has played that fraction of its length. A transition without
// conditions waits for the end of its state. Triggers it reads are consumed.
struct AnimatorTransition {
  std::string from;
  std::string to;
  std::vector<AnimatorCondition> conditions;
  bool hasExitTime = false;
  float exitTime = 1.f;
};

struct AnimatorStateInfo {
  std::string name;
  std::string tag;
  float length = 0.f;  // seconds at the state's speed
  float normalizedTime =
      0.f;  // 0 at the start, 1 at the end; a loop keeps counting (2.5: middle of the third)
  bool loop = false;
  bool IsName(std::string_view n) const { return name == n; }
  bool IsTag(std::string_view t) const { return tag == t; }
};

// Behaviour attached to an animator state.
class AnimatorStateBehaviour {
 public:
  virtual ~AnimatorStateBehaviour() = default;
  virtual void OnStateEnter(Animator&, const AnimatorStateInfo&, int /*layer*/) {}
  virtual void OnStateUpdate(Animator&, const AnimatorStateInfo&, int /*layer*/) {}
  virtual void OnStateExit(Animator&, const AnimatorStateInfo&, int /*layer*/) {}
};

struct AnimatorState {
  std::string name;
  AnimatorClip clip;
  float speed = 1.f;
  std::string tag;
  std::vector<std::shared_ptr<AnimatorStateBehaviour>> behaviours;
};

// Named states in layers, each playing a keyframe clip on the object and its
// descendants; parameters and transitions between states. The first state
// added to a layer is its default, entered on the first update unless a state
// is played before. Playing a state restarts it and poses the object at once.
// It advances after every Update (in LateUpdate) while enabled, by scaled
// time unless set to unscaled.
class Animator : public Component {
 public:
  // ---- set-up ----
  AnimatorState& AddState(std::string name, AnimatorClip clip = AnimatorClip(), int layer = 0);
  void SetDefaultState(std::string_view name, int layer = 0);
  void AddTransition(AnimatorTransition transition, int layer = 0);
  void AddParameter(std::string name, AnimatorParameterType type);
  AnimatorState* FindState(std::string_view name, int layer = 0);
  bool HasState(std::string_view name, int layer = 0) const;
  int layerCount() const { return static_cast<int>(layers_.size()); }

  // ---- playing ----
  // Layer -1: the first layer that has the state. An unknown state is reported and ignored.
  void Play(std::string_view state, int layer = -1, float normalizedTime = 0.f);
  AnimatorStateInfo GetCurrentAnimatorStateInfo(int layer = 0) const;
  float GetCurrentStateLength(int layer = 0) const { return GetCurrentAnimatorStateInfo(layer).length; }
  // Moves every layer on by `seconds` (times `speed`); the frame loop calls it.
  void Advance(float seconds);

  // ---- parameters (a name not declared yet is declared by its first use) ----
  void SetFloat(std::string_view name, float value);
  void SetInteger(std::string_view name, int value);
  void SetBool(std::string_view name, bool value);
  void SetTrigger(std::string_view name);
  void ResetTrigger(std::string_view name);
  float GetFloat(std::string_view name) const;
  int GetInteger(std::string_view name) const;
  bool GetBool(std::string_view name) const;
  const std::vector<AnimatorParameter>& parameters() const { return parameters_; }

  float speed = 1.f;
  bool unscaledTime = false;
  // A state that does not loop reached its end (once per entry).
  std::function<void(const std::string& state, int layer)> onStateEnd;

 protected:
  void LateUpdate() override;

 private:
  struct Layer {
    std::vector<std::unique_ptr<AnimatorState>> states;
    std::vector<AnimatorTransition> transitions;
    int defaultState = -1;
    int current = -1;
    float time = 0.f;  // clip seconds since the state was entered
    bool ended = false;
    std::uint64_t entries = 0;  // counts state changes, so callbacks can tell when one happened
  };

  Layer* LayerAt(int layer);
  int IndexOf(const Layer& layer, std::string_view name) const;
  void Enter(int layer, int state, float normalizedTime);
  void Sample(Layer& layer);
  void TryTransitions(int layer);
  bool Holds(const AnimatorCondition& condition) const;
  AnimatorStateInfo Info(const Layer& layer, int state) const;
  AnimatorParameter& Param(std::string_view name, AnimatorParameterType type);
  const AnimatorParameter* Find(std::string_view name) const;

  std::deque<Layer> layers_;  // grows at the end only, so a callback's layer reference stays valid
  std::vector<AnimatorParameter> parameters_;
};

}  // namespace engine

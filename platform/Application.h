#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/Object.h"
#include "platform/RoutineScheduler.h"

namespace engine {

class Component;
class GameObject;
class Object;
class Scene;
class AsyncOperation;

// Systems that are not components (input, tweens, the interface toolkit,
// rendering) hook the frame at fixed points.
enum class FramePhase {
  Input = 0,        // before Start and Update
  AfterUpdate = 1,  // after Update and the routines, before LateUpdate (tweens)
  Render = 2,       // after LateUpdate; must not change game state
  EndOfFrame = 3,   // after EndOfFrame routines, before destruction
};

// One run of the game: the objects, scenes, routines and the frame loop. The
// frame loop is driven from outside (a window backend or a test clock) by
// RunFrame, so a test steps time exactly. Exactly one exists at a time.
class Application {
 public:
  Application();
  ~Application();
  Application(const Application&) = delete;
  Application& operator=(const Application&) = delete;

  static Application& Current();
  static bool Exists();
  // Tells runs apart, even one made where an earlier one was freed.
  std::uint64_t RunId() const { return runId_; }

  // One frame of `realDeltaSeconds` unscaled time.
  void RunFrame(float realDeltaSeconds);
  void RunFrames(int count, float realDeltaSeconds = 1.f / 60.f);
  // Runs frames of `step` until `seconds` of realtime have passed.
  void RunFor(double seconds, float step = 1.f / 60.f);

  // Lifecycle events of the device, delivered to every component of an active object.
  void SetPaused(bool paused);
  void SetFocused(bool focused);
  bool IsPaused() const { return paused_; }
  // True while RunFrame runs; writes asked for then may wait for its end.
  bool InFrame() const { return inFrame_; }
  bool IsFocused() const { return focused_; }
  // Delivers OnApplicationQuit (once) and asks the driver to stop.
  void Quit();
  bool QuitRequested() const { return quitRequested_; }

  int targetFrameRate = -1;
  bool screenNeverSleeps = false;

  using FrameCallback = std::function<void()>;
  std::uint64_t AddFrameCallback(FramePhase phase, FrameCallback callback);
  void RemoveFrameCallback(std::uint64_t id);

  RoutineScheduler& Routines() { return routines_; }

  // Destruction is carried out at the end of the frame (or after a delay of
  // scaled time); handles read as empty from then on.
  void Destroy(Object* object, float delaySeconds = 0.f);
  // Destroys at once; for teardown and tests.
  void DestroyImmediate(Object* object);

  // Objects and components created inside a build batch wake together when the
  // outermost batch ends, so a component's Awake sees its siblings.
  void BeginBuild();
  void EndBuild();

 private:
  friend class GameObject;
  friend class Component;
  friend class SceneManager;

  struct PendingScene;
  struct SceneState;

  void Register(Component* component);
  void WakeOrQueue(Component* component);
  void Wake(Component* component);
  void ActivationChanged(GameObject* object, bool nowActive);
  void CallEnable(Component* component);
  void CallDisable(Component* component);
  void StartPending();
  void UpdateAll(bool late);
  void RebuildUpdaters();
  void ProcessSceneOperations();
  void ProcessDestroys();
  void DestroyNow(GameObject* object);
  void DestroyNow(Component* component);
  void Retire(Component* component);
  void TearDownComponents(GameObject* object);
  void RunCallbacks(FramePhase phase);
  template <class F>
  void ForEachLiveComponent(F&& f);

  RoutineScheduler routines_;
  std::vector<Component*> components_;  // registration order; nulls compacted after updates
  std::size_t retiredSlots_ = 0;        // nulls in components_
  // The components whose Update / LateUpdate is not known to be empty, in
  // registration order; rebuilt when components come, go or prove empty.
  std::vector<Component*> updaters_;
  std::vector<Component*> lateUpdaters_;
  bool updatersStale_ = true;
  // A component can become ready to start only when one registers or wakes or
  // the hierarchy's arrangement changes; until then the start scan is skipped.
  bool startScanNeeded_ = true;
  std::uint64_t startScanArrangement_ = 0;
  std::uint64_t startScanStructure_ = 0;
  std::vector<Component*> pendingWake_;
  int buildDepth_ = 0;
  std::vector<Ref<Object>> destroyQueue_;
  struct DelayedDestroy {
    Ref<Object> object;
    double due;
  };
  std::vector<DelayedDestroy> delayedDestroys_;
  struct Callback {
    std::uint64_t id;
    FramePhase phase;
    FrameCallback fn;
  };
  std::vector<Callback> callbacks_;
  std::uint64_t nextCallbackId_ = 1;
  std::unique_ptr<SceneState> scenes_;
  bool paused_ = false;
  bool focused_ = true;
  bool quitRequested_ = false;
  bool quitDelivered_ = false;
  bool inTeardown_ = false;
  bool inFrame_ = false;
  std::uint64_t runId_ = 0;
};

// Shorthands for the calls game code makes most.
inline void Destroy(Object* object, float delaySeconds = 0.f) {
  Application::Current().Destroy(object, delaySeconds);
}

}  // namespace engine

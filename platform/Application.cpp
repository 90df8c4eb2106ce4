/*
 * RunFrame drives everything in a fixed order: time, queued jobs, scene operations, Start, Update,
 * routines, LateUpdate, destruction and last the pending writes, with frame callbacks in between.
 * Components come in through Register and WakeOrQueue and leave through Retire. Callbacks may
 * create or destroy components while a list is being walked, so the loops go by index up to a
 * count taken beforehand, and a retired component leaves a null in its slot until the lists are
 * compacted or rebuilt. BeginBuild and EndBuild nest, holding back Awake until the outermost build
 * ends.
 */
#include "platform/Application.h"

#include <algorithm>
#include <exception>

#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/MainThreadJobQueue.h"
#include "platform/Scene.h"
#include "platform/SceneState.h"
#include "platform/Time.h"
#include "platform/WriteBehind.h"

namespace engine {
namespace {

// Set by the constructor; the destructor clears it only if it still points to the application
// being destroyed.
Application* gCurrent = nullptr;
// Counts applications created in this process, so each gets its own run id, starting at 1.
std::uint64_t gRuns = 0;

// Keeps a std::exception from one component from ending the frame for the others; it is logged
// with the object's name.
template <class F>
void Guarded(Component* c, const char* what, F&& f) {
  try {
    f();
  } catch (const std::exception& e) {
    Log::Error("{} of a component on '{}' threw: {}", what, c->gameObject() ? c->gameObject()->name() : "?",
               e.what());
  }
}

}  // namespace

Application::Application() : scenes_(std::make_unique<SceneState>()) {
  if (gCurrent) Log::Error("a second application was created while one exists");
  gCurrent = this;
  runId_ = ++gRuns;
  // The clock and the job queue outlive an application, so what an earlier run left in them is
  // cleared.
  Time::Reset();
  MainThreadJobQueue::Instance().Clear();
  // Like any engine run, there is always a scene to put objects in.
  auto first = std::make_unique<Scene>("", 0, false);
  first->loaded_ = true;
  scenes_->active = first.get();
  scenes_->loaded.push_back(std::move(first));
  scenes_->persistent = std::make_unique<Scene>("DontDestroyOnLoad", -1, false);
  scenes_->persistent->loaded_ = true;
}

Application::~Application() {
  WriteBehind::FlushAll();
  inTeardown_ = true;
  routines_.StopAll();
  auto destroyScene = [this](Scene& scene) {
    // All components of a scene get their last callbacks before the next line frees any of its
    // root objects.
    for (GameObject* root : scene.GetRootGameObjects()) TearDownComponents(root);
    scene.roots_.clear();
  };
  for (auto& scene : scenes_->loaded) destroyScene(*scene);
  destroyScene(*scenes_->persistent);
  // A teardown callback may have started routines since the first stop.
  routines_.StopAll();
  callbacks_.clear();
  MainThreadJobQueue::Instance().Clear();
  Time::Reset();
  if (gCurrent == this) gCurrent = nullptr;
}

// Ends the process when there is no application; code that may run without one has to ask Exists
// first.
Application& Application::Current() {
  if (!gCurrent) {
    Log::Error("no application is running");
    std::terminate();
  }
  return *gCurrent;
}

bool Application::Exists() { return gCurrent != nullptr; }

void Application::RunFrame(float realDeltaSeconds) {
  inFrame_ = true;
  Time::Advance(realDeltaSeconds);
  MainThreadJobQueue::Instance().RunPending();
  ProcessSceneOperations();
  RunCallbacks(FramePhase::Input);
  // Must come before the updates, since UpdateAll skips components that have not started.
  StartPending();
  UpdateAll(false);
  routines_.ResumeUpdatePhase();
  RunCallbacks(FramePhase::AfterUpdate);
  UpdateAll(true);
  RunCallbacks(FramePhase::Render);
  routines_.ResumeEndOfFramePhase();
  RunCallbacks(FramePhase::EndOfFrame);
  // Queued objects are freed only here, so one destroyed during Update still exists in memory for
  // the rest of the frame's phases.
  ProcessDestroys();
  inFrame_ = false;
  // What the frame asked to save is written once, now.
  WriteBehind::FlushAll();
}

void Application::RunFrames(int count, float realDeltaSeconds) {
  for (int i = 0; i < count; ++i) RunFrame(realDeltaSeconds);
}

void Application::RunFor(double seconds, float step) {
  // Half a step of slack absorbs rounding in the clock. For 1 s in steps of 0.25 the end is 0.875
  // from now: the fourth frame reaches 1.0 and the loop stops, where a sum just below 1 would
  // otherwise cost a fifth frame.
  const double end = Time::realtimeSinceStartup() + seconds - step * 0.5;
  while (Time::realtimeSinceStartup() < end) RunFrame(step);
}

// Visits awoken components on active objects. The enabled flag is not asked, so disabled
// components also hear of pause, focus and quit.
template <class F>
void Application::ForEachLiveComponent(F&& f) {
  const std::size_t n = components_.size();
  for (std::size_t i = 0; i < n; ++i) {
    Component* c = components_[i];
    if (!c || !c->awoken_ || c->IsDestroyRequested() || !c->gameObject_->activeInHierarchy()) continue;
    f(c);
  }
}

void Application::SetPaused(bool paused) {
  paused_ = paused;
  ForEachLiveComponent(
      [&](Component* c) { Guarded(c, "OnApplicationPause", [&] { c->OnApplicationPause(paused); }); });
}

void Application::SetFocused(bool focused) {
  focused_ = focused;
  ForEachLiveComponent(
      [&](Component* c) { Guarded(c, "OnApplicationFocus", [&] { c->OnApplicationFocus(focused); }); });
}

void Application::Quit() {
  // The flag is raised before the callbacks, so a component that calls Quit from its own
  // OnApplicationQuit does not start a second round.
  if (!quitDelivered_) {
    quitDelivered_ = true;
    ForEachLiveComponent(
        [&](Component* c) { Guarded(c, "OnApplicationQuit", [&] { c->OnApplicationQuit(); }); });
  }
  quitRequested_ = true;
}

std::uint64_t Application::AddFrameCallback(FramePhase phase, FrameCallback callback) {
  const std::uint64_t id = nextCallbackId_++;
  callbacks_.push_back({id, phase, std::move(callback)});
  return id;
}

void Application::RemoveFrameCallback(std::uint64_t id) {
  for (auto& cb : callbacks_) {
    // Only emptied, not erased, because RunCallbacks may be walking the list by index; it erases
    // empty entries when its walk is done.
    if (cb.id == id) cb.fn = nullptr;
  }
}

void Application::RunCallbacks(FramePhase phase) {
  // A callback added during the walk first runs the next time its phase comes round.
  const std::size_t n = callbacks_.size();
  for (std::size_t i = 0; i < n; ++i) {
    if (callbacks_[i].phase == phase && callbacks_[i].fn) {
      FrameCallback fn = callbacks_[i].fn;  // the callback may add callbacks
      fn();
    }
  }
  std::erase_if(callbacks_, [](const Callback& cb) { return !cb.fn; });
}

// ---- components -----------------------------------------------------------

void Application::Register(Component* component) {
  // Lets Retire find the component's slot without a search.
  component->registryIndex_ = static_cast<int>(components_.size());
  components_.push_back(component);
  updatersStale_ = true;
  startScanNeeded_ = true;
}

void Application::WakeOrQueue(Component* component) {
  if (buildDepth_ > 0) {
    pendingWake_.push_back(component);
  } else {
    Wake(component);
  }
}

void Application::Wake(Component* c) {
  // Awake runs once per component. One on an inactive object stays unawoken until
  // ActivationChanged finds it active.
  if (c->awoken_ || c->IsDestroyRequested() || !c->gameObject_->activeInHierarchy()) return;
  c->awoken_ = true;
  startScanNeeded_ = true;
  Guarded(c, "Awake", [&] { c->Awake(); });
  // Asked again because Awake itself may have disabled, destroyed or deactivated the component.
  if (c->enabled_ && !c->IsDestroyRequested() && c->gameObject_->activeInHierarchy()) CallEnable(c);
}

void Application::BeginBuild() { ++buildDepth_; }

void Application::EndBuild() {
  // With two builds open the first EndBuild leaves a depth of 1 and returns; only the second wakes
  // the queue.
  if (--buildDepth_ > 0) return;
  buildDepth_ = 0;
  // Wake in creation order; an Awake may build more, which joins the list.
  for (std::size_t i = 0; i < pendingWake_.size(); ++i) {
    // A component may be gone by its turn, hence the Ref. If an Awake runs a build of its own,
    // that inner EndBuild walks this list from the start, Wake passes over those already awoken,
    // and the cleared list then ends the outer loop.
    Ref<Component> c = pendingWake_[i];
    if (Component* live = c.Get()) Wake(live);
  }
  pendingWake_.clear();
}

// The flag pairs the two callbacks: OnEnable does not come twice without an OnDisable between, and
// CallDisable does nothing unless OnEnable was called.
void Application::CallEnable(Component* c) {
  if (c->enabledCalled_) return;
  c->enabledCalled_ = true;
  Guarded(c, "OnEnable", [&] { c->OnEnable(); });
}

void Application::CallDisable(Component* c) {
  if (!c->enabledCalled_) return;
  c->enabledCalled_ = false;
  Guarded(c, "OnDisable", [&] { c->OnDisable(); });
}

void Application::ActivationChanged(GameObject* object, bool nowActive) {
  // Only the part of the subtree whose own flags are on changes state.
  std::vector<Ref<Component>> comps;
  // Collects the components first and calls them afterwards, as the callbacks may change the tree.
  std::vector<GameObject*> stack{object};
  while (!stack.empty()) {
    GameObject* go = stack.back();
    stack.pop_back();
    for (const auto& c : go->components_) comps.emplace_back(c.get());
    // Pushed in reverse so that the first child is popped first: for children A and B, all of A's
    // active subtree comes before B.
    for (auto it = go->children_.rbegin(); it != go->children_.rend(); ++it) {
      if ((*it)->activeSelf_) stack.push_back(it->get());
    }
  }
  for (auto& ref : comps) {
    Component* c = ref.Get();
    if (!c || c->IsDestroyRequested()) continue;
    if (nowActive) {
      // A component that was inactive until now gets its Awake, and Wake follows it with OnEnable.
      // Nothing is woken here while a build is open.
      if (!c->awoken_) {
        if (buildDepth_ == 0) Wake(c);
      } else if (c->enabled_) {
        CallEnable(c);
      }
    } else {
      CallDisable(c);
      // Also reached for a disabled component, for which CallDisable does nothing.
      routines_.StopAllOwnedBy(c);
    }
  }
}

void Application::StartPending() {
  const std::uint64_t arrangement = GameObject::ArrangementVersion();
  const std::uint64_t structure = GameObject::StructureVersion();
  // Skips the scan when nothing was registered or woken and the object tree has not changed since
  // the last one.
  if (!startScanNeeded_ && arrangement == startScanArrangement_ && structure == startScanStructure_) return;
  // Flag and versions are stored before the loop, so a change made by a Start leads to another
  // scan next frame.
  startScanNeeded_ = false;
  startScanArrangement_ = arrangement;
  startScanStructure_ = structure;
  const std::size_t n = components_.size();
  for (std::size_t i = 0; i < n; ++i) {
    Component* c = components_[i];
    // isActiveAndEnabled read in place: the loop asks it of every component each frame.
    if (!c || c->started_ || !c->awoken_ || c->IsDestroyRequested() || !c->enabled_ || !c->gameObject_ ||
        !c->gameObject_->activeInHierarchy())
      continue;
    // Set before the call, so a Start that throws is not tried again.
    c->started_ = true;
    Guarded(c, "Start", [&] { c->Start(); });
  }
}

// Lists only components whose update methods are not marked empty, in registration order, and
// notes each one's slot so that Retire can clear it.
void Application::RebuildUpdaters() {
  updatersStale_ = false;
  updaters_.clear();
  lateUpdaters_.clear();
  for (Component* c : components_) {
    if (!c) continue;
    c->updaterIndex_ = c->lateUpdaterIndex_ = -1;
    if (!c->updateIsEmpty_) {
      c->updaterIndex_ = static_cast<int>(updaters_.size());
      updaters_.push_back(c);
    }
    if (!c->lateUpdateIsEmpty_) {
      c->lateUpdaterIndex_ = static_cast<int>(lateUpdaters_.size());
      lateUpdaters_.push_back(c);
    }
  }
}

void Application::UpdateAll(bool late) {
  if (updatersStale_) RebuildUpdaters();
  // Components that come during the loop wait for the next frame, as they
  // have not started; those destroyed during it leave a null behind.
  const std::vector<Component*>& list = late ? lateUpdaters_ : updaters_;
  const std::size_t n = list.size();
  for (std::size_t i = 0; i < n; ++i) {
    Component* c = list[i];
    if (!c || !c->started_ || c->IsDestroyRequested() || !c->enabled_ || !c->gameObject_ ||
        !c->gameObject_->activeInHierarchy())
      continue;
    if (late) {
      Guarded(c, "LateUpdate", [&] { c->LateUpdate(); });
      // The mark can appear during the call; the next rebuild then leaves the component out.
      if (c->lateUpdateIsEmpty_) updatersStale_ = true;
    } else {
      Guarded(c, "Update", [&] { c->Update(); });
      if (c->updateIsEmpty_) updatersStale_ = true;
    }
  }
}

// ---- destruction ----------------------------------------------------------

void Application::Destroy(Object* object, float delaySeconds) {
  if (!object || object->destroyRequested_) return;
  if (delaySeconds > 0.f) {
    // A delay of 2 at time 10 is due at 12 and handled at the end of the first frame that reaches
    // it. The Ref allows the object to be destroyed sooner by other means.
    delayedDestroys_.push_back({Ref<Object>(object), Time::time() + delaySeconds});
    return;
  }
  // From here on the frame loop skips a component marked this way, though it is freed later.
  object->destroyRequested_ = true;
  if (auto* c = dynamic_cast<Component*>(object)) c->gameObject_->ForgetLookups();
  destroyQueue_.emplace_back(object);
}

// Frees the object before returning, so the caller's plain pointers to it are invalid afterwards.
// Objects that are neither game objects nor components are left alone.
void Application::DestroyImmediate(Object* object) {
  if (!object) return;
  if (auto* go = dynamic_cast<GameObject*>(object)) {
    DestroyNow(go);
  } else if (auto* c = dynamic_cast<Component*>(object)) {
    DestroyNow(c);
  }
}

void Application::ProcessDestroys() {
  const double now = Time::time();
  for (auto& d : delayedDestroys_) {
    if (d.due <= now) {
      // Without a delay this joins the queue handled just below, in the same pass.
      if (Object* o = d.object.Get()) Destroy(o);
      d.object = nullptr;
    }
  }
  std::erase_if(delayedDestroys_, [](const DelayedDestroy& d) { return !d.object; });
  // OnDestroy may destroy more; those go in this same pass.
  for (std::size_t i = 0; i < destroyQueue_.size(); ++i) {
    Object* o = destroyQueue_[i].Get();
    // Already freed, for example a component queued together with its object.
    if (!o) continue;
    if (auto* go = dynamic_cast<GameObject*>(o)) {
      DestroyNow(go);
    } else if (auto* c = dynamic_cast<Component*>(o)) {
      DestroyNow(c);
    }
  }
  destroyQueue_.clear();
  // Slots move only when a retired component left a gap.
  if (retiredSlots_ == 0) return;
  retiredSlots_ = 0;
  if (std::erase(components_, nullptr) == 0) return;
  // Closing a gap shifts later components: in A, null, C the index of C goes from 2 to 1, and
  // Retire relies on it.
  for (std::size_t i = 0; i < components_.size(); ++i) components_[i]->registryIndex_ = static_cast<int>(i);
}

// Retires the object's own components before those of its children and frees nothing itself. Both
// lists are copied into Refs because an OnDestroy may change or free what they hold.
void Application::TearDownComponents(GameObject* object) {
  object->destroyRequested_ = true;
  std::vector<Ref<Component>> comps;
  for (const auto& c : object->components_) comps.emplace_back(c.get());
  for (auto& ref : comps) {
    if (Component* c = ref.Get()) Retire(c);
  }
  std::vector<Ref<GameObject>> children;
  for (const auto& child : object->children_) children.emplace_back(child.get());
  for (auto& child : children) {
    if (GameObject* live = child.Get()) TearDownComponents(live);
  }
}

void Application::DestroyNow(GameObject* object) {
  Ref<GameObject> ref(object);
  TearDownComponents(object);
  if (!ref) return;  // freed by a callback
  // Dropping the owner's pointer frees the object, its children and components.
  object->DetachFromOwner();
}

// Delivers a component's last callbacks and takes it out of the frame loop.
void Application::Retire(Component* c) {
  c->destroyRequested_ = true;
  c->gameObject_->ForgetLookups();
  // OnDisable comes before OnDestroy; a component that never awoke gets neither.
  CallDisable(c);
  routines_.StopAllOwnedBy(c);
  if (c->awoken_) Guarded(c, "OnDestroy", [&] { c->OnDestroy(); });
  const auto index = static_cast<std::size_t>(c->registryIndex_);
  // The slot is checked against the component, so retiring it a second time does not clear or
  // count another's slot.
  if (c->registryIndex_ >= 0 && index < components_.size() && components_[index] == c) {
    components_[index] = nullptr;
    ++retiredSlots_;
  }
  auto leave = [c](std::vector<Component*>& list, int slot) {
    if (slot >= 0 && static_cast<std::size_t>(slot) < list.size() && list[slot] == c) list[slot] = nullptr;
  };
  leave(updaters_, c->updaterIndex_);
  leave(lateUpdaters_, c->lateUpdaterIndex_);
  updatersStale_ = true;
}

void Application::DestroyNow(Component* c) {
  Retire(c);
  // Kept in a local because the erase below frees the component, and the owner is needed once more
  // after it.
  GameObject* owner = c->gameObject_;
  std::erase_if(owner->components_, [&](const auto& p) { return p.get() == c; });
  owner->ForgetLookups();
}

}  // namespace engine

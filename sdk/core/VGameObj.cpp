/*
 * Hosts the SDK inside the engine and passes on frames and app state changes. Instance finds or
 * builds the host component, and the engine then calls its Update, pause, focus and quit methods.
 * The last three meet in CheckGameStop and CheckGameContinue, where gameStop_ makes stops and
 * continues alternate. The two service lists are shared by the whole process behind one mutex. On
 * a stop the event comes before the services, on a continue after them.
 */
#include "sdk/core/VGameObj.h"

#include <mutex>
#include <vector>

#include "platform/Application.h"
#include "platform/Scene.h"

namespace vantor {
namespace {

struct Service {
  std::string name;
  std::function<void()> call;
};

std::mutex gServicesMutex;
std::vector<Service> gPioneers;
std::vector<Service> gTerminals;
engine::Ref<VGameObj> gInstance;

// When the name is already taken, the first callback stays and the new one is dropped.
void Register(std::vector<Service>& list, const std::string& name, std::function<void()> call) {
  std::lock_guard guard(gServicesMutex);
  for (const auto& s : list) {
    if (s.name == name) return;
  }
  list.push_back({name, std::move(call)});
}

void RunEach(const std::vector<Service>& list) {
  std::vector<Service> snapshot;
  {
    std::lock_guard guard(gServicesMutex);
    // Callbacks run on this copy, outside the lock, so one may register a service without
    // deadlocking on the non-recursive mutex. The newcomer is not called in the current round.
    snapshot = list;
  }
  for (const auto& s : snapshot) {
    try {
      s.call();
    } catch (const std::exception& e) {
      CoreLogger::Warning(e);
    } catch (...) {
    }
  }
}

// Takes the pointer by value: the coroutine frame then owns a share and keeps the sequence alive
// between frames.
engine::Routine Drive(std::shared_ptr<Sequence> sequence) {
  while (sequence->MoveNext()) co_await engine::NextFrame{};
}

}  // namespace

VGameObj* VGameObj::Instance() {
  if (VGameObj* live = gInstance.Get()) return live;
  if (!engine::Application::Exists()) return nullptr;
  engine::GameObject* object = engine::GameObject::Find(kObjectName);
  if (!object) object = engine::GameObject::Create(kObjectName);
  VGameObj* host = object->GetComponent<VGameObj>();
  if (!host) host = object->AddComponent<VGameObj>();
  host->SetEnabled(true);
  engine::SceneManager::DontDestroyOnLoad(object);
  gInstance = host;
  return host;
}

VEvent& VGameObj::OnUpdate() {
  // Never destroyed: handlers held in other statics remove themselves at exit.
  static auto* event = new VEvent();
  return *event;
}

VEvent& VGameObj::OnGameStop() {
  // Never destroyed: handlers held in other statics remove themselves at exit.
  static auto* event = new VEvent();
  return *event;
}

VEvent& VGameObj::OnGameContinue() {
  // Never destroyed: handlers held in other statics remove themselves at exit.
  static auto* event = new VEvent();
  return *event;
}

void VGameObj::RegisterPioneerService(const std::string& name, std::function<void()> onPreContinue) {
  Register(gPioneers, name, std::move(onPreContinue));
}

void VGameObj::RegisterTerminalService(const std::string& name, std::function<void()> onPostStop) {
  Register(gTerminals, name, std::move(onPostStop));
}

void VGameObj::CheckGameStop() {
  if (gameStop_) return;  // a pause followed by a focus loss stops once
  // Set before raising, so a handler that calls back into CheckGameStop returns at once.
  gameStop_ = true;
  OnGameStop().Raise();
  // After the event, so what its handlers store is written at this stop.
  RunEach(gTerminals);
}

void VGameObj::CheckGameContinue() {
  if (!gameStop_) return;
  gameStop_ = false;
  RunEach(gPioneers);
  OnGameContinue().Raise();
}

void VGameObj::StartSequence(std::shared_ptr<Sequence> sequence) {
  StartCoroutine(Drive(std::move(sequence)));
}

void VGameObj::Awake() { applicationRunning_ = true; }

void VGameObj::Update() { OnUpdate().Raise(); }

void VGameObj::OnApplicationPause(bool paused) {
  if (paused) {
    CheckGameStop();
  } else {
    CheckGameContinue();
  }
}

void VGameObj::OnApplicationFocus(bool focused) {
  if (focused) {
    CheckGameContinue();
  } else {
    CheckGameStop();
  }
}

void VGameObj::OnApplicationQuit() {
  // Cleared first, so stop handlers that ask ApplicationRunning() during a quit get false.
  applicationRunning_ = false;
  CheckGameStop();
}

void VGameObj::ResetForTesting() {
  OnUpdate().Clear();
  OnGameStop().Clear();
  OnGameContinue().Clear();
  std::lock_guard guard(gServicesMutex);
  gPioneers.clear();
  gTerminals.clear();
  gInstance = nullptr;
  applicationRunning_ = false;
}

}  // namespace vantor

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "platform/Application.h"
#include "platform/GameObject.h"
#include "platform/Time.h"
#include "platform/Tween.h"

using namespace engine;

namespace {

// A component with a little per-frame work, like most of the game's.
class Spinner : public Component {
 protected:
  void Update() override {
    transform().SetLocalRotation(transform().localRotation() + 90.f * Time::deltaTime());
  }
};

// The frame cost of a headless run with `objects` live objects (in groups of
// 100 under a parent, each with a component) and `tweens` endless tweens.
void FrameWithObjectsAndTweens(benchmark::State& state) {
  const int objects = static_cast<int>(state.range(0));
  const int tweens = static_cast<int>(state.range(1));
  Application app;
  std::vector<GameObject*> leaves;
  leaves.reserve(static_cast<std::size_t>(objects));
  GameObject* group = nullptr;
  for (int i = 0; i < objects; ++i) {
    if (i % 100 == 0) group = GameObject::Create("Group" + std::to_string(i / 100));
    GameObject* go = GameObject::Create("Object" + std::to_string(i), group);
    go->AddComponent<Spinner>();
    leaves.push_back(go);
  }
  for (int i = 0; i < tweens; ++i) {
    Transform& t = leaves[static_cast<std::size_t>(i % objects)]->transform();
    if (i % 2 == 0) {
      Tween::Scale(t, 1.2f, 0.5f + 0.05f * static_cast<float>(i % 10))
          .SetEase(Ease::InOutSine)
          .SetLoops(-1, LoopType::Yoyo);
    } else {
      Tween::MoveLocal(t, {3.f, 1.f}, 0.8f).SetEase(Ease::OutBack).SetLoops(-1, LoopType::Restart);
    }
  }
  app.RunFrames(2, 1.f / 60.f);  // starts and first steps out of the measurement
  for (auto _ : state) app.RunFrame(1.f / 60.f);
  state.counters["objects"] = objects;
  state.counters["tweens"] = Tween::ActiveCount();
}

BENCHMARK(FrameWithObjectsAndTweens)->Args({2000, 500})->Args({2000, 0})->Unit(benchmark::kMicrosecond);

}  // namespace

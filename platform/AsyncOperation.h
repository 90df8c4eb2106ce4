#pragma once

#include <functional>
#include <string>
#include <vector>

namespace engine {

class Scene;

enum class AsyncStatus { Running, Succeeded, Failed };

// An operation that completes on a later frame (scene loads and unloads,
// asset loads). Routines can co_await it.
class AsyncOperation {
 public:
  virtual ~AsyncOperation() = default;

  bool isDone() const { return status_ != AsyncStatus::Running; }
  AsyncStatus Status() const { return status_; }
  bool Succeeded() const { return status_ == AsyncStatus::Succeeded; }
  float progress() const { return isDone() ? 1.f : progress_; }
  const std::string& Error() const { return error_; }
  // The scene a scene operation loaded (null otherwise or on failure).
  Scene* GetScene() const { return scene_; }
  int priority = 0;

  // Runs at once if the operation is already done.
  void OnCompleted(std::function<void(AsyncOperation&)> callback);

  void Complete(Scene* scene = nullptr);
  void Fail(std::string error);

 private:
  void RaiseCompleted();

  AsyncStatus status_ = AsyncStatus::Running;
  float progress_ = 0.f;
  std::string error_;
  Scene* scene_ = nullptr;
  std::vector<std::function<void(AsyncOperation&)>> completed_;
};

inline void AsyncOperation::OnCompleted(std::function<void(AsyncOperation&)> callback) {
  if (isDone()) {
    callback(*this);
    return;
  }
  completed_.push_back(std::move(callback));
}

inline void AsyncOperation::Complete(Scene* scene) {
  scene_ = scene;
  status_ = AsyncStatus::Succeeded;
  RaiseCompleted();
}

inline void AsyncOperation::Fail(std::string error) {
  error_ = std::move(error);
  status_ = AsyncStatus::Failed;
  RaiseCompleted();
}

inline void AsyncOperation::RaiseCompleted() {
  auto callbacks = std::move(completed_);
  completed_.clear();
  for (auto& callback : callbacks) callback(*this);
}

}  // namespace engine

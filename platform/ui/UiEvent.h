#pragma once

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace engine::ui {

// A list of callbacks a widget raises (a button's click, a slider's change).
// Listeners added or removed while it is raised take effect next time.
template <class... Args>
class UiEvent {
 public:
  using Listener = std::function<void(Args...)>;

  std::uint64_t AddListener(Listener fn) {
    listeners_.push_back({++nextId_, std::move(fn)});
    return nextId_;
  }
  void RemoveListener(std::uint64_t id) {
    std::erase_if(listeners_, [id](const Entry& e) { return e.id == id; });
  }
  void RemoveAllListeners() { listeners_.clear(); }
  int ListenerCount() const { return static_cast<int>(listeners_.size()); }

  void Invoke(Args... args) {
    const std::vector<Entry> snapshot = listeners_;
    for (const Entry& e : snapshot) e.fn(args...);
  }

 private:
  struct Entry {
    std::uint64_t id;
    Listener fn;
  };
  std::vector<Entry> listeners_;
  std::uint64_t nextId_ = 0;
};

}  // namespace engine::ui

#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "sdk/core/VantorLog.h"

namespace vantor {

// An SDK event. Handlers may be added and removed from any thread; raising
// calls a snapshot of them, each guarded on its own: a throwing handler is
// swallowed and the rest still run.
class VEvent {
 public:
  using Handler = std::function<void()>;

  std::uint64_t Add(Handler handler) {
    std::lock_guard guard(mutex_);
    const std::uint64_t id = nextId_++;
    auto next = std::make_shared<std::vector<Entry>>(handlers_ ? *handlers_ : std::vector<Entry>{});
    next->push_back({id, std::move(handler)});
    handlers_ = std::move(next);
    return id;
  }

  void Remove(std::uint64_t id) {
    std::lock_guard guard(mutex_);
    if (!handlers_) return;
    auto next = std::make_shared<std::vector<Entry>>();
    for (const auto& entry : *handlers_) {
      if (entry.id != id) next->push_back(entry);
    }
    handlers_ = std::move(next);
  }

  void Raise() const {
    std::shared_ptr<const std::vector<Entry>> snapshot;
    {
      std::lock_guard guard(mutex_);
      snapshot = handlers_;
    }
    if (!snapshot) return;
    for (const auto& entry : *snapshot) {
      try {
        entry.handler();
      } catch (const std::exception& e) {
        CoreLogger::Warning(e);
      } catch (...) {
      }
    }
  }

  std::size_t Count() const {
    std::lock_guard guard(mutex_);
    return handlers_ ? handlers_->size() : 0;
  }
  void Clear() {
    std::lock_guard guard(mutex_);
    handlers_.reset();
  }

 private:
  struct Entry {
    std::uint64_t id;
    Handler handler;
  };
  mutable std::mutex mutex_;
  std::shared_ptr<const std::vector<Entry>> handlers_;
  std::uint64_t nextId_ = 1;
};

}  // namespace vantor

#pragma once

#include <memory>

#include "platform/Object.h"

namespace mk {

// A subscriber held by a list of the bus or a clock. When the subscriber is a
// scene object or component, the reference reads as empty once that object
// has been destroyed, so a list can drop it instead of calling a dead object.
template <class Interface>
class SubscriberRef {
 public:
  explicit SubscriberRef(Interface* subscriber) : ptr_(subscriber) {
    if (auto* object = dynamic_cast<engine::Object*>(subscriber)) {
      token_ = object->Token();
      tracked_ = true;
    }
  }

  Interface* Get() const { return tracked_ && token_.expired() ? nullptr : ptr_; }
  bool Is(const Interface* subscriber) const { return ptr_ == subscriber; }

 private:
  Interface* ptr_;
  std::weak_ptr<engine::ObjectToken> token_;
  bool tracked_ = false;
};

}  // namespace mk

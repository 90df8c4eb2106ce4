#pragma once

#include <memory>
#include <string>

namespace engine {

// Shared by an object and the handles to it; expires when the object is gone.
struct ObjectToken {};

// Base of scene objects and components: a name and a lifetime that handles
// can observe.
class Object {
 public:
  Object() : token_(std::make_shared<ObjectToken>()) {}
  virtual ~Object() = default;
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  std::weak_ptr<ObjectToken> Token() const { return token_; }
  // True between a Destroy request and the end of the frame that carries it out.
  bool IsDestroyRequested() const { return destroyRequested_; }

 protected:
  friend class Application;
  friend class GameObject;
  std::shared_ptr<ObjectToken> token_;
  bool destroyRequested_ = false;
};

// A weak handle to an object. It reads as empty once the object has been
// destroyed, so subscribers and routines can tell a dead object from a live one.
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* object) : ptr_(object) {
    if (object) token_ = object->Token();
  }
  template <class U>
  Ref(const Ref<U>& other) : ptr_(other.Get()) {
    if (ptr_) token_ = ptr_->Token();
  }

  T* Get() const { return token_.expired() ? nullptr : ptr_; }
  T* operator->() const { return Get(); }
  T& operator*() const { return *Get(); }
  explicit operator bool() const { return Get() != nullptr; }
  bool operator==(const Ref& o) const { return Get() == o.Get(); }
  bool operator==(const T* o) const { return Get() == o; }
  // The address the handle was made from, live or not (for identity only).
  const T* Address() const { return ptr_; }

 private:
  T* ptr_ = nullptr;
  std::weak_ptr<ObjectToken> token_;
};

}  // namespace engine

#pragma once

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <typeinfo>

#include "platform/Application.h"
#include "platform/Component.h"
#include "platform/Scene.h"

namespace engine {

namespace detail {
inline std::string TypeName(const std::type_info& type) {
  int status = 0;
  std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                              std::free);
  std::string full = status == 0 && name ? name.get() : type.name();
  const std::size_t colon = full.rfind("::");
  return colon == std::string::npos ? full : full.substr(colon + 2);
}
}  // namespace detail

// The generic scene singleton: one live instance, found in the loaded scenes or
// created on first use. The first copy to wake registers and gets a one-time
// OnRegistration; a later copy destroys its object.
template <class T>
class Singleton : public Component {
 public:
  static T* Instance() {
    if (T* live = instance_.Get()) return live;
    if (T* found = SceneManager::FindObjectOfType<T>()) {
      found->Register();
      return instance_.Get();
    }
    GameObject* go = GameObject::Create(detail::TypeName(typeid(T)));
    return go->AddComponent<T>();
  }
  static bool HasInstance() { return static_cast<bool>(instance_); }
  // The live instance or null, without finding or creating one.
  static T* Existing() { return instance_.Get(); }

 protected:
  virtual void OnRegistration() {}
  // Per-copy wake of the registered instance (after OnRegistration).
  virtual void OnSingletonAwake() {}

  void Awake() final {
    if (!Register()) return;
    OnSingletonAwake();
  }

 private:
  bool Register() {
    T* self = static_cast<T*>(this);
    if (T* live = instance_.Get()) {
      if (live == self) return true;
      Application::Current().Destroy(gameObject());
      return false;
    }
    instance_ = self;
    OnRegistration();
    return true;
  }

  static inline Ref<T> instance_;
};

// The static-instance form: the first copy becomes `instance` and is kept
// across scene loads; later copies destroy their objects on wake.
template <class T>
class PersistentSingleton : public Component {
 public:
  static T* instance() { return instance_.Get(); }

 protected:
  // Runs on the copy that became the instance.
  virtual void OnInstanceAwake() {}
  bool IsDuplicate() const { return duplicate_; }

  void Awake() final {
    T* self = static_cast<T*>(this);
    if (T* live = instance_.Get(); live && live != self) {
      duplicate_ = true;
      Application::Current().Destroy(gameObject());
      return;
    }
    instance_ = self;
    SceneManager::DontDestroyOnLoad(gameObject());
    OnInstanceAwake();
  }

 private:
  static inline Ref<T> instance_;
  bool duplicate_ = false;
};

}  // namespace engine

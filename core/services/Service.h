#pragma once

#include <string>
#include <vector>

namespace mk {

// How core reaches what the folders above it own (the ads, the store, the live
// events, the orders, the board screen, the interface hub): core declares a
// small interface, and the owning folder registers its implementation once at
// boot. Asking for a service nobody registered is a programming error and
// throws; ServiceRegistry::RequireAll reports every missing one at start.
[[noreturn]] void ThrowServiceMissing(const char* name);

template <class Interface>
class Service {
 public:
  // The implementation stays owned by the caller and must outlive its use.
  static void Register(Interface* implementation) { Slot() = implementation; }
  static bool IsRegistered() { return Slot() != nullptr; }
  static Interface& Get() {
    if (!Slot()) ThrowServiceMissing(Interface::kServiceName);
    return *Slot();
  }

 private:
  static Interface*& Slot() {
    static Interface* implementation = nullptr;
    return implementation;
  }
};

// Puts an implementation in place for a scope and restores the previous one,
// so a test owns the services it fakes.
template <class Interface>
class ScopedService {
 public:
  explicit ScopedService(Interface* implementation)
      : previous_(Service<Interface>::IsRegistered() ? &Service<Interface>::Get() : nullptr) {
    Service<Interface>::Register(implementation);
  }
  ~ScopedService() { Service<Interface>::Register(previous_); }
  ScopedService(const ScopedService&) = delete;
  ScopedService& operator=(const ScopedService&) = delete;

 private:
  Interface* previous_;
};

class ServiceRegistry {
 public:
  // The names of the services core needs that have no implementation.
  static std::vector<std::string> Missing();
  // Throws std::logic_error naming every missing service.
  static void RequireAll();
};

}  // namespace mk

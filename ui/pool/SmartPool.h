#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Math.h"
#include "platform/Object.h"
#include "platform/Singleton.h"

namespace engine {
class GameObject;
}

namespace mk {

// The parked instances of one object template (an asset address) and the
// count of instances made so far, which names the next one.
class Pool : public std::enable_shared_from_this<Pool> {
 public:
  Pool(std::string templateAddress, int size);

  engine::GameObject* Spawn(engine::Vec2 position, float rotation);
  engine::GameObject* Spawn(engine::GameObject* parent);
  // Parks the instance (once, however often it is returned) and deactivates it.
  void Despawn(engine::GameObject* instance);

  const std::string& TemplateAddress() const { return template_; }
  int nextId() const { return nextId_; }
  int ParkedCount() const { return static_cast<int>(inactive_.size()); }

  // "<name>_0<id>" below 10, else "<name>_<id>".
  static std::string InstanceName(const std::string& templateName, int id);

 private:
  // A parked instance that still lives, or a new one built under `parent`.
  engine::GameObject* Take(engine::GameObject* parent);

  std::string template_;
  int nextId_ = 0;
  std::vector<engine::Ref<engine::GameObject>> inactive_;  // a stack: the back is the top
};

// Marks an instance with the pool that made it.
class PoolIdentify final : public engine::Component {
 public:
  // Weak, so an instance outliving its pool is only deactivated when returned.
  std::weak_ptr<Pool> pool;
};

// One pool per object template; parked instances live under this object.
class SmartPool final : public engine::Singleton<SmartPool> {
 public:
  static constexpr int DEFAULT_POOL_SIZE = 5;

  // The parent of every parked instance.
  engine::GameObject* Container() const { return gameObject(); }

  engine::GameObject* Spawn(std::string_view templateAddress, engine::GameObject* parent);
  engine::GameObject* Spawn(std::string_view templateAddress, engine::Vec2 position, float rotation);
  // An object no pool made is only deactivated and never reused.
  void Despawn(engine::GameObject* instance);
  // Makes `quantify` instances and parks them all.
  void Preload(std::string_view templateAddress, int quantify);

  // The pool of a template, or null before its first use.
  Pool* FindPool(std::string_view templateAddress) const;

 private:
  Pool& Init(std::string_view templateAddress, int quantify);

  std::map<std::string, std::shared_ptr<Pool>, std::less<>> pools_;
};

}  // namespace mk

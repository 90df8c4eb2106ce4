#pragma once

#include <any>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <typeindex>

#include "platform/Log.h"
#include "sdk/core/ExecState.h"
#include "sdk/core/IVInit.h"
#include "sdk/core/JsonUtil.h"
#include "sdk/core/VConcurrentDict.h"
#include "sdk/core/VEvent.h"
#include "sdk/core/VantorConfigRepo.h"

namespace vantor {

// Reads one member of a configuration map into a block field: a missing
// member keeps the default, a member of another type throws.
template <class T>
void ReadConfigField(const Json& configs, const char* key, T& field) {
  auto it = configs.find(key);
  if (it == configs.end()) return;
  auto value = JsonUtil::Decode<T>(*it);
  if (!value) throw std::runtime_error(std::string("Error converting value for configuration key ") + key);
  field = std::move(*value);
}

// The base of the typed configuration blocks and the state of this launch's
// A/B fetch. A block type T has public fields named like configuration keys,
// whose initial values are the defaults, and `void Read(const Json& configs)`.
class VantorConfig {
 public:
  static constexpr const char* kRequestPath = "/kapigateway/abtestingservice/sdk-request/get-config";

  virtual ~VantorConfig() = default;

  // The block built from the current reply; cached until a new reply is stored.
  template <class T>
  static std::shared_ptr<const T> Instance() {
    std::shared_ptr<const void> block =
        Cache().Compute(std::type_index(typeid(T)), [](bool exists, const std::shared_ptr<const void>& old) {
          return exists && old ? old : std::shared_ptr<const void>(CreateInstance<T>());
        });
    return std::static_pointer_cast<const T>(block);
  }

  // T from the configuration map; T's defaults (and an error line) when it does not fit.
  template <class T>
  static std::shared_ptr<const T> CreateInstance() {
    auto block = std::make_shared<T>();
    try {
      block->Read(VConfigRepo::Configs());
    } catch (const std::exception& e) {
      engine::Log::Error("{}", e.what());
      block = std::make_shared<T>();
    }
    return block;
  }

  static std::optional<std::string> RunningAbTesting() { return VConfigRepo::RunningAbTesting(); }
  // "key:value_key:value" of the test values, computed once per process.
  static std::string AbTestingString();

  static ExecState UpdateFromNet();
  // Raised on the main thread after a reply was stored.
  static VEvent& OnUpdateFromNet();

  // One fetch: builds the request, posts it and stores a usable reply. Never
  // throws; the outcome is UpdateFromNet.
  static void UpdateFromWeb();
  // The A/B service's address: the "sdk.ab_base_url" setting and the path.
  // Empty when the setting is empty (offline).
  static std::string RequestUrl();

  // Registers the fetch as the SDK's configuration step and feeds the A/B
  // texts to the player record.
  static void Install();
  // A fresh launch: no fetch state, no cached blocks or A/B text (tests).
  static void ResetForTesting();

 private:
  static VConcurrentDict<std::type_index, std::shared_ptr<const void>>& Cache();
};

// The initialisation step that runs the launch's fetch and waits for it.
class VConfigInit : public IVInit {
 public:
  VRoutine Init() override;
};

}  // namespace vantor

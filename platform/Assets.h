#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/AsyncOperation.h"

namespace engine {

class GameObject;

// Object templates and text assets by asset address. A template is a C++
// factory that builds an object (with its children and components) under a
// parent; text assets are files of the content folder (the built-in tables).
class Assets {
 public:
  using TemplateFactory = std::function<GameObject*(GameObject* parent)>;

  static void RegisterTemplate(std::string address, TemplateFactory factory);
  static bool HasTemplate(std::string_view address);
  // Builds the template now; its components wake once the whole object is built.
  // An unknown address logs one clear line and returns null.
  static GameObject* Instantiate(std::string_view address, GameObject* parent = nullptr);
  // The same, completing on a later frame; the operation's result is in `*out`.
  static std::shared_ptr<AsyncOperation> InstantiateAsync(std::string_view address, GameObject* parent,
                                                          std::function<void(GameObject*)> done);

  // A registered text, else the file "<address>" or "<address>.json" under the content folder.
  static void RegisterText(std::string address, std::string text);
  static std::optional<std::string> LoadText(std::string_view address);

  static void ClearRegistrations();
};

}  // namespace engine

/*
 * Keeps one process-wide table of object factories and texts, looked up by address. Instantiating
 * runs a factory inside a build batch of the current Application; the asynchronous form waits for
 * a frame callback and then takes the same synchronous path. Text comes from the table first and
 * from the content folder after that. A failed lookup logs its address once, until the
 * registrations are cleared.
 */
#include "platform/Assets.h"

#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "platform/Application.h"
#include "platform/ContentFolder.h"
#include "platform/GameObject.h"
#include "platform/Log.h"

namespace engine {
namespace {

struct Registry {
  std::map<std::string, Assets::TemplateFactory, std::less<>> templates;
  std::map<std::string, std::string, std::less<>> texts;
  std::set<std::string, std::less<>> reportedMissing;
};

Registry& Reg() {
  static Registry registry;
  return registry;
}

// The set remembers kind and address together, so a template and a text missing at the same
// address are each logged.
void ReportMissingOnce(std::string_view kind, std::string_view address) {
  std::string key = std::string(kind) + ":" + std::string(address);
  if (Reg().reportedMissing.insert(key).second) Log::Error("no {} at address '{}'", kind, address);
}

}  // namespace

void Assets::RegisterTemplate(std::string address, TemplateFactory factory) {
  Reg().templates[std::move(address)] = std::move(factory);
}

bool Assets::HasTemplate(std::string_view address) { return Reg().templates.contains(address); }

GameObject* Assets::Instantiate(std::string_view address, GameObject* parent) {
  auto it = Reg().templates.find(address);
  if (it == Reg().templates.end()) {
    ReportMissingOnce("object template", address);
    return nullptr;
  }
  Application& app = Application::Current();
  app.BeginBuild();
  GameObject* object = nullptr;
  // A std::exception is caught here so that EndBuild still closes the batch; the caller then gets
  // null.
  try {
    object = it->second(parent);
  } catch (const std::exception& e) {
    Log::Error("object template '{}' threw: {}", address, e.what());
  }
  app.EndBuild();
  return object;
}

std::shared_ptr<AsyncOperation> Assets::InstantiateAsync(std::string_view address, GameObject* parent,
                                                         std::function<void(GameObject*)> done) {
  auto op = std::make_shared<AsyncOperation>();
  // The parent may be destroyed during the wait. An empty handle alone cannot tell that from a
  // call made without a parent, so hadParent records which it was.
  Ref<GameObject> parentRef(parent);
  const bool hadParent = parent != nullptr;
  // Copied because the text behind the view may be gone when the callback runs.
  std::string key(address);
  // Builds at the start of the next frame, never inside the caller.
  auto id = std::make_shared<std::uint64_t>(0);
  *id = Application::Current().AddFrameCallback(FramePhase::Input, [op, parentRef, hadParent, key, done, id] {
    Application::Current().RemoveFrameCallback(*id);
    if (hadParent && !parentRef) {
      op->Fail("parent destroyed before '" + key + "' loaded");
      return;
    }
    GameObject* object = Assets::Instantiate(key, parentRef.Get());
    if (!object) {
      op->Fail("no object template at address '" + key + "'");
      return;
    }
    // The caller's function gets the object first, so whatever waits on the operation runs after
    // it.
    if (done) done(object);
    op->Complete();
  });
  return op;
}

void Assets::RegisterText(std::string address, std::string text) {
  Reg().texts[std::move(address)] = std::move(text);
}

std::optional<std::string> Assets::LoadText(std::string_view address) {
  if (auto it = Reg().texts.find(address); it != Reg().texts.end()) return it->second;
  // Addresses are names inside the content folder; never let one climb out of it.
  if (address.empty() || address.find("..") != std::string_view::npos || address.front() == '/') {
    ReportMissingOnce("text asset", address);
    return std::nullopt;
  }
  // For "tables/items" this tries that exact name, then "tables/items.json"; the first that opens
  // wins.
  for (const std::string& name : {std::string(address), std::string(address) + ".json"}) {
    std::ifstream in(ContentFolder::File(name), std::ios::binary);
    if (!in) continue;
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
  }
  ReportMissingOnce("text asset", address);
  return std::nullopt;
}

void Assets::ClearRegistrations() {
  Reg().templates.clear();
  Reg().texts.clear();
  Reg().reportedMissing.clear();
}

}  // namespace engine

#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "core/messaging/Message.h"
#include "platform/Component.h"

namespace mk {

// Every tutorial the game knows, by id, and the triggers of the screens that
// exist. A trigger checks the record of done tutorials, records the id and
// builds the template; an interrupted tutorial therefore never comes back.
class TutorialCatalogue {
 public:
  using Build = std::function<void()>;
  static void Register(std::string id, Build build);
  static bool Has(std::string_view id);
  // Builds the template of `id` in the active scene; false when it has none.
  static bool Create(std::string_view id);
  // Registers the built-in templates and forgets what waits for the restaurant (once per run).
  static void RegisterBuiltIn();

  // The merge screen's load: at most one tutorial of its chain; the id that started, or empty.
  static std::string OnMergeSceneLoaded();
  // The restaurant's load: the first-visit tutorial.
  static std::string OnRestaurantLoaded();
  // A new item on the merge screen (dropped, spawned or merged): its introduction, once.
  static std::string OnItemAppeared(const std::string& itemId);
  // The items introduced when they first appear on the board.
  static const std::vector<std::string>& ItemIntroductions();
  // A tutorial recorded elsewhere that shows on the next restaurant load (the level-up's story).
  static void ShowOnNextRestaurantLoad(std::string id);
  // Which tutorial the merge screen's chain would start now (no side effects).
  static std::string MergeChainCandidate();
};

// Listens for the end of each scene change in the game scene it is built in
// and runs that scene's triggers. The game's time scale returns to 1 at every
// scene load, so no tutorial left behind can freeze the next screen.
class TutorialTriggers final : public engine::Component, public IMessageHandle {
 public:
  std::string sceneName;
  void Handle(const Message& message) override;

 protected:
  void Awake() override;
  void OnDestroy() override;
};

}  // namespace mk

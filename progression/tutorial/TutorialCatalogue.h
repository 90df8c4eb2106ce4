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
  // A screen's trigger: when `id` is not done and has a template, records it
  // (which saves) and builds it. False when nothing started; the id stays
  // unrecorded when it has no template, so it can still run later.
  static bool Start(std::string_view id);
  // Registers the built-in templates and forgets what waits for the restaurant (once per run).
  static void RegisterBuiltIn();

  // The merge screen's load: at most one tutorial of its chain; the id that started, or empty.
  static std::string OnMergeSceneLoaded();
  // The restaurant's load: the first-visit tutorial.
  static std::string OnRestaurantLoaded();
  // An item placed on the main board: the full-board and bubble checks, then its introduction.
  static std::string OnBoardItemPlaced(const std::string& itemId, ITEM_STATUS status);
  // A plain item that could go into the inventory when the board is full and nothing
  // merges (an item no order needs and not part of the hint); empty otherwise.
  static std::string FullBoardCandidate();
  // A new item on the merge screen (dropped, spawned or merged): its introduction, once.
  static std::string OnItemAppeared(const std::string& itemId);
  // The items introduced when they first appear on the board.
  static const std::vector<std::string>& ItemIntroductions();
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

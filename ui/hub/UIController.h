#pragma once

#include <functional>
#include <string>

#include "core/data/TableRecords.h"
#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Object.h"

namespace engine {
class Animator;
}

namespace mk {

class DisplayItem;
struct IngameItemData;

// The hub of a game scene's interface (one per scene): it slides the side
// panels in and out, pays finished orders and milestones with flying tokens,
// opens the energy, discovery and merge-chain popups, flies the merge-chain
// popup's "find" token and shows the idle hand on the restaurant screen. It
// keeps no game state.
class UIController final : public engine::Component {
 public:
  // The hub of the scene most recently started, or null.
  static UIController* Current();
  // The hub of the scene being built (Current is set only once the scene
  // wakes), for the parts that add to it; a scene without one stops its start
  // with an error naming it.
  static UIController& InScene();
  // The "Content" of one of the hub's side panels (`name` for the error), under the same rule.
  static engine::GameObject& SideContent(const engine::Ref<engine::Animator>& side, const char* name);

  engine::Ref<engine::Animator> AniLeft, AniRight, AniBotLeft, AniBotRight, AniTopRight;
  engine::Ref<engine::GameObject> tfInQueue;  // where item tokens land on the merge screen
  engine::Ref<engine::GameObject> goBtnPlay;  // where they land on the restaurant screen
  engine::Ref<engine::GameObject> GridObject;
  engine::Ref<engine::GameObject> MiniDiscoveryRewards;
  engine::Ref<engine::GameObject> handObj;
  // Layer the hub's tokens fly in (above the screens and the top bar).
  engine::Ref<engine::GameObject> effectLayer;
  bool isMergeScreen = false;  // a merge screen (the main board) is in this scene
  int countListItem = 0;
  double instructionTime = 0;

  void ShowAllMainMenuUI(bool ignoreTopMenu);
  void HideAllMainMenuUI(bool ignoreTopMenu);
  void ShowLeft();
  void HideLeft();
  void ShowRight();
  void HideRight();
  void ShowBottomLeft();
  void HideBottomLeft();
  void ShowBottomRight();
  void HideBottomRight();
  void ShowTopRight();
  void HideTopRight();
  void SetUpUI() { ShowAllMainMenuUI(false); }

  // Pays an order's rewards with effects from `tf` (null: from the hub).
  void SpawnTaskReward(const GameTask& gameTask, engine::GameObject* tf);
  // Pays one item id and flies its token; an id that is not in the item table pays nothing.
  void SpawnReward(const std::string& rewardID, engine::GameObject* spawnPosition, bool ajustSpawnPos);
  void SpawnRewardExp(engine::GameObject* spawnPosition, bool ajustSpawnPos);
  engine::Vec2 GetFlyAnimationTarget(int TypeItemID) const;
  engine::GameObject* GetFlyAnimationTargetObject(int TypeItemID) const;

  void ShowLisItemByItemTypeID(const std::string& ID, DisplayItem* displayItem);
  void CountListItem(int amount);
  void SpawnFindItemEff(engine::Vec2 spawnPosition, engine::Vec2 endPosition);
  // The selected-item bar shows `iid` (null: clears it).
  void OnShowInfo(const IngameItemData* iid);
  void ShowBuyEnergy();

  // The world point of the hub (the fallback start of its effects).
  engine::Vec2 Position() const;
  engine::GameObject* EffectLayer() const;

 protected:
  void Awake() override;
  void Start() override;
  void Update() override;

 private:
  void PlayState(const engine::Ref<engine::Animator>& animator, const char* state);
  int lastTouches_ = 0;
};

}  // namespace mk

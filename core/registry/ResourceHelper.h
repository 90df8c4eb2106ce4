#pragma once

#include <map>
#include <string>
#include <vector>

#include "platform/Object.h"
#include "platform/Singleton.h"

namespace mk {

// The registry of a game scene: its main controllers, a few templates and
// sprites, and the value tables that turn a value item's level into an amount
// (indexed by level - 1). Created and destroyed with its scene.
class ResourceHelper final : public engine::Singleton<ResourceHelper> {
 public:
  // References of the scene (owned by their features).
  engine::Ref<engine::GameObject> topBarController;
  engine::Ref<engine::GameObject> mainMenuState;
  engine::Ref<engine::GameObject> gamePlayState;
  engine::Ref<engine::GameObject> BoardController;
  engine::Ref<engine::GameObject> MiniBoardController;
  engine::Ref<engine::GameObject> newEventPassController;
  engine::Ref<engine::GameObject> eventEndlessController;
  bool isMiniBoard = false;
  std::vector<std::string> itemStaus;
  std::string QuestionMask;
  std::string pfSubTypeController;
  std::string pfItemSourceController;
  std::string pfItemDoneTask;
  std::string pfInQueueItem;
  std::string pfNewRoom;
  std::vector<std::string> ItemsEffect;
  std::vector<std::string> MiniItemsEffect;
  std::string DefaultMaterial;
  std::string GrayMaterial1;
  std::string GrayMaterial;
  std::vector<std::string> EffectItemHightLightBlue;
  std::vector<std::string> SDACustomer;
  std::vector<std::string> SDACustomerDaily;

  std::vector<int> EnergyItem{1, 6, 15, 40, 100};
  std::vector<int> GoldItem{1, 3, 8, 20, 50, 120};
  std::vector<int> GemItem{1, 3, 7, 16};
  std::vector<int> UnlimitedEnergyTime{5, 10, 15, 30, 60, 120};
  std::vector<int> TimeSipItem{30, 60, 120, 240, 480};
  // Item type id to the type id of the producer that makes it.
  static const std::map<int, int> keyValueItemPerMachines;

  bool IsDoneTask0_1_12 = false;

  bool CanEffectItemHightLightBlue(const std::string& ID) const;
  // Items have no skeletal icon templates: always null.
  engine::GameObject* GetSkeletonIconItem(const std::string& ID) const;
  // The look of customer `ID`; the last look is reserved for the pass perk.
  std::string GetSkeletonDataAssetCustomer(int ID) const;
  std::string GetSkeletonDataAssetCustomerDaily(int ID) const;
  // Whether the reserved last look may be used.
  static bool ReservedLookAvailable();
  // The table value of a level, or 0 for a level outside the table.
  static int ValueAt(const std::vector<int>& table, int level);

 protected:
  void Start() override;
};

}  // namespace mk

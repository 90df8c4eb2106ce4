/*
 * Holds the scene registry's lookups: the customer look for an id, the amount for an item level,
 * and which producer makes which item type. Both look getters go through PickLook, which asks
 * ReservedLookAvailable on each call, so one customer id can map to another look once the pass
 * perk opens.
 */
#include "core/registry/ResourceHelper.h"

#include <algorithm>

#include "core/data/IntroductionIds.h"
#include "core/services/LiveEventService.h"
#include "core/store/DataController.h"

namespace mk {

// A type can be both product and producer: 16 is made by 15 and itself makes 17.
const std::map<int, int> ResourceHelper::keyValueItemPerMachines = {
    {2, 1},   {3, 1},   {5, 4},   {6, 4},   {8, 7},   {9, 7},  {11, 10},
    {13, 12}, {14, 12}, {16, 15}, {18, 15}, {17, 16}, {19, 18}};

void ResourceHelper::Start() {
  auto* data = DataController::Existing();
  IsDoneTask0_1_12 = data && data->IsDoneTask("0_1_12");
  // Replaces whatever the table held before Start.
  GemItem = {1, 3, 7, 16};
}

bool ResourceHelper::CanEffectItemHightLightBlue(const std::string& ID) const {
  return std::find(EffectItemHightLightBlue.begin(), EffectItemHightLightBlue.end(), ID) !=
         EffectItemHightLightBlue.end();
}

engine::GameObject* ResourceHelper::GetSkeletonIconItem(const std::string&) const { return nullptr; }

bool ResourceHelper::ReservedLookAvailable() {
  auto& events = Service<LiveEventService>::Get();
  auto* data = DataController::Existing();
  // Rows count from 0, so 9 is the tenth.
  return events.TaskPassPackBought() && events.CanDisPlayPackAfterOpen() && data &&
         data->IsDoneTutorial(IntroductionIds::ShowEventPass) && events.TaskPassVipClaimed(9);
}

namespace {
std::string PickLook(const std::vector<std::string>& looks, int ID) {
  if (looks.empty()) return {};
  const int length = static_cast<int>(looks.size());
  // A single look is never held back, which also keeps the modulo below from dividing by zero.
  const int pool = ResourceHelper::ReservedLookAvailable() || length == 1 ? length : length - 1;
  // Adding pool keeps negative ids in range: with a pool of 4, id 9 gives 1 and id -1 gives 3.
  const int index = ((ID % pool) + pool) % pool;
  return looks[static_cast<std::size_t>(index)];
}
}  // namespace

std::string ResourceHelper::GetSkeletonDataAssetCustomer(int ID) const { return PickLook(SDACustomer, ID); }
std::string ResourceHelper::GetSkeletonDataAssetCustomerDaily(int ID) const {
  return PickLook(SDACustomerDaily, ID);
}

int ResourceHelper::ValueAt(const std::vector<int>& table, int level) {
  if (level < 1 || level > static_cast<int>(table.size())) return 0;
  // Levels start at 1: level 3 of {1, 3, 8, 20} gives 8.
  return table[static_cast<std::size_t>(level - 1)];
}

}  // namespace mk

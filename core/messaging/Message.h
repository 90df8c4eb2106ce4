#pragma once

#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "core/data/IngameItemData.h"

namespace mk {

// The bus's message types. The numbers are fixed; 5, 6, 9, 10 and 11 are unused.
enum class WexelMessageType {
  OnGameStart = 0,
  OnGameEnd = 1,
  OnWinGame = 2,
  OnLoseGame = 3,
  OnDataChange = 4,
  OnGamePlay = 7,
  OnGamePause = 8,
  OnCollectibleSpend = 12,
  OnWatchAds = 13,
  OnUpgrade = 14,
  OnShareScreenShot = 15,
  OnBuyFurniture = 16,
  OnRelaxProgressChange = 17,
  OnGainExp = 18,
  OnItemServed = 19,
  OnSceneLoaded = 20,
  OnChangeFurnitureSkin = 21,
  OnDecorationStateEnable = 22,
  OnDecorationStateDisable = 23,
  OnLoadingCompleted = 24,
  OnItemMerged = 25,
  OnItemSpawned = 26,
  OnTutorial10000000 = 27,
  ShowTaskPopUp = 28,
  HideTaskPopUp = 29,
  TutorialDialog = 30,
  OnBannerStateChange = 31,
  OnItemOnBoardChange = 32,
  OnBackToMergeScene = 33,
  ActiveSelectSkin = 34,
  OnTutorial20000000 = 35,
  OnBuyDailyPack = 36,
  OnFocusFurniture = 37,
  OnBuyIAP = 38,
  OnTaskQueueUpdated = 39,
};

// One value of a message's data: an integer, a flag, a text or an item status.
using MessageValue = std::variant<int, bool, std::string, ITEM_STATUS>;

// A message on the bus. `data` is absent when the message carries nothing,
// which is not the same as an empty list.
struct Message {
  WexelMessageType type;
  std::optional<std::vector<MessageValue>> data;

  explicit Message(WexelMessageType typeIn) : type(typeIn) {}
  Message(WexelMessageType typeIn, std::vector<MessageValue> dataIn)
      : type(typeIn), data(std::move(dataIn)) {}

  std::size_t Count() const { return data ? data->size() : 0; }
  // The value at `index` when it is of type T, else nullptr.
  template <class T>
  const T* Get(std::size_t index) const {
    if (!data || index >= data->size()) return nullptr;
    return std::get_if<T>(&(*data)[index]);
  }
};

// A subscriber of the bus.
class IMessageHandle {
 public:
  virtual ~IMessageHandle() = default;
  virtual void Handle(const Message& message) = 0;
};

}  // namespace mk

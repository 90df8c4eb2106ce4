#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/data/IngameItemData.h"
#include "platform/Math.h"
#include "ui/popup/BasePanel.h"

namespace mk {

class DisplayItem;

// One cell of the chain: an item cell and the arrow to the next one.
class ListItemInfoItemController final : public engine::Component {
 public:
  DisplayItem* cell = nullptr;
  engine::Ref<engine::GameObject> goNext;
  void SetUpData(const std::string& iid, const std::string& index, bool ShowNext);
  void SetUpData(const std::string& iid, const std::string& index, bool ShowNext, bool showSubObject);
};

// The merge-chain popup of an item: every level of its chain (levels not
// unlocked yet as question marks), the producers or sources it comes from, a
// "find" button that points at a producer on the board, and for chests what
// they drop. Several can be open, each drawn above the last.
class ListItemInfoPanelController final : public BasePanel {
 public:
  static constexpr const char* kObjectName = "ListItemInfoPanel";
  static constexpr int kPerRow = 4;
  static constexpr int kMaxSources = 3;

  // What the board knows (it sets them): whether a producer can drop now, and
  // where a board item's view is (by instance id).
  struct BoardQueries {
    std::function<bool(const IngameItemData&)> canDropNow;
    std::function<std::optional<engine::Vec2>(const std::string& instanceId)> viewPosition;
  };
  static BoardQueries& Board();

  engine::Ref<engine::GameObject> TaskContent, TaskContentType6, Source, goBtnFind;
  std::vector<engine::Ref<engine::GameObject>> itemInfoItemControllers, itemInventoryItemControllers;
  bool ShowIDS = false;
  std::string Id;
  engine::Ref<DisplayItem> displayItem;
  engine::Vec2 spawnPosition{}, endPosition{};
  int sortingBoost = 0;

  static ListItemInfoPanelController* Spawn(const std::string& itemID, DisplayItem* dI);
  void OnShow(const std::string& ID);
  void OnHide() override;
  void OnClickClose() override { Close(); }
  void OnClick_Find();
  void SetUpData(const std::string& ID);
  void SpawnSourceItem(const std::string& sourceId, bool isHide);

 private:
  bool counted_ = false;
};

}  // namespace mk

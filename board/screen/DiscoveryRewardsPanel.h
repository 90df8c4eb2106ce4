#pragma once

#include <string>

#include "platform/Component.h"

namespace engine::ui {
class Image;
class Text;
}  // namespace engine::ui

namespace mk {

// The popup of a first discovery: the new item with its name and
// description, and the discovery reward of its level granted through the
// reward panel on the same object. The small board's twin uses its own table.
class DiscoveryRewardsPanel final : public engine::Component {
 public:
  static constexpr const char* kObjectName = "DiscoveryRewardsPanel";
  static DiscoveryRewardsPanel* Spawn(const std::string& itemId, int level, bool mini);

  engine::ui::Text* txtItemName = nullptr;
  engine::ui::Text* txtItemDes = nullptr;
  engine::ui::Image* imgIcon = nullptr;
  std::string itemIDReward;  // the small board's discovered item

  void SetUpData(const std::string& itemId, int level, bool mini);
};

}  // namespace mk

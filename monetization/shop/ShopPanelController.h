#pragma once

#include <array>
#include <string>
#include <vector>

#include "core/messaging/Message.h"
#include "platform/Routine.h"
#include "ui/popup/BasePanel.h"

namespace engine::ui {
class Image;
class ScrollRect;
class Text;
}  // namespace engine::ui

namespace mk {

// The shop: gems ("GemsShop", tab 0), coins ("CoinShop", tab 1) and items
// ("ItemsShop", tab 2), with the player's counters, the daily supplies of the
// player's level tier and a countdown to midnight.
class ShopPanelController final : public BasePanel, public IMessageHandle {
 public:
  static constexpr const char* kObjectName = "ShopPanel";
  static constexpr std::array<const char*, 3> kTabNames = {"GemsShop", "CoinShop", "ItemsShop"};
  // When the shop last opened the relax corner on its close (float, seconds since 2000-01-01).
  static constexpr const char* kRelaxOpenKey = "relax_open_timestamp";

  std::array<engine::GameObject*, 3> shopElements{};
  std::array<engine::GameObject*, 3> tabOn{};
  std::array<engine::GameObject*, 3> tabOff{};
  std::array<engine::GameObject*, 3> DailySupplies{};
  engine::GameObject* DailySupplies1_21 = nullptr;
  engine::GameObject* DailySupplies1_22 = nullptr;
  engine::GameObject* DailySupplies2_21 = nullptr;
  engine::GameObject* DailySupplies2_22 = nullptr;
  engine::GameObject* DailySupplies2_23 = nullptr;
  engine::ui::Text* txtDailyCountdown = nullptr;
  std::vector<engine::GameObject*> pigNotification;
  engine::ui::Text* rubyText = nullptr;
  engine::ui::Text* coinText = nullptr;
  engine::ui::Text* energyText = nullptr;
  engine::ui::Image* energyIcon = nullptr;
  engine::GameObject* goGoldPassPack = nullptr;

  std::string focusRegion;
  bool isShowByMiniMerge = false;
  int currentGem = 0;
  int currentItemInQueue = 0;
  bool actionAfterClose = true;
  int activeTab = 0;

  static ShopPanelController* Spawn(const std::string& focus, bool isShowByMiniMerge);
  // The open shop, or null.
  static ShopPanelController* Open();

  void ChooseShopElement(const std::string& name);
  void OnTabClick(int id);
  void UpdateTextResource();
  void SetupGoldPassPack();
  void CheckPigNotification();
  void SetUpDailySupplies();
  void Handle(const Message& message) override;
  void OnClickClose() override;

 protected:
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  engine::Routine Opening();
  engine::Routine MidnightCountdown();
  double timeStamp_ = 0;
  bool subscribed_ = false;
};

}  // namespace mk

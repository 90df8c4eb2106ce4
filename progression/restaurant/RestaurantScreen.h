#pragma once

#include <string>
#include <vector>

#include "core/messaging/Message.h"
#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Object.h"
#include "progression/restaurant/LoadingSequence.h"

namespace mk::restaurant {

// The restaurant's interface: a state machine on "MainCanvas" whose states
// are "MainMenuState", "MenuDecorationState" and "DecorationSkinState".
class RestaurantScreen {
 public:
  static constexpr const char* kCanvas = "MainCanvas";
  static constexpr const char* kMainState = "MainMenuState";
  static constexpr const char* kDecorationState = "MenuDecorationState";
  static constexpr const char* kSkinState = "DecorationSkinState";

  static void Build();
  static std::string CurrentStateName();
  static bool ChangeState(const char* name);
  // Enters the chooser for a piece and fills it.
  static void OpenSkinChooser(int furnitureId, bool shouldBackDecoration);
};

// Places bottom rows: x stays, y depends on whether a banner shows.
void PlaceRegions(const std::vector<engine::Ref<engine::GameObject>>& regions, bool banner, float withBanner,
                  float without, bool keepX);

class MainMenuState final : public engine::Component, public IMessageHandle {
 public:
  engine::Ref<engine::GameObject> decorationBtn;
  std::vector<engine::Ref<engine::GameObject>> bottomRegions;
  LoadingServices services = LoadingServices::Real();
  LoadingStop lastStop = LoadingStop::Done;  // where the last loading sequence ended

  void Handle(const Message& message) override;
  void OnBannerAdsStateChange(bool bannerState);
  void OnClickStartBtn();
  void OnClickDecorationBtn();
  // Opens the list of the level's tasks.
  void OnClickTaskBtn();
  void CheckShowStory_OpenRes2();
  void ShowRateUsPrefab();
  void LoadingSequence();

  static MainMenuState* Current();

 protected:
  void Awake() override;
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
};

class MenuDecorationState final : public engine::Component, public IMessageHandle {
 public:
  std::vector<engine::Ref<engine::GameObject>> bottomRegions;
  void Handle(const Message& message) override;
  void OnBannerAdsStateChange(bool bannerState);
  void OnClickMenuBtn();

 protected:
  void OnEnable() override;
  void OnDisable() override;
  // The back key leaves decoration mode as the menu button does, when no popup or guide is over it.
  void Update() override;
};

}  // namespace mk::restaurant

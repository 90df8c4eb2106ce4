#pragma once

#include <vector>

#include "core/messaging/Message.h"
#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Object.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "ui/popup/BasePanel.h"

namespace mk::restaurant {

// The skin chooser: the "DecorationSkinState" of the restaurant screen. It
// lists the real skins of one piece, previews the tapped one on the piece,
// buys locked skins with coins and applies an owned one.
// It is on the panel stack while shown; the back key closes it as its Close does.
class DecorationSkinPanel final : public BasePanel, public IMessageHandle {
 public:
  int furnitureId = 0;
  int skin = 0;  // under preview; -1 after a close message
  engine::Ref<engine::GameObject> content;
  engine::Ref<engine::GameObject> applyBtn;
  engine::Ref<engine::ui::Text> title;
  bool shouldBackDecoration = false;
  std::vector<engine::Ref<engine::GameObject>> bottomRegions;
  bool callBackWhenClose = false;

  void Init(int id, bool backToDecoration);
  void ReInit();
  void OnClickApplyBtn();
  void OnClickCloseBtn();
  void OnClickClose() override { OnClickCloseBtn(); }
  void Handle(const Message& message) override;

  static DecorationSkinPanel* Current();
  static void Build(engine::GameObject* state);

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  void SetFlags(bool apply);
  void Leave();
  void TutorialCheck();
  void ClearCells();
};

// One cell of the chooser.
class SkinElement final : public engine::Component, public IMessageHandle {
 public:
  int furnitureId = 0;
  int skin = 0;
  engine::Ref<engine::ui::Text> txtCost;
  engine::Ref<engine::ui::Image> skinIcon;
  engine::Ref<engine::ui::Image> btnUnlock;
  engine::Ref<engine::GameObject> focusFrame;
  engine::Ref<engine::GameObject> lockIcon;
  engine::Ref<engine::ui::Text> status;

  static SkinElement* Spawn(int furnitureId, int skin, engine::GameObject* parent);
  void SetUpData();
  void SetButtonBuy();
  void OnClick();
  void OnBtnBuySkinClick();
  void Handle(const Message& message) override;

 protected:
  void Start() override;
  void OnDestroy() override;
};

}  // namespace mk::restaurant

#pragma once

#include <string>
#include <vector>

#include "platform/Object.h"
#include "platform/Routine.h"
#include "ui/popup/BasePanel.h"

namespace engine::ui {
class Image;
class InputField;
class Text;
class Toggle;
}  // namespace engine::ui

namespace mk {

// Asks for one to five stars: five lead to the store page, fewer to the feedback popup.
class RateUsController final : public BasePanel {
 public:
  static constexpr const char* kObjectName = "RateUsPanel";
  static constexpr const char* kRatingPreference = "rating";

  std::vector<engine::ui::Image*> stars;
  engine::Ref<engine::GameObject> goBtn, feedBackBtn;
  int currentStar = 0;

  // Opens only while the stored rating is below 5, unless forced.
  static RateUsController* Spawn(bool forceSpawn);
  void OnClickStar(int star);
  void OnClick5Stars();
  void OnClick4Stars();
  void OnClickContinue();
  void OnClickClose() override { OnHide(); }
  // Also, at level 4, offers the starter pack a moment after the popup went.
  void OnHide() override;

 private:
  engine::Routine OfferStarterPack();
  bool hidden_ = false;
};

// Sends the player's feedback by mail.
class FeedbackController final : public BasePanel {
 public:
  static constexpr const char* kObjectName = "FeedbackPanel";
  static FeedbackController* Spawn();
  void OnClickSendEmail();
  void OnClickClose() override { Close(); }
};

// One language of the list: a toggle that switches every text to it.
class LanguageElement final : public engine::Component {
 public:
  std::string language = "English";
  bool isInited = false;
  engine::ui::Toggle* toggle = nullptr;
  void OnToggleClick(bool state);

 protected:
  void Start() override;
};

class LanguagesPanel final : public BasePanel {
 public:
  static constexpr const char* kObjectName = "LanguagesPanel";
  std::vector<LanguageElement*> toogles;
  static LanguagesPanel* Spawn();
  void OnClickClose() override { Close(); }
};

// Code entry. No service validates codes on this platform: redeeming shows a
// plain "not available" result and grants nothing.
class GiftCodePanel final : public BasePanel {
 public:
  static constexpr const char* kObjectName = "GiftCodePanel";
  engine::ui::InputField* inputField = nullptr;
  engine::Ref<engine::GameObject> redeemBtn, failState;
  engine::ui::Text* failMessage = nullptr;
  double timeStamp = 0;

  static GiftCodePanel* Spawn();
  void OnClickRedeem();
  void OnRedeemFailed(const std::string& message);
  void OnClickClose() override { Close(0.25f); }
  // Redeem is possible for codes of more than three characters.
  static bool CodeLooksValid(const std::string& code);

 protected:
  void Update() override;
};

}  // namespace mk

/*
 * Offers a lucky gift through a bubble over a character. Attach builds the bubble hidden, and Loop
 * then decides every 10 s whether it shows. A tap hides it and hands this component to
 * IngameLuckyGift's video helper, which calls back OnRewardGift or OnAdsClose.
 */
#include "progression/restaurant/CharacterGift.h"

#include "core/config/FirebaseServiceController.h"
#include "core/store/DataController.h"
#include "monetization/AdsController.h"
#include "platform/GameObject.h"
#include "platform/Tween.h"
#include "platform/art/DrawnArt.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Image.h"
#include "platform/ui/UiFactory.h"
#include "progression/daily/IngameLuckyGift.h"

namespace mk::restaurant {

namespace ui = engine::ui::factory;

CharacterGift* CharacterGift::Attach(engine::GameObject* character) {
  auto* bubble = ui::MakeImage(character, "giftPopUp", engine::art::kInterfaceAtlas, "bubble", {0.5f, 0.5f},
                               {70.f, 150.f}, {120.f, 120.f});
  ui::MakeImage(bubble->gameObject(), "Gift", engine::art::kInterfaceAtlas, "chest", {0.5f, 0.5f}, {0.f, 0.f},
                {78.f, 78.f})
      ->raycastTarget = false;
  auto* button = bubble->gameObject()->AddComponent<engine::ui::Button>();
  button->targetGraphic = bubble;
  auto* gift = character->AddComponent<CharacterGift>();
  gift->giftPopUp = bubble->gameObject();
  // The button sits on the bubble and the component on the character, so the handler holds a Ref
  // and does nothing once the component is gone.
  engine::Ref<CharacterGift> self(gift);
  button->onClick.AddListener([self] {
    if (auto* g = self.Get()) g->OnClickFreeGift();
  });
  bubble->gameObject()->SetActive(false);
  return gift;
}

void CharacterGift::Start() {
  // The resting scale is read before the first Pop, since the tweens change it from then on.
  originGiftScale = giftPopUp->transform().localScale();
  StartCoroutine(Loop());
}

engine::Routine CharacterGift::Loop() {
  while (true) {
    co_await engine::WaitForSeconds{kCheckSeconds};
    Check();
  }
}

bool CharacterGift::Eligible() const {
  auto* ads = AdsController::Existing();
  auto* data = DataController::Existing();
  return ads && data && ads->CanShowAds(adsName) && ads->IsRewardVideoAdsReady() &&
         data->Level() >= kMinLevel;
}

void CharacterGift::Check() {
  // A bubble that stays eligible pops again at each check. The last tween ends 5.5 s after the pop
  // began, well before the next check at 10 s.
  const bool show = Eligible();
  giftPopUp->SetActive(show);
  if (!show) return;
  // The offer is reported the first time the bubble shows in its life.
  if (!announced_) FirebaseServiceController::Instance()->LogAdsShow(adsName);
  announced_ = true;
  Pop();
}

// A pop to 1.15 settling at 1, then from 5 s a pulse to 1.15 times the resting scale and back.
void CharacterGift::Pop() {
  auto& t = giftPopUp->transform();
  engine::Tween::KillTarget(giftPopUp);
  // Each return starts 0.05 s before its rise ends: the pop runs to 0.25 s and settles from 0.2 s,
  // the pulse rises from 5 to 5.3 s and falls from 5.25 s. Changing one duration means moving the
  // delay after it.
  engine::Tween::Scale(t, 1.15f, 0.25f).SetEase(engine::Ease::OutBack);
  engine::Tween::Scale(t, 1.f, 0.2f).SetDelay(0.2f).SetEase(engine::Ease::OutQuad).SetOverwrite(true);
  engine::Tween::Scale(t, originGiftScale * 1.15f, 0.3f)
      .SetDelay(5.f)
      .SetEase(engine::Ease::OutBack)
      .SetOverwrite(true);
  engine::Tween::Scale(t, originGiftScale, 0.25f)
      .SetDelay(5.25f)
      .SetEase(engine::Ease::OutBack)
      .SetOverwrite(true);
}

void CharacterGift::OnClickFreeGift() {
  // Hidden before the video starts, so one offer cannot be tapped twice; the next check that
  // passes brings it back.
  giftPopUp->SetActive(false);
  IngameLuckyGift::ShowGiftVideo(AdsController::Existing(), *this);
}

void CharacterGift::OnRewardGift() {
  hasClaimReward = true;
  IngameLuckyGift::GrantAndShowGift(adsName);
}

}  // namespace mk::restaurant

/*
 * Sells the hourglass packs in a panel and sets how much each one grants: double the catalogue
 * amount until its product is marked bought. AmountFor is the one source of that number, used both
 * for the labels and, through PackNow, for the registered grant, so shown and granted amounts
 * agree. Spawn builds the panel inactive, Start calls Open(true) to work out the time left, and a
 * purchase calls Open(false) on a later job to refresh the amounts. The countdown changes the
 * description alone; the doubling does not depend on it.
 */
#include "monetization/offers/HourglassCanvas.h"

#include <algorithm>

#include "core/store/DataController.h"
#include "monetization/offers/OfferParts.h"
#include "monetization/offers/OfferTime.h"
#include "monetization/store/Pack.h"
#include "monetization/store/PackController.h"
#include "monetization/store/PurchaseGrant.h"
#include "monetization/store/WexelIAPButton.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/MainThreadJobQueue.h"
#include "platform/PreferenceStore.h"
#include "platform/art/DrawnArt.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiFactory.h"
#include "ui/cell/DisplayItem.h"
#include "ui/popup/PopupView.h"

namespace mk {

namespace {

bool Bought(const std::string& productId) {
  return engine::PreferenceStore::Current().GetInt(productId, 0) == 1;
}

std::string Plain() {
  return popup::Tr("txt_hourglass_des", "Skip the wait: hourglasses recharge your producers.");
}

}  // namespace

// A catalogue amount of 10 gives 20 before the first purchase and 10 afterwards. Only the first
// item counts, and an unknown product, an empty pack or an amount that is not a number gives 0.
int HourglassCanvas::AmountFor(const std::string& productId) {
  const auto pack = IAPPackHelper::GetPack(productId);
  if (!pack || pack->Items.empty()) return 0;
  int value = 0;
  try {
    value = pack->Items.front().GetValueToInt();
  } catch (const std::exception&) {
    engine::Log::Error("hourglass pack {} has no whole amount", productId);
    return 0;
  }
  return value * (Bought(productId) ? 1 : 2);
}

std::optional<Pack> HourglassCanvas::PackNow(const std::string& productId) {
  auto pack = IAPPackHelper::GetPack(productId);
  if (!pack || pack->Items.empty()) return pack;
  // Further items and the price stay as the catalogue has them; only the first item's amount is
  // replaced.
  pack->Items.front().Value = std::to_string(AmountFor(productId));
  return pack;
}

void HourglassCanvas::RegisterProducts() {
  for (const auto& productId : kProducts) {
    PurchaseGrant::ProgressProduct product;
    // Asks PackNow at the time of the grant, not now, so the amount follows the bought mark as it
    // then stands. The id is captured by value because the callback outlives this loop.
    product.pack = [productId] { return PackNow(productId); };
    PurchaseGrant::RegisterProgressProduct(productId, std::move(product));
  }
}

// A full hour reads "01:00:00", one second less "59:59".
std::string HourglassCanvas::CountdownLine(double secondsLeft) {
  // From one hour up the hours are shown too: minutes taken modulo 60 alone would read "00:01".
  const std::string left =
      secondsLeft >= 3600 ? OfferTime::ClockText(secondsLeft) : OfferTime::MinuteSecondText(secondsLeft);
  return popup::Tr("txt_buy_in", "Buy in") + " " + left + " " +
         popup::Tr("txt_get_more_200_skiptime", "to get 200% more skip time!");
}

HourglassCanvas* HourglassCanvas::Spawn() {
  namespace ui = engine::ui::factory;
  PopupView view =
      PopupView::Build(kObjectName, popup::Tr("txt_hourglass_title", "Hourglasses"), {1000.f, 1000.f}, true);
  view.root->SetActive(false);
  auto* canvas = view.root->AddComponent<HourglassCanvas>();
  canvas->textDescription =
      popup::Label(view.panel, "TextDescription", "", 40.f, {0.f, 300.f}, {880.f, 140.f});
  const float spacing = 300.f, first = -spacing * (static_cast<float>(kProducts.size()) - 1.f) / 2.f;
  for (std::size_t i = 0; i < kProducts.size(); ++i) {
    const float x = first + spacing * static_cast<float>(i);
    auto* box = ui::MakeImage(view.panel, kProducts[i], engine::art::kInterfaceAtlas, "panel_dark",
                              {0.5f, 0.5f}, {x, -60.f}, {280.f, 460.f});
    box->type = engine::ui::Image::Type::Sliced;
    auto* icon = ui::MakeImage(box->gameObject(), "Icon", DisplayItem::kIconAtlas, "icon_209_4_5",
                               {0.5f, 0.5f}, {0.f, 90.f}, {170.f, 170.f});
    icon->preserveAspect = true;
    icon->raycastTarget = false;
    // Filled in step with packControllers: SetUpAmountItem pairs label and controller by index.
    canvas->textAmount.emplace_back(popup::Label(box->gameObject(), "TextAmount", "", 48.f, {0.f, -40.f},
                                                 {260.f, 70.f}, engine::Color::White()));
    auto* controller =
        offer::StoreButton(box->gameObject(), kProducts[i], "hourglass", {0.f, -160.f}, {240.f, 100.f});
    canvas->packControllers.emplace_back(controller);
  }
  popup::Bind<HourglassCanvas>(view.close, canvas, [](HourglassCanvas& c) { c.OnClickClose(); });
  // Activated once the labels and controllers are stored, since Start leads to SetUpAmountItem,
  // which walks both lists.
  view.root->SetActive(true);
  // The labels follow on the next frame, after the pack handler's grant.
  engine::Ref<HourglassCanvas> self(canvas);
  for (auto* iap : view.panel->GetComponentsInChildren<WexelIAPButton>(true)) {
    iap->onPurchaseComplete.AddListener([self](const PurchasedProduct&) {
      engine::MainThreadJobQueue::Instance().Enqueue([self] {
        if (auto* c = self.Get()) c->OnCompletePurchase();
      });
    });
  }
  if (auto* data = DataController::Existing()) data->showPopup = true;
  canvas->OnShow(PanelType::none);
  return canvas;
}

void HourglassCanvas::Start() {
  BasePanel::Start();
  Open(true);
}

// `recompute` derives the time left from the stored start, so the window runs on while the panel
// is closed: opened 600 s after the first time, 3000 s remain; after two hours the value is
// negative and the plain text shows. A purchase passes false and keeps the running count.
void HourglassCanvas::Open(bool recompute) {
  if (recompute) {
    const double now = OfferTime::Now();
    // A stamp of 0 means the offer was not opened before; later openings keep the first start.
    if (OfferTime::Stamp(kStartKey, 0) == 0) OfferTime::SetStamp(kStartKey, now);
    // A float stamp may round up to a minute into the future; the window never outlasts its length.
    packLifeTime = std::min(originPackLifeTime, originPackLifeTime + OfferTime::Stamp(kStartKey, 0) - now);
  }
  // Buying the first two products ends the countdown early; the third is not looked at.
  const bool firstTwoBought = kProducts.size() >= 2 && Bought(kProducts[0]) && Bought(kProducts[1]);
  if (firstTwoBought) {
    StopCoroutine(countDown_);
    countDown_ = {};
  } else if (OfferTime::Stamp(kStartKey, 0) != 0 && packLifeTime > 0) {
    SetUpAmountItem();
    // A purchase can come here while the routine runs; a second one would take two seconds off
    // packLifeTime for each that passes.
    if (!countDown_.IsRunning()) countDown_ = StartCoroutine(Countdown());
    return;
  }
  SetUpAmountItem();
  if (auto* t = textDescription.Get()) t->text = Plain();
}

void HourglassCanvas::SetUpAmountItem() {
  for (std::size_t i = 0; i < packControllers.size(); ++i) {
    auto* controller = packControllers[i].Get();
    if (!controller) continue;
    const int amount = AmountFor(controller->packId);
    controller->SetUpAmountPack(amount);
    if (i < textAmount.size()) {
      if (auto* t = textAmount[i].Get()) t->text = "X" + std::to_string(amount);
    }
  }
}

void HourglassCanvas::OnCompletePurchase() { Open(false); }

// Counts the member down by one per wait, so Open can see the time left while the routine is
// running. At the end the description turns to the plain text.
engine::Routine HourglassCanvas::Countdown() {
  while (packLifeTime > 0) {
    if (auto* t = textDescription.Get()) t->text = CountdownLine(packLifeTime);
    co_await engine::WaitForSeconds{1.f};
    packLifeTime -= 1;
  }
  if (auto* t = textDescription.Get()) t->text = Plain();
  SetUpAmountItem();
}

void HourglassCanvas::OnClickClose() {
  // Stopped first, so the description no longer changes while the panel closes.
  StopCoroutine(countDown_);
  Close();
}

}  // namespace mk

/*
 * Builds the purchase overlay and switches its panel between processing, failed and hidden. The
 * static calls work on the single instance and do nothing when there is none. A failure sets
 * autoClose, which arms both ways out: the timer in Update and the double tap that OverlayPress
 * passes to OnPress.
 */
#include "monetization/store/IAPTransactionStatus.h"

#include "platform/GameObject.h"
#include "platform/Time.h"
#include "platform/art/DrawnArt.h"
#include "platform/ui/PointerEvents.h"
#include "platform/ui/UiFactory.h"
#include "ui/popup/PopupView.h"

namespace mk {

namespace {

// The overlay's dim takes every press, so the player cannot buy twice.
class OverlayPress final : public engine::Component, public engine::ui::IPointerDownHandler {
 public:
  void OnPointerDown(engine::ui::PointerEventData&) override {
    if (auto* status = IAPTransactionStatus::instance()) status->OnPress();
  }
};

// Overlays and their clocks keep running while a popup pauses the game.
double Now() { return engine::Time::unscaledTime(); }

}  // namespace

IAPTransactionStatus* IAPTransactionStatus::Build() {
  namespace ui = engine::ui::factory;
  auto* canvas = ui::MakeCanvas("IAPTransactionStatus", 480)->gameObject();
  auto* status = canvas->AddComponent<IAPTransactionStatus>();
  auto* dim = ui::MakeFill(canvas, "Panel", engine::Color{0.f, 0.f, 0.f, 0.6f});
  dim->gameObject()->AddComponent<OverlayPress>();
  // The dim is the parent of the box and both texts, so switching it hides them together while the
  // canvas object that carries this component stays active.
  status->panel = dim->gameObject();
  ui::MakeImage(status->panel, "Box", engine::art::kInterfaceAtlas, "panel", {0.5f, 0.5f}, {0.f, 0.f},
                {860.f, 520.f});
  status->transactionStatus =
      ui::MakeText(status->panel, "TransactionStatus", popup::Tr("txt_purchase_processing", "Processing"),
                   64.f, {0.5f, 0.5f}, {0.f, 120.f}, {800.f, 110.f});
  status->buyStatus =
      ui::MakeText(status->panel, "BuyStatus", "", 36.f, {0.5f, 0.5f}, {0.f, -70.f}, {780.f, 260.f});
  status->panel->SetActive(false);
  return status;
}

void IAPTransactionStatus::OpenTransactionOverlay() {
  auto* self = instance();
  if (!self) return;
  // Both texts are reset because an earlier failure leaves its own words in them.
  if (auto* t = self->transactionStatus.Get()) t->text = popup::Tr("txt_purchase_processing", "Processing");
  if (auto* t = self->buyStatus.Get()) t->text = "";
  if (self->panel) self->panel->SetActive(true);
}

void IAPTransactionStatus::ShowStatus(bool isSuccess, const PurchasedProduct* product,
                                      const std::string& failureDescription) {
  auto* self = instance();
  // While a failure is on show, autoClose turns later results away here, so its text stays until
  // it closes.
  if (!self || self->autoClose) return;
  if (isSuccess) {
    self->Hide();
  } else {
    if (auto* t = self->transactionStatus.Get()) t->text = popup::Tr("txt_purchase_failed", "Failed");
    // Without a product only the heading changes, as the detail text starts with the product id.
    if (product) {
      if (auto* t = self->buyStatus.Get()) {
        t->text = product->productId + "\n" + failureDescription + "\n\n<color=#005ed2>" +
                  popup::Tr("txt_double_tap_close", "Double tap to close.") + "</color>";
      }
    }
    if (self->panel) self->panel->SetActive(true);
    self->autoClose = true;
  }
  self->timeStamp = Now();
}

void IAPTransactionStatus::OnPress() {
  const double now = Now();
  // A clickTimeStamp of -1 means no press yet, so the first press cannot close anything. Presses
  // at 10.00 and 10.20 are 0.20 s apart, under the limit of 0.25, and close a shown failure.
  if (autoClose && clickTimeStamp >= 0 && now - clickTimeStamp < kDoubleTapSeconds) {
    Hide();
    autoClose = false;
  }
  clickTimeStamp = now;
}

void IAPTransactionStatus::Update() {
  if (autoClose && Now() - timeStamp > kAutoCloseSeconds) {
    Hide();
    autoClose = false;
  }
}

void IAPTransactionStatus::Hide() {
  if (panel) panel->SetActive(false);
}

}  // namespace mk

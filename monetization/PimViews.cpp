/*
 * Builds and runs the on-screen side of the house ads: a full-screen view with a countdown and
 * reward, a full-screen picture, and a small icon. Each Spawn creates the widgets, fills the
 * component's fields and binds the buttons; Update then runs the countdown or delay. The
 * full-screen views end in their close handlers, which destroy the view and run a callback, while
 * the icon stays or switches itself off. All of them share PimAdView, which opens the link on a
 * tap and reports the click once the player is back in the app.
 */
#include "monetization/PimViews.h"

#include <filesystem>

#include "core/config/FirebaseServiceController.h"
#include "monetization/PimAdsController.h"
#include "platform/Application.h"
#include "platform/Random.h"
#include "platform/Scene.h"
#include "platform/Time.h"
#include "platform/UrlOpener.h"
#include "platform/art/DrawnArt.h"
#include "platform/render/PixelImage.h"
#include "platform/render/Sprite.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiFactory.h"
#include "ui/popup/PopupView.h"

namespace mk {
namespace {

namespace ui = engine::ui::factory;

constexpr int kSortingOrder = 900;
// Checked on width and height after decoding, so a larger picture never reaches the atlas.
constexpr int kMaxImageSide = 2048;
constexpr const char* kAtlas = "CrossPromo";

// Accepts exactly one digit: "7" gives 7, while "12" and an empty text give 0.
int TypeNumber(const std::string& type) {
  return type.size() == 1 && type[0] >= '0' && type[0] <= '9' ? type[0] - '0' : 0;
}

bool Landscape(const AdsElement& element) { return element.type == "7" || element.type == "5"; }

// The listener holds a Ref, so a press after the owner is gone does nothing. T is deduced from
// both the owner and the handler and must agree, which is why callers cast their view to
// PimAdView* to bind OnClickAds.
template <class T>
void Bind(engine::ui::Button* button, T* owner, void (T::*handler)()) {
  engine::Ref<T> self(owner);
  button->onClick.AddListener([self, handler] {
    if (auto* p = self.Get()) (p->*handler)();
  });
}

// The full-screen frame of a house ad: a backdrop, a labelled creative area and its title.
engine::GameObject* Frame(const char* name, const AdsElement& element, const char* title,
                          engine::ui::Image** creative) {
  auto* root = ui::MakeCanvas(name, kSortingOrder)->gameObject();
  // A scene change does not remove the ad, so the close handlers have to destroy this root
  // themselves.
  engine::SceneManager::DontDestroyOnLoad(root);
  ui::MakeFill(root, "Backdrop", engine::Color{0.06f, 0.07f, 0.1f, 0.97f});
  ui::MakeText(root, "Title", title, 46.f, {0.5f, 1.f}, {0.f, -60.f}, {1000.f, 120.f}, engine::Color::White())
      ->alignment = engine::ui::TextAnchor::MiddleCenter;
  // Both shapes are close to 16:9, lying or standing: 1000 / 563 and 1138 / 640 are each about
  // 1.78.
  const engine::Vec2 size = Landscape(element) ? engine::Vec2{1000.f, 563.f} : engine::Vec2{640.f, 1138.f};
  auto* image = ui::MakeImage(root, "Creative", "", "", {0.5f, 0.5f}, {0.f, 60.f}, size);
  // A dark panel stands in for the creative until ShowImage sets a sprite and turns the colour
  // white.
  image->color = engine::Color{0.2f, 0.22f, 0.3f, 1.f};
  *creative = image;
  return root;
}

}  // namespace

// --- shared -----------------------------------------------------------------------

void PimAdView::OnClickAds() {
  // Raised before the link opens, so the flag is already set when the app is paused and resumed.
  shouldUpdateAdsStatus = true;
  engine::UrlOpener::Open(adsData.targetUrl);
}

// Acts on the resume, not on the pause. Clearing the flag makes several taps before one resume
// count as a single click.
void PimAdView::OnApplicationPause(bool paused) {
  if (paused || !shouldUpdateAdsStatus) return;
  shouldUpdateAdsStatus = false;
  if (auto* network = PimAdsController::instance())
    network->UpdateAdsCampaign(adsData.id, 2, TypeNumber(adsData.type));
}

// Hides the image and returns false when the file's time cannot be read, the PNG does not load, or
// a side is over the limit.
bool PimAdView::ShowImage(engine::ui::Image* image, const AdsElement& element) {
  engine::render::PixelImage pixels;
  const auto path = element.GetAdsPath();
  std::error_code ec;
  const auto stamp = std::filesystem::last_write_time(path, ec);
  if (ec || !engine::render::PixelImage::LoadPng(path.string(), pixels) || pixels.width() > kMaxImageSide ||
      pixels.height() > kMaxImageSide) {
    image->gameObject()->SetActive(false);
    return false;
  }
  // Named with the file's time, so a re-downloaded creative is not shown stale.
  const std::string name = element.name + "@" + std::to_string(stamp.time_since_epoch().count());
  auto* atlas = engine::render::Sprites::Atlas(kAtlas);
  // The atlas is created on first use, and a picture already in it under the same name is reused,
  // not added again.
  if (!atlas) atlas = &engine::render::Sprites::CreateAtlas(kAtlas);
  if (!atlas->Has(name)) atlas->Add(name, pixels);
  image->sprite = atlas->GetSprite(name);
  image->color = engine::Color::White();
  image->preserveAspect = true;
  return true;
}

// --- video ---------------------------------------------------------------------------

PimVideoAds* PimVideoAds::Spawn(const AdsElement& element, AdAction onCloseAndReward, AdAction onClose) {
  engine::ui::Image* creative = nullptr;
  auto* root = Frame(kObjectName, element, "House ad \u2014 video from the publisher's own games", &creative);
  auto* label =
      ui::MakeText(creative->gameObject(), "Placeholder", "Video creative\n(no video player on this device)",
                   44.f, {0.5f, 0.5f}, {0.f, 0.f}, {560.f, 300.f}, engine::Color{0.85f, 0.87f, 0.95f, 1.f});
  label->alignment = engine::ui::TextAnchor::MiddleCenter;
  auto* view = root->AddComponent<PimVideoAds>();
  view->adsData = element;
  view->onCloseAndReward = std::move(onCloseAndReward);
  view->onClose = std::move(onClose);
  auto* tap = creative->gameObject()->AddComponent<engine::ui::Button>();
  tap->targetGraphic = creative;
  Bind(tap, static_cast<PimAdView*>(view), &PimAdView::OnClickAds);
  view->countDownCircle = ui::MakeImage(root, "CountDownCircle", engine::art::kInterfaceAtlas, "bar_fill",
                                        {0.5f, 0.f}, {0.f, 260.f}, {600.f, 40.f});
  view->countDownCircle->type = engine::ui::Image::Type::Filled;
  view->countDownCircle->fillMethod = engine::ui::Image::FillMethod::Horizontal;
  view->countDownText = ui::MakeText(root, "CountDownText", "", 56.f, {0.5f, 0.f}, {0.f, 170.f},
                                     {600.f, 100.f}, engine::Color::White());
  view->countDownText->alignment = engine::ui::TextAnchor::MiddleCenter;
  auto* install = ui::MakeButton(root, "InstallBtn", popup::Tr("txt_install", "Install"), "btn_green",
                                 {0.5f, 0.f}, {-230.f, 80.f}, {400.f, 120.f});
  Bind(install, static_cast<PimAdView*>(view), &PimAdView::OnClickAds);
  auto* close = ui::MakeButton(root, "CloseBtn", popup::Tr("txt_close", "Close"), "btn_red", {0.5f, 0.f},
                               {230.f, 80.f}, {400.f, 120.f});
  Bind(close, view, &PimVideoAds::OnClickClose);
  view->installBtn = install->gameObject();
  view->closeBtn = close->gameObject();
  view->installBtn->SetActive(false);
  view->closeBtn->SetActive(false);
  // Marks the start of the current second; the first step comes one real second from here.
  view->tick_ = engine::Time::unscaledTime();
  view->Refresh();
  return view;
}

// Sets every countdown widget from eslapseTime, so it has to run after each change of it. With a
// waitTime of 10 and 3 seconds gone, the text is 7 and the bar is 0.7 full. waitTime must be above
// zero, as it is a divisor.
void PimVideoAds::Refresh() {
  const bool done = eslapseTime >= waitTime;
  countDownText->text = done ? "" : std::to_string(static_cast<int>(waitTime - eslapseTime));
  countDownCircle->fillAmount = 1.f - eslapseTime / waitTime;
  countDownCircle->gameObject()->SetActive(!done);
  closeBtn->SetActive(done);
  installBtn->SetActive(done);
}

void PimVideoAds::Update() {
  // Whole seconds of real time, as a one-second countdown counts them.
  while (eslapseTime < waitTime && engine::Time::unscaledTime() - tick_ >= 1.0) {
    tick_ += 1.0;
    eslapseTime += 1.f;
    Refresh();
  }
}

void PimVideoAds::OnClickClose() {
  // A second press before the object is gone must not pay the reward twice.
  if (closed_) return;
  closed_ = true;
  engine::Destroy(gameObject());
  // Exactly one of the two callbacks is taken. With a waitTime of 10, 9 counted seconds lead to
  // onClose and 10 to the reward. It is moved into a local so that the call does not depend on
  // this component's fields after Destroy.
  AdAction action = eslapseTime > waitTime - 1 ? std::move(onCloseAndReward) : std::move(onClose);
  if (action) action();
}

// --- image -----------------------------------------------------------------------------

PimInterstitialAds* PimInterstitialAds::Spawn(const AdsElement& element, AdAction onIntersAdsClosed) {
  engine::ui::Image* creative = nullptr;
  auto* root = Frame(kObjectName, element, "House ad \u2014 from the publisher's own games", &creative);
  auto* view = root->AddComponent<PimInterstitialAds>();
  view->adsData = element;
  view->onIntersAdsClosed = std::move(onIntersAdsClosed);
  ShowImage(creative, element);
  auto* tap = creative->gameObject()->AddComponent<engine::ui::Button>();
  tap->targetGraphic = creative;
  Bind(tap, static_cast<PimAdView*>(view), &PimAdView::OnClickAds);
  auto* close = ui::MakeButton(root, "CloseBtn", popup::Tr("txt_close", "Close"), "btn_red", {0.5f, 0.f},
                               {0.f, 100.f}, {400.f, 120.f});
  Bind(close, view, &PimInterstitialAds::OnClickClose);
  view->closeBtn = close->gameObject();
  view->closeBtn->SetActive(false);
  view->tick_ = engine::Time::unscaledTime();
  // Stops game time while the ad is up; OnClickClose sets the scale to 1 again, so the view has to
  // be closed through it.
  engine::Time::SetTimeScale(0.f);
  return view;
}

void PimInterstitialAds::Update() {
  // Has to count unscaled time: Spawn set the time scale to 0, so scaled time would stand still
  // and the close button would never appear.
  while (eslapseTime < waitTime && engine::Time::unscaledTime() - tick_ >= 1.0) {
    tick_ += 1.0;
    eslapseTime += 1.f;
  }
  if (eslapseTime >= waitTime) closeBtn->SetActive(true);
}

void PimInterstitialAds::OnClickClose() {
  if (closed_) return;
  closed_ = true;
  engine::Destroy(gameObject());
  AdAction action = std::move(onIntersAdsClosed);
  // The callback runs while game time is still stopped; the scale is set after it returns.
  if (action) action();
  engine::Time::SetTimeScale(1.f);
}

// --- icon --------------------------------------------------------------------------------

PimAdsIcon* PimAdsIcon::Spawn(engine::GameObject* parent, engine::Vec2 anchor, engine::Vec2 position) {
  auto* holder = engine::ui::RectTransform::Create(kObjectName, parent);
  holder->Place(anchor, position, {180.f, 180.f});
  auto* frame = ui::MakeImage(holder->gameObject(), "Frame", engine::art::kInterfaceAtlas, "frame_select",
                              {0.5f, 0.5f}, {0.f, 0.f}, {180.f, 180.f});
  auto* image =
      ui::MakeImage(frame->gameObject(), "AdsImage", "", "", {0.5f, 0.5f}, {0.f, 0.f}, {150.f, 150.f});
  auto* icon = holder->gameObject()->AddComponent<PimAdsIcon>();
  icon->frame = frame->gameObject();
  icon->adsImage = image;
  auto* tap = image->gameObject()->AddComponent<engine::ui::Button>();
  tap->targetGraphic = image;
  Bind(tap, static_cast<PimAdView*>(icon), &PimAdView::OnClickAds);
  // Only the frame is hidden. The holder stays active, so that Start and Update can run and Reveal
  // can show the frame later.
  frame->gameObject()->SetActive(false);
  return icon;
}

// Decides once whether the icon takes part. Without a controller, a server answer or the needed
// player level, it switches its own object off and the delay never starts.
void PimAdsIcon::Start() {
  auto* network = PimAdsController::instance();
  const bool visible =
      network && network->IsReachable() && FirebaseServiceController::PlayerLevel() >= kMinLevel;
  if (!visible) {
    gameObject()->SetActive(false);
    return;
  }
  frame->SetActive(false);
  startedAt_ = engine::Time::time();
  waiting_ = true;
}

void PimAdsIcon::Update() {
  // The delay is in game time, so it stands still while an interstitial holds the time scale at 0.
  if (!waiting_ || engine::Time::time() - startedAt_ < delay) return;
  waiting_ = false;
  Reveal();
}

void PimAdsIcon::Reveal() {
  frame->SetActive(true);
  auto* network = PimAdsController::instance();
  // Read after the delay, so creatives stored in the meantime count too. A missing controller
  // gives an empty list and takes the same way out as having nothing to offer.
  const auto offered = network ? network->GetAdsElementWithType("1") : std::vector<AdsElement>{};
  if (offered.empty()) {
    gameObject()->SetActive(false);
    return;
  }
  adsData = offered[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(offered.size())))];
  if (!ShowImage(adsImage, adsData)) {
    gameObject()->SetActive(false);
    return;
  }
  // The controller cannot be null here, since that case returned with the empty list. The show is
  // reported only after the picture has loaded.
  network->UpdateAdsCampaign(adsData.id, 1, 1);
}

}  // namespace mk

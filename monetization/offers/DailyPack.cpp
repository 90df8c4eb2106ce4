/*
 * Draws up to three store packs a day, one from each pool of names, and offers them through a menu
 * icon and a panel. The draw lives as JSON in the preference store; icon and panel each hold a
 * copy in `psd` and refresh it through DailyPackDraw::Read, which draws anew once the stored day
 * is over. A purchase turns an entry from "0" to "1" in MarkBought, then PackUpdate rebuilds the
 * panel and sends OnBuyDailyPack, on which the icon reads again. Both restart themselves at noon
 * and midnight through TurnCountdown.
 */
#include "monetization/offers/DailyPack.h"

#include <cmath>
#include <functional>
#include <utility>

#include "core/messaging/MessageManager.h"
#include "core/store/DataController.h"
#include "core/util/ToolHelper.h"
#include "monetization/offers/OfferParts.h"
#include "monetization/offers/OfferTime.h"
#include "monetization/store/Pack.h"
#include "monetization/store/PackController.h"
#include "monetization/store/WexelIAPButton.h"
#include "platform/Application.h"
#include "platform/GameObject.h"
#include "platform/JsonMapping.h"
#include "platform/Log.h"
#include "platform/MainThreadJobQueue.h"
#include "platform/PreferenceStore.h"
#include "platform/Random.h"
#include "platform/Scene.h"
#include "platform/art/DrawnArt.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiFactory.h"
#include "ui/popup/PopupView.h"
#include "ui/topbar/TopBarController.h"

namespace mk {

namespace {

// Gives 0 while no game data exists; that is below kFirstLevel, so the icon stays hidden until a
// level is known.
int PlayerLevel() {
  auto* data = DataController::Existing();
  return data && data->gameData ? data->Level() : 0;
}

// Shows the time left to the draw's next turn (noon or midnight) on `text`, then
// runs `atEnd`. The end restarts the owner's countdown, which stops this
// routine, so `atEnd` runs from the job queue rather than from inside it.
engine::Routine TurnCountdown(engine::Ref<engine::ui::Text> text, std::function<void()> atEnd) {
  // The end is fixed once and the time left is measured against the clock after each wait, so late
  // frames do not add up to a drift.
  const double target = OfferTime::Now() + DailyPackDraw::SecondsToNextTurn(OfferTime::Now());
  double left = target - OfferTime::Now();
  while (left > 0) {
    if (auto* t = text.Get()) t->text = OfferTime::ClockText(left);
    co_await engine::WaitForSecondsRealtime{1.f};
    left = target - OfferTime::Now();
  }
  engine::MainThreadJobQueue::Instance().Enqueue(std::move(atEnd));
}

void Send(WexelMessageType type) {
  if (auto* bus = MessageManager::Instance()) bus->SendMessage(Message(type));
}

// Picks one of the first `n` names, or of the whole pool when it holds fewer: n = 4 with six names
// chooses among the first four. An empty pool or an `n` of 0 or less gives an empty string, which
// ResetPackage skips.
std::string Drawn(const std::vector<std::string>& pool, int n) {
  const int count = std::min<int>(n, static_cast<int>(pool.size()));
  if (count <= 0) return {};
  return pool[static_cast<std::size_t>(engine::Random::Range(0, count))];
}

}  // namespace

// --- the draw ---------------------------------------------------------------------

const DailyPackDraw::Pools& DailyPackDraw::DefaultPools() {
  // Built on the first call and kept from then on. The order matters: a tier of 2 leaves
  // "name_daily1_1" and "name_daily1_2" in play for the first pool.
  static const Pools pools = [] {
    Pools p(3);
    for (int pool = 1; pool <= 3; ++pool) {
      for (int n = 1; n <= 6; ++n)
        p[pool - 1].push_back("name_daily" + std::to_string(pool) + "_" + std::to_string(n));
    }
    return p;
  }();
  return pools;
}

// At level 20 the icon puts 2 names in play and the panel 4; at level 30 it is 4 and 6. The tier
// counts only when a new draw is made, so whichever of the two reads first that day settles it.
int DailyPackDraw::IconTier(int level) { return level < 22 ? 2 : level < 42 ? 4 : 6; }
int DailyPackDraw::PanelTier(int level) { return level < 14 ? 2 : level < 22 ? 4 : 6; }

PackStaterData DailyPackDraw::ResetPackage(int n, const Pools& pools) {
  PackStaterData draw;
  draw.TimeStamp = OfferTime::Now();
  // A pool the content left short draws from what it has; an empty one gives no entry.
  const auto pool = [&](std::size_t i) -> const std::vector<std::string>& {
    static const std::vector<std::string> none;
    return i < pools.size() ? pools[i] : none;
  };
  const std::string first = Drawn(pool(0), n), second = Drawn(pool(1), n);
  std::string third;
  // When the first two names both contain "sale", the third is the first name of its pool instead
  // of a random one. The default names lack that word, so this concerns pools passed in by a
  // caller.
  if (first.find("sale") != std::string::npos && second.find("sale") != std::string::npos) {
    third = pool(2).empty() ? std::string() : pool(2).front();
  } else {
    third = Drawn(pool(2), n);
  }
  for (const auto& name : {first, second, third}) {
    if (name.empty()) {
      engine::Log::Error("the daily pack pools are empty; the offer draws fewer packs");
      continue;
    }
    draw.Pack.emplace_back(name, "0");
  }
  engine::PreferenceStore::Current().SetString(kKey, engine::JsonMapping::Serialize(draw));
  return draw;
}

PackStaterData DailyPackDraw::Read(int n, const Pools& pools) {
  auto& prefs = engine::PreferenceStore::Current();
  if (prefs.HasKey(kKey)) {
    // A text that cannot be parsed falls through to a new draw, just as a missing key or an
    // outdated stamp does.
    try {
      auto draw = engine::JsonMapping::Deserialize<PackStaterData>(prefs.GetString(kKey));
      if (!ToolHelper::IsPassNextDay(draw.TimeStamp)) return draw;
    } catch (const std::exception& e) {
      engine::Log::Warning("the stored daily pack draw is unreadable ({}); drawing again", e.what());
    }
  }
  return ResetPackage(n, pools);
}

bool DailyPackDraw::AnyLeft(const PackStaterData& draw) {
  for (const auto& entry : draw.Pack) {
    if (entry.Value == "0") return true;
  }
  return false;
}

// Parses the stored text itself instead of calling Read, so a missing, unreadable or outdated draw
// gives false and a purchase does not set off a new draw.
bool DailyPackDraw::MarkBought(const std::string& packName, bool flush) {
  auto& prefs = engine::PreferenceStore::Current();
  if (!prefs.HasKey(kKey)) return false;
  PackStaterData draw;
  try {
    draw = engine::JsonMapping::Deserialize<PackStaterData>(prefs.GetString(kKey));
  } catch (const std::exception&) {
    return false;
  }
  if (ToolHelper::IsPassNextDay(draw.TimeStamp)) return false;
  for (auto& entry : draw.Pack) {
    // An entry already at "1" does not match, so a second report of the same purchase changes
    // nothing and gives false.
    if (entry.Key == packName && entry.Value == "0") {
      entry.Value = "1";
      prefs.SetString(kKey, engine::JsonMapping::Serialize(draw));
      if (flush) prefs.Save();
      return true;
    }
  }
  return false;
}

void DailyPackDraw::RecordPurchase(const std::string& productId) {
  // The grant knows the product id while the draw stores pack names, hence the lookup. A product
  // that is not drawn today leaves the draw as it is.
  if (const auto pack = IAPPackHelper::GetPack(productId)) MarkBought(pack->PackName, false);
}

double DailyPackDraw::SecondsToNextTurn(double now) {
  // For now = 309200 the day began at 259200 and its noon, 302400, has passed, so the target is
  // 345600 and 36400 s remain. Exactly at noon the target is already midnight, so the result stays
  // above 0 and at most 43200.
  const double midnight = std::floor(now / 86400.0) * 86400.0;
  const double target = now < midnight + 43200.0 ? midnight + 43200.0 : midnight + 86400.0;
  return target - now;
}

// --- the icon ---------------------------------------------------------------------

DailyOfferIcon* DailyOfferIcon::Spawn(engine::GameObject* parent, engine::Vec2 position, bool mergeCopy) {
  auto* holder = engine::GameObject::Create(kObjectName, parent);
  // Inactive until the fields are set, so that Start, which runs Init, finds the label, the button
  // and the merge flag in place.
  holder->SetActive(false);
  auto* button = offer::MenuIcon(holder, "Button", "icon_Coin", position);
  auto* icon = holder->AddComponent<DailyOfferIcon>();
  // The component sits on the holder and `go` is the button below it. Init hides just `go`, so
  // countdown and messages go on while the icon is hidden.
  icon->go = button->gameObject();
  icon->isInGameMerge = mergeCopy;
  popup::Label(icon->go, "Title", popup::Tr("txt_daily_offer", "Daily"), 30.f, {0.f, 40.f}, {160.f, 50.f},
               engine::Color::White())
      ->bold = true;
  icon->countdownText = popup::Label(icon->go, "CountdownText", "", 28.f, {0.f, -85.f}, {200.f, 40.f});
  popup::Bind<DailyOfferIcon>(button, icon, [](DailyOfferIcon& i) { i.OnClick(); });
  holder->SetActive(true);
  return icon;
}

void DailyOfferIcon::Start() {
  if (auto* bus = MessageManager::Instance()) {
    for (auto type : {WexelMessageType::OnDataChange, WexelMessageType::OnLoadingCompleted,
                      WexelMessageType::OnBuyDailyPack}) {
      bus->AddSubcriber(type, this);
    }
    // OnDestroy unsubscribes only if this is set; its list of types has to match the one above.
    subscribed_ = true;
  }
  Init();
}

void DailyOfferIcon::OnDestroy() {
  if (!subscribed_) return;
  if (auto* bus = MessageManager::Instance()) {
    for (auto type : {WexelMessageType::OnDataChange, WexelMessageType::OnLoadingCompleted,
                      WexelMessageType::OnBuyDailyPack}) {
      bus->RemoveSubcriber(type, this);
    }
  }
}

void DailyOfferIcon::Handle(const Message& message) {
  if (message.type == WexelMessageType::OnBuyDailyPack ||
      message.type == WexelMessageType::OnLoadingCompleted)
    Init();
}

void DailyOfferIcon::OnClick() { DailyPackPanelController::Spawn(); }

void DailyOfferIcon::Init() {
  // One countdown per icon: a new Init replaces the running one. Noon only
  // re-reads the draw; midnight brings a new one.
  StopAllCoroutines();
  engine::Ref<DailyOfferIcon> self(this);
  StartCoroutine(TurnCountdown(countdownText, [self] {
    if (auto* icon = self.Get()) icon->Init();
  }));
  const int level = PlayerLevel();
  psd = DailyPackDraw::Read(DailyPackDraw::IconTier(level));
  const bool visible = level >= kFirstLevel && DailyPackDraw::AnyLeft(psd);
  if (!go) return;
  // Init can hide a merge copy but does not show it again; other icons follow `visible` both ways.
  if (!visible) {
    go->SetActive(false);
  } else if (!isInGameMerge) {
    go->SetActive(true);
  }
}

// --- the panel ------------------------------------------------------------------------

void BoxElement::SetVisible(bool visible) { gameObject()->SetActive(visible); }
bool BoxElement::IsVisible() const { return gameObject()->activeSelf(); }

void StarterPackController::Start() { Init(); }

void StarterPackController::PackUpdate() {
  // The panel reads first, so a draw it has to make uses the panel's tier and is already stored
  // when the message makes the icon read.
  Init();
  Send(WexelMessageType::OnBuyDailyPack);
}

void StarterPackController::Init() {
  StopAllCoroutines();
  engine::Ref<StarterPackController> self(this);
  StartCoroutine(TurnCountdown(countdownText, [self] {
    if (auto* c = self.Get()) c->PackUpdate();
  }));
  for (auto* cell : packsActive) cell->SetVisible(false);
  packsActive.clear();
  psd = DailyPackDraw::Read(DailyPackDraw::PanelTier(PlayerLevel()));
  if (!DailyPackDraw::AnyLeft(psd)) {
    if (auto* panel = GetComponent<DailyPackPanelController>()) panel->Close();
    return;
  }
  // The drawn entries, in draw order, each in the cell named after its pack.
  int index = 0;
  for (const auto& entry : psd.Pack) {
    for (auto* cell : cells) {
      if (cell->gameObject()->name() != entry.Key) continue;
      if (entry.Value == "0") {
        // Index counts the shown cells, not the drawn entries: with the first pack bought, the
        // second pack's cell gets 0.
        cell->Index = index++;
        cell->SetVisible(true);
        packsActive.push_back(cell);
      }
    }
  }
  // The shown cells sit side by side.
  const float spacing = 300.f, first = -spacing * (static_cast<float>(packsActive.size()) - 1.f) / 2.f;
  for (std::size_t i = 0; i < packsActive.size(); ++i) {
    if (auto* rect = packsActive[i]->gameObject()->GetComponent<engine::ui::RectTransform>()) {
      rect->SetAnchoredPosition({first + spacing * static_cast<float>(i), 20.f});
    }
  }
}

DailyPackPanelController* DailyPackPanelController::Spawn() {
  namespace ui = engine::ui::factory;
  PopupView view = PopupView::Build(kObjectName, popup::Tr("txt_daily_offer_title", "Daily offer"),
                                    {1000.f, 1000.f}, true);
  // Inactive while it is built, because StarterPackController::Init needs the cells and the
  // countdown label. Both components share this root so that Init can find the panel with
  // GetComponent and close it.
  view.root->SetActive(false);
  auto* panel = view.root->AddComponent<DailyPackPanelController>();
  auto* content = view.root->AddComponent<StarterPackController>();
  content->countdownText = popup::Label(view.panel, "CountdownText", "", 44.f, {0.f, 330.f}, {600.f, 70.f});
  // One cell per drawn entry, named after its pack (the draw names the packs of the catalogue).
  const auto draw = DailyPackDraw::Read(DailyPackDraw::PanelTier(PlayerLevel()));
  for (const auto& entry : draw.Pack) {
    const auto pack = IAPPackHelper::GetPackByName(entry.Key);
    if (!pack) {
      engine::Log::Error("daily pack {} is not in the catalogue", entry.Key);
      continue;
    }
    auto* box = ui::MakeImage(view.panel, entry.Key, engine::art::kInterfaceAtlas, "panel_dark", {0.5f, 0.5f},
                              {0.f, 20.f}, {280.f, 520.f});
    box->type = engine::ui::Image::Type::Sliced;
    auto* cell = box->gameObject()->AddComponent<BoxElement>();
    for (std::size_t i = 0; i < pack->Items.size(); ++i) {
      popup::Label(box->gameObject(), "Item" + std::to_string(i),
                   popup::Tr("name_" + pack->Items[i].Key, pack->Items[i].Key) + " x" + pack->Items[i].Value,
                   30.f, {0.f, 180.f - 70.f * static_cast<float>(i)}, {260.f, 60.f}, engine::Color::White());
    }
    offer::StoreButton(box->gameObject(), pack->PackID, "daily_pack", {0.f, -190.f}, {240.f, 100.f});
    // The entry is marked and its cell goes on the next frame, after the pack
    // handler's grant (hiding the cell inside the purchase would unbind it).
    engine::Ref<StarterPackController> self(content);
    const std::string name = entry.Key;
    if (auto* iap = box->gameObject()->GetComponentInChildren<WexelIAPButton>(true)) {
      iap->onPurchaseComplete.AddListener([self, name](const PurchasedProduct&) {
        engine::MainThreadJobQueue::Instance().Enqueue([self, name] {
          // Marked even when the panel is gone by now; only the refresh needs the controller.
          DailyPackDraw::MarkBought(name);
          if (auto* c = self.Get()) c->PackUpdate();
        });
      });
    }
    // StoreButton has activated the box; Init shows it again if its entry is not bought.
    cell->SetVisible(false);
    content->cells.push_back(cell);
  }
  auto* shop = popup::Button(view.panel, "BtnShop", popup::Tr("txt_shop", "Shop"), "btn_blue", {0.f, -370.f},
                             {300.f, 110.f});
  popup::Bind<DailyPackPanelController>(shop, panel, [](DailyPackPanelController& p) { p.OnBtnShopClick(); });
  popup::Bind<DailyPackPanelController>(view.close, panel,
                                        [](DailyPackPanelController& p) { p.OnBtnCloseClick(); });
  view.root->SetActive(true);
  if (auto* data = DataController::Existing()) data->showPopup = true;
  panel->OnShow(PanelType::none);
  return panel;
}

void DailyPackPanelController::OnBtnShopClick() {
  // A second tap while the panel closes would otherwise open the shop twice.
  if (IsClosing()) return;
  Close();
  // The panel lives 0.5 s after its close, long enough for the shop's 0.3 s wait.
  StartCoroutine([]() -> engine::Routine {
    // The lambda must capture nothing: it is a temporary, and its captures would be gone when the
    // routine resumes. Without a top bar in the scene no shop opens.
    co_await engine::WaitForSecondsRealtime{0.3f};
    if (auto* topBar = engine::SceneManager::FindObjectOfType<TopBarController>())
      topBar->OnClickOpenShop("", false);
  }());
}

}  // namespace mk

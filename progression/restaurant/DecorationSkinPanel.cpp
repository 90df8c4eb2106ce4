/*
 * Runs the skin chooser of one furniture piece, from laying out its cells to buying and applying a
 * look. Init spawns a cell for each skin from 1 up, and the cell of the active skin then taps
 * itself. A tap only sends OnChangeFurnitureSkin; the panel and its cells hear that message and
 * update the Apply button, the focus frames and the buy buttons from it. Ownership and prices are
 * read from DecorationDataController when needed. Apply and Close both raise event flags, then
 * leave the state, then look for an introduction to show.
 */
#include "progression/restaurant/DecorationSkinPanel.h"

#include "core/config/FirebaseServiceController.h"
#include "core/messaging/MessageManager.h"
#include "core/services/ProgressionServices.h"
#include "core/store/DataController.h"
#include "events/EventPreferenceKeys.h"
#include "events/merge/MergeEventServices.h"
#include "events/pass/PassEventServices.h"
#include "events/spin/SpinEventServices.h"
#include "monetization/AdsController.h"
#include "platform/Application.h"
#include "platform/PreferenceStore.h"
#include "platform/Scene.h"
#include "platform/art/DrawnArt.h"
#include "platform/ui/Layout.h"
#include "platform/ui/UiFactory.h"
#include "progression/DecorationDataController.h"
#include "progression/ProgressionPreferenceKeys.h"
#include "progression/restaurant/LoadingSequence.h"
#include "progression/restaurant/RestaurantScreen.h"
#include "ui/Palette.h"
#include "ui/popup/PopupView.h"
#include "ui/topbar/TopBarController.h"

namespace mk::restaurant {
namespace {

// The daily mission that counts looks bought.
constexpr int kLookBoughtMission = 9;

namespace ui = engine::ui::factory;
using engine::Color;

engine::PreferenceStore& Prefs() { return engine::PreferenceStore::Current(); }
DecorationDataController& Deco() { return *DecorationDataController::Instance(); }

// A missing row or an index outside the price list gives 0, the same as a free look, so callers
// cannot tell the two apart. With prices {0, 100, 250}, skin 2 gives 250 and skin 3 gives 0.
int PriceOf(int id, int skin) {
  const auto* row = Deco().GetDecorationData(id);
  if (!row || skin < 0 || skin >= static_cast<int>(row->skinPrices.size())) return 0;
  return row->skinPrices[static_cast<std::size_t>(skin)];
}

// The entry is a state: negative is locked, 0 is owned, above 0 is in use, as SetButtonBuy reads
// it. An unknown piece or an index outside the list gives -1 and so counts as locked.
int EntryOf(int id, int skin) {
  const auto* state = Deco().GetDecorationState(id);
  if (!state || skin < 0 || skin >= static_cast<int>(state->skins.size())) return -1;
  return state->skins[static_cast<std::size_t>(skin)];
}

// Stores nothing here; what happens is up to the subscribers, and without a bus nothing is sent.
// Close passes -1 to end the preview.
void Preview(int id, int skin) {
  if (auto* bus = MessageManager::Instance()) {
    bus->SendMessage(
        Message(WexelMessageType::OnChangeFurnitureSkin,
                {MessageValue(id), MessageValue(skin), MessageValue(false), MessageValue(false)}));
  }
}

void SetFlag(const char* key) { Prefs().SetInt(key, 1); }

}  // namespace

// --- DecorationSkinPanel ----------------------------------------------------------

DecorationSkinPanel* DecorationSkinPanel::Current() {
  return engine::SceneManager::FindObjectOfType<DecorationSkinPanel>();
}

void DecorationSkinPanel::Build(engine::GameObject* state) {
  auto* row = engine::ui::RectTransform::Create("BottomRegion", state);
  row->SetAnchors({0.f, 0.f}, {1.f, 0.f});
  row->SetPivot({0.5f, 0.f});
  row->SetSizeDelta({0.f, 520.f});
  row->SetAnchoredPosition({0.f, 185.f});
  auto* back = ui::MakeImage(row->gameObject(), "Panel", engine::art::kInterfaceAtlas, "panel", {0.5f, 0.5f},
                             {}, {1040.f, 520.f});
  back->type = engine::ui::Image::Type::Sliced;
  auto* panel = state->AddComponent<DecorationSkinPanel>();
  panel->bottomRegions.push_back(row->gameObject());
  panel->title = ui::MakeText(back->gameObject(), "Title", popup::Tr("txt_choose_style", "Choose a style"),
                              46.f, {0.5f, 1.f}, {0.f, -50.f}, {700.f, 70.f}, palette::kInk);
  panel->title->alignment = engine::ui::TextAnchor::MiddleCenter;
  panel->title->bold = true;
  auto* content = engine::ui::RectTransform::Create("Content", back->gameObject());
  content->Place({0.5f, 0.5f}, {0.f, 40.f}, {960.f, 250.f});
  auto* layout = content->gameObject()->AddComponent<engine::ui::HorizontalLayoutGroup>();
  layout->spacing = 30.f;
  layout->childAlignment = engine::ui::TextAnchor::MiddleCenter;
  panel->content = content->gameObject();
  auto* apply = ui::MakeButton(back->gameObject(), "BtnApply", popup::Tr("txt_apply", "Apply"), "btn_green",
                               {0.5f, 0.f}, {160.f, 55.f}, {260.f, 96.f});
  panel->applyBtn = apply->gameObject();
  auto* close = ui::MakeButton(back->gameObject(), "BtnClose", popup::Tr("txt_close", "Close"), "btn_red",
                               {0.5f, 0.f}, {-160.f, 55.f}, {260.f, 96.f});
  popup::Bind<DecorationSkinPanel>(apply, panel, [](DecorationSkinPanel& p) { p.OnClickApplyBtn(); });
  popup::Bind<DecorationSkinPanel>(close, panel, [](DecorationSkinPanel& p) { p.OnClickCloseBtn(); });
}

void DecorationSkinPanel::OnEnable() {
  const bool banner = AdsController::Instance() && AdsController::Instance()->IsBannerShowwed();
  PlaceRegions(bottomRegions, banner, 320.f, 185.f, true);
  OnShow(PanelType::none);
  if (auto* bus = MessageManager::Instance()) {
    bus->AddSubcriber(WexelMessageType::OnBannerStateChange, this);
    bus->AddSubcriber(WexelMessageType::OnChangeFurnitureSkin, this);
  }
}

void DecorationSkinPanel::OnDisable() {
  LeaveStack();
  ClearCells();
  if (auto* bus = MessageManager::Instance()) {
    bus->SendMessage(Message(WexelMessageType::OnDecorationStateDisable));
    bus->RemoveSubcriber(WexelMessageType::OnBannerStateChange, this);
    bus->RemoveSubcriber(WexelMessageType::OnChangeFurnitureSkin, this);
  }
}

// Destroyed children can still be in the list, which is why those already marked are skipped.
// Counting down keeps the index valid even if a child leaves the list at once.
void DecorationSkinPanel::ClearCells() {
  if (!content) return;
  for (int i = content->ChildCount() - 1; i >= 0; --i) {
    auto* cell = content->Child(i);
    if (cell->IsDestroyRequested()) continue;
    // Renamed so a chooser opened again in the same frame finds only its own cells.
    cell->SetName("Removed");
    engine::Destroy(cell);
  }
}

// Needed for each piece shown, because OnEnable does not fill the cells. Leave reads
// backToDecoration once and clears it.
void DecorationSkinPanel::Init(int id, bool backToDecoration) {
  furnitureId = id;
  shouldBackDecoration = backToDecoration;
  ReInit();
}

void DecorationSkinPanel::ReInit() {
  ClearCells();
  const auto* state = Deco().GetDecorationState(furnitureId);
  skin = state ? state->Skin() : 0;
  const int count = state ? static_cast<int>(state->skins.size()) : 0;
  // Entry 0 gets no cell, so a piece with four entries shows the cells 1, 2 and 3.
  for (int s = 1; s < count; ++s) SkinElement::Spawn(furnitureId, s, content.Get());
  if (applyBtn) applyBtn->SetActive(skin != 0);
}

void DecorationSkinPanel::Handle(const Message& message) {
  if (message.type == WexelMessageType::OnBannerStateChange) {
    const bool* shown = message.Get<bool>(0);
    PlaceRegions(bottomRegions, shown && *shown, 320.f, 185.f, true);
    return;
  }
  if (message.type != WexelMessageType::OnChangeFurnitureSkin) return;
  const int* furniture = message.Get<int>(0);
  const int* s = message.Get<int>(1);
  // A message about another piece leaves the preview alone, though the Apply button is still
  // worked out again below.
  if (furniture && s && *furniture == furnitureId) skin = *s;
  const auto* state = Deco().GetDecorationState(furnitureId);
  // A purchase sends the same skin again, so this line can then bring up Apply for it. Skin -1,
  // from Close, hides the button.
  if (applyBtn) applyBtn->SetActive(state && skin >= 0 && state->CanApplySkin(skin));
}

// Raises flags that the introductions in LoadingSequence test, so it has to run before
// TutorialCheck. Spin and merge need Apply and the exact unlock level. The daily mission flag is
// raised at level 7 by either button, one level before its introduction can show.
void DecorationSkinPanel::SetFlags(bool apply) {
  const int level = DataController::Instance()->Level();
  if (apply && level == EventSpinDataController::GetLevelUnlockEvent()) SetFlag(EventPrefs::CanShowEventSpin);
  if (apply && level == ConfigWrapperMergeEvent::GetLevelUnlockEvent())
    SetFlag(EventPrefs::CanShowEventMerge);
  if (level == 7) SetFlag(ProgressionPrefs::CanShowDailyMission);
  if (level >= ConfigWrapperPassEvent::GetLevelUnlockEvent() &&
      Prefs().GetInt(EventPrefs::CanShowEventPass2, 0) == 0)
    SetFlag(EventPrefs::CanShowEventPass2);
  const int passLevel = EventPassDataController::GetLevelOpenEvent();
  // Apply also catches up a player past the opening level, Close does not. With passLevel 10 and
  // level 12, Apply raises the flag and Close leaves it.
  const bool passDue = apply ? level >= passLevel : level == passLevel;
  if (passDue && Prefs().GetInt(EventPrefs::CanShowEventPass, 0) == 0) SetFlag(EventPrefs::CanShowEventPass);
}

void DecorationSkinPanel::OnClickApplyBtn() {
  SetFlags(true);
  auto* data = DataController::Instance();
  const int price = PriceOf(furnitureId, skin);
  if (skin >= 1 && EntryOf(furnitureId, skin) < 0 && data->Gold() >= price) Deco().BuySkin(furnitureId, skin);
  // Fetched after the purchase so that CanApplySkin judges the new entry. If the skin still cannot
  // be applied, the stored one stays and the panel leaves all the same.
  const auto* state = Deco().GetDecorationState(furnitureId);
  if (state && skin >= 0 && state->CanApplySkin(skin)) Deco().SetDecorationSkin(furnitureId, skin, false);
  Leave();
  TutorialCheck();
}

void DecorationSkinPanel::OnClickCloseBtn() {
  SetFlags(false);
  // -1 matches no cell, so the focus frames go off and Apply is hidden. It goes out before Leave
  // changes the state.
  Preview(furnitureId, -1);
  Leave();
  TutorialCheck();
}

void DecorationSkinPanel::Leave() {
  if (shouldBackDecoration) {
    shouldBackDecoration = false;
    RestaurantScreen::ChangeState(RestaurantScreen::kDecorationState);
  } else {
    RestaurantScreen::ChangeState(RestaurantScreen::kMainState);
  }
}

// Picks what follows the chooser. Piece 119 leads to its story check, and piece 113 to the rating
// prompt the first time; otherwise the introductions run only if callBackWhenClose was set.
void DecorationSkinPanel::TutorialCheck() {
  auto* main = MainMenuState::Current();
  if (furnitureId == 119) {
    if (main) main->CheckShowStory_OpenRes2();
    return;
  }
  auto* data = DataController::Instance();
  if (furnitureId == 113 && !data->IsDoneTutorial("ShowRateUsPrefab")) {
    data->AddDoneTutorial("ShowRateUsPrefab");
    if (main) main->ShowRateUsPrefab();
    return;
  }
  if (!callBackWhenClose) return;
  callBackWhenClose = false;
  // The first call that returns true ends the chain, so the order is the priority and one close
  // asks for one introduction at most. The starter pack is offered only when all six decline.
  if (ShowEventSpinTut() || ShowEventMergeTut() || ShowDailyMissionTut() || ShowEventPass2Tut() ||
      ShowEventPassTut() || ShowEventDailyReward())
    return;
  OfferStarterPack();
}

// --- SkinElement ------------------------------------------------------------------

SkinElement* SkinElement::Spawn(int furnitureId, int skin, engine::GameObject* parent) {
  // Only the widgets are laid out here. Price, icon and lock state wait for SetUpData in Start,
  // when furnitureId and skin have been set.
  auto* frame = ui::MakeImage(parent, "Skin" + std::to_string(skin), engine::art::kInterfaceAtlas, "cell",
                              {0.5f, 0.5f}, {}, {220.f, 250.f});
  frame->type = engine::ui::Image::Type::Sliced;
  auto* cell = frame->gameObject()->AddComponent<SkinElement>();
  cell->furnitureId = furnitureId;
  cell->skin = skin;
  auto* tap = frame->gameObject()->AddComponent<engine::ui::Button>();
  tap->targetGraphic = frame;
  popup::Bind<SkinElement>(tap, cell, [](SkinElement& c) { c.OnClick(); });
  auto* focus = ui::MakeImage(frame->gameObject(), "FocusFrame", engine::art::kInterfaceAtlas, "frame_select",
                              {0.5f, 0.5f}, {}, {236.f, 266.f});
  focus->type = engine::ui::Image::Type::Sliced;
  focus->raycastTarget = false;
  cell->focusFrame = focus->gameObject();
  auto* icon = ui::MakeImage(frame->gameObject(), "SkinIcon", engine::art::kDecorationAtlas, "", {0.5f, 0.5f},
                             {0.f, 30.f}, {150.f, 150.f});
  icon->preserveAspect = true;
  icon->raycastTarget = false;
  cell->skinIcon = icon;
  auto* lock = ui::MakeImage(frame->gameObject(), "LockIcon", engine::art::kInterfaceAtlas, "dot_red",
                             {1.f, 1.f}, {-36.f, -36.f}, {56.f, 56.f});
  lock->color = Color::FromRgb(0x6b6b6b);
  lock->raycastTarget = false;
  auto* lockText =
      ui::MakeText(lock->gameObject(), "Text", "?", 34.f, {0.5f, 0.5f}, {}, {56.f, 56.f}, Color::White());
  lockText->alignment = engine::ui::TextAnchor::MiddleCenter;
  lockText->bold = true;
  cell->lockIcon = lock->gameObject();
  auto* buy = ui::MakeButton(frame->gameObject(), "BtnUnlock", "", "btn_yellow", {0.5f, 0.f}, {0.f, 36.f},
                             {190.f, 64.f});
  cell->btnUnlock = buy->gameObject()->GetComponent<engine::ui::Image>();
  auto* coin = ui::MakeImage(buy->gameObject(), "Coin", engine::art::kItemAtlas, "icon_gold", {0.f, 0.5f},
                             {30.f, 0.f}, {48.f, 48.f});
  coin->raycastTarget = false;
  cell->txtCost = ui::MakeText(buy->gameObject(), "TxtCost", "0", 34.f, {0.5f, 0.5f}, {22.f, 0.f},
                               {130.f, 70.f}, Color::White());
  cell->txtCost->alignment = engine::ui::TextAnchor::MiddleCenter;
  cell->txtCost->bold = true;
  popup::Bind<SkinElement>(buy, cell, [](SkinElement& c) { c.OnBtnBuySkinClick(); });
  cell->status = ui::MakeText(frame->gameObject(), "Status", "", 34.f, {0.5f, 0.f}, {0.f, 30.f},
                              {200.f, 50.f}, palette::kInk);
  cell->status->alignment = engine::ui::TextAnchor::MiddleCenter;
  cell->status->bold = true;
  cell->status->raycastTarget = false;
  return cell;
}

void SkinElement::Start() { SetUpData(); }

void SkinElement::OnDestroy() {
  if (auto* bus = MessageManager::Instance())
    bus->RemoveSubcriber(WexelMessageType::OnChangeFurnitureSkin, this);
}

void SkinElement::SetUpData() {
  const auto* state = Deco().GetDecorationState(furnitureId);
  const int active = state ? state->Skin() : 0;
  if (txtCost) txtCost->text = std::to_string(PriceOf(furnitureId, skin));
  if (focusFrame) focusFrame->SetActive(skin == active);
  SetButtonBuy();
  if (skinIcon) {
    // Piece 107 with skin 2 gives "furniture_1_107_2": the first number is the id divided by 100,
    // without the remainder.
    skinIcon->SetSprite(engine::art::kDecorationAtlas, "furniture_" + std::to_string(furnitureId / 100) +
                                                           "_" + std::to_string(furnitureId) + "_" +
                                                           std::to_string(skin));
  }
  // The active cell starts the preview, which also makes the panel work out its Apply button. This
  // cell subscribes only afterwards, but its focus frame was already set above. With active 0 no
  // cell matches and nothing is sent.
  if (skin == active) OnClick();
  if (auto* bus = MessageManager::Instance())
    bus->AddSubcriber(WexelMessageType::OnChangeFurnitureSkin, this);
}

// Entry -1 shows the lock and the buy button, 0 shows Owned and 1 shows In use. The buy button and
// the status text share the bottom of the cell, so only one is visible.
void SkinElement::SetButtonBuy() {
  const int entry = EntryOf(furnitureId, skin);
  const bool locked = entry < 0;
  if (lockIcon) lockIcon->SetActive(locked);
  if (btnUnlock) {
    btnUnlock->gameObject()->SetActive(locked);
    const bool affordable = DataController::Instance()->Gold() >= PriceOf(furnitureId, skin);
    // Grey while the coins fall short, gold when the look is affordable.
    btnUnlock->SetSprite(engine::art::kInterfaceAtlas, affordable ? "btn_yellow" : "btn_gray");
  }
  if (status) {
    status->gameObject()->SetActive(!locked);
    status->text = entry > 0 ? popup::Tr("txt_in_use", "In use") : popup::Tr("txt_owned", "Owned");
  }
}

void SkinElement::OnClick() { Preview(furnitureId, skin); }

void SkinElement::OnBtnBuySkinClick() {
  auto* data = DataController::Instance();
  // The price is tested before ownership, so a player short of coins goes to the shop and nothing
  // is bought or previewed.
  const int price = PriceOf(furnitureId, skin);
  if (data->Gold() < price) {
    // The starter offer has no panel yet, so the coin shop opens at once.
    if (auto* top = TopBarController::Current()) top->OnClickOpenShop("CoinShop", false);
    return;
  }
  if (EntryOf(furnitureId, skin) < 0) {
    // Kept in memory; the next save of the store keeps the purchase.
    if (!Deco().BuySkin(furnitureId, skin)) return;
    Service<DailyMissionsService>::Get().OnAddDailyMissionsDataValue(kLookBoughtMission, 1);
    // Sent only after the purchase, because the panel answers by asking CanApplySkin, which has to
    // see the new entry.
    Preview(furnitureId, skin);
    SetButtonBuy();
    return;
  }
  Preview(furnitureId, skin);
}

void SkinElement::Handle(const Message& message) {
  if (message.type != WexelMessageType::OnChangeFurnitureSkin) return;
  const int* furniture = message.Get<int>(0);
  const int* s = message.Get<int>(1);
  if (!furniture || !s || *furniture != furnitureId) return;
  // The frame moves with the preview, since one cell of the piece at most matches; -1 matches
  // none.
  if (focusFrame) focusFrame->SetActive(*s == skin);
  // Runs in each subscribed cell of the piece, so after a purchase the others are coloured against
  // the gold that is left.
  SetButtonBuy();
}

}  // namespace mk::restaurant

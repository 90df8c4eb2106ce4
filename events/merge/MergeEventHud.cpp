/*
 * Puts two buttons on the HUD of the Decoration and Merge scenes, one for the merge event and one
 * for its pack, and opens what they lead to. RegisterMergeEventHud() hooks the builders into scene
 * setup and listens for earned tickets. The buttons aren't stored anywhere: later updates find
 * them by name under the hub's side content and skip a screen that isn't there. Event state is
 * read from DataWrapperMergeEvent and EventMergeDataController, and OpenEventMerge() also starts a
 * new round when the old one is due for a reset.
 */
#include "events/merge/MergeEventHud.h"

#include "board/BoardController.h"
#include "core/startup/GameSceneParts.h"
#include "core/store/DataController.h"
#include "events/EventPreferenceKeys.h"
#include "events/common/EventCountdownText.h"
#include "events/common/EventProgressStore.h"
#include "events/common/EventTime.h"
#include "events/merge/MergeEventPanel.h"
#include "events/merge/MergeEventRules.h"
#include "events/merge/MergeEventServices.h"
#include "monetization/store/PackController.h"
#include "monetization/store/WexelIAPButton.h"
#include "platform/Animator.h"
#include "platform/Scene.h"
#include "platform/Tween.h"
#include "platform/art/DrawnArt.h"
#include "platform/ui/Controls.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiFactory.h"
#include "ui/cell/DisplayItem.h"
#include "ui/hub/MergeScreenSlot.h"
#include "ui/hub/UIController.h"
#include "ui/popup/PopupView.h"

namespace mk {

namespace {

namespace ui = engine::ui::factory;
using engine::Color;
using engine::GameObject;
using D = DataWrapperMergeEvent;
using C = EventMergeDataController;

// These names are also the lookup keys for the badge, the ticket pop and hiding the pack, so they
// must stay unique within one side content.
constexpr const char* kEventButton = "BtnEventMerge";
constexpr const char* kPackButton = "BtnEventMergePack";

// Picks the bottom-left group for the merge screen and the left group otherwise. It returns null
// without a hub, group or Content child, so callers check before use.
GameObject* HubContent(bool mergeScreen) {
  auto* hub = engine::SceneManager::FindObjectOfType<UIController>();
  if (!hub) return nullptr;
  auto& side = mergeScreen ? hub->AniBotLeft : hub->AniLeft;
  return side ? side.Get()->gameObject()->FindChild("Content") : nullptr;
}

// A round HUD plate with an icon, a caption and a countdown text.
// The merge screen's bottom row is shared with the passes: its plates are a little narrower.
GameObject* Plate(GameObject* parent, const char* name, const std::string& icon, const std::string& caption,
                  engine::Vec2 at, bool narrow, engine::ui::Text** countdown) {
  auto* plate = ui::MakeImage(parent, name, engine::art::kInterfaceAtlas, "panel", {0.5f, 0.5f}, at,
                              {narrow ? 190.f : 200.f, 200.f});
  plate->type = engine::ui::Image::Type::Sliced;
  // The whole plate is the tap area, which is why the icon on it takes no raycasts. The caller
  // adds the click handler.
  plate->gameObject()->AddComponent<engine::ui::Button>()->targetGraphic = plate;
  auto* img = ui::MakeImage(plate->gameObject(), "Icon", DisplayItem::kIconAtlas, "icon_" + icon,
                            {0.5f, 0.5f}, {0.f, 14.f}, {120.f, 120.f});
  img->preserveAspect = true;
  img->raycastTarget = false;
  popup::Label(plate->gameObject(), "TxtName", caption, 28.f, {0.f, 88.f}, {190.f, 40.f})->bold = true;
  *countdown = popup::Label(plate->gameObject(), "TxtCountdown", "", 28.f, {0.f, -80.f}, {190.f, 40.f});
  return plate->gameObject();
}

// The ticket badge: shown while the balance is above 0.
void DrawBadge(GameObject* button) {
  // RefreshMergeEventHud() passes on the result of FindChild() unchecked, so null is a normal
  // input.
  if (!button) return;
  GameObject* badge = button->FindChild("goCountTicket");
  if (!badge) return;
  const int tickets = D::Ticket();
  badge->SetActive(tickets > 0);
  if (auto* text = badge->FindChild("TxtCountTicket")) {
    if (auto* t = text->GetComponent<engine::ui::Text>()) t->text = std::to_string(tickets);
  }
}

void HidePackButtons() {
  for (bool merge : {false, true}) {
    if (auto* content = HubContent(merge)) {
      if (auto* button = content->FindChild(kPackButton)) button->SetActive(false);
    }
  }
}

// The pack popup: the pack's goods, its window and the store button.
class EventMergePackPanelController final : public BasePanel {
 public:
  bool isShowByMiniMerge = false;

  static void Spawn(bool isShowByMM) {
    const auto pack = IAPPackHelper::GetPack(MergeEventPack::kProductId);
    PopupView view = PopupView::Build(
        "EventMergePackPanel", popup::Tr("name_mergeevent_pack", "Recipe Fair Pack"), {900.f, 900.f}, true);
    auto* self = view.root->AddComponent<EventMergePackPanelController>();
    self->isShowByMiniMerge = isShowByMM;
    popup::Bind<EventMergePackPanelController>(view.close, self, [](auto& p) { p.OnClickClose(); });
    float x = -200.f;
    // A missing pack gives an empty list, and the popup then opens without goods. The conditional
    // yields a temporary copy, which the range-for keeps alive until the loop ends. Items sit 400
    // apart, so two of them land at x = -200 and 200.
    for (const auto& item : pack ? pack->Items : std::vector<KeyValue>{}) {
      auto* icon = ui::MakeImage(view.panel, "Icon_" + item.Key, DisplayItem::kIconAtlas, "icon_" + item.Key,
                                 {0.5f, 0.5f}, {x, 130.f}, {180.f, 180.f});
      icon->preserveAspect = true;
      icon->raycastTarget = false;
      popup::Label(view.panel, "Txt_" + item.Key, "x" + item.Value, 48.f, {x, -10.f}, {240.f, 70.f})->bold =
          true;
      x += 400.f;
    }
    auto* countdown = popup::Label(view.panel, "TxtCountdown", MergeEventPack::WindowText(), 40.f,
                                   {0.f, -120.f}, {600.f, 60.f});
    auto* holder = engine::ui::RectTransform::Create("Buy", view.panel);
    holder->SetAnchoredPosition({0.f, -270.f});
    auto* buy = popup::Button(holder->gameObject(), "BtnBuy", popup::Tr("txt_buy", "Buy"), "btn_yellow",
                              {0.f, 0.f}, {380.f, 120.f});
    auto* iap = buy->gameObject()->AddComponent<WexelIAPButton>();
    iap->productId = MergeEventPack::kProductId;
    iap->priceTextTMP = buy->gameObject()->FindChild("Label")->GetComponent<engine::ui::Text>();
    // The button woke before it had a price text: show the price the store already knows.
    iap->UpdateText();
    holder->gameObject()->AddComponent<PackController>()->packWhere = "EventMergePack";
    engine::Ref<EventMergePackPanelController> ref(self);
    iap->onPurchaseComplete.AddListener([ref](const PurchasedProduct&) {
      if (auto* live = ref.Get()) live->OnClickBuy();
    });
    auto* timer = view.root->AddComponent<EventCountdownText>();
    timer->text = countdown;
    // The end is worked out from the stored stamp each time the timer asks, so a stamp written
    // while the popup is open moves the end along with it.
    timer->target = [] { return D::PackTimeStamp() + MergeEventPack::kWindowSeconds; };
    self->OnShow(PanelType::none);
    if (auto* data = DataController::Existing()) data->showPopup = true;
  }

  // The purchase went through: the pack never shows again on this device.
  void OnClickBuy() {
    D::SetIsBuyPack(true);
    // The buttons' visibility is otherwise decided only while they are built, so they have to be
    // switched off by hand here, on whichever screen exists.
    HidePackButtons();
    engine::Ref<EventMergePackPanelController> ref(this);
    // The popup stays up for half a second after the purchase. The player may close it within that
    // time, hence the Ref instead of a captured this.
    engine::Tween::DelayedCall(0.5f, [ref] {
      if (auto* live = ref.Get()) live->Close(0.25f);
    });
  }
  void OnClickClose() override { Close(0.25f); }
};

void AddEventButton(bool mergeScreen) {
  auto& hub = UIController::InScene();
  GameObject* content = mergeScreen ? &UIController::SideContent(hub.AniBotLeft, "AniBotLeft")
                                    : &UIController::SideContent(hub.AniLeft, "AniLeft");
  const auto place = MergeScreenSlot::At(MergeScreenSlot::Right, 0);
  // In the restaurant the side column gives the button its slot.
  const engine::Vec2 at = mergeScreen ? engine::Vec2{place.x, place.y} : engine::Vec2{};
  engine::ui::Text* countdown = nullptr;
  GameObject* button = Plate(content, kEventButton, "500_1_4", popup::Tr("txt_merge_event", "Recipe Fair"),
                             at, mergeScreen, &countdown);
  if (mergeScreen) button->transform().SetLocalScale({place.scale, place.scale});
  auto* badge = ui::MakeImage(button, "goCountTicket", engine::art::kInterfaceAtlas, "dot_red", {0.5f, 0.5f},
                              {72.f, 72.f}, {70.f, 70.f});
  badge->raycastTarget = false;
  popup::Label(badge->gameObject(), "TxtCountTicket", "0", 32.f, {}, {70.f, 60.f}, Color::White())->bold =
      true;
  const bool shown = EventMergeController::CanDisplayEventMerge();
  button->SetActive(shown);
  // A button that isn't due stays in the content, hidden and without timer or click handler. It
  // isn't revived later; the next build of the scene's HUD decides again.
  if (!shown) return;
  // A week that ended while the player was away starts again here once the event was introduced.
  auto* data = DataController::Existing();
  // Runs before the timer and the badge are set up, so both read the new week's data. It needs
  // loaded game data and a finished intro tutorial; otherwise the old data stays for now.
  if (data && data->gameData && data->IsDoneTutorial(C::kIntroTutorial) && C::CanResetData()) {
    C::ResetData();
    data->SaveData(false);
  }
  auto* timer = button->AddComponent<EventCountdownText>();
  timer->text = countdown;
  timer->target = [] { return EventTime::MidnightOf(D::DayToReset()); };
  engine::Ref<GameObject> ref(button);
  // Redrawing on each tick picks up ticket changes that came without a call to
  // RefreshMergeEventHud().
  timer->onTick = [ref] { DrawBadge(ref.Get()); };
  DrawBadge(button);
  button->GetComponent<engine::ui::Button>()->onClick.AddListener([] { OpenEventMerge(); });
}

void AddPackButton(bool mergeScreen) {
  auto& hub = UIController::InScene();
  GameObject* content = mergeScreen ? &UIController::SideContent(hub.AniBotLeft, "AniBotLeft")
                                    : &UIController::SideContent(hub.AniLeft, "AniLeft");
  const auto place = MergeScreenSlot::At(MergeScreenSlot::Right, 1);
  const engine::Vec2 at = mergeScreen ? engine::Vec2{place.x, place.y} : engine::Vec2{};
  engine::ui::Text* countdown = nullptr;
  GameObject* button =
      Plate(content, kPackButton, "MiniTicket", popup::Tr("txt_pack", "Pack"), at, mergeScreen, &countdown);
  if (mergeScreen) button->transform().SetLocalScale({place.scale, place.scale});
  const bool shown = MergeEventPack::CanDisplayPack();
  button->SetActive(shown);
  if (!shown) return;
  // The window text rolls into a new window by itself when one ends.
  auto* timer = button->AddComponent<EventCountdownText>();
  // The target is always 3650 days, or 315,360,000 seconds, ahead of now, so this countdown can't
  // run out. It serves only as a regular tick for onTick, which writes the window text itself;
  // that is why timer->text is left unset.
  timer->target = [] { return EventTime::Now() + 3650.0 * 86400; };
  engine::Ref<engine::ui::Text> text(countdown);
  timer->onTick = [text] {
    if (auto* t = text.Get()) t->text = MergeEventPack::WindowText();
  };
  timer->onEnd = [] {};
  // Fills the caption at once, so it isn't blank until the first tick.
  countdown->text = MergeEventPack::WindowText();
  button->GetComponent<engine::ui::Button>()->onClick.AddListener(
      [] { EventMergePackPanelController::Spawn(EventMergePanelController::Current() != nullptr); });
}

}  // namespace

void RefreshMergeEventHud() {
  for (bool merge : {false, true}) {
    if (auto* content = HubContent(merge)) DrawBadge(content->FindChild(kEventButton));
  }
}

// Opens the panel and, if a reset is due, clears the old round behind it. The panel has to exist
// first, because the live mini board is reached through it.
EventMergePanelController* OpenEventMerge() {
  // Read before SetupDataFirstTime(), so the answer describes the data as the player left it and
  // not what the setup may write.
  const bool due = C::CanResetData();
  C::SetupDataFirstTime();
  auto* panel = EventMergePanelController::Spawn();
  if (due) {
    auto* data = DataController::Existing();
    auto* board = panel->miniGamePlayController.Get();
    if (data && data->gameData && !data->gameData->IIDOnBoard_Mini.empty() && board) {
      // The live board is emptied before the saved ids are, so that neither keeps items of the old
      // round. Nothing needs clearing if no ids were saved or the panel has no board.
      board->model().OnRemoveAllItem();
      data->gameData->IIDOnBoard_Mini = {};
    }
    C::ResetData();
    if (data && data->gameData) data->SaveData(false);
    EventProgressStore::Save();
    if (board) board->MarkDirty();
    // The panel was spawned on the old data, so its counts and progress are redrawn by hand, and
    // the start layer opens for the new round.
    panel->SetupCountItem();
    panel->UpdateProgress(0, 0);
    panel->OnClick_OpenStartLayer();
  }
  // Comes after the reset, so the countdown starts over with the new round's end.
  if (auto* countdown = panel->countdown.Get()) countdown->Restart();
  RefreshMergeEventHud();
  return panel;
}

void RegisterMergeEventHud() {
  // A ticket from the main board: the badge counts it and the button pops.
  MergeEventBoardSeam::Current().onTicketEarned = [] {
    RefreshMergeEventHud();
    if (auto* content = HubContent(true)) {
      if (auto* button = content->FindChild(kEventButton); button && button->activeInHierarchy())
        engine::Tween::PunchScale(button->transform(), {0.2f, 0.2f}, 0.4f, 2);
    }
  };
  // Both scenes register at the same order value. The flag tells the builders which side group to
  // use and whether to apply the merge screen's slot position, scale and narrower plate.
  GameSceneParts::Add("Decoration", GameSceneParts::kHud + 3, [] {
    AddEventButton(false);
    AddPackButton(false);
  });
  GameSceneParts::Add("Merge", GameSceneParts::kHud + 3, [] {
    AddEventButton(true);
    AddPackButton(true);
  });
}

}  // namespace mk

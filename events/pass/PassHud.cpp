/*
 * Describes the two season passes to the shared panel and puts their buttons into the hub of both
 * game scenes. MergePassModel and TaskPassModel wrap each pass's saved progress in callbacks, and
 * both the HUD button and PassPanel read through those, so neither keeps its own count of tickets
 * or levels. BuildHud decides which buttons show; a shown one redraws on each countdown tick and
 * opens its panel when tapped. An introduction must be recorded as done before the buttons are
 * rebuilt, because the show conditions read that record.
 */
#include "events/pass/PassHud.h"

#include "core/data/IntroductionIds.h"
#include "core/devtools/CheatAccess.h"
#include "core/startup/GameSceneParts.h"
#include "core/store/DataController.h"
#include "events/EventPreferenceKeys.h"
#include "events/common/EventCountdownText.h"
#include "events/common/EventProgressStore.h"
#include "events/common/EventTime.h"
#include "events/common/PassTrack.h"
#include "events/pass/MergeTicketPass.h"
#include "events/pass/TaskTicketPass.h"
#include "platform/Animator.h"
#include "platform/Scene.h"
#include "platform/art/DrawnArt.h"
#include "platform/ui/Controls.h"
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
using D = DataWrapperPassEvent;

// Gives the reward list of one track cell. A null row, a row that is no object and a missing track
// all give an empty array, so callers can pass on a lookup's result without testing it.
nlohmann::json CellItems(const nlohmann::json* row, const char* track) {
  if (!row || !row->is_object() || !row->contains(track) || !(*row)[track].is_object())
    return nlohmann::json::array();
  // value() throws on anything but an object, so the type tests above have to come first.
  return (*row)[track].value("items", nlohmann::json::array());
}

// Indexed by track number, so the order has to match Free = 0, Vip = 1, Super = 2.
const char* kMergeTracks[] = {"itemFree", "itemVip", "itemSuper"};

// A HUD button: the ticket icon, the level, the counter bar, the countdown
// and the red dot; it redraws itself every second from the saved progress.
struct HudParts {
  GameObject* root = nullptr;
  engine::ui::Text* level = nullptr;
  engine::ui::Text* counter = nullptr;
  engine::ui::Image* fill = nullptr;
  GameObject* noti = nullptr;
  EventCountdownText* countdown = nullptr;
};

// The plate is the button's tap area; icon, bar and dot take no raycasts, so a tap on them still
// reaches it. The level "1" and the empty counter are placeholders until Draw runs, and the
// countdown has no target until AddHud sets one.
HudParts HudButton(GameObject* parent, const char* name, const char* caption, engine::Vec2 at) {
  HudParts h;
  auto* plate =
      ui::MakeImage(parent, name, engine::art::kInterfaceAtlas, "panel", {0.5f, 0.5f}, at, {200.f, 200.f});
  plate->type = engine::ui::Image::Type::Sliced;
  h.root = plate->gameObject();
  auto* button = h.root->AddComponent<engine::ui::Button>();
  button->targetGraphic = plate;
  auto* icon = ui::MakeImage(h.root, "Icon", DisplayItem::kIconAtlas, "icon_MiniTicket", {0.5f, 0.5f},
                             {0.f, 30.f}, {110.f, 110.f});
  icon->raycastTarget = false;
  popup::Label(h.root, "TxtName", caption, 28.f, {0.f, 88.f}, {200.f, 40.f})->bold = true;
  h.level = popup::Label(h.root, "TxtLevel", "1", 40.f, {-62.f, 40.f}, {70.f, 60.f});
  h.level->bold = true;
  auto* back = ui::MakeImage(h.root, "Bar", engine::art::kInterfaceAtlas, "bar_bg", {0.5f, 0.5f},
                             {0.f, -40.f}, {180.f, 36.f});
  back->type = engine::ui::Image::Type::Sliced;
  back->raycastTarget = false;
  h.fill = ui::MakeImage(back->gameObject(), "Fill", engine::art::kInterfaceAtlas, "bar_fill", {0.5f, 0.5f},
                         {}, {180.f, 36.f});
  h.fill->type = engine::ui::Image::Type::Filled;
  h.fill->fillMethod = engine::ui::Image::FillMethod::Horizontal;
  h.fill->raycastTarget = false;
  h.counter = popup::Label(back->gameObject(), "TxtCountTicket", "", 26.f, {}, {180.f, 36.f}, Color::White());
  auto* countdown = popup::Label(h.root, "TxtCountdown", "", 28.f, {0.f, -80.f}, {200.f, 40.f});
  auto* noti = ui::MakeImage(h.root, "Noti", engine::art::kInterfaceAtlas, "dot_red", {0.5f, 0.5f},
                             {80.f, 80.f}, {48.f, 48.f});
  noti->raycastTarget = false;
  h.noti = noti->gameObject();
  h.countdown = h.root->AddComponent<EventCountdownText>();
  h.countdown->text = countdown;
  return h;
}

// Asks the model for tickets and level at the moment of the call, so the bar and the dot follow
// the store whoever changed it.
void Draw(const HudParts& h, const PassModel& m) {
  const auto c = PassTrack::CounterFor(m.requirements(), m.tickets(), m.level(), m.maxText);
  h.level->text = std::to_string(c.levelShown);
  h.counter->text = c.text;
  h.fill->fillAmount = c.fill;
  h.noti->SetActive(m.hasClaimable());
}

// The HUD button of a pass in the scene's hub; `shown` decides at creation.
// The restaurant keeps them in its left panel; the merge screen, whose board
// spans the width, smaller in the column left of the board.
void AddHud(const char* name, const char* caption, int slot, bool mergeScreen, bool shown,
            PassModel (*model)(), PassPanel* (*open)(), std::function<void()> onEnd) {
  auto& hub = UIController::InScene();
  auto* content = mergeScreen ? &UIController::SideContent(hub.AniBotLeft, "AniBotLeft")
                              : &UIController::SideContent(hub.AniLeft, "AniLeft");
  const auto place = MergeScreenSlot::At(MergeScreenSlot::Left, slot);
  // In the restaurant the side column gives the button its slot.
  const engine::Vec2 at = mergeScreen ? engine::Vec2{place.x, place.y} : engine::Vec2{};
  auto h = HudButton(content, name, caption, at);
  if (mergeScreen) h.root->transform().SetLocalScale({place.scale, place.scale});
  // A hidden button is created but left without target, tick or click handler. Switching it on
  // later would show a dead button, so a change of state needs a rebuild, as RebuildRestaurantHud
  // does.
  h.root->SetActive(shown);
  if (!shown) return;
  const auto m = model();
  h.countdown->target = m.end;
  h.countdown->onEnd = std::move(onEnd);
  // The copied parts are raw pointers; they hold because the countdown that keeps this callback
  // sits on the same root as the parts.
  h.countdown->onTick = [h, model] { Draw(h, model()); };
  // Drawn once here, or the placeholders would stay until the first tick.
  Draw(h, m);
  h.root->GetComponent<engine::ui::Button>()->onClick.AddListener([open] { open(); });
}

// Needs the introduction recorded as done, so the button cannot appear before the pass has been
// introduced.
bool MergePassShown(bool mergeScreen) {
  auto* data = DataController::Existing();
  if (!data || !data->IsDoneTutorial(IntroductionIds::ShowEventPass2) ||
      !NewEventPassController::CanDisplayEventPass())
    return false;
  // Once the tickets reach the maximum the merge screen drops the button, while the restaurant
  // keeps it.
  return !mergeScreen || D::NewTicket() < MergeTicketPass::MaxTickets();
}

bool TaskPassShown(bool mergeScreen) {
  auto* data = DataController::Existing();
  if (!data || !data->IsDoneTutorial(IntroductionIds::ShowEventPass) ||
      !EventPassDataController::GetActiveEvent())
    return false;
  // More than a test: IsRunning also ends a lifetime that has run out, so building the HUD can
  // write to the store.
  if (!TaskTicketPass::IsRunning()) return false;
  // first_time_254 turns 1 when the total reaches the ticket cap, so a full pass leaves the merge
  // screen but stays in the restaurant until its lifetime ends.
  return !mergeScreen || (EventPassController::CanDisplayPack() &&
                          EventProgressStore::GetInt(EventPrefs::first_time_254) == 0);
}

void BuildHud(bool mergeScreen);

// An introduced pass shows its restaurant button at once.
void RebuildRestaurantHud() {
  auto* hub = engine::SceneManager::FindObjectOfType<UIController>();
  if (!hub || !hub->AniLeft) return;
  for (const char* name : {"BtnMergePass", "BtnTaskPass"}) {
    // The old button is hidden and renamed because it outlives this call; under its old name a
    // second rebuild in the same frame could find it instead of the new one.
    if (auto* old = hub->AniLeft.Get()->gameObject()->FindChild(std::string("Content/") + name)) {
      old->SetActive(false);
      old->SetName(std::string(name) + "_old");  // the destroy lands at the frame's end
      engine::Destroy(old);
    }
  }
  BuildHud(false);
}

// Another pass panel on screen: an introduction waits for a later visit
// rather than being recorded unseen.
bool PanelOpen() {
  auto* open = PassPanel::Current();
  return open && !open->IsClosing();
}

// Slots 0 and 1 are fixed per pass, so the task pass keeps its place on the merge screen even when
// the merge pass is hidden.
void BuildHud(bool mergeScreen) {
  const bool merge = MergePassShown(mergeScreen);
  AddHud("BtnMergePass", popup::Tr("txt_merge_pass", "Merge Pass").c_str(), 0, mergeScreen, merge,
         MergePassModel, OpenMergePass, {});
  // In the restaurant the end of the countdown calls IsRunning for its side effect, which records
  // the lifetime as over. The merge screen passes an empty function instead.
  const bool task = TaskPassShown(mergeScreen);
  AddHud(
      "BtnTaskPass", popup::Tr("txt_order_pass", "Order Pass").c_str(), 1, mergeScreen, task, TaskPassModel,
      OpenTaskPass, mergeScreen ? std::function<void()>() : [] { (void)TaskTicketPass::IsRunning(); });
}

}  // namespace

// The callbacks capture nothing and look everything up when called, so a model can be copied into
// a panel and still report current progress.
PassModel MergePassModel() {
  PassModel m;
  m.name = "MergePassPanel";
  m.title = popup::Tr("txt_merge_pass", "Merge Pass");
  m.tracks = {"Free", "Vip", "Super"};
  m.maxText = popup::Tr("txt_max", "MAX");
  m.requirements = MergeTicketPass::Requirements;
  m.tickets = D::NewTicket;
  m.level = D::NewLevel;
  m.cell = [](int track, int level) {
    // A level without a row comes back as null and turns into an empty cell. The clamp keeps the
    // track inside the three names of kMergeTracks.
    return CellItems(ConfigWrapperItemEventPassController::instance().GetItemEventPassData(level),
                     kMergeTracks[std::clamp(track, 0, 2)]);
  };
  m.status = [](int track, int level) {
    const auto list = D::ItemStatus(static_cast<D::Track>(track));
    // A level outside the saved list reads as 0, which the panel draws as locked.
    return level >= 0 && level < static_cast<int>(list.size()) ? list[static_cast<std::size_t>(level)] : 0;
  };
  m.owned = [](int track) { return MergeTicketPass::Owned(static_cast<D::Track>(track)); };
  m.claim = [](int track, int level) { return MergeTicketPass::Claim(static_cast<D::Track>(track), level); };
  m.developerTickets = [](int amount) { return MergeTicketPass::AddDeveloperTickets(amount); };
  m.canBuy = [](int track) { return MergeTicketPass::CanBuy(static_cast<D::Track>(track)); };
  m.product = [](int track) -> std::string {
    return track == D::Vip     ? MergeTicketPass::kVipProduct
           : track == D::Super ? MergeTicketPass::kSuperProduct
                               : "";
  };
  // The cycle ends at the midnight of the saved reset day, so a new cycle moves the countdown
  // through DayToReset alone.
  m.end = [] { return EventTime::MidnightOf(D::DayToReset()); };
  m.hasClaimable = MergeTicketPass::HasClaimable;
  return m;
}

// Same shape as the merge pass with two tracks: 0 is free, 1 is paid, and any other number is read
// as free for cells and has no product.
PassModel TaskPassModel() {
  PassModel m;
  m.name = "TaskPassPanel";
  m.title = popup::Tr("txt_order_pass", "Order Pass");
  m.tracks = {"Free", "Vip"};
  m.maxText = "MAX";
  m.requirements = TaskTicketPass::Requirements;
  m.tickets = TaskTicketPass::Tickets;
  m.level = TaskTicketPass::Level;
  m.cell = [](int track, int level) {
    const auto& rows = ItemEventPassDataController::ItemEventPass();
    const auto* row = level >= 0 && level < static_cast<int>(rows.size())
                          ? &rows[static_cast<std::size_t>(level)]
                          : nullptr;
    return CellItems(row, track == 1 ? "itemVip" : "itemFree");
  };
  m.status = [](int track, int level) {
    return TaskTicketPass::Status(static_cast<TaskTicketPass::Track>(track), level);
  };
  m.owned = [](int track) { return TaskTicketPass::Owned(static_cast<TaskTicketPass::Track>(track)); };
  m.developerTickets = [](int amount) { return TaskTicketPass::AddDeveloperTickets(amount); };
  m.claim = [](int track, int level) {
    return TaskTicketPass::Claim(static_cast<TaskTicketPass::Track>(track), level);
  };
  m.canBuy = [](int) { return TaskTicketPass::CanBuy(); };
  m.product = [](int track) -> std::string { return track == 1 ? TaskTicketPass::kGoldProduct : ""; };
  m.end = TaskTicketPass::EndTime;
  m.hasClaimable = TaskTicketPass::HasClaimable;
  return m;
}

PassPanel* OpenMergePass() {
  // The reset runs before Spawn, so the panel is built from the new cycle's progress and not from
  // the finished one.
  const bool reset = MergeTicketPass::CanResetData();
  if (reset) MergeTicketPass::ResetData();
  auto* panel = PassPanel::Spawn(MergePassModel());
  // The start layer shows on the first opening and again after each reset; a plain reopening goes
  // straight to the levels.
  if (panel && (reset || D::FirstOpenPopup() == 0)) {
    D::SetFirstOpenPopup(1);
    EventPanelBase::OpenLayer(panel->startLayer.Get());
  }
  return panel;
}

PassPanel* OpenTaskPass() {
  auto* panel = PassPanel::Spawn(TaskPassModel());
  // Unlike the merge pass there is no reset here, so the start layer depends on this one saved
  // flag.
  if (panel && EventProgressStore::GetInt(EventPrefs::FirstOpenEventPass) == 0) {
    EventProgressStore::SetInt(EventPrefs::FirstOpenEventPass, 1);
    EventPanelBase::OpenLayer(panel->startLayer.Get());
  }
  return panel;
}

// Refuses when the introduction is already recorded, the pass cannot display or a pass panel is
// open. Nothing is written before these tests pass, so a refused call can be repeated on a later
// visit.
bool NewEventPassController::ShowIntroduction() {
  auto* data = DataController::Existing();
  if (!data || !data->gameData || data->IsDoneTutorial(IntroductionIds::ShowEventPass2) ||
      !CanDisplayEventPass() || PanelOpen())
    return false;
  if (!OpenMergePass()) return false;
  // Recorded only after the panel has opened, and before the rebuild, since MergePassShown hides
  // the button while this entry is missing.
  data->AddDoneTutorial(IntroductionIds::ShowEventPass2);
  data->SaveData(false);
  RebuildRestaurantHud();
  return true;
}

bool EventPassController::ShowIntroduction() {
  // The order matters: TryFirstShow starts the lifetime and records the introduction itself, so an
  // open panel has to stop the call before it is reached.
  if (PanelOpen() || !TaskTicketPass::TryFirstShow()) return false;
  OpenTaskPass();
  RebuildRestaurantHud();
  return true;
}

// Both scenes register the same builder; the flag picks the hub column, the scale and the stricter
// merge screen conditions.
void RegisterPassHud() {
  GameSceneParts::Add("Decoration", GameSceneParts::kHud + 2, [] { BuildHud(false); });
  GameSceneParts::Add("Merge", GameSceneParts::kHud + 2, [] { BuildHud(true); });
}

}  // namespace mk

/*
 * Draws the daily missions popup, its mission rows and chest strip, and the button that opens it.
 * The widgets keep no progress of their own: each refresh reads it from DailyMissionsController
 * and the save, and a claim goes back through the controller before the panel is redrawn. Spawn
 * builds all the widgets once and subscribes the panel to the one-second clock, whose ticks repeat
 * the refresh until OnHide unsubscribes. The button polls the controller's notification flag for
 * its dot.
 */
#include "progression/daily/DailyMissionPanelController.h"

#include <fmt/format.h>

#include <algorithm>

#include "core/audio/AudioController.h"
#include "core/config/FirebaseServiceController.h"
#include "core/store/DataController.h"
#include "core/timers/GlobalTimer.h"
#include "core/util/ToolHelper.h"
#include "monetization/offers/OfferTime.h"
#include "platform/Scene.h"
#include "platform/art/DrawnArt.h"
#include "platform/ui/UiFactory.h"
#include "progression/daily/DailyMissionsController.h"
#include "ui/hub/UIController.h"
#include "ui/popup/PopupView.h"
#include "ui/topbar/TopBarController.h"

namespace mk {

namespace {

namespace ui = engine::ui::factory;
constexpr int kUnlockAbove = DailyMissionBtn::kUnlockAbove;
constexpr float kRowHeight = 104.f;
constexpr float kRowsTop = 300.f;

DailyMissionsController& Missions() { return *DailyMissionsController::Instance(); }

// The translated text is a format string that takes the mission's count. A translation with a
// broken placeholder makes the formatter throw, and the raw text is shown instead.
std::string MissionName(const DailyMissionsData& row) {
  const std::string text = popup::Tr("txt_Mission_Name_" + std::to_string(row.ID), "Mission");
  try {
    return fmt::format(fmt::runtime(text), row.Count);
  } catch (const std::exception&) {
    return text;
  }
}

}  // namespace

// --- DailyMissionUIItem --------------------------------------------------------

int DailyMissionUIItem::SortKey() const {
  const int p = Missions().Progress(ID);
  const auto* row = Missions().GetDailyMissionsData(ID);
  // With ids 1 to 10 the three bands cannot overlap: due rows get -99 to -90, open rows 1 to 10
  // and claimed rows 101 to 110. Mission 3, for example, sorts at -97 when due and at 103 once
  // claimed.
  if (p == -1) return 100 + ID;
  if (row && p >= row->Count) return ID - 100;
  return ID;
}

// Shows one of three states: open with the find button, due with the claim button, or claimed with
// the done label and a greyed icon. A row whose id the table lacks is left as it was.
void DailyMissionUIItem::SetUpData() {
  const auto* data = Missions().GetDailyMissionsData(ID);
  if (!data) return;
  const int p = Missions().Progress(ID);
  const bool claimed = p == -1;
  goInfo->SetActive(!claimed);
  goClaimed->SetActive(claimed);
  // A claimed mission has progress -1, which is below any positive count, so this test hides the
  // button for it too.
  btnClaim->SetActive(p >= data->Count);
  btnFind->SetActive(!claimed && p < data->Count);
  std::string reward;
  if (!data->Rewards.empty()) {
    const auto& first = data->Rewards[0];
    reward = first.Value;
    if (first.Key == "Coin") {
      try {
        // Coins are paid times the player level, so the row shows the product: "50" at level 8
        // reads 400. A value that is not a number stays as its raw text.
        reward = std::to_string(std::stoi(first.Value) * DataController::Instance()->Level());
      } catch (const std::exception&) {
      }
    }
    imgIcon->SetSprite(engine::art::kItemAtlas, first.Key == "Coin" ? "icon_gold" : "icon_" + first.Key);
  }
  txtReward->text = reward;
  txtName->text = MissionName(*data);
  txtCount->text =
      (claimed ? std::to_string(data->Count) : std::to_string(p)) + "/" + std::to_string(data->Count);
  imgIcon->color = claimed ? engine::Color{0.55f, 0.55f, 0.55f, 1.f} : engine::Color::White();
}

// Claim marks, pays and saves first, and its refusal ends the click, so no effect plays for a
// mission that was not due. The effects repeat the paid amount, with coins times the level as in
// the row.
void DailyMissionUIItem::OnBtnClaimClick() {
  const auto* data = Missions().GetDailyMissionsData(ID);
  if (!data || !Missions().Claim(ID)) return;
  if (auto* bar = TopBarController::Current(); bar && !data->Rewards.empty()) {
    const auto& first = data->Rewards[0];
    // Taken before the panel refresh below, which sorts the claimed row to the end: the effect
    // starts where the player tapped.
    const auto from = gameObject()->transform().position();
    int amount = 0;
    try {
      amount = std::stoi(first.Value);
    } catch (const std::exception&) {
    }
    if (first.Key == "Gem") bar->SpawnEarnRubyEffect(from, amount);
    if (first.Key == "Energy") bar->SpawnEarnEnergyEffect(from, amount);
    if (first.Key == "Coin") bar->SpawnEarnGoldEffect(from, amount * DataController::Instance()->Level());
  }
  if (panel) panel->SetUpData();
}

void DailyMissionUIItem::OnBtnFindClick() {
  if (panel) panel->Close();
  auto* bar = TopBarController::Current();
  // These numbers are mission ids from the table, so renumbering the table means changing this
  // switch as well.
  switch (ID) {
    case 2:
    case 10:
      if (bar) bar->OnClickOpenShop("ItemsShop", false);
      break;
    case 6:
      if (bar) bar->OnClickEnergyBtn();
      break;
    default:
      break;  // the others are played on the board this screen shows
  }
}

// --- DailyMissionPanelController ------------------------------------------------

DailyMissionPanelController* DailyMissionPanelController::Spawn() {
  PopupView view =
      PopupView::Build(kObjectName, popup::Tr("txt_daily_missions", "Daily Missions"), {980.f, 1600.f}, true);
  auto* panel = view.root->AddComponent<DailyMissionPanelController>();
  popup::Bind<DailyMissionPanelController>(view.close, panel,
                                           [](DailyMissionPanelController& p) { p.OnClickClose(); });
  panel->txtTimeCOuntDown = popup::Label(view.panel, "TimeCountDown", "", 40.f, {0.f, 610.f}, {600.f, 60.f});
  ui::MakeImage(view.panel, "BarBack", engine::art::kInterfaceAtlas, "bar_bg", {0.5f, 0.5f}, {0.f, 400.f},
                {820.f, 36.f})
      ->type = engine::ui::Image::Type::Sliced;
  panel->imgBar = ui::MakeImage(view.panel, "Bar", engine::art::kInterfaceAtlas, "bar_fill", {0.5f, 0.5f},
                                {0.f, 400.f}, {816.f, 32.f});
  panel->imgBar->type = engine::ui::Image::Type::Filled;
  panel->imgBar->fillMethod = engine::ui::Image::FillMethod::Horizontal;
  for (int k = 1; k <= DailyMissionsController::kChests; ++k) {
    // The five chests are centred on the panel, at x -360, -180, 0, 180 and 360.
    const float x = -360.f + 180.f * static_cast<float>(k - 1);
    auto* chest = ui::MakeImage(view.panel, "Chest" + std::to_string(k), engine::art::kItemAtlas,
                                "icon_" + DailyMissionsController::ChestReward(k), {0.5f, 0.5f}, {x, 500.f},
                                {110.f, 110.f})
                      ->gameObject();
    auto* tick = ui::MakeImage(chest, "Tick", engine::art::kInterfaceAtlas, "checkmark", {1.f, 0.f},
                               {0.f, 0.f}, {44.f, 44.f})
                     ->gameObject();
    // The claim button sits on the same spot as its chest. CheckDailyMissionMileStone shows one or
    // the other, and the tick, being a child of the chest, disappears with it.
    auto* claim = popup::Button(view.panel, "BtnChest" + std::to_string(k), popup::Tr("txt_claim", "Claim"),
                                "btn_green", {x, 500.f}, {150.f, 80.f});
    // k is captured by value because the loop variable is gone when the button is clicked. It
    // counts from 1, while the three lists filled below count from 0.
    popup::Bind<DailyMissionPanelController>(
        claim, panel, [k](DailyMissionPanelController& p) { p.OnMilestoneRewardClick(k); });
    panel->List1.push_back(chest);
    panel->ListTick.push_back(tick);
    panel->ListCanClaim.push_back(claim->gameObject());
  }
  for (const auto& data : Missions().Datas) {
    auto* rect = engine::ui::RectTransform::Create("Mission" + std::to_string(data.ID), view.panel);
    // The position is only a placeholder: PlaceRows moves the row at the first SetUpData.
    rect->Place({0.5f, 0.5f}, {0.f, 0.f}, {900.f, kRowHeight - 8.f});
    auto* go = rect->gameObject();
    auto* row = go->AddComponent<DailyMissionUIItem>();
    row->ID = data.ID;
    row->panel = panel;
    ui::MakeImage(go, "Back", engine::art::kInterfaceAtlas, "cell", {0.5f, 0.5f}, {0.f, 0.f},
                  {900.f, kRowHeight - 8.f})
        ->type = engine::ui::Image::Type::Sliced;
    row->goInfo = engine::ui::RectTransform::Create("Info", go)->gameObject();
    row->txtName = popup::Label(row->goInfo, "Name", "", 32.f, {-170.f, 14.f}, {520.f, 44.f});
    row->txtCount = popup::Label(row->goInfo, "Count", "", 28.f, {-170.f, -24.f}, {520.f, 36.f});
    row->imgIcon = ui::MakeImage(go, "Icon", engine::art::kItemAtlas, "icon_gold", {0.5f, 0.5f}, {150.f, 0.f},
                                 {60.f, 60.f});
    row->txtReward = popup::Label(go, "Reward", "", 30.f, {215.f, 0.f}, {90.f, 44.f});
    row->goClaimed =
        popup::Label(go, "Claimed", popup::Tr("txt_claimed", "Done!"), 34.f, {-170.f, 0.f}, {520.f, 60.f})
            ->gameObject();
    auto* claim = popup::Button(go, "BtnClaim", popup::Tr("txt_claim", "Claim"), "btn_green", {350.f, 0.f},
                                {160.f, 76.f});
    popup::Bind<DailyMissionUIItem>(claim, row, [](DailyMissionUIItem& r) { r.OnBtnClaimClick(); });
    row->btnClaim = claim->gameObject();
    auto* find =
        popup::Button(go, "BtnFind", popup::Tr("txt_go", "Go"), "btn_yellow", {350.f, 0.f}, {160.f, 76.f});
    popup::Bind<DailyMissionUIItem>(find, row, [](DailyMissionUIItem& r) { r.OnBtnFindClick(); });
    row->btnFind = find->gameObject();
    panel->DailyMissionUIItems.push_back(row);
  }
  // Paired with the unsubscribe in OnHide. Without a clock the panel still opens but is not
  // refreshed by ticks.
  if (auto* clock = GlobalTimer::Instance()) clock->SubcribeITimer(panel);
  panel->SetUpData();
  // Called by hand so that the countdown has its text at once instead of staying blank until the
  // first tick.
  panel->OnTick();
  panel->OnShow(PanelType::none);
  return panel;
}

// The rows are refreshed before they are placed, and the notification flag is worked out last. It
// runs after each claim and on each tick, so it has to stay cheap and repeatable.
void DailyMissionPanelController::SetUpData() {
  for (auto* row : DailyMissionUIItems) row->SetUpData();
  PlaceRows();
  CheckDailyMissionMileStone();
  Missions().CheckNotification();
}

void DailyMissionPanelController::PlaceRows() {
  // A copy is sorted, so the member list keeps the table order. The first row lands at y 300 and
  // each next one 104 lower, the tenth at -636.
  auto rows = DailyMissionUIItems;
  std::stable_sort(rows.begin(), rows.end(), [](auto* a, auto* b) { return a->SortKey() < b->SortKey(); });
  for (std::size_t i = 0; i < rows.size(); ++i) {
    rows[i]->gameObject()->GetComponent<engine::ui::RectTransform>()->SetAnchoredPosition(
        {0.f, kRowsTop - kRowHeight * static_cast<float>(i)});
  }
}

// Chests are taken strictly in order, so the saved number of taken chests is enough to draw them
// all. With 5 missions claimed and 1 chest taken, the bar is half full, the first chest is ticked
// and the second is due because it needs 4. The third waits even if its 6 claims are reached,
// until the second is taken.
void DailyMissionPanelController::CheckDailyMissionMileStone() {
  const int claimed = Missions().ClaimedCount();
  auto* game = DataController::Instance()->GetGameData();
  const int m = game ? game->DailyMissionMilstone : 0;
  if (imgBar) imgBar->fillAmount = static_cast<float>(claimed) / 10.f;
  for (int j = 0; j < static_cast<int>(List1.size()); ++j) {
    const bool taken = j < m;
    // The same rule as IsChestDue, with j one less than the chest number. Change both together, or
    // a button may show that the click refuses.
    const bool due = j == m && claimed >= 2 * m + 2;
    List1[j]->SetActive(!due);
    ListCanClaim[j]->SetActive(due);
    ListTick[j]->SetActive(taken);
  }
}

// IsChestDue also limits ID to 1 to 5 and requires game data, which the list index and the
// unchecked GetGameData below rely on.
void DailyMissionPanelController::OnMilestoneRewardClick(int ID) {
  if (!Missions().IsChestDue(ID)) return;
  const std::string item = DailyMissionsController::ChestReward(ID);
  if (auto* hub = UIController::Current()) hub->SpawnReward(item, List1[ID - 1], true);
  if (ID == DailyMissionsController::kChests) FirebaseServiceController::Instance()->LogFinishDailyMission();
  auto* data = DataController::Instance();
  // Raised before the redraw and the save, so the chest shows its tick, the stored game knows it
  // is taken, and a second click is no longer due.
  data->GetGameData()->DailyMissionMilstone += 1;
  CheckDailyMissionMileStone();
  data->SaveData(false);
  Missions().CheckNotification();
  if (auto* audio = AudioController::Instance()) audio->PlaySoundGamePlay("sfx_collect_experience");
}

// The countdown runs to local midnight: at 23:59:30 the time since midnight is 86370 seconds,
// which leaves 30.
void DailyMissionPanelController::OnTick() {
  using namespace std::chrono;
  const auto now = engine::LocalClock::Current().Now();
  const auto sinceMidnight = duration_cast<seconds>(now - floor<days>(now)).count();
  const long remaining = std::max<long>(86400 - static_cast<long>(sinceMidnight), 0);
  if (txtTimeCOuntDown) txtTimeCOuntDown->text = OfferTime::ClockText(static_cast<double>(remaining));
  // The open panel follows the counts and the clocks' reset at the day's end.
  SetUpData();
}

// The clock holds this panel as a subscriber, so it is removed before the base class hides it.
void DailyMissionPanelController::OnHide() {
  if (auto* clock = GlobalTimer::Instance()) clock->UnSubcribeITimer(this);
  BasePanel::OnHide();
}

// --- DailyMissionBtn --------------------------------------------------------------

bool DailyMissionBtn::ShowsAtLevel() {
  auto* data = DataController::Existing();
  if (!data || !data->GetGameData()) return false;
  const int level = data->Level();
  // With the missions unlocking above level 6, level 8 and up always show the button, and level 7
  // shows it only when no current order is left.
  return level > kUnlockAbove + 1 || (level == kUnlockAbove + 1 && data->GetGameData()->CurrentTasks.empty());
}

DailyMissionBtn* DailyMissionBtn::Build(engine::GameObject* parent, engine::Vec2 anchor,
                                        engine::Vec2 position) {
  auto* button = ui::MakeButton(parent, "DailyMissionBtn", popup::Tr("txt_missions", "Missions"),
                                "btn_yellow", anchor, position, {260.f, 110.f});
  auto* btn = button->gameObject()->AddComponent<DailyMissionBtn>();
  btn->goNotification = ui::MakeImage(button->gameObject(), "Notification", engine::art::kInterfaceAtlas,
                                      "btn_red", {1.f, 1.f}, {-6.f, -6.f}, {40.f, 40.f})
                            ->gameObject();
  // The click handler goes through a Ref instead of the bare pointer, so a click after the
  // component is gone does nothing.
  engine::Ref<DailyMissionBtn> self(btn);
  button->onClick.AddListener([self] {
    if (auto* b = self.Get()) b->OnBtnClick();
  });
  return btn;
}

// Visibility is decided once, here. Levelling up or finishing the last order later does not bring
// the button back by itself.
void DailyMissionBtn::Start() {
  gameObject()->SetActive(!IsOnTopBar && ShowsAtLevel());
  Missions().CheckNotification();
}

// The controller does not know its buttons, so the flag is read every frame.
void DailyMissionBtn::Update() { SetActiveNotification(Missions().notificationActive); }

// The level is checked again because the controller works out its flag without looking at the
// level.
void DailyMissionBtn::SetActiveNotification(bool active) {
  auto* data = DataController::Existing();
  if (goNotification) goNotification->SetActive(active && data && data->Level() > kUnlockAbove);
}

void DailyMissionBtn::OnBtnClick() {
  auto* data = DataController::Existing();
  if (!data || data->Level() <= kUnlockAbove) return;
  // An open panel is looked up first, so repeated taps do not stack a second one.
  if (!engine::SceneManager::FindObjectOfType<DailyMissionPanelController>())
    DailyMissionPanelController::Spawn();
}

}  // namespace mk

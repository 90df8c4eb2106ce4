/*
 * Builds one order card and carries its order from display to payout. SetUpData fills the cells
 * from the order, and each CheckCanCompleteTask recounts the board, refreshes the ticks and sets
 * the Score the row sorts by. A press on the finish button goes through OrderFinisher's Press, a
 * short wait and DoFinish, which either completes the order or leaves the card waiting again.
 * isDone, PreCheckFinish and press_ each stop a different thing from repeating: the pulse, the
 * sound and the completion. Finished takes the card out of the row and destroys it, so it comes
 * last on each path.
 */
#include "progression/NewTaskUIItemController.h"

#include <map>

#include "core/audio/AudioController.h"
#include "core/devtools/CheatAccess.h"
#include "core/store/DataController.h"
#include "platform/Application.h"
#include "platform/PreferenceStore.h"
#include "platform/Tween.h"
#include "platform/art/DrawnArt.h"
#include "platform/ui/UiFactory.h"
#include "progression/NewTaskUIController.h"
#include "progression/OrderCardRules.h"
#include "ui/cell/DisplayItem.h"
#include "ui/topbar/TopBarController.h"

namespace mk {

namespace {

namespace ui = engine::ui::factory;
using engine::Vec2;

constexpr float kCardWidth = 250.f;
constexpr float kCardHeight = 330.f;
constexpr int kMaxLines = 3;
constexpr int kMaxRewards = 4;
// Looks are numbered 0 to 11, and the number is the suffix of a character_customer_ sprite, so the
// atlas needs one for each.
constexpr int kCustomerLooks = 12;

// An item cell: icon, tick of a met line, the count asked, the info button
// and the sale tag of an item the shop sells at a discount.
DisplayItem* RequireCell(engine::GameObject* card, int i) {
  // Cells 0, 1 and 2 land at x -80, 0 and 80. The offset of 1 centres exactly three cells, so it
  // depends on kMaxLines.
  const float x = (static_cast<float>(i) - 1.f) * 80.f;
  auto* cell = DisplayItem::Create(card, "Require" + std::to_string(i), {78.f, 78.f});
  cell->gameObject()->GetComponent<engine::ui::RectTransform>()->SetAnchoredPosition({x, -5.f});
  // The count sits in the bottom left corner, clear of the tick on the right.
  auto* count = cell->txtText->rectTransform();
  count->SetAnchors({0.f, 0.f}, {0.f, 0.f});
  count->SetPivot({0.f, 0.f});
  count->SetAnchoredPosition({2.f, 0.f});
  count->SetSizeDelta({46.f, 26.f});
  cell->txtText->fontSize = 24.f;
  cell->txtText->alignment = engine::ui::TextAnchor::MiddleLeft;
  // The sale tag stands on the cell's top edge, clear of the info button in its corner.
  auto* tag = cell->SaleTag->GetComponent<engine::ui::RectTransform>();
  tag->SetSizeDelta({86.f, 34.f});
  tag->SetAnchoredPosition({0.f, 32.f});
  cell->textPrice->rectTransform()->SetSizeDelta({86.f, 34.f});
  cell->textPrice->fontSize = 28.f;
  cell->textPrice->bold = true;
  return cell;
}

engine::GameObject* RewardCell(engine::GameObject* card, int i) {
  // Cells 0 to 3 land at -75, -25, 25 and 75, centred on the card; cell 4 follows at 125.
  const float x = (static_cast<float>(i) - 2.f) * 50.f + 25.f;
  return ui::MakeImage(card, "Reward" + std::to_string(i), engine::art::kItemAtlas, "icon_gold", {0.5f, 0.5f},
                       {x, -78.f}, {44.f, 44.f})
      ->gameObject();
}

void SetIcon(engine::GameObject* cell, const std::string& sprite) {
  if (auto* icon = cell->FindChild("Icon")) {
    icon->GetComponent<engine::ui::Image>()->SetSprite(engine::art::kItemAtlas, sprite);
  } else {
    cell->GetComponent<engine::ui::Image>()->SetSprite(engine::art::kItemAtlas, sprite);
  }
}

// "Coin" shows the coin icon; item ids show their own.
std::string RewardIcon(const std::string& key) {
  if (key == "Coin") return "icon_gold";
  if (key == "Gem" || key == "Energy") return "icon_" + key;
  return "icon_" + key;
}

}  // namespace

std::string NewTaskUIItemController::CountText(int count) { return "\u00d7" + std::to_string(count); }

NewTaskUIItemController* NewTaskUIItemController::Create(engine::GameObject* parent,
                                                         NewTaskUIController* row) {
  auto* rect = engine::ui::RectTransform::Create("Order", parent);
  rect->SetSizeDelta({kCardWidth, kCardHeight});
  auto* go = rect->gameObject();
  auto* card = go->AddComponent<NewTaskUIItemController>();
  card->Build(row);
  return card;
}

void NewTaskUIItemController::Build(NewTaskUIController* row) {
  auto* card = this;
  auto* go = gameObject();
  // May be null: the methods that use the row test it first.
  card->row_ = row;
  // Created before the panel so that it is drawn behind it. At 40 units larger each way, it shows
  // as a rim of 20 units.
  auto* light = ui::MakeImage(go, "LightEffect", engine::art::kInterfaceAtlas, "spark", {0.5f, 0.5f},
                              {0.f, 0.f}, {kCardWidth + 40.f, kCardHeight + 40.f});
  light->color = engine::Color{1.f, 0.9f, 0.4f, 0.8f};
  card->LightEffect = light->gameObject();
  ui::MakeImage(go, "Panel", engine::art::kInterfaceAtlas, "panel", {0.5f, 0.5f}, {0.f, 0.f},
                {kCardWidth, kCardHeight})
      ->type = engine::ui::Image::Type::Sliced;
  card->customer = ui::MakeImage(go, "Customer", engine::art::kDecorationAtlas, "character_customer_0",
                                 {0.5f, 0.5f}, {0.f, 100.f}, {120.f, 120.f});
  for (int i = 0; i < kMaxLines; ++i) card->TaskRequireItems.push_back(RequireCell(go, i));
  // One cell more than kMaxRewards, which leaves room for the experience icon SetUpData puts after
  // four rewards.
  for (int i = 0; i <= kMaxRewards; ++i) card->TaskRewardItems.push_back(RewardCell(go, i));
  // The button callbacks hold a Ref instead of the raw pointer and do nothing once the card is
  // gone.
  engine::Ref<NewTaskUIItemController> self(card);
  auto* finish =
      ui::MakeButton(go, "BtnFinish", "Done", "btn_green", {0.5f, 0.5f}, {0.f, -132.f}, {200.f, 62.f});
  finish->onClick.AddListener([self] {
    if (auto* c = self.Get()) c->OnBtnFinishClick();
  });
  card->BtnFinish = finish->gameObject();
  auto* fast = ui::MakeButton(go, "BtnFastFinish", "Dev", "btn_gray", {1.f, 1.f}, {-8.f, -8.f}, {70.f, 44.f});
  fast->onClick.AddListener([self] {
    if (auto* c = self.Get()) c->OnBtnFastFinishClick();
  });
  card->BtnFastFinish = fast->gameObject();
}

void NewTaskUIItemController::SetUpData(const GameTask& task) {
  gameObject()->SetName(task.TaskID);
  BtnFastFinish->SetActive(CheatAccess::IsCheatActive());
  // All cells are hidden first; only those the order uses are switched on again below.
  for (auto* cell : TaskRequireItems) cell->gameObject()->SetActive(false);
  for (auto* cell : TaskRewardItems) cell->SetActive(false);
  gameTask = task;
  // Rewards beyond the cells are not drawn, but they stay in gameTask and are paid with the rest.
  for (std::size_t j = 0; j < gameTask.Rewards.size() && j < TaskRewardItems.size(); ++j) {
    TaskRewardItems[j]->SetActive(true);
    SetIcon(TaskRewardItems[j], RewardIcon(gameTask.Rewards[j].Key));
  }
  // With two rewards the experience icon takes cell 2; with five there is no cell left and it is
  // dropped. IsDailyTask has to be set before this call for a daily card to go without it.
  if (!IsDailyTask && gameTask.Rewards.size() < TaskRewardItems.size()) {
    auto* exp = TaskRewardItems[gameTask.Rewards.size()];
    exp->SetActive(true);
    SetIcon(exp, "icon_Exp");
  }
  auto* data = DataController::Instance();
  const auto check =
      CheckOrderLines(gameTask, [data](const std::string& id) { return data->CountItem(id, false); });
  ShowLines(check.met);
  BtnFinish->SetActive(check.allMet);
  LightEffect->SetActive(check.allMet);
  if (check.allMet) {
    StartReadyHighlight();
  } else {
    isDone = false;
  }
  // Order "0_3_10" at level 3 gives 10 + 3 = 13, and 13 % 12 picks look 1. The same order at the
  // same level keeps its customer.
  const int look = CustomerIndex(gameTask.TaskID, data->Level()) % kCustomerLooks;
  customer->SetSprite(engine::art::kDecorationAtlas, "character_customer_" + std::to_string(look));
  // A card that is finishable from the start counts as announced, so it pulses without the sound.
  PreCheckFinish = check.allMet;
}

// Each line shows the count it asks for; a line repeating an item shows the
// running total the board must hold, which its tick is checked against.
void NewTaskUIItemController::ShowLines(const std::vector<bool>& met) {
  std::map<std::string, int> totals;
  // Lines beyond the three cells are not shown, yet they still count toward the order being
  // finishable.
  for (std::size_t i = 0; i < met.size() && i < TaskRequireItems.size(); ++i) {
    const KeyValue& line = gameTask.CompleteCondition[i];
    // Two lines asking 2 and then 1 of one item show ×2 and ×3.
    const int total = totals[line.Key] += line.GetValueToInt();
    auto* cell = TaskRequireItems[i];
    cell->gameObject()->SetActive(true);
    cell->SetUpData("icon_" + line.Key, line.Key, CountText(total), met[i], true, false);
  }
}

void NewTaskUIItemController::CheckSaleItem() {
  for (auto* cell : TaskRequireItems) cell->CheckSaleItem();
}

void NewTaskUIItemController::StartReadyHighlight() {
  // isDone marks that this ready spell has had its pulse. It is cleared when the order stops being
  // finishable, so the card can pulse again later.
  if (isDone) return;
  isDone = true;
  auto& t = gameObject()->transform();
  engine::Tween::KillTarget(this);
  // Two yoyo loops grow the card to 1.06 and bring it back, so it ends at the size it started
  // from.
  engine::Tween::Scale(t, 1.06f, 0.25f).SetLoops(2, engine::LoopType::Yoyo).SetTarget(this);
}

void NewTaskUIItemController::CheckCanCompleteTask() {
  auto* data = DataController::Instance();
  const auto check =
      CheckOrderLines(gameTask, [data](const std::string& id) { return data->CountItem(id, false); });
  ShowLines(check.met);
  isFinish = check.allMet;
  Score = check.score;
  // While a press is under way the button stays hidden, even if the board changes during the ad or
  // the delay.
  BtnFinish->SetActive(isFinish && !press_.Pressed());
  LightEffect->SetActive(isFinish);
  if (isFinish) {
    // Must come before StartReadyHighlight, which sets isDone. Until then the flag still tells
    // whether the card was ready at the last check, so the row scrolls only on the change.
    if (!isDone && row_) row_->ScrollToStart();
    StartReadyHighlight();
    const std::string marker = gameTask.TaskID + "CheckTask";
    auto& prefs = engine::PreferenceStore::Current();
    // Only the key's presence is tested, so the preferences are saved once per order and not at
    // each board change.
    if (!prefs.HasKey(marker)) {
      prefs.SetString(marker, "");
      prefs.Save();
    }
  } else {
    isDone = false;
  }
  // Nothing here sets PreCheckFinish back to false, so the sound does not repeat when the items
  // leave the board and return.
  if (!PreCheckFinish && isFinish) {
    PreCheckFinish = true;
    ++soundsPlayed;
    if (auto* audio = AudioController::Instance()) audio->PlaySfx("sfx_task_can_done");
  }
}

void NewTaskUIItemController::OnBtnFinishClick() {
  if (press_.Pressed()) return;
  // The button goes at the first press; the finish runs once whatever follows.
  BtnFinish->GetComponent<engine::ui::Button>()->interactable = false;
  engine::Ref<NewTaskUIItemController> self(this);
  // The completion may run only after an interstitial, when the card can already be gone; hence
  // the Ref.
  press_.Run(gameTask, [self] {
    if (auto* card = self.Get()) card->StartCoroutine(card->FinishAfterDelay());
  });
}

engine::Routine NewTaskUIItemController::FinishAfterDelay() {
  co_await engine::WaitForSecondsRealtime{0.1f};
  // After success the card has been handed to Destroy, so the routine ends without touching it.
  if (DoFinish()) co_return;
  // The items left the board meanwhile: the card waits for them again.
  press_ = OrderFinisher::Press();
  // The fresh Press reads as not pressed, so the check below can show the button again if the
  // items are back.
  BtnFinish->GetComponent<engine::ui::Button>()->interactable = true;
  CheckCanCompleteTask();
}

void NewTaskUIItemController::FlyRewards() {
  // The rewards were paid with the order; the tokens show where they went.
  auto* bar = TopBarController::Current();
  // Orders of types 4 and 5 are not paid by OrderFinisher, so no tokens may fly for them.
  if (!bar || gameTask.TaskType == 4 || gameTask.TaskType == 5) return;
  const engine::Vec2 from = gameObject()->transform().position();
  for (const auto& kv : gameTask.Rewards) {
    int value = 0;
    try {
      value = kv.GetValueToInt();
    } catch (const std::exception&) {
      // A reward whose value is not a number is passed over; the others still fly.
      continue;
    }
    if (kv.Key == "Coin") bar->SpawnEarnGoldEffect(from, value);
    if (kv.Key == "Gem") bar->SpawnEarnRubyEffect(from, value);
    if (kv.Key == "Energy") bar->SpawnEarnEnergyEffect(from, value);
  }
}

bool NewTaskUIItemController::DoFinish() {
  if (!OrderFinisher::CompleteOrder(gameTask)) return false;
  // The flight needs the card's position and rewards, so it starts before Finished destroys the
  // card.
  FlyRewards();
  Finished();
  return true;
}

void NewTaskUIItemController::OnBtnFastFinishClick() {
  if (press_.Pressed() || !OrderFinisher::FastFinishOrder(gameTask)) return;
  // Claimed only after the order went through, so a refused fast finish leaves the press as it
  // was.
  press_.Claim();
  Finished();
}

void NewTaskUIItemController::Finished() {
  if (row_) {
    // The card leaves the row before the check. Otherwise ResetCurrentDailyTasks, reached from
    // there, could find a daily card whose order has left the list and destroy it as well.
    row_->RemoveCard(this);
    row_->CheckFinishAllTask();
  }
  engine::Destroy(gameObject());
}

}  // namespace mk

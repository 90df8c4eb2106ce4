/*
 * Builds the reward popup, fills it with cells and, on closing, sends the rewards flying. There
 * are two ways in: Spawn stores a pack that Start later shows, while Create followed by SetUpData
 * grants a list and shows it at once. Both end in SpawnItemReward, whose cells FlyOut later walks
 * to launch one effect after another. The claim button leads to OnClickClose, which lets FlyOut
 * start only once. DataController's showPopup flag is shared with other panels, so its handling
 * depends on who opened the popup.
 */
#include "ui/reward/RewardPanelController.h"

#include "core/audio/AudioController.h"
#include "core/messaging/MessageManager.h"
#include "core/rewards/RewardGrantHelper.h"
#include "core/store/DataController.h"
#include "platform/Application.h"
#include "platform/art/DrawnArt.h"
#include "platform/ui/Image.h"
#include "platform/ui/Layout.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiFactory.h"
#include "ui/Palette.h"
#include "ui/popup/PopupView.h"
#include "ui/reward/RewardEffects.h"

namespace mk {
namespace {

namespace ui = engine::ui::factory;
using engine::Vec2;

// Three cells of 220 and two gaps of 30 take 720, which fits the 760 wide rows made in Create.
constexpr Vec2 kCell{220.f, 220.f};

void Play(const char* sound) {
  if (auto* audio = AudioController::Instance()) audio->PlaySoundGamePlay(sound);
}

}  // namespace

// There are two ways to have no counters: the function was not set, or it returns nullopt. FlyOut
// checks both and then leaves the destinations at zero.
std::function<std::optional<std::array<Vec2, 3>>()>& RewardPanelController::ShopCounters() {
  static std::function<std::optional<std::array<Vec2, 3>>()> counters;
  return counters;
}

RewardElement* RewardElement::Spawn(const KeyValue& reward, engine::GameObject* parent) {
  auto* glow =
      ui::MakeImage(parent, "RewardElement", engine::art::kInterfaceAtlas, "glow", {0.5f, 0.5f}, {}, kCell);
  glow->raycastTarget = false;
  auto* root = glow->gameObject();
  auto* cell = root->AddComponent<RewardElement>();
  // The cell keeps its own copy, because FlyOut reads the reward back from the component when the
  // popup closes.
  cell->reward = reward;
  auto* effect = ui::MakeImage(root, "Effect", engine::art::kInterfaceAtlas, "spark", {0.5f, 0.5f},
                               {60.f, 60.f}, {60.f, 60.f});
  effect->raycastTarget = false;
  cell->effect = effect->gameObject();
  cell->rewardIcon = ui::MakeImage(root, "Icon", engine::art::kItemAtlas, "icon_" + reward.Key, {0.5f, 0.5f},
                                   {0.f, 20.f}, {150.f, 150.f});
  cell->rewardIcon->preserveAspect = true;
  cell->rewardIcon->raycastTarget = false;
  cell->rewardAmount = ui::MakeText(root, "Amount", "x" + reward.Value, 46.f, {0.5f, 0.f}, {0.f, 0.f},
                                    {200.f, 60.f}, palette::kInk);
  cell->rewardAmount->alignment = engine::ui::TextAnchor::MiddleCenter;
  cell->rewardAmount->bold = true;
  return cell;
}

// FlyOut calls this just before a cell's reward takes off, so the spark stops while the icon and
// amount stay.
void RewardElement::DissableEffect() {
  if (auto* go = effect.Get()) go->SetActive(false);
}

RewardPanelController* RewardPanelController::Create(bool is1Row) {
  // No round close button is requested, so the claim button below is the control here that leads
  // to OnClickClose.
  PopupView view =
      PopupView::Build(kObjectName, popup::Tr("txt_reward_title", "Rewards"), {900.f, 1200.f}, false);
  auto* panel = view.root->AddComponent<RewardPanelController>();
  panel->Is1Row = is1Row;
  for (int r = 0; r < kRows; ++r) {
    auto* row = engine::ui::RectTransform::Create("Row" + std::to_string(r), view.panel);
    // Rows hang from the panel's top edge in steps of 240: their y is -200, -440, -680 and -920.
    row->Place({0.5f, 1.f}, {0.f, -200.f - 240.f * static_cast<float>(r)}, {760.f, 220.f});
    auto* layout = row->gameObject()->AddComponent<engine::ui::HorizontalLayoutGroup>();
    layout->spacing = 30.f;
    layout->childAlignment = engine::ui::TextAnchor::MiddleCenter;
    // The layout only positions the cells; with size control on, it would override the size
    // RewardElement::Spawn gives them.
    layout->childControlWidth = false;
    layout->childControlHeight = false;
    panel->rewardParents.emplace_back(row->gameObject());
  }
  auto* claim = popup::Button(view.panel, "BtnClaim", popup::Tr("txt_claim", "Claim"), "btn_green",
                              {0.f, -480.f}, {420.f, 130.f});
  popup::Bind<RewardPanelController>(claim, panel, [](RewardPanelController& p) { p.OnClickClose(); });
  panel->OnShow(PanelType::RewardPanelController);
  return panel;
}

// Grants nothing itself. The pack has to be stored before Start runs, as Start is what turns it
// into cells.
RewardPanelController* RewardPanelController::Spawn(const Pack& packData) {
  auto* panel = Create();
  panel->pack = packData;
  if (auto* data = DataController::Existing()) data->showPopup = true;
  Play("sfx_bubble_get");
  return panel;
}

// A popup from Create has no pack, so this does nothing there and SetUpData's cells are not
// spawned a second time.
void RewardPanelController::Start() {
  if (pack && !pack->Items.empty()) SpawnItemReward(pack->Items);
}

void RewardPanelController::SetUpData(const std::vector<KeyValue>& Items, bool isDicor) {
  isMiniDiscovery = isDicor;
  // The discovery panels' grant: currencies, value items (unlimited energy too), the rest into the queue.
  RewardGrantOptions options;
  options.EnergyAnnounces = false;
  options.ValueItems = RewardGrantOptions::Values::ConvertWithUnlimited;
  options.EarnLog = {
      {"coin", "coin_earn_discovery"}, {"gem", "gem_earn_discovery"}, {"energy", "energy_earn_discovery"}};
  options.ValueItemEarnLog = {
      {"energy", "energy_earn_iap"}, {"coin", "coin_earn_iap"}, {"gem", "gem_earn_iap"}};
  options.Save = RewardGrantOptions::SaveMode::None;
  std::vector<RewardEntry> entries;
  for (const auto& kv : Items) {
    try {
      entries.push_back(RewardEntry::FromKeyValue(kv));
    } catch (const std::exception&) {
      // An amount that is not a number grants nothing; the cell still shows it.
    }
  }
  // The order matters: grant, then announce, then show, so that whoever handles OnDataChange reads
  // the state after the grant.
  RewardGrantHelper::GrantRewards(entries, options);
  if (auto* bus = MessageManager::Instance()) bus->SendMessage(Message(WexelMessageType::OnDataChange));
  SpawnItemReward(Items);
}

void RewardPanelController::SpawnItemReward(const std::vector<KeyValue>& items) {
  activeRewardElements.clear();
  // Cells per row, so that the last loop can hide the empty ones. Five items put three in row 0
  // and two in row 1, and rows 2 and 3 are switched off. With four rows, index 12 would fall in
  // row 4 and is held to row 3.
  std::vector<int> used(rewardParents.size(), 0);
  for (std::size_t i = 0; i < items.size(); ++i) {
    // Row r holds cells 3r..3r+2; rewards beyond the last row share it.
    std::size_t row = Is1Row ? 0 : std::min(i / 3, rewardParents.size() - 1);
    auto* parent = rewardParents.empty() ? gameObject() : rewardParents[row].Get();
    if (!parent) continue;
    auto* cell = RewardElement::Spawn(items[i], parent);
    activeRewardElements.emplace_back(cell->gameObject());
    ++used[row];
  }
  for (std::size_t r = 0; r < rewardParents.size(); ++r) {
    if (auto* row = rewardParents[r].Get()) row->SetActive(used[r] > 0);
  }
}

void RewardPanelController::OnClickClose() {
  auto* data = DataController::Existing();
  // The small board's popup leaves the flag of the event panel below it as it was.
  const bool flag = data && data->showPopup;
  if (data && !isMiniDiscovery) data->showPopup = false;
  // A second press ends here, so the rewards cannot fly twice.
  if (hasClaimReward) return;
  hasClaimReward = true;
  OnHide();
  // Put back after OnHide, so the flag ends as it was before the press, whatever OnHide does to
  // it.
  if (data && isMiniDiscovery) data->showPopup = flag;
  StartCoroutine(FlyOut());
}

engine::Routine RewardPanelController::FlyOut() {
  RewardEffectOptions options;
  options.scatter = true;
  options.valueItems = RewardEffectOptions::ValueItems::energyTokens;
  if (ShopCounters()) {
    if (auto counters = ShopCounters()()) {
      options.coinDestination = (*counters)[0];
      options.gemDestination = (*counters)[1];
      options.energyDestination = (*counters)[2];
    }
  }
  Play("sfx_collect_gems");
  PlayDisappear(gameObject());
  // A copy, because the loop is suspended between cells and the member list could be refilled in
  // the meantime.
  const auto cells = activeRewardElements;
  for (const auto& ref : cells) {
    auto* go = ref.Get();
    if (!go) continue;
    auto* cell = go->GetComponent<RewardElement>();
    cell->DissableEffect();
    // Each call gets a list of one reward, so the limit of kMaxEnergyTokens applies to each cell
    // and not to the whole popup.
    RewardEffects::SpawnRewardEffects({cell->reward}, go->transform().position(), options);
    co_await engine::WaitForSeconds{0.2f};
  }
  // Gives the last effects a head start before the popup goes. With six cells the whole run takes
  // 6 * 0.2 + 0.5 = 1.7 s.
  co_await engine::WaitForSeconds{0.5f};
  isClose = true;
  engine::Destroy(gameObject());
  // Listeners stay registered, so each one runs again for every later popup that finishes; one
  // that should act once has to keep track of that itself.
  for (const auto& listener : ClosedListeners()) listener();
  if (auto* bus = MessageManager::Instance()) bus->SendMessage(Message(WexelMessageType::OnDataChange));
}

std::vector<std::function<void()>>& RewardPanelController::ClosedListeners() {
  static std::vector<std::function<void()>> listeners;
  return listeners;
}

void RewardPanelController::AddClosedListener(std::function<void()> listener) {
  ClosedListeners().push_back(std::move(listener));
}

}  // namespace mk

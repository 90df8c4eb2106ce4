/*
 * Runs the hub: it slides the side panels in and out, pays out rewards with their flying icons,
 * and shows a hint hand when the restaurant is left untouched. An order's rewards enter at
 * SpawnTaskReward, which pays currencies in one sum and passes items on to SpawnReward unit by
 * unit. Each payment goes the same way: grant, announce the changed data, then fly a token to the
 * matching target, except that an order's currencies start their effect before the announcement.
 * The tokens are only for show, as the balance has changed by then. Grants made here do not save,
 * so the caller has to.
 */
#include "ui/hub/UIController.h"

#include "core/messaging/MessageManager.h"
#include "core/rewards/RewardGrantHelper.h"
#include "core/services/BoardServices.h"
#include "core/services/HubServices.h"
#include "core/startup/GameSceneParts.h"
#include "core/store/DataController.h"
#include "platform/Animator.h"
#include "platform/Application.h"
#include "platform/Log.h"
#include "platform/Random.h"
#include "platform/Scene.h"
#include "platform/Time.h"
#include "platform/Tween.h"
#include "platform/art/DrawnArt.h"
#include "platform/ui/Image.h"
#include "platform/ui/Input.h"
#include "platform/ui/UiFactory.h"
#include "ui/chain/ListItemInfoPanelController.h"
#include "ui/popup/PopupView.h"
#include "ui/reward/RewardEffects.h"
#include "ui/topbar/TopBarController.h"

namespace mk {
namespace {

using engine::Vec2;

// The hub that Current() answers with. It is empty until a hub has woken, so callers of Current()
// must expect null.
engine::Ref<UIController>& CurrentRef() {
  static engine::Ref<UIController> current;
  return current;
}

void Announce() {
  if (auto* bus = MessageManager::Instance()) bus->SendMessage(Message(WexelMessageType::OnDataChange));
}

// Up to one unit either way on both axes, so that several rewards of one order do not start from
// exactly the same point.
Vec2 Jitter() {
  return Vec2{engine::Random::Range(-1.f, 1.f), engine::Random::Range(-1.f, 1.f)} * RewardEffects::kUnit;
}

// These keys are paid by name, without a row in the item table. The match is exact: "coin" would
// be looked up as an item id.
bool IsNamedKey(const std::string& key) { return key == "Coin" || key == "Gem" || key == "Energy"; }

// An order's currencies: logged as the order's earnings, saved by the caller.
RewardGrantOptions OrderOptions() {
  RewardGrantOptions options;
  options.EarnLog = {{"coin", "coin_earn_Task"}, {"gem", "gem_earn_Task"}};
  options.Save = RewardGrantOptions::SaveMode::None;
  return options;
}

// One item of an order or a milestone, one unit at a time.
RewardGrantOptions ItemOptions() {
  RewardGrantOptions options;
  options.ValueEnergyAnnounces = true;
  options.ValueItemEarnLog = {{"gem", "gem_earn_reward"}, {"coin", "coin_earn_reward"}};
  // The grant leaves the board's queue as it is and reports queueRefreshPending; SpawnReward then
  // redraws the queue when the token lands, so the item does not show up before its icon arrives.
  options.RefreshQueue = RewardGrantOptions::Refresh::AfterEffect;
  options.Save = RewardGrantOptions::SaveMode::None;
  return options;
}

}  // namespace

UIController* UIController::Current() { return CurrentRef().Get(); }

// For callers that cannot do without a hub. It searches the scene, so unlike Current() it does not
// depend on Awake having run.
UIController& UIController::InScene() {
  return GameSceneParts::Need(engine::SceneManager::FindObjectOfType<UIController>(),
                              "interface hub (UIController)");
}

// `name` only serves the message; the panel itself comes from `side`. A missing animator and a
// missing "Content" are reported alike.
engine::GameObject& UIController::SideContent(const engine::Ref<engine::Animator>& side, const char* name) {
  auto* animator = side.Get();
  return GameSceneParts::Need(animator ? animator->gameObject()->FindChild("Content") : nullptr,
                              std::string("hub side panel ") + name + "/Content");
}

void UIController::Awake() { CurrentRef() = this; }

void UIController::Start() {
  // Set again after Awake: if another hub woke in between, the one that starts last is the current
  // one.
  CurrentRef() = this;
  ShowAllMainMenuUI(false);
  // A flag left set would keep the hint hand hidden, since Update waits for it to clear.
  if (auto* data = DataController::Existing()) data->showPopup = false;
  // The idle time counts from here, so the hand cannot show in the first five seconds.
  instructionTime = engine::Time::time();
  if (auto* hand = handObj.Get()) hand->SetActive(false);
}

Vec2 UIController::Position() const { return gameObject()->transform().position(); }

engine::GameObject* UIController::EffectLayer() const {
  auto* layer = effectLayer.Get();
  return layer ? layer : gameObject();
}

// A panel that was never assigned is skipped, so the Show and Hide methods work on a partly built
// hub.
void UIController::PlayState(const engine::Ref<engine::Animator>& animator, const char* state) {
  if (auto* a = animator.Get()) a->Play(state);
}

void UIController::ShowAllMainMenuUI(bool) {
  ShowLeft();
  ShowRight();
  ShowBottomLeft();
  ShowBottomRight();
  ShowTopRight();
}

void UIController::HideAllMainMenuUI(bool) {
  HideLeft();
  HideRight();
  HideBottomRight();
  HideBottomLeft();
  HideTopRight();
}

void UIController::ShowLeft() { PlayState(AniLeft, "LeftOn"); }
void UIController::HideLeft() { PlayState(AniLeft, "LeftOff"); }
void UIController::ShowRight() { PlayState(AniRight, "RightOn"); }
void UIController::HideRight() { PlayState(AniRight, "RightOff"); }
void UIController::ShowBottomLeft() { PlayState(AniBotLeft, "BottomLeftOn"); }
void UIController::HideBottomLeft() { PlayState(AniBotLeft, "BottomLeftOff"); }
void UIController::ShowBottomRight() { PlayState(AniBotRight, "BottomRightOn"); }
void UIController::HideBottomRight() { PlayState(AniBotRight, "BottomRightOff"); }
// The top-right panel's states carry the names "TopLeftOn" and "TopLeftOff".
void UIController::ShowTopRight() { PlayState(AniTopRight, "TopLeftOn"); }
void UIController::HideTopRight() { PlayState(AniTopRight, "TopLeftOff"); }

void UIController::SpawnTaskReward(const GameTask& gameTask, engine::GameObject* tf) {
  // Task-list orders are paid by their own claim.
  if (gameTask.TaskType == 4 || gameTask.TaskType == 5) return;
  auto* data = DataController::Existing();
  if (!data || !data->gameData) return;
  // `tf` is where the rewards come from, such as the order's view; without one they start at the
  // hub itself.
  const Vec2 base = tf ? tf->transform().position() : Position();
  auto* bar = TopBarController::Current();
  for (const auto& kv : gameTask.Rewards) {
    int value = 0;
    try {
      value = kv.GetValueToInt();
    } catch (const std::exception&) {
      // An unreadable amount costs only that one reward: the loop goes on and pays the rest.
      engine::Log::Warning("order {} has a reward {} with the amount \"{}\"", gameTask.TaskID, kv.Key,
                           kv.Value);
      continue;
    }
    const Vec2 p = base + Jitter();
    if (IsNamedKey(kv.Key)) {
      // The whole amount goes in one grant, so 50 coins are paid once with the value 50. Without a
      // top bar they are still paid, just without an effect.
      RewardGrantHelper::GrantRewards({RewardEntry(kv.Key, value)}, OrderOptions());
      // The effect first, so its counter counts up from the old balance; then everyone hears of the change.
      if (bar && kv.Key == "Coin") bar->SpawnEarnGoldEffect(p, value);
      if (bar && kv.Key == "Gem") bar->SpawnEarnRubyEffect(p, value);
      if (bar && kv.Key == "Energy") bar->SpawnEarnEnergyEffect(p, value);
      Announce();
      continue;
    }
    // An item with the amount 3 makes three grants, three announcements and three tokens; zero or
    // less makes none.
    for (int n = 0; n < value; ++n) SpawnReward(kv.Key, tf, true);
  }
}

void UIController::SpawnReward(const std::string& rewardID, engine::GameObject* spawnPosition,
                               bool ajustSpawnPos) {
  auto* data = DataController::Existing();
  if (!data || !data->gameData) return;
  const Vec2 from = spawnPosition ? spawnPosition->transform().position() : Position();
  if (IsNamedKey(rewardID)) {
    // A currency named where an item id was expected still pays through the one grant.
    RewardGrantHelper::GrantRewards({RewardEntry(rewardID, 1)}, OrderOptions());
    Announce();
    if (auto* token = ItemDoneTaskController::Spawn(from)) {
      // These numbers only choose the landing place and must agree with
      // GetFlyAnimationTargetObject.
      const int type = rewardID == "Coin" ? 204 : rewardID == "Gem" ? 206 : 202;
      token->SetUpData(rewardID, GetFlyAnimationTargetObject(type), nullptr, ajustSpawnPos);
    }
    return;
  }
  // The row is needed for the item's type, which picks the target, and it proves that the id
  // exists before anything is granted.
  const auto* row = data->GetItemDataBase(rewardID);
  if (!row) {
    engine::Log::Warning("reward \"{}\" is no item of the item table: nothing paid", rewardID);
    return;
  }
  const int type = row->ItemTypeID;
  // Paid before the token is made, so a token that fails to spawn costs the player nothing.
  const auto result = RewardGrantHelper::GrantRewards({RewardEntry(rewardID, 1)}, ItemOptions());
  Announce();
  auto* token = ItemDoneTaskController::Spawn(from);
  if (!token) return;
  std::function<void()> landed;
  // Only the board's screen shows the queue, so in the restaurant the token lands without a
  // callback.
  if (result.queueRefreshPending && isMergeScreen) {
    landed = [] { Service<BoardScreenService>::Get().InitInQueueItem(); };
  }
  token->SetUpData(rewardID, GetFlyAnimationTargetObject(type), landed, ajustSpawnPos);
}

// Grants nothing: it only flies an "Exp" token to the level star. The experience itself must be
// added elsewhere.
void UIController::SpawnRewardExp(engine::GameObject* spawnPosition, bool ajustSpawnPos) {
  const Vec2 from = spawnPosition ? spawnPosition->transform().position() : Position();
  auto* token = ItemDoneTaskController::Spawn(from);
  if (!token) return;
  auto* bar = TopBarController::Current();
  token->SetUpData("Exp", bar ? bar->tfLevel.Get() : nullptr, nullptr, ajustSpawnPos);
}

// With no top bar, currencies take the same way as items: to the carton on the board, to the Play
// button in the restaurant. The result can be null if that field was not set.
engine::GameObject* UIController::GetFlyAnimationTargetObject(int TypeItemID) const {
  auto* bar = TopBarController::Current();
  if (bar && TypeItemID == 206) return bar->tfRuby.Get();
  if (bar && TypeItemID == 204) return bar->tfGold.Get();
  if (bar && TypeItemID == 202) return bar->tfEnergy.Get();
  return isMergeScreen ? tfInQueue.Get() : goBtnPlay.Get();
}

// The position form has a fallback of its own, so it always gives a point to fly to.
Vec2 UIController::GetFlyAnimationTarget(int TypeItemID) const {
  auto* target = GetFlyAnimationTargetObject(TypeItemID);
  return target ? target->transform().position() : RewardEffects::ItemTarget();
}

void UIController::ShowLisItemByItemTypeID(const std::string& ID, DisplayItem* displayItem) {
  ListItemInfoPanelController::Spawn(ID, displayItem);
}

void UIController::CountListItem(int amount) {
  countListItem += amount;
  engine::Log::Debug("countListItem{}", countListItem);
}

void UIController::SpawnFindItemEff(Vec2 spawnPosition, Vec2 endPosition) {
  namespace ui = engine::ui::factory;
  auto* token = ui::MakeImage(EffectLayer(), "PropFindItem", engine::art::kInterfaceAtlas, "hand",
                              {0.5f, 0.5f}, {}, {110.f, 110.f});
  token->raycastTarget = false;
  auto& t = token->transform();
  // Replaces the anchored place from MakeImage with a world position, the space both moves below
  // work in.
  t.SetPosition(spawnPosition);
  engine::Ref<engine::GameObject> self(token->gameObject());
  engine::Tween::Move(t, spawnPosition + Vec2{0.f, 3.f * RewardEffects::kUnit}, 0.3f)
      .SetEase(engine::Ease::OutQuad)
      .SetUpdate(false)
      .OnComplete([self, endPosition] {
        // The token may be destroyed before the first move ends, so it is reached through the
        // reference and the second move is dropped if it is gone.
        if (auto* go = self.Get()) {
          engine::Tween::Move(go->transform(), endPosition, 0.3f)
              .SetEase(engine::Ease::InQuad)
              .SetUpdate(false);
        }
      });
  // The two moves take 0.6 s together, so the hand rests on its target for another 0.6 s before it
  // goes.
  engine::Destroy(token->gameObject(), 1.2f);
}

void UIController::OnShowInfo(const IngameItemData* iid) { Service<BoardScreenService>::Get().ShowInfo(iid); }

void UIController::ShowBuyEnergy() { Service<StorePopupService>::Get().OpenEnergyShop(); }

void UIController::Update() {
  auto* hand = handObj.Get();
  if (!hand || isMergeScreen) return;
  auto* data = DataController::Existing();
  const double now = engine::Time::time();
  using engine::ui::Input;
  // A touch that starts this frame (a quick tap may begin and end within it).
  const int touches = Input::touchCount();
  // Going from 0 touches to 1 counts even if that touch has already ended. A second finger put
  // down beside a held one does not count: touch 0 is past Began and the last count was 1.
  const bool touched =
      (touches > 0 && (Input::GetTouch(0).phase == engine::ui::TouchPhase::Began || lastTouches_ == 0)) ||
      Input::GetMouseButtonDown(0);
  // Stored after the test above, which needs the last frame's count, and before the return below,
  // so a touched frame is recorded too.
  lastTouches_ = touches;
  if (touched) {
    instructionTime = now;
    if (hand->activeSelf()) hand->SetActive(false);
    return;
  }
  // A touch at 10 s lets the hand show from 15 s on, and only from level 3. A popup keeps it from
  // appearing but does not hide one already shown; a touch does that.
  if (now - instructionTime >= 5.0 && data && data->gameData && data->Level() > 2 && !data->showPopup &&
      !hand->activeSelf()) {
    hand->SetActive(true);
  }
}

}  // namespace mk

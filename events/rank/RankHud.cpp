/*
 * Builds the rank event's buttons for the merge screen and the restaurant, and keeps their score,
 * place, countdown and red dot current. Both controllers read the stored event state and the round
 * manager about once a second and change no scores; clicking opens the event panel. The merge
 * button also receives the round manager's notifications, opens the panel by itself when a round
 * asks for it, and shows points flying in after a merge. Debug helpers and a script command change
 * or report the same stored state.
 */
#include "events/rank/RankHud.h"

#include "board/BoardController.h"
#include "core/config/FirebaseServiceController.h"
#include "core/devtools/CheatAccess.h"
#include "core/startup/GameSceneParts.h"
#include "core/store/DataController.h"
#include "events/common/EventProgressStore.h"
#include "events/rank/DataWrapperRankEvent.h"
#include "events/rank/EventRank2Panel.h"
#include "events/rank/EventRank2RoundManager.h"
#include "events/rank/RankEventServices.h"
#include "platform/Animator.h"
#include "platform/Log.h"
#include "platform/Scene.h"
#include "platform/Time.h"
#include "platform/Tween.h"
#include "platform/art/DrawnArt.h"
#include "platform/script/ScriptDriver.h"
#include "platform/ui/Controls.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiFactory.h"
#include "ui/hub/MergeScreenSlot.h"
#include "ui/hub/UIController.h"
#include "ui/popup/PopupView.h"

namespace mk {

namespace {

namespace ui = engine::ui::factory;
using engine::Color;
using engine::GameObject;
using D = DataWrapperRankEvent;

// The merge button in use: Update fills this when it is empty and OnDestroy clears it. Code
// outside the class reaches the button through Instance and must handle null.
engine::Ref<InGameEventRank2Controller>& MergeButton() {
  static engine::Ref<InGameEventRank2Controller> b;
  return b;
}
engine::Ref<DecorationEventRank2Controller>& DecorButton() {
  static engine::Ref<DecorationEventRank2Controller> b;
  return b;
}

EventRank2RoundManager* Rounds() { return EventRank2RoundManager::instance(); }

// Plain pointers used just while a button is built; the builders hand them to the controller. The
// controller sits on the holder and the child `button` is what gets hidden, so hiding it does not
// switch off the object that runs the updates.
struct ButtonParts {
  GameObject* holder = nullptr;
  GameObject* button = nullptr;
  GameObject* icon = nullptr;
  GameObject* noti = nullptr;
  engine::ui::Text *score = nullptr, *rank = nullptr, *countdown = nullptr;
};

// The league button: a star with the player's place on it, the score under
// it and the round's countdown at the bottom.
ButtonParts BuildButton(GameObject* parent, engine::Vec2 at) {
  ButtonParts b;
  auto* holder = engine::ui::RectTransform::Create("EventRank2", parent);
  holder->SetAnchoredPosition(at);
  b.holder = holder->gameObject();
  auto* plate = ui::MakeImage(b.holder, "BtnEventRank2", engine::art::kInterfaceAtlas, "panel", {0.5f, 0.5f},
                              {}, {200.f, 200.f});
  plate->type = engine::ui::Image::Type::Sliced;
  b.button = plate->gameObject();
  b.button->AddComponent<engine::ui::Button>()->targetGraphic = plate;
  auto* star = ui::MakeImage(b.button, "Icon", engine::art::kInterfaceAtlas, "star_on", {0.5f, 0.5f},
                             {0.f, 30.f}, {120.f, 120.f});
  // The star lies over the plate, so it must not catch the clicks meant for the button.
  star->raycastTarget = false;
  b.icon = star->gameObject();
  popup::Label(b.button, "TxtName", popup::Tr("txt_rank_league", "League"), 28.f, {0.f, 88.f}, {200.f, 40.f})
      ->bold = true;
  b.rank = popup::Label(b.button, "TxtCurrentRank", "", 40.f, {0.f, 30.f}, {100.f, 60.f}, Color::White());
  b.rank->bold = true;
  b.score = popup::Label(b.button, "TxtCurrentScore", "", 30.f, {0.f, -40.f}, {200.f, 40.f});
  b.countdown = popup::Label(b.button, "TxtRoundCountdown", "", 28.f, {0.f, -80.f}, {200.f, 40.f});
  auto* noti = ui::MakeImage(b.button, "Noti", engine::art::kInterfaceAtlas, "dot_red", {0.5f, 0.5f},
                             {80.f, 80.f}, {48.f, 48.f});
  noti->raycastTarget = false;
  b.noti = noti->gameObject();
  return b;
}

void BuildMergeButton() {
  GameObject* content = &UIController::SideContent(UIController::InScene().AniBotLeft, "AniBotLeft");
  const auto place = MergeScreenSlot::At(MergeScreenSlot::Right, 2);
  auto b = BuildButton(content, {place.x, place.y});
  b.holder->transform().SetLocalScale({place.scale, place.scale});
  auto* c = b.holder->AddComponent<InGameEventRank2Controller>();
  c->eventRankButton = b.button;
  c->notification = b.noti;
  c->tfScoreTarget = b.icon;
  c->txtCurrentScore = b.score;
  c->txtCurrentRank = b.rank;
  c->txtRoundCountdown = b.countdown;
  // Hidden until the controller's Update has found that the event may be shown.
  b.button->SetActive(false);
  popup::Bind<InGameEventRank2Controller>(b.button->GetComponent<engine::ui::Button>(), c,
                                          [](InGameEventRank2Controller& s) { s.OnClickOpenPanel(); });
}

void BuildDecorButton() {
  GameObject* content = &UIController::SideContent(UIController::InScene().AniLeft, "AniLeft");
  auto b = BuildButton(content, {});  // the restaurant's side column gives it its slot
  auto* c = b.holder->AddComponent<DecorationEventRank2Controller>();
  c->eventRankButton = b.button;
  c->notification = b.noti;
  c->txtCurrentScore = b.score;
  c->txtCountdown = b.countdown;
  // This controller has no rank field, so the shared label is switched off. It gets no score
  // target either, since points fly only to the merge button.
  b.rank->gameObject()->SetActive(false);
  popup::Bind<DecorationEventRank2Controller>(
      b.button->GetComponent<engine::ui::Button>(), c,
      [](DecorationEventRank2Controller& s) { s.OnClickOpenPanel(); });
}

// The first event of a player starts on the merge screen, once.
bool FirstStart() {
  auto* data = DataController::Existing();
  auto* rounds = Rounds();
  if (!data || !data->gameData || !rounds || data->IsDoneTutorial("ShowEventRank2")) return false;
  // A refusal here leaves the tutorial mark unset, so a later call can still start the event once
  // the level or the switch allows it.
  if (data->gameData->Level < ConfigWrapperRankEvent::GetLevelOpenEvent() ||
      !ConfigWrapperRankEvent::GetActiveEvent())
    return false;
  rounds->StartNewEvent();
  // Marked only after the event has been started; from then on the check at the top refuses every
  // further call.
  data->AddDoneTutorial("ShowEventRank2");
  return true;
}

nlohmann::json RankCommand(const std::vector<std::string>&) {
  auto* rounds = Rounds();
  nlohmann::json out;
  // A status of -1 means there is no round manager; the other values come from the store and are
  // reported all the same.
  out["status"] = rounds ? static_cast<int>(rounds->roundStatus) : -1;
  out["round"] = D::CurrentRound();
  out["waiting"] = D::IsWaitingForRoundStart();
  out["score"] = D::PlayerScore();
  out["place"] = D::PlayerRank();
  out["done"] = D::DualRankDone();
  out["claimed"] = D::RewardRankClaimed();
  out["ticketWindow"] = EventRank2TicketSystem::IsEventRank2Active();
  return {{"rank", out}};
}

}  // namespace

InGameEventRank2Controller* InGameEventRank2Controller::Instance() { return MergeButton().Get(); }

bool InGameEventRank2Controller::TryFirstStart() {
  if (!FirstStart()) return false;
  // Going through the button also logs the click event; spawning the panel directly does not.
  if (auto* button = Instance())
    button->OnClickOpenPanel();
  else
    EventRank2Panel::Spawn();
  return true;
}

bool InGameEventRank2Controller::CanShowEventRank2() {
  auto* rounds = Rounds();
  // The round manager decides here, while the restaurant's button goes by level and switch alone.
  return rounds && rounds->CanShowEventRank2();
}

void InGameEventRank2Controller::RefreshUI() {
  UpdateScoreDisplay();
  UpdateCountdowns();
}
void InGameEventRank2Controller::UpdateScoreDisplay() {
  if (auto* t = txtCurrentScore.Get()) t->text = std::to_string(D::PlayerScore());
  // A new score can change the place, so the rank is refreshed along with it.
  UpdateRankDisplay();
}
void InGameEventRank2Controller::UpdateRankDisplay() {
  if (auto* t = txtCurrentRank.Get()) t->text = std::to_string(D::PlayerRank());
}
void InGameEventRank2Controller::UpdateCountdowns() {
  auto* rounds = Rounds();
  // Without a round manager the last text stays on the label.
  if (auto* t = txtRoundCountdown.Get(); t && rounds) t->text = rounds->GetFormattedRoundTimeRemaining();
}
void InGameEventRank2Controller::ShowNotification(bool shown) {
  if (auto* n = notification.Get()) n->SetActive(shown);
}

void InGameEventRank2Controller::OnClickOpenPanel() {
  FirebaseServiceController::Instance()->LogEventRankClickButton(1);
  EventRank2Panel::Spawn();
}

void InGameEventRank2Controller::SpawnEarnTicketEffect(engine::Vec2 from, int amount) {
  auto* target = tfScoreTarget.Get();
  // With no target to fly to, or no points, nothing is drawn. The amount is only for the label:
  // the score must already be stored, because the landing reads it from there.
  if (!target || amount <= 0) return;
  GameObject* canvas = gameObject();
  auto* label = popup::Label(canvas, "spline_er2_ticket", "+" + std::to_string(amount), 56.f, {},
                             {200.f, 80.f}, Color::FromRgb(0xf2c230));
  label->bold = true;
  label->raycastTarget = false;
  label->gameObject()->transform().SetPosition(from);
  // The label or the button may be destroyed during the one-second flight, for instance by a scene
  // change, so the callback holds references and checks them instead of using raw pointers.
  engine::Ref<GameObject> obj(label->gameObject());
  engine::Ref<InGameEventRank2Controller> self(this);
  engine::Tween::Move(label->gameObject()->transform(), target->transform().position(), 1.f)
      .SetUpdate(true)
      .OnComplete([obj, self] {
        if (auto* o = obj.Get()) engine::Destroy(o);
        if (auto* s = self.Get()) s->UpdateScoreDisplay();
      });
}

void InGameEventRank2Controller::Update() {
  // The slot is taken only when empty, so while another button still holds it this one tries again
  // on each frame and takes over once the old one has cleared it.
  if (MergeButton().Get() != this) {
    if (!MergeButton()) MergeButton() = engine::Ref<InGameEventRank2Controller>(this);
    EventRank2RoundManager::OnNotification() =
        [self = engine::Ref<InGameEventRank2Controller>(this)](bool shown) {
          if (auto* s = self.Get()) s->ShowNotification(shown);
        };
  }
  // Two frames after creation, and only in the active scene (not one the curtain takes away).
  if (++frames_ < 3) return;
  auto* active = engine::SceneManager::GetActiveScene();
  // Until its scene is the active one, a button neither shows itself nor uses up the request to
  // open the panel.
  if (!active || active != gameObject()->scene()) return;
  // Unscaled time keeps the refresh going while the game's time scale is 0.
  const double now = engine::Time::unscaledTime();
  // The frame test gives the first refresh at once instead of waiting for the timer; afterwards it
  // runs about once a second.
  if (frames_ == 3 || now >= nextSecond_) {
    nextSecond_ = now + 1.0;
    const bool v = CanShowEventRank2();
    if (auto* b = eventRankButton.Get(); b && b->activeSelf() != v) b->SetActive(v);
    if (v) {
      RefreshUI();
      if (auto* rounds = Rounds()) {
        // The dot is lit in any state other than a running round, for example while a result
        // waits.
        ShowNotification(rounds->roundStatus != RoundStatus::InProgress);
        if (rounds->shouldAutoOpenPanel) {
          // Cleared as soon as it is seen, so one request opens the panel once.
          rounds->shouldAutoOpenPanel = false;
          openAt_ = now + 1.0;
        }
      }
    }
  }
  // Checked on every frame, outside the once-a-second block. A request seen at 10.0 s opens the
  // panel on the first frame at or after 11.0 s; a negative openAt_ means nothing is pending.
  if (openAt_ >= 0 && now >= openAt_) {
    openAt_ = -1;
    OnClickOpenPanel();
  }
}

void InGameEventRank2Controller::OnDestroy() {
  // Only the registered button clears the slot and the callback, so the late end of an old button
  // does not cut off its successor.
  if (MergeButton().Get() == this) {
    MergeButton() = {};
    EventRank2RoundManager::OnNotification() = {};
  }
}

DecorationEventRank2Controller* DecorationEventRank2Controller::Instance() { return DecorButton().Get(); }

bool DecorationEventRank2Controller::CanShowEventRank2() {
  auto* data = DataController::Existing();
  if (!data || !data->gameData) return false;
  // No round manager is needed for the button to show; RefreshUI then writes 00m00s as the
  // countdown.
  return data->gameData->Level >= ConfigWrapperRankEvent::GetLevelOpenEvent() &&
         ConfigWrapperRankEvent::GetActiveEvent();
}

void DecorationEventRank2Controller::RefreshUI() {
  if (auto* t = txtCurrentScore.Get()) t->text = std::to_string(D::PlayerScore());
  auto* rounds = Rounds();
  if (auto* t = txtCountdown.Get()) t->text = rounds ? rounds->GetFormattedRoundTimeRemaining() : "00m00s";
  // Unlike the merge button's dot, this one follows the stored done mark instead of the round
  // status.
  if (auto* n = notification.Get(); n && rounds) n->SetActive(D::DualRankDone());
}

void DecorationEventRank2Controller::OnClickOpenPanel() { EventRank2Panel::Spawn(); }

void DecorationEventRank2Controller::Start() {
  DecorButton() = engine::Ref<DecorationEventRank2Controller>(this);
  // Visibility is settled once, here. Reaching the opening level or a change of the switch later
  // does not show the button until a new one starts.
  shown_ = CanShowEventRank2();
  if (auto* b = eventRankButton.Get()) b->SetActive(shown_);
  if (shown_) RefreshUI();
}

void DecorationEventRank2Controller::Update() {
  if (!shown_) return;
  const double now = engine::Time::unscaledTime();
  if (now < nextSecond_) return;
  nextSecond_ = now + 1.0;
  RefreshUI();
}

void DecorationEventRank2Controller::OnApplicationPause(bool paused) {
  // Refreshes at once on return, since the countdown has moved on while the app was away. It
  // updates the texts but does not show or hide the button.
  if (!paused && CanShowEventRank2()) RefreshUI();
}

void DecorationEventRank2Controller::OnDestroy() {
  // A newer button may already have taken the slot in its Start, so only the current holder
  // empties it.
  if (DecorButton().Get() == this) DecorButton() = {};
}

bool EventRank2IntegrationHelper::DebugAddPoints() {
  if (!CheatAccess::Permit("rank event: add points")) return false;
  D::SetPlayerScore(D::PlayerScore() + 10);
  EventProgressStore::Save();
  // The points are stored already, so a missing button just means there is nothing to redraw.
  if (auto* b = InGameEventRank2Controller::Instance()) b->RefreshUI();
  if (auto* b = DecorationEventRank2Controller::Instance()) {
    b->RefreshUI();
    engine::Log::Info("[DecorationEventRank2] Added 10 points. Total: {}", D::PlayerScore());
  }
  return true;
}

bool EventRank2IntegrationHelper::DebugResetEvent() {
  if (!CheatAccess::Permit("rank event: reset")) return false;
  D::SetPlayerScore(0);
  D::SetDualRankDone(false);
  D::SetRewardRankClaimed(false);
  // Round 0 also shuts the ticket window, which needs a round of at least 1.
  D::SetCurrentRound(0);
  for (const char* key : {D::ER2_EVENT_START_TIME, D::ER2_ROUND_START_TIME, D::ER2_EVENT_END_TIME,
                          D::ER2_CHECKIN_LAST_TIME, D::ER2_CHECKIN_FIRST_TIME, D::ER2_CHECKIN_PAUSE})
    EventProgressStore::SetText(key, "0");
  for (int i = 0; i < D::kBots; ++i) {
    D::SetBotDualRankScore(i, 0);
    D::SetBotDualRankName(i, "");
  }
  EventProgressStore::Save();
  // Comes last, so the manager restores from the cleared values. The ShowEventRank2 tutorial mark
  // and the tickets on the board are not reset here.
  if (auto* rounds = Rounds()) rounds->RestoreEventState();
  return true;
}

bool EventRank2IntegrationHelper::DebugStartNewEvent() {
  // The reset asks for the cheat permission, so a refusal stops here too. If the manager turns out
  // to be missing below, the reset has already been saved.
  if (!DebugResetEvent()) return false;
  auto* rounds = Rounds();
  if (!rounds) {
    engine::Log::Error("[EventRank2] the round manager is missing");
    engine::Log::Error("[EventRank2] no new event was started");
    return false;
  }
  rounds->StartNewEvent();
  return true;
}

void ShowRankScoreGained(int amount, Point cell) {
  auto* button = InGameEventRank2Controller::Instance();
  if (!button) {
    engine::Log::Warning("[EventRank2] InGameEventRank2Controller.Instance is null, cannot spawn effect!");
    return;
  }
  // The label starts at the button itself unless the board and the merged cell's object are both
  // found.
  engine::Vec2 from = button->gameObject()->transform().position();
  if (auto* board = engine::SceneManager::FindObjectOfType<BoardController>()) {
    if (auto* c = board->CellObject(cell)) from = c->transform().position();
  }
  button->SpawnEarnTicketEffect(from, amount);
}

void RegisterRankHud() {
  // Each button is registered for its own scene, so the two builders work on different canvases
  // and neither expects the other's button.
  GameSceneParts::Add("Merge", GameSceneParts::kHud + 3, BuildMergeButton);
  GameSceneParts::Add("Decoration", GameSceneParts::kHud + 3, BuildDecorButton);
  engine::ScriptDriver::RegisterCommand("rank", RankCommand);
}

}  // namespace mk

/*
 * Draws the rank event's board: the player's own place, a scrolled list of rows, two countdowns,
 * and layers for starting a round, for information and for the prize. Spawn builds the whole tree,
 * subscribes to four events of the round manager, hides the hub's grid and fills the texts through
 * SetupUI. After that Update refreshes the board about once a second, while the events redraw it
 * or open a layer in between. Standings come from DataWrapperRankEvent and round state from
 * EventRank2RoundManager, so the buttons act through the manager and the panel then redraws.
 * OnClickClose brings the grid back, and OnDestroy drops the subscriptions.
 */
#include "events/rank/EventRank2Panel.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "core/devtools/CheatAccess.h"
#include "core/store/DataController.h"
#include "core/util/NumberText.h"
#include "events/rank/DataWrapperRankEvent.h"
#include "events/rank/EventRank2RoundManager.h"
#include "events/rank/RankEventServices.h"
#include "events/rank/RankHud.h"
#include "platform/Log.h"
#include "platform/Time.h"
#include "platform/Tween.h"
#include "platform/art/DrawnArt.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiFactory.h"
#include "ui/cell/DisplayItem.h"
#include "ui/hub/UIController.h"
#include "ui/popup/PopupView.h"
#include "ui/reward/RewardEffects.h"

namespace mk {

namespace {

namespace ui = engine::ui::factory;
using engine::Color;
using engine::GameObject;
using engine::Vec2;
using D = DataWrapperRankEvent;

constexpr float kPanelWidth = 1000.f;
// The view holds whole rows.
constexpr int kVisibleRows = 8;
constexpr float kViewHeight = EventRank2Panel::kRowHeight * kVisibleRows;
constexpr float kRowGap = 10.f;  // between two rows
const Color kPlayerInk = Color{0.f, 100.f / 255.f, 158.f / 255.f, 1.f};
const Color kBotInk = Color{171.f / 255.f, 82.f / 255.f, 33.f / 255.f, 1.f};
// Gold, silver and bronze stars for the winning places.
const Color kMedals[] = {Color::FromRgb(0xf2c230), Color::FromRgb(0xc9d1d9), Color::FromRgb(0xd08a4a)};

// Handle to the latest panel, which Spawn sets and OnDestroy clears.
engine::Ref<EventRank2Panel>& Live() {
  static engine::Ref<EventRank2Panel> panel;
  return panel;
}

// The result can be null, and the callers here test it before using it.
EventRank2RoundManager* Rounds() { return EventRank2RoundManager::instance(); }

// The button has no handler, as it is there only to catch taps. The layer starts inactive, so
// building the panel shows none of its layers.
GameObject* Overlay(GameObject* parent, const char* name) {
  auto* layer = ui::MakeFill(parent, name, Color{0.f, 0.f, 0.f, 0.f});
  layer->gameObject()->AddComponent<engine::ui::Button>()->targetGraphic = layer;  // swallows taps under it
  layer->gameObject()->SetActive(false);
  return layer->gameObject();
}

// Centred in its parent; the sliced type keeps the border of the panel art from stretching with
// the size.
GameObject* Card(GameObject* parent, const char* name, Vec2 size) {
  auto* card = ui::MakeImage(parent, name, engine::art::kInterfaceAtlas, "panel", {0.5f, 0.5f}, {}, size);
  card->type = engine::ui::Image::Type::Sliced;
  return card->gameObject();
}

}  // namespace

EventRank2Panel* EventRank2Panel::Instance() { return Live().Get(); }

// An open panel is returned as it is, but one already closing is passed over and a new one is
// built. Two panels can therefore exist for a short while, which is why OnDestroy compares before
// it clears the handle.
EventRank2Panel* EventRank2Panel::Spawn() {
  if (auto* open = Instance(); open && !open->IsClosing()) return open;
  const std::string title = ConfigWrapperRankEvent::GetNameEvent();
  PopupView view =
      PopupView::Build(kName, title.empty() ? "Chef League" : title, {kPanelWidth, 1650.f}, true);
  auto* panel = view.root->AddComponent<EventRank2Panel>();
  Live() = engine::Ref<EventRank2Panel>(panel);
  popup::Bind<EventRank2Panel>(view.close, panel, [](EventRank2Panel& p) { p.OnClickClose(); });
  GameObject* p = view.panel;

  panel->txtRoundCountdown = popup::Label(p, "TxtRoundCountdown", "", 44.f, {0.f, 700.f}, {700.f, 60.f});
  panel->txtRoundCountdown.Get()->bold = true;
  panel->txtEventCountdown = popup::Label(p, "TxtEventCountdown", "", 32.f, {0.f, 645.f}, {700.f, 50.f});
  auto* info = popup::Button(p, "BtnInfo", "?", "btn_blue", {-400.f, 690.f}, {90.f, 90.f});
  popup::Bind<EventRank2Panel>(info, panel, [](EventRank2Panel& s) { s.BTN_Click_OpenInfoLayer(); });

  // The player's own place and score.
  GameObject* you = Card(p, "YourInfo", {880.f, 120.f});
  you->GetComponent<engine::ui::RectTransform>()->SetAnchoredPosition({0.f, 550.f});
  // The star and the place number share one spot; the label is made second so that it draws on top
  // of the star.
  panel->imgSttRank = ui::MakeImage(you, "ImgSttRank", engine::art::kInterfaceAtlas, "star_on", {0.5f, 0.5f},
                                    {-360.f, 0.f}, {90.f, 90.f});
  panel->txtYourRank =
      popup::Label(you, "TxtYourRank", "", 48.f, {-360.f, 0.f}, {90.f, 90.f}, Color::White());
  panel->txtYourRank.Get()->bold = true;
  popup::Label(you, "TxtYou", popup::Tr("text_sprinkle_you", "You"), 44.f, {-120.f, 0.f}, {300.f, 80.f},
               kPlayerInk)
      ->bold = true;
  panel->txtYourScore = popup::Label(you, "TxtYourScore", "", 48.f, {280.f, 0.f}, {260.f, 80.f}, kPlayerInk);

  // The 20 rows in a scrolled list.
  auto* viewport = engine::ui::RectTransform::Create("Viewport", p);
  viewport->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
  viewport->SetSizeDelta({kPanelWidth - 60.f, kViewHeight});
  viewport->SetAnchoredPosition({0.f, 20.f});
  viewport->gameObject()->AddComponent<engine::ui::RectMask2D>();
  viewport->gameObject()->AddComponent<engine::ui::Image>()->color = Color{0.f, 0.f, 0.f, 0.05f};
  auto* content = engine::ui::RectTransform::Create("Content", viewport->gameObject());
  // Anchor and pivot are both at the top edge, so a row's negative y offset counts down from the
  // top of the list.
  content->SetAnchors({0.5f, 1.f}, {0.5f, 1.f});
  content->SetPivot({0.5f, 1.f});
  content->SetSizeDelta({kPanelWidth - 60.f, kRowHeight * kRows});
  content->SetAnchoredPosition({});
  auto* scroll = viewport->gameObject()->AddComponent<engine::ui::ScrollRect>();
  scroll->content = content;
  scroll->horizontal = false;
  scroll->movementType = engine::ui::ScrollRect::MovementType::Clamped;
  panel->scrollRect = scroll;
  panel->contentTransform = content->gameObject();

  auto* claim = popup::Button(p, "BtnClaimRewardMain", popup::Tr("txt_claim", "Claim"), "btn_green",
                              {0.f, -560.f}, {420.f, 130.f});
  popup::Bind<EventRank2Panel>(claim, panel, [](EventRank2Panel& s) { s.BTN_Click_ClaimRewardMain(); });
  panel->btnClaimRewardMain = claim->gameObject();

  // Developer controls, only on a test device with its cheats switched on.
  if (CheatAccess::IsCheatActive()) {
    auto* points = popup::Button(p, "BtnDebugAddPoints", "+10", "btn_gray", {-300.f, -700.f}, {220.f, 90.f});
    popup::Bind<EventRank2Panel>(points, panel, [](EventRank2Panel& s) {
      if (EventRank2IntegrationHelper::DebugAddPoints()) s.SetupUI();
    });
    auto* fresh =
        popup::Button(p, "BtnDebugStartNewEvent", "New event", "btn_gray", {300.f, -700.f}, {260.f, 90.f});
    popup::Bind<EventRank2Panel>(fresh, panel, [](EventRank2Panel& s) {
      if (EventRank2IntegrationHelper::DebugStartNewEvent()) s.SetupUI();
    });
  }

  // The start layer of a round.
  GameObject* start = Overlay(p, "LayerStart");
  GameObject* startCard = Card(start, "Card", {760.f, 620.f});
  panel->txtStartRoundNumber =
      popup::Label(startCard, "TxtStartRoundNumber", "", 56.f, {0.f, 200.f}, {700.f, 90.f});
  panel->txtStartRoundNumber.Get()->bold = true;
  popup::Label(startCard, "TxtStartHint",
               popup::Tr("txt_rank_start_hint", "Merge starred items to score. Top 3 win!"), 34.f,
               {0.f, 90.f}, {680.f, 110.f});
  panel->txtTimeRoundDuration =
      popup::Label(startCard, "TxtTimeRoundDuration", "", 64.f, {0.f, -30.f}, {400.f, 90.f});
  auto* play = popup::Button(startCard, "BtnStartPlay", popup::Tr("play", "Play"), "btn_green", {0.f, -190.f},
                             {380.f, 130.f});
  popup::Bind<EventRank2Panel>(play, panel, [](EventRank2Panel& s) { s.BTN_Click_StartRoundPlay(); });
  panel->layerStart = start;
  // The start card covers the board, not the close button: a player may leave without starting.
  if (view.close) view.close->gameObject()->SetAsLastSibling();

  // The information layer.
  GameObject* infoLayer = Overlay(p, "InfoLayer");
  // This layer and the reward popup are made after the close button was moved to the front, so
  // they cover it, unlike the start layer.
  GameObject* infoCard = Card(infoLayer, "Card", {820.f, 700.f});
  popup::Label(infoCard, "TxtInfo",
               popup::Tr("txt_rank_info",
                         "Race 19 cooks in timed rounds.\nNew items may carry a star: merging a "
                         "starred item scores its level.\nFinish in the top 3 to win a prize; "
                         "otherwise try the next round."),
               34.f, {0.f, 60.f}, {740.f, 460.f});
  auto* closeInfo = popup::Button(infoCard, "BtnCloseInfo", popup::Tr("txt_ok", "OK"), "btn_green",
                                  {0.f, -260.f}, {300.f, 110.f});
  popup::Bind<EventRank2Panel>(closeInfo, panel, [](EventRank2Panel& s) { s.BTN_Click_CloseInfoLayer(); });
  panel->infoLayer = infoLayer;

  // The reward popup of a won place.
  GameObject* reward = Overlay(p, "RewardPanel");
  GameObject* rewardCard = Card(reward, "Card", {820.f, 640.f});
  popup::Label(rewardCard, "TxtRewardTitle", popup::Tr("txt_rank_reward", "Your prize"), 52.f, {0.f, 230.f},
               {700.f, 80.f})
      ->bold = true;
  // The cells sit at x = -240, 0 and 240. ShowRewardPopup fills as many as the prize needs and
  // hides the others.
  for (int i = 0; i < 3; ++i) {
    auto* cell = DisplayItem::Create(rewardCard, "Cell_" + std::to_string(i), {200.f, 200.f}, false);
    cell->GetComponent<engine::ui::RectTransform>()->SetAnchoredPosition(
        {-240.f + 240.f * static_cast<float>(i), 40.f});
    panel->rewardCells_.push_back(cell);
  }
  auto* claimReward = popup::Button(rewardCard, "BtnClaim", popup::Tr("txt_claim", "Claim"), "btn_green",
                                    {0.f, -200.f}, {380.f, 130.f});
  popup::Bind<EventRank2Panel>(claimReward, panel, [](EventRank2Panel& s) { s.OnClickClaimReward(); });
  panel->rewardPanel = reward;

  // The callbacks hold this handle instead of a bare pointer, so an event arriving after the panel
  // has gone finds null and does nothing.
  engine::Ref<EventRank2Panel> self(panel);
  auto& rounds = EventRank2RoundManager::OnShowStartRoundLayer();
  // The order of these four ids matters: OnDestroy removes them by position, so a new subscription
  // must be added at the same place there, and the count tested there raised.
  panel->subscriptions_ = {
      rounds.Add([self](int round) {
        if (auto* s = self.Get()) s->ShowStartRoundLayer(round);
      }),
      EventRank2RoundManager::OnShowRewardPopup().Add([self](int place) {
        if (auto* s = self.Get()) s->ShowRewardPopup(place);
      }),
      EventRank2RoundManager::OnUpdateRanking().Add([self] {
        if (auto* s = self.Get()) s->UpdateRankingDisplay();
      }),
      EventRank2RoundManager::OnRoundTimeExpired().Add([self] {
        if (auto* s = self.Get(); s && s->gameObject()->activeInHierarchy()) s->OnClickClose();
      }),
  };
  // The grid stays hidden while the panel is up. OnClickClose is what turns it on again, so other
  // ways of closing must go through it.
  if (auto* hub = UIController::Current(); hub && hub->GridObject) {
    if (auto* grid = hub->GridObject.Get()) grid->SetActive(false);
  }
  // Runs after the tree is complete, since it writes into the labels, rows and layers made above.
  panel->SetupUI();
  panel->OnShow(PanelType::none);
  return panel;
}

// Builds one empty row for a bot's index or, for a negative identity, the player's row, which is
// wider and has its own cell art and ink. The row is lower than its slot by kRowGap, and
// UpdateRankingDisplay shifts it down by half of that, leaving 5 above and 5 below. Texts are
// filled in there too.
EventRank2Panel::Row EventRank2Panel::MakeRow(int identity) {
  Row r;
  const std::string name = identity < 0 ? "Row_You" : "Row_" + std::to_string(identity);
  auto* bg = ui::MakeImage(contentTransform.Get(), name, engine::art::kInterfaceAtlas,
                           identity < 0 ? "cell_alt" : "cell", {0.5f, 1.f}, {},
                           {identity < 0 ? 900.f : 860.f, kRowHeight - kRowGap});
  bg->type = engine::ui::Image::Type::Sliced;
  r.root = bg->gameObject();
  r.background = bg;
  const Color ink = identity < 0 ? kPlayerInk : kBotInk;
  r.medal = ui::MakeImage(r.root.Get(), "ImgRank", engine::art::kInterfaceAtlas, "star_on", {0.5f, 0.5f},
                          {-370.f, 0.f}, {84.f, 84.f});
  r.medal.Get()->raycastTarget = false;
  r.rank = popup::Label(r.root.Get(), "TxtRank", "", 40.f, {-370.f, 0.f}, {90.f, 80.f}, ink);
  r.rank.Get()->bold = true;
  r.name = popup::Label(r.root.Get(), "TxtName", "", 38.f, {-90.f, 0.f}, {420.f, 80.f}, ink);
  r.score = popup::Label(r.root.Get(), "TxtScore", "", 40.f, {250.f, 0.f}, {200.f, 80.f}, ink);
  r.score.Get()->bold = true;
  r.reward = ui::MakeImage(r.root.Get(), "ImgRewardIcon", DisplayItem::kIconAtlas, "icon_Gem", {0.5f, 0.5f},
                           {380.f, 0.f}, {72.f, 72.f});
  r.reward.Get()->raycastTarget = false;
  return r;
}

// Redraws everything from the current state, both on opening and after an action that changes the
// round. The start layer is checked last, so it opens over a board that is already filled.
void EventRank2Panel::SetupUI() {
  UpdateRankingDisplay();
  UpdateYourInfo();
  UpdateClaimRewardButton();
  UpdateCountdowns();
  CheckAndShowStartLayer();
}

// Rows are kept in rows_ by identity and not by place, so when a bot overtakes another its own row
// moves and the texts are not swapped between rows. That is what lets a row count up its own score
// and pulse when its place changes. order_ is rebuilt on each call and lists the identities from
// first to last.
void EventRank2Panel::UpdateRankingDisplay() {
  if (!contentTransform) return;
  const auto sorted = D::GetSortedDualRankData();
  order_.clear();
  for (std::size_t i = 0; i < sorted.size(); ++i) {
    const auto& data = sorted[i];
    auto it = rows_.find(data.index);
    // A row whose object has gone is built again, and insert_or_assign replaces the stale entry
    // under the same identity.
    if (it == rows_.end() || !it->second.root)
      it = rows_.insert_or_assign(data.index, MakeRow(data.index)).first;
    Row& row = it->second;
    const int place = static_cast<int>(i) + 1;
    if (auto* rt = row.root.Get()->GetComponent<engine::ui::RectTransform>())
      // Pivoted at its top edge, the row sits in the middle of its slot.
      rt->SetAnchoredPosition({0.f, -kRowHeight * static_cast<float>(i) - kRowGap * 0.5f});
    row.rank.Get()->text = std::to_string(place);
    row.name.Get()->text =
        data.typeRanker == TypeRanker::You ? popup::Tr("text_sprinkle_you", "You") : data.name;
    // A changed score counts up; a changed place pulses the row.
    auto* scoreText = row.score.Get();
    // Holds the number on screen, which may be partway through an earlier count. If the text says
    // 12 and the score is 15, the old tween is stopped and a new one runs from 12 to 15 in half a
    // second, rounding at each step. A row not shown before gets its score at once.
    int shown = 0;
    if (row.shownPlace >= 0 && NumberText::TryParseInt(scoreText->text, shown) && shown != data.score) {
      engine::Tween::KillTarget(scoreText);
      engine::Ref<engine::ui::Text> t(scoreText);
      engine::Tween::Value<float>(static_cast<float>(shown), static_cast<float>(data.score), 0.5f,
                                  [t](float v) {
                                    if (auto* x = t.Get())
                                      x->text = std::to_string(static_cast<int>(std::lround(v)));
                                  })
          .SetTarget(scoreText)
          .SetUpdate(true);
    } else if (row.shownPlace < 0 || shown == data.score) {
      scoreText->text = std::to_string(data.score);
    }
    if (row.shownPlace >= 0 && row.shownPlace != place) {
      // The running pulse is stopped and the scale put back to 1 first; otherwise a second pulse
      // would start from a half-scaled row and could leave it at the wrong size.
      engine::Tween::KillTarget(row.root.Get());
      row.root.Get()->transform().SetLocalScale({1.f, 1.f});
      engine::Tween::PunchScale(row.root.Get()->transform(), {0.15f, 0.15f}, 0.4f, 2)
          .SetTarget(row.root.Get())
          .SetUpdate(true);
    }
    // Medal, ink and prize icon are set on every pass, because a row can enter or leave the top
    // three between two calls.
    const bool top = place <= 3;
    row.medal.Get()->gameObject()->SetActive(top);
    if (top) row.medal.Get()->color = kMedals[place - 1];
    row.rank.Get()->color =
        top ? Color::White() : (data.typeRanker == TypeRanker::You ? kPlayerInk : kBotInk);
    row.reward.Get()->gameObject()->SetActive(top);
    if (top) {
      // Places count from 1 but the rewards from 0, hence place - 1. Only the first item of the
      // prize is shown in the row, and without an entry the icon keeps its last sprite.
      const auto* reward = ConfigWrapperItemEventRank::GetItemEventRankReward(place - 1);
      if (reward && !reward->Rewards.empty())
        row.reward.Get()->SetSprite(DisplayItem::kIconAtlas, "icon_" + reward->Rewards.front().Key);
    }
    row.shownPlace = place;
    order_.push_back(data.index);
  }
  // The flag lets this run once, so later refreshes leave the list where the player has dragged
  // it.
  if (!isScrollToPlayer && scrollRect) {
    isScrollToPlayer = true;
    // The player's row at the top of the view where the list allows, on a row's edge, so no row
    // shows cut in half; a player without a place yet sees the top of the list.
    const int p = std::clamp(D::PlayerRank(), 1, kRows);
    // The height that doesn't fit the view: with 20 rows and 8 visible, 12 rows. Place 5 scrolls
    // by 4 rows, giving 1 - 4/12 = 0.67, where 1 is the top of the list. Place 18 would need 17
    // rows, is capped at 12 and gives 0, the bottom.
    const float hidden = kRowHeight * static_cast<float>(kRows - kVisibleRows);
    const float offset = std::min(kRowHeight * static_cast<float>(p - 1), hidden);
    scrollRect.Get()->SetNormalizedPosition({0.f, 1.f - offset / hidden});
  }
}

// PlayerRank uses the same order as the list, so card and row agree on ties. Below third place the
// star turns brown, as kMedals has only three colours.
void EventRank2Panel::UpdateYourInfo() {
  const int p = D::PlayerRank();
  if (auto* t = txtYourRank.Get()) t->text = std::to_string(p);
  if (auto* t = txtYourScore.Get()) t->text = std::to_string(D::PlayerScore());
  if (auto* img = imgSttRank.Get()) img->color = p <= 3 ? kMedals[p - 1] : Color::FromRgb(0x8a6a4a);
}

// The button shows only while the manager reports a place waiting for its prize, and is hidden
// when there is no manager.
void EventRank2Panel::UpdateClaimRewardButton() {
  auto* rounds = Rounds();
  if (auto* b = btnClaimRewardMain.Get()) b->SetActive(rounds && rounds->PendingPlace() > 0);
}

void EventRank2Panel::UpdateCountdowns() {
  auto* rounds = Rounds();
  if (!rounds) return;
  // Each clock says what it counts; a round not running yet tells its whole length, an event
  // not begun the time it will have.
  const bool begun = rounds->HasBegun();
  // A league that has begun but waits for its next round isn't running, so its clock gets the
  // "Each round lasts" label and not "Round ends in".
  const bool running = begun && !rounds->isWaitingForRoundStart;
  const std::string round =
      begun ? rounds->GetFormattedRoundTimeRemaining() : EventRank2RoundManager::GetFormattedRoundLength();
  const std::string up = popup::Tr("text_sprinkle_timeup", "Time's up");
  if (auto* t = txtRoundCountdown.Get()) {
    // The comparison relies on the manager giving this same translated text once the round is
    // over. Any other wording would be shown with a label in front of it.
    t->text = round == up ? up
                          : (running ? popup::Tr("txt_rank_round_left", "Round ends in")
                                     : popup::Tr("txt_rank_round_length", "Each round lasts")) +
                                " " + round;
  }
  if (auto* t = txtEventCountdown.Get()) {
    t->text = begun ? popup::Tr("txt_rank_event_left", "League ends in") + " " +
                          rounds->GetFormattedEventTimeRemaining()
                    : popup::Tr("txt_rank_event_length", "The league runs") + " " +
                          EventRank2RoundManager::GetFormattedEventLength();
  }
}

// A won round never brings up the start layer, even if the manager is still marked as waiting.
void EventRank2Panel::CheckAndShowStartLayer() {
  auto* rounds = Rounds();
  if (rounds && rounds->roundStatus != RoundStatus::Won && rounds->isWaitingForRoundStart)
    ShowStartRoundLayer(D::CurrentRound());
}

// The manager's event calls this directly, past CheckAndShowStartLayer, so the test for a won
// round is repeated here. Without a manager the layer still opens.
void EventRank2Panel::ShowStartRoundLayer(int round) {
  auto* rounds = Rounds();
  if (!layerStart || (rounds && rounds->roundStatus == RoundStatus::Won)) return;
  isWaitingForStartRound = true;
  const int d = ConfigWrapperRankEvent::GetPackLifeTime();
  // Minutes and seconds of the configured length: 330 seconds reads "05:30".
  if (auto* t = txtTimeRoundDuration.Get()) t->text = fmt::format("{:02d}:{:02d}", d / 60 % 60, d % 60);
  if (auto* t = txtStartRoundNumber.Get())
    t->text = fmt::format("{} {}", popup::Tr("txt_round", "Round"), round);
  OpenLayer(layerStart.Get(), 0.6156863f);
}

// After a win the press is refused and the layer stays as it is.
void EventRank2Panel::BTN_Click_StartRoundPlay() {
  if (!layerStart) return;
  auto* rounds = Rounds();
  if (rounds && rounds->roundStatus == RoundStatus::Won) {
    engine::Log::Error("[EventRank2Panel] Already Won! Cannot start new round!");
    return;
  }
  isWaitingForStartRound = false;
  CloseLayer(layerStart.Get());
  // Must come before SetupUI, which would otherwise still find the manager waiting and open the
  // start layer again.
  if (rounds) rounds->StartRoundPressed();
  SetupUI();
}

void EventRank2Panel::BTN_Click_OpenInfoLayer() {
  // Opening the information counts as finishing the "ShowEventRank" tutorial. When no game data is
  // loaded this is skipped, and the layer opens all the same.
  if (auto* data = DataController::Existing(); data && data->gameData) data->AddDoneTutorial("ShowEventRank");
  OpenLayer(infoLayer.Get(), 0.6156863f);
}
void EventRank2Panel::BTN_Click_CloseInfoLayer() { CloseLayer(infoLayer.Get()); }

// Only opens the prize popup; the claim itself is made in OnClickClaimReward. It needs both a won
// round and a place still waiting, and place 0 means there is none.
void EventRank2Panel::BTN_Click_ClaimRewardMain() {
  auto* rounds = Rounds();
  if (!rounds || rounds->roundStatus != RoundStatus::Won) return;
  const int place = rounds->PendingPlace();
  if (place == 0) {
    engine::Log::Warning("[EventRank2] Player not in top 3, cannot claim reward");
    return;
  }
  ShowRewardPopup(place);
}

// Reached from the claim button and from the manager's event, so the place is checked here for
// both. A bad place or a missing prize entry returns before playerRank changes and leaves the
// popup as it was.
void EventRank2Panel::ShowRewardPopup(int place) {
  if (place < 1 || place > 3) {
    engine::Log::Error("[EventRank2RewardDisplay] Invalid rank {}! Must be 1, 2, or 3.", place);
    return;
  }
  const auto* entry = ConfigWrapperItemEventRank::GetItemEventRankReward(place - 1);
  if (!entry) {
    engine::Log::Error("[EventRank2RewardDisplay] No reward data for rank {}!", place);
    return;
  }
  // OnClickClaimReward works from this remembered place, so it must be set before the popup can be
  // pressed.
  playerRank = place;
  // A prize of two items fills cells 0 and 1 and hides cell 2, clearing what an earlier prize left
  // there.
  for (std::size_t i = 0; i < rewardCells_.size(); ++i) {
    auto* cell = rewardCells_[i];
    const bool shown = i < entry->Rewards.size();
    cell->gameObject()->SetActive(shown);
    if (shown) {
      const auto& kv = entry->Rewards[i];
      cell->SetUpData("icon_" + kv.Key, kv.Key, "x" + kv.Value, true);
    }
  }
  OpenLayer(rewardPanel.Get(), 0.9019608f);
}

void EventRank2Panel::OnClickClaimReward() {
  auto* rounds = Rounds();
  if (playerRank < 1 || playerRank > 3 || !rounds) {
    engine::Log::Warning("[EventRank2RewardDisplay] Invalid player rank, cannot claim reward");
    return;
  }
  const auto* entry = ConfigWrapperItemEventRank::GetItemEventRankReward(playerRank - 1);
  // The manager decides whether the claim counts. When it refuses, no effects are spawned and the
  // popup stays open; when it accepts without a prize entry, only the effects are left out.
  if (!rounds->ClaimReward()) return;
  if (entry) {
    const Vec2 from = rewardPanel ? rewardPanel.Get()->transform().position() : Vec2{};
    RewardEffects::SpawnRewardEffects(entry->Rewards, from, {});
  }
  CloseRewardPanel();
}

// The claim button and the player's card are refreshed at once, without waiting for the next tick
// of Update.
void EventRank2Panel::CloseRewardPanel() {
  CloseLayer(rewardPanel.Get());
  UpdateClaimRewardButton();
  UpdateYourInfo();
  // The league rests after a claim: the panel closes a moment later.
  engine::Ref<EventRank2Panel> self(this);
  // The player may close the panel within this second. The handle then gives null, or OnClickClose
  // finds the panel closing and returns.
  engine::Tween::DelayedCall(1.f, [self] {
    if (auto* s = self.Get()) s->OnClickClose();
  });
}

// The close button, the end of a round and the delay after a claim can all lead here. The first
// call wins, so the grid is switched on and Close started only once.
void EventRank2Panel::OnClickClose() {
  if (IsClosing()) return;
  if (auto* hub = UIController::Current(); hub && hub->GridObject) {
    if (auto* grid = hub->GridObject.Get()) grid->SetActive(true);
  }
  Close(0.5f);
}

void EventRank2Panel::Update() {
  BasePanel::Update();
  const double now = engine::Time::unscaledTime();
  // Unscaled time keeps the clocks moving when the game's time scale is changed. The next moment
  // is counted from now, so a long stall is followed by one refresh and not by a burst of them.
  if (now < nextSecond_) return;
  nextSecond_ = now + 1.0;
  UpdateCountdowns();
  auto* rounds = Rounds();
  // The board stands still while a reward waits for its claim.
  if (!(rounds && rounds->PendingPlace() > 0)) UpdateRankingDisplay();
  UpdateYourInfo();
  UpdateClaimRewardButton();
}

void EventRank2Panel::OnDestroy() {
  EventPanelBase::OnDestroy();
  // The ids exist only once Spawn has stored all four, so a panel destroyed before that has
  // nothing to remove.
  if (subscriptions_.size() == 4) {
    EventRank2RoundManager::OnShowStartRoundLayer().Remove(subscriptions_[0]);
    EventRank2RoundManager::OnShowRewardPopup().Remove(subscriptions_[1]);
    EventRank2RoundManager::OnUpdateRanking().Remove(subscriptions_[2]);
    EventRank2RoundManager::OnRoundTimeExpired().Remove(subscriptions_[3]);
  }
  // A newer panel may have taken the handle while this one was closing, and it must keep it.
  if (Live().Get() == this) Live() = {};
}

}  // namespace mk

/*
 * Runs one-hour rounds of the player against four generated opponents, with the round state kept
 * in the preference store. A per-frame clock first settles the ticks missed while the game was
 * closed, then checks the event's lifetime, then applies the ticks that have come due; each tick
 * adds random points to the opponents. After the round, the sorted table gives the player's place,
 * which decides whether a reward can be claimed, and a retry deals new opponents. The clock, the
 * claim and the cheat do nothing unless the gate preference is 1.
 */
#include <algorithm>
#include <cmath>
#include <set>

#include "core/devtools/CheatAccess.h"
#include "core/rewards/RewardGrantHelper.h"
#include "core/store/DataController.h"
#include "events/EventPreferenceKeys.h"
#include "events/common/EventProgressStore.h"
#include "events/common/EventTime.h"
#include "events/rank/DataWrapperRankEvent.h"
#include "events/rank/RankEventServices.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Random.h"

// The older rank event's rules. Its round state lives in the "er_" keys;
// the round is over once "er_dual_rank_done" is 1, which a new round clears.

namespace mk {

namespace {

using S = EventProgressStore;
using R = EventRankDataController;

// CheckLifeTime moves this from 1 to 2 when the lifetime ends; any value but 1 counts as closed.
constexpr const char* kGate = "er_after_open";
constexpr const char* kLifeStamp = "er_time_stamp";
constexpr const char* kPlayerScore = EventPrefs::er_player_score;
constexpr const char* kBotName = "er_bot_dual_rank_name_";
constexpr const char* kBotScore = "er_bot_dual_rank_score_";
constexpr const char* kRoundStamp = EventPrefs::er_dual_rank_time_stamp;
constexpr const char* kFirstTimeOpen = "er_first_time_open";
// The two check-in stamps are written together but read apart: the launch catch-up counts from the
// last one, Poll schedules from the first.
constexpr const char* kLastCheckin = "er_dual_rank_checkin_last_time";
constexpr const char* kFirstCheckin = "er_dual_rank_checkin_first_time";
constexpr const char* kDone = "er_dual_rank_done";
constexpr const char* kClaimed = "er_reward_rank_claimed";

// Runs the dormant event's clock; with the gate closed every step returns at once.
class OlderRankClock final : public engine::Component {
 protected:
  // The catch-up must come before Poll: it moves both check-in stamps to now, so Poll does not
  // apply the same missed ticks again.
  void Update() override {
    if (!EventRankController::CanDisPlayPackAfterOpen()) return;
    if (!launched_) {
      launched_ = true;
      R::CongDiemWhenLogin();
    }
    if (EventRankController::CheckLifeTime()) return;
    R::Poll();
  }

 private:
  bool launched_ = false;
};

std::string Key(const char* prefix, int i) { return prefix + std::to_string(i); }
double RoundStart() { return S::GetDouble(kRoundStamp); }
double RoundEnd() { return RoundStart() + R::kRoundSeconds; }
bool RoundSet() { return RoundStart() > 0; }

}  // namespace

std::vector<std::string> R::nameReady() {
  return {"Anna", "Basil", "Clara", "Diego", "Emma", "Fabio", "Gina", "Henri", "Iris", "Jules"};
}

void R::SetupDataFirstTime() {
  const double now = std::floor(EventTime::Now());
  for (int i = 0; i <= kBots; ++i) {
    S::SetText(Key(kBotName, i), "");
    S::SetInt(Key(kBotScore, i), 0);
  }
  S::SetText(kLastCheckin, "0");
  S::SetInt(kPlayerScore, 0);
  // The set keeps the numbers distinct and in ascending order, so opponent 0 gets the lowest one.
  std::set<int> numbers;
  while (static_cast<int>(numbers.size()) < kBots) numbers.insert(engine::Random::Range(0, 10000));
  auto pool = nameReady();
  auto number = numbers.begin();
  for (int i = 0; i < kBots; ++i, ++number) {
    // A drawn name leaves the pool, so no name repeats; this needs kBots to stay within the ten
    // names of nameReady.
    const int j = engine::Random::Range(0, static_cast<int>(pool.size()));
    const std::string first = pool[static_cast<std::size_t>(j)];
    pool.erase(pool.begin() + j);
    S::SetText(Key(kBotName, i), first + " " + DataWrapperRankEvent::FourDigits(*number));
  }
  S::SetDouble(kRoundStamp, now);
  S::SetDouble(kLastCheckin, now);
  S::SetDouble(kFirstCheckin, now);
  S::SetInt(kDone, 0);
  // CongDiemWhenLogin does nothing without this mark. The claim mark is not touched here; Retry
  // clears it.
  S::SetInt(kFirstTimeOpen, 1);
  S::Save();
}

void R::CongDiem() {
  const int a = S::GetInt(kPlayerScore);
  // The band is picked once per tick, so all opponents share it while each draws its own gain. A
  // player score of 20 gives 1 to 3, 21 gives 4 to 6 and 51 gives 8 to 12; the + 1 is there
  // because Range leaves out its upper bound. The callers save.
  const auto [lo, hi] = a <= 20 ? std::pair{1, 3} : a <= 50 ? std::pair{4, 6} : std::pair{8, 12};
  for (int i = 0; i < kBots; ++i)
    S::SetInt(Key(kBotScore, i), S::GetInt(Key(kBotScore, i)) + engine::Random::Range(lo, hi + 1));
}

int R::CongDiemWhenLogin() {
  if (!EventRankController::CanDisPlayPackAfterOpen() || S::GetInt(kFirstTimeOpen) != 1 || !RoundSet())
    return 0;
  const double now = EventTime::Now();
  double last = S::GetDouble(kLastCheckin);
  if (last <= 0) last = RoundStart();
  // With the last check-in 600 s into the round and now at 4000 s, the span is 3600 - 600 = 3000
  // s, which makes 16 ticks of 180 s. A check-in past the round's end gives a negative span and no
  // ticks.
  const double span = std::min(now, RoundEnd()) - last;
  const int ticks = span >= kTickSeconds ? static_cast<int>(std::floor(span / kTickSeconds)) : 0;
  for (int i = 0; i < ticks; ++i) CongDiem();
  // Both stamps go to now, not to the last tick, so a leftover part of an interval is dropped and
  // the next wait is a full one.
  S::SetDouble(kLastCheckin, now);
  S::SetDouble(kFirstCheckin, now);
  S::Save();
  return ticks;
}

int R::Poll() {
  if (!EventRankController::CanDisPlayPackAfterOpen() || !RoundSet() || S::GetInt(kDone) == 1) return 0;
  const double now = EventTime::Now();
  int ticks = 0;
  // From a check-in at the round's start, ticks fall at 180 s, 360 s and so on. The one at 3600 s
  // still counts because its wait began at 3420 s; the next wait would begin at 3600 s, so the
  // loop stops.
  double next = S::GetDouble(kFirstCheckin) + kTickSeconds;
  // A wait that began before the round's end still ends in a tick.
  while (next <= now && next - kTickSeconds < RoundEnd()) {
    CongDiem();
    // Stamping the due time instead of now keeps the schedule from drifting when Poll runs late.
    S::SetDouble(kFirstCheckin, next);
    S::SetDouble(kLastCheckin, next);
    next += kTickSeconds;
    ++ticks;
  }
  // Set after the loop so that ticks already due are counted; from then on Poll returns at once.
  if (now >= RoundEnd()) S::SetInt(kDone, 1);
  if (ticks > 0 || now >= RoundEnd()) S::Save();
  return ticks;
}

std::vector<DualRankData> R::ArrangeDualRank() {
  std::vector<DualRankData> rows;
  for (int i = 0; i < kBots; ++i)
    rows.push_back({S::GetText(Key(kBotName, i)), S::GetInt(Key(kBotScore, i)), TypeRanker::Bot, i});
  rows.push_back({"You", S::GetInt(kPlayerScore), TypeRanker::You, -1});
  // The same order as the league's: score, then the player, then bot index.
  std::stable_sort(rows.begin(), rows.end(), [](const DualRankData& a, const DualRankData& b) {
    if (a.score != b.score) return a.score > b.score;
    // On equal scores the player stands above the opponents, so a tie for 2nd place can still be
    // claimed.
    if (a.typeRanker != b.typeRanker) return a.typeRanker == TypeRanker::You;
    return a.index < b.index;
  });
  return rows;
}

int R::PlayerPlace() {
  const auto rows = ArrangeDualRank();
  for (std::size_t i = 0; i < rows.size(); ++i)
    if (rows[i].typeRanker == TypeRanker::You) return static_cast<int>(i) + 1;
  return kBots + 1;
}

// The clock time counts as well as the mark, so the round reads as ended even before Poll has
// stored it.
bool R::RoundEnded() { return RoundSet() && (S::GetInt(kDone) == 1 || EventTime::Now() >= RoundEnd()); }

bool R::ClaimReward() {
  if (!EventRankController::CanDisPlayPackAfterOpen() || !RoundEnded() || S::GetInt(kClaimed) != 0)
    return false;
  const int place = PlayerPlace();
  // Refusing places 3 to 5 leaves the claim mark unset.
  if (place > 2) return false;
  const auto* row = ItemEventRankDataController::GetItemEventRankReward(place - 1);
  std::vector<RewardEntry> entries;
  if (row && row->is_object() && row->contains("Rewards") && (*row)["Rewards"].is_array()) {
    for (const auto& kv : (*row)["Rewards"]) {
      // A malformed entry is logged and skipped, and the other rewards of the place are still
      // granted.
      try {
        entries.push_back(
            RewardEntry::FromKeyValue({kv.at("Key").get<std::string>(), kv.at("Value").get<std::string>()}));
      } catch (const std::exception& e) {
        engine::Log::Error("[EventRank] a reward of place {} does not read: {}", place, e.what());
      }
    }
  }
  // The grant is saved before the claim is stored.
  RewardGrantOptions options;
  options.RefreshQueue = RewardGrantOptions::Refresh::AtOnce;
  RewardGrantHelper::GrantRewards(entries, options);
  if (auto* data = DataController::Existing(); data && data->gameData) data->SaveData(false);
  S::SetInt(kClaimed, 1);
  S::Save();
  return true;
}

void R::Retry() {
  // The setup below does not reset the claim mark, but its Save stores this change too.
  S::SetInt(kClaimed, 0);
  SetupDataFirstTime();
}

void R::Attach(engine::GameObject* root) { root->AddComponent<OlderRankClock>(); }

void EventRankController::SetPackLifeTimeAndTimeStamp() {
  S::SetInt(kGate, 1);
  S::SetDouble(kLifeStamp, std::floor(EventTime::Now()));
  S::Save();
}

bool EventRankController::CanDisPlayPackAfterOpen() { return S::GetInt(kGate) == 1; }

bool EventRankController::CanDisplayPack() {
  const auto& t = R::Table().Table();
  if (!t.is_object()) return false;
  const std::string start = t.value("dayStart", std::string()), end = t.value("dayEnd", std::string());
  const int level = R::Table().Int("level");
  const double now = EventTime::Now();
  return EventGate::Passes(R::Table().Flag("active"), level == 0 ? 6 : level, start) &&
         now < EventTime::MidnightOf(end);
}

bool EventRankController::CheckLifeTime() {
  if (!CanDisPlayPackAfterOpen()) return false;
  // The call that closes the gate is the one that returns true; later calls stop at the gate check
  // above.
  if (EventTime::Now() < S::GetDouble(kLifeStamp) + R::LifeTime()) return false;
  S::SetInt(kGate, 2);
  S::Save();
  return true;
}

bool EventRankController::DebugAddPoints() {
  if (!CheatAccess::Permit("older rank event: add points") || !CanDisPlayPackAfterOpen()) return false;
  S::SetInt(kPlayerScore, S::GetInt(kPlayerScore) + 20);
  S::Save();
  return true;
}

}  // namespace mk

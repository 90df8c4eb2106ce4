/*
 * Keeps the rank event's progress in preferences and turns it into a ranked table of the player
 * and 19 bots. Nothing is cached here, so each getter goes back to the store. SetupBotNames writes
 * the bots' names and strengths, UpdateBotScores adds a random gain by strength, and
 * GetSortedDualRankData builds the rows afresh and orders them for PlayerRank. A bot's name, score
 * and type sit under separate keys tied together only by its index.
 */
#include "events/rank/DataWrapperRankEvent.h"

#include <fmt/format.h>

#include <algorithm>
#include <set>

#include "events/common/EventProgressStore.h"
#include "platform/PreferenceStore.h"
#include "platform/Random.h"

namespace mk {

namespace {

using S = EventProgressStore;
using D = DataWrapperRankEvent;

std::string Key(const char* prefix, int i) { return prefix + std::to_string(i); }

// The text is looked at first, since both an empty text and "0" stand for an unset moment.
double Moment(const char* key) {
  const std::string text = S::GetText(key);
  if (text.empty() || text == "0") return 0;
  return S::GetDouble(key);
}
// Zero and negative times are all written as "0", so Moment gives 0 for them.
void SetMoment(const char* key, double t) {
  if (t <= 0) {
    S::SetText(key, "0");
  } else {
    S::SetDouble(key, t);
  }
}

}  // namespace

int D::PlayerScore() { return S::GetInt(ER2_PLAYER_SCORE); }
void D::SetPlayerScore(int v) { S::SetInt(ER2_PLAYER_SCORE, v); }
bool D::IsWaitingForRoundStart() { return S::GetInt(ER2_IS_WAITING_FOR_ROUND_START) == 1; }
void D::SetIsWaitingForRoundStart(bool v) { S::SetInt(ER2_IS_WAITING_FOR_ROUND_START, v ? 1 : 0); }
int D::CurrentRound() { return S::GetInt(ER2_CURRENT_ROUND); }
void D::SetCurrentRound(int v) { S::SetInt(ER2_CURRENT_ROUND, v); }
bool D::DualRankDone() { return S::GetInt(ER2_EVENT_DONE) != 0; }
void D::SetDualRankDone(bool v) { S::SetInt(ER2_EVENT_DONE, v ? 1 : 0); }
bool D::RewardRankClaimed() { return S::GetInt(ER2_REWARD_CLAIMED) != 0; }
void D::SetRewardRankClaimed(bool v) { S::SetInt(ER2_REWARD_CLAIMED, v ? 1 : 0); }

double D::EventStartTime() { return Moment(ER2_EVENT_START_TIME); }
void D::SetEventStartTime(double t) { SetMoment(ER2_EVENT_START_TIME, t); }
double D::RoundStartTime() { return Moment(ER2_ROUND_START_TIME); }
void D::SetRoundStartTime(double t) { SetMoment(ER2_ROUND_START_TIME, t); }
double D::EventEndTime() { return Moment(ER2_EVENT_END_TIME); }
void D::SetEventEndTime(double t) { SetMoment(ER2_EVENT_END_TIME, t); }
double D::ER2CheckinLastTime() { return Moment(ER2_CHECKIN_LAST_TIME); }
void D::SetER2CheckinLastTime(double t) { SetMoment(ER2_CHECKIN_LAST_TIME, t); }
double D::ER2CheckinFirstTime() { return Moment(ER2_CHECKIN_FIRST_TIME); }
void D::SetER2CheckinFirstTime(double t) { SetMoment(ER2_CHECKIN_FIRST_TIME, t); }
double D::ER2CheckinPause() { return Moment(ER2_CHECKIN_PAUSE); }
void D::SetER2CheckinPause(double t) { SetMoment(ER2_CHECKIN_PAUSE, t); }
bool D::IsUnset(const char* key) { return Moment(key) <= 0; }

std::string D::BotDualRankName(int i) {
  const std::string key = Key(ER2_BOT_NAME, i);
  // A name written empty stays empty; one never written reads as its default.
  return engine::PreferenceStore::Current().GetString(key, "Bot_" + std::to_string(i));
}
void D::SetBotDualRankName(int i, const std::string& name) { S::SetText(Key(ER2_BOT_NAME, i), name); }
int D::BotDualRankScore(int i) { return S::GetInt(Key(ER2_BOT_SCORE, i)); }
void D::SetBotDualRankScore(int i, int score) { S::SetInt(Key(ER2_BOT_SCORE, i), score); }
// The cast takes the stored number unchecked, so UpdateBotScores tests the range before it uses
// the type.
BotType D::GetBotType(int i) { return static_cast<BotType>(S::GetInt(Key(ER2_BOT_TYPE, i))); }
void D::SetBotType(int i, BotType type) { S::SetInt(Key(ER2_BOT_TYPE, i), static_cast<int>(type)); }

// Records from index botCount upwards keep their old values.
void D::InitializeBotData(int botCount) {
  for (int i = 0; i < botCount; ++i) {
    SetBotDualRankName(i, "");
    SetBotDualRankScore(i, 0);
    SetBotType(i, BotType::Khon);
  }
  SetPlayerScore(0);
}

// For 19 bots this gives 1 Khon, 2 BinhThuong, 6 Ngu (indexes 3 to 8) and 10 CucNgu (9 to 18).
BotType D::RosterType(int index) {
  if (index == 0) return BotType::Khon;
  if (index <= 2) return BotType::BinhThuong;
  if (index <= 8) return BotType::Ngu;
  return BotType::CucNgu;
}

std::pair<int, int> D::Gain(BotType type) {
  switch (type) {
    case BotType::Khon:
      return {2, 3};
    case BotType::BinhThuong:
      return {1, 2};
    case BotType::Ngu:
      return {0, 2};
    case BotType::CucNgu:
      return {0, 1};
  }
  return {0, 0};
}

// Clamping comes first, so the result has four digits for any input: 7 gives "0007", 12345 gives
// "9999" and -3 gives "0000".
std::string D::FourDigits(int n) { return fmt::format("{:04d}", std::clamp(n, 0, 9999)); }

void D::SetupBotNames(const std::vector<std::string>& firstNames) {
  std::vector<int> numbers;
  std::set<int> seen;
  while (numbers.size() < static_cast<std::size_t>(kBots)) {
    const int n = engine::Random::Range(0, 10000);
    // A repeated number is dropped and drawn again, so the loop ends with kBots distinct numbers.
    if (seen.insert(n).second) numbers.push_back(n);
  }
  std::vector<std::string> pool = firstNames;
  for (int k = 0; k < kBots; ++k) {
    std::string first = "Chef";
    if (!pool.empty()) {
      const int j = engine::Random::Range(0, static_cast<int>(pool.size()));
      first = pool[static_cast<std::size_t>(j)];
      // Removes every copy of the drawn name, so a name listed twice still goes to one bot. Once
      // the pool is empty the remaining bots are all "Chef", told apart by their numbers.
      pool.erase(std::remove(pool.begin(), pool.end(), first), pool.end());
    }
    SetBotDualRankName(k, first + " " + FourDigits(numbers[static_cast<std::size_t>(k)]));
    SetBotType(k, RosterType(k));
  }
}

void D::UpdateBotScores() {
  for (int i = 0; i < kBots; ++i) {
    const int type = static_cast<int>(GetBotType(i));
    int gain = 0;
    if (type >= 0 && type <= 3) {
      const auto [lo, hi] = Gain(static_cast<BotType>(type));
      // The upper bound of Range is exclusive, hence hi + 1: Ngu's {0, 2} becomes Range(0, 3) and
      // draws 0, 1 or 2.
      gain = engine::Random::Range(lo, hi + 1);
    }
    SetBotDualRankScore(i, BotDualRankScore(i) + gain);
  }
}

std::vector<DualRankData> D::GetAllDualRankData() {
  std::vector<DualRankData> rows;
  rows.reserve(kBots + 1);
  for (int i = 0; i < kBots; ++i)
    rows.push_back({BotDualRankName(i), BotDualRankScore(i), TypeRanker::Bot, i});
  rows.push_back({"You", PlayerScore(), TypeRanker::You, -1});
  return rows;
}

std::vector<DualRankData> D::GetSortedDualRankData() {
  auto rows = GetAllDualRankData();
  // No two rows tie under this comparison, because bot indexes differ and there is one player.
  // With the player and bots 3 and 7 all on 12 points, the order is player, bot 3, bot 7.
  std::stable_sort(rows.begin(), rows.end(), [](const DualRankData& a, const DualRankData& b) {
    if (a.score != b.score) return a.score > b.score;
    if (a.typeRanker != b.typeRanker) return a.typeRanker == TypeRanker::You;
    return a.index < b.index;
  });
  return rows;
}

int D::PlayerRank() {
  const auto rows = GetSortedDualRankData();
  for (std::size_t i = 0; i < rows.size(); ++i)
    if (rows[i].typeRanker == TypeRanker::You) return static_cast<int>(i) + 1;
  // GetAllDualRankData adds the player's row each time, so the loop finds it; 20 is the last
  // place, kBots + 1.
  return 20;
}

}  // namespace mk

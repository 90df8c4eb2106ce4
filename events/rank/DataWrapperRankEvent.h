#pragma once

#include <string>
#include <vector>

namespace mk {

enum class TypeRanker : int { You = 0, Bot = 1 };
enum class BotType : int { Khon = 0, BinhThuong = 1, Ngu = 2, CucNgu = 3 };
enum class RoundStatus : int {
  NotStarted = 0,
  InProgress = 1,
  Ended = 2,
  Won = 3,
  Lost = 4,
  EventExpired = 5
};

// One leaderboard row. `index` is the row's identity: the bot's index, or -1
// for the player (names are for display only).
struct DualRankData {
  std::string name;
  int score = 0;
  TypeRanker typeRanker = TypeRanker::Bot;
  int index = -1;
};

// The rank event's saved progress: every property reads or writes its
// preference at each access. Moments are on the game's time base, kept as
// text; "0" means unset.
class DataWrapperRankEvent {
 public:
  static constexpr int kBots = 19;
  static constexpr const char* ER2_PLAYER_SCORE = "er2_player_score";
  static constexpr const char* ER2_IS_WAITING_FOR_ROUND_START = "er2_is_waiting_for_round_start";
  static constexpr const char* ER2_CURRENT_ROUND = "er2_current_round";
  static constexpr const char* ER2_EVENT_START_TIME = "er2_event_start_time";
  static constexpr const char* ER2_ROUND_START_TIME = "er2_round_start_time";
  static constexpr const char* ER2_EVENT_END_TIME = "er2_event_end_time";
  static constexpr const char* ER2_EVENT_DONE = "er2_event_done";
  static constexpr const char* ER2_REWARD_CLAIMED = "er2_reward_claimed";
  static constexpr const char* ER2_BOT_NAME = "er2_bot_name_";
  static constexpr const char* ER2_BOT_SCORE = "er2_bot_score_";
  static constexpr const char* ER2_BOT_TYPE = "er2_bot_type_";
  static constexpr const char* ER2_CHECKIN_LAST_TIME = "er2_checkin_last_time";
  static constexpr const char* ER2_CHECKIN_FIRST_TIME = "er2_checkin_first_time";
  static constexpr const char* ER2_CHECKIN_PAUSE = "er2_checkin_pause";

  static int PlayerScore();
  static void SetPlayerScore(int v);
  static bool IsWaitingForRoundStart();  // true only for a stored 1
  static void SetIsWaitingForRoundStart(bool v);
  static int CurrentRound();
  static void SetCurrentRound(int v);
  static bool DualRankDone();  // true for any stored value but 0
  static void SetDualRankDone(bool v);
  static bool RewardRankClaimed();
  static void SetRewardRankClaimed(bool v);

  // Moments: 0 when unset ("0").
  static double EventStartTime();
  static void SetEventStartTime(double t);
  static double RoundStartTime();
  static void SetRoundStartTime(double t);
  static double EventEndTime();
  static void SetEventEndTime(double t);
  static double ER2CheckinLastTime();
  static void SetER2CheckinLastTime(double t);
  static double ER2CheckinFirstTime();
  static void SetER2CheckinFirstTime(double t);
  static double ER2CheckinPause();
  static void SetER2CheckinPause(double t);
  static bool IsUnset(const char* key);

  static std::string BotDualRankName(int i);  // "Bot_" + i when never written
  static void SetBotDualRankName(int i, const std::string& name);
  static int BotDualRankScore(int i);
  static void SetBotDualRankScore(int i, int score);
  static BotType GetBotType(int i);
  static void SetBotType(int i, BotType type);

  // Clears `botCount` bot records (empty name, 0, Khon) and the player's score.
  static void InitializeBotData(int botCount);
  // Draws 19 names (distinct first names and distinct four-digit numbers) and
  // the strengths of the roster; scores are left alone.
  static void SetupBotNames(const std::vector<std::string>& firstNames);
  // One opponent tick: each bot gains a draw in its strength's range.
  static void UpdateBotScores();
  static std::vector<DualRankData> GetAllDualRankData();
  // Highest score first; on equal scores the player comes first, then bots
  // by index, so every caller sees the same order for the same store.
  static std::vector<DualRankData> GetSortedDualRankData();
  // The player's 1-based place in the sorted rows.
  static int PlayerRank();

  // The roster's strengths by index and their gains per tick (min, max included).
  static BotType RosterType(int index);
  static std::pair<int, int> Gain(BotType type);
  static std::string FourDigits(int n);
};

}  // namespace mk

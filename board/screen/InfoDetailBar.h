#pragma once

#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>

#include "core/data/IngameItemData.h"
#include "core/data/ItemDataBase.h"

namespace mk {

class BoardModel;

// What the selected-item bar needs beyond the board: videos, analytics, the
// shop, texts, tutorials, the queue and the reward popup. The game's services
// answer in the running game; tests give a fake.
class InfoDetailServices {
 public:
  virtual ~InfoDetailServices() = default;
  // Quota left, a video ready and no cooldown.
  virtual bool CanShowVideo(const std::string& placement) = 0;
  virtual void ShowVideo(const std::string& placement, std::function<void()> onReward) = 0;
  virtual void OnWatchCompleted(const std::string& placement) = 0;
  virtual void LogAdsShow(const std::string& placement) = 0;
  virtual void LogEarn(const std::string& currency, int amount, const std::string& source) = 0;
  virtual void LogSpend(const std::string& currency, int amount, const std::string& source) = 0;
  virtual void NotEnoughGem() = 0;
  virtual std::string Translate(const std::string& key, const std::string& fallback) = 0;
  virtual void AddDoneTutorial(const std::string& id) = 0;
  // Builds the template of a tutorial the bar starts (the first recharge), once recorded.
  virtual void CreateTutorial(const std::string& id) = 0;
  // The chain's level threshold; nullopt for a chain without one.
  virtual std::optional<int> LevelThreshold(int itemTypeId) = 0;
  virtual int GetPref(const std::string& key) = 0;
  virtual void SetPref(const std::string& key, int value) = 0;
  virtual void AddItemInQueue(const IngameItemData& record, bool refresh) = 0;
  virtual void DailyMission(int id, int value) = 0;
  virtual void SpawnEarnCoins(int amount) = 0;
  virtual void ShowReward(const std::string& key, int amount) = 0;
  virtual void CheckTaskNotification() = 0;
};

// The selected-item bar under the board: what it shows for the selected
// record (names of the shown buttons and the texts) and what its buttons do.
// The view draws this state; it holds none of its own.
class InfoDetailBar {
 public:
  InfoDetailBar(BoardModel& board, InfoDetailServices& services) : board_(board), services_(services) {}

  // --- state read by the view -------------------------------------------------
  std::optional<IngameItemData> iid;
  std::set<std::string> shown;               // BtnSell, BtnUndo, btnUnlock, Info, IntroduceText ...
  std::map<std::string, std::string> texts;  // txtInfoName, txtInfoDes, txtSellPreice ...
  int Cost = 0;
  int UnlockCost = 0;
  int CoinSell = 0;
  bool isDoingTut = false;
  bool isAdsUnlockLuckyGift = false;
  bool pendingDraw = false;  // a lucky gift waits for its draw (one frame later)
  int version = 0;           // grows on every change, so the view redraws

  bool Shows(const std::string& name) const { return shown.count(name) > 0; }
  std::string Text(const std::string& name) const;

  void SetUpData(const IngameItemData* record);
  void ReSetUpData(const IngameItemData* record);
  void CheckResetWhenDestroyItemFinishTask(const std::string& instanceId);
  void OnTick();

  // --- buttons -------------------------------------------------------------------
  void OnBtnUnlockClick();
  void OnBtnBtnOpenChestClick();
  void OnClickBtnRechargeOrBtnSpeedUp();
  void OnBtnConfirmSellClick();
  void OnBtnSellClick() { OnBtnConfirmSellClick(); }
  void OnBtnUndoSellClick();
  void OnBtnSpeedAdsClick();
  void OnBtnUnlockBubbleAdsClick();
  void OnClickUnlockLuckyGift();
  // Grants the lucky gift; the draw itself is `DrawLuckyGiftNow` (the view runs it a frame later).
  void OnEarnLuckyGift();
  void DrawLuckyGiftNow(bool byVideo);

 private:
  void ResetData();
  void ShowAlone(const std::string& button);
  void SetUpVideo(const std::string& placement);
  bool SellOffered(const ItemDataBase& k) const;
  bool RemoveOffered(const ItemDataBase& k) const;
  // The period and stamp of the timer the gem button finishes, if any.
  bool TimerOf(const ItemDataBase& k, double& period, double& stamp) const;
  const ItemDataBase* Kind() const;
  IngameItemData* Live() const;
  void Changed();

  BoardModel& board_;
  InfoDetailServices& services_;
};

}  // namespace mk

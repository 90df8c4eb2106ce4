/*
 * Puts the selected-item bar on the merge screen and ties its state to the running game. Build
 * creates the objects and the InfoDetailBar, whose state Start then resets, so Build must come
 * first. Clicks and timer ticks go into the bar; LateUpdate redraws when the bar's version differs
 * from the one last drawn, and Draw copies the shown names and texts onto the objects. Requests
 * from the bar go out through an adapter that looks up the game's services at the moment of each
 * call.
 */
#include "board/screen/InfoDetailController.h"

#include "board/BoardController.h"
#include "board/screen/GamePlayState.h"
#include "core/config/FirebaseServiceController.h"
#include "core/messaging/MessageManager.h"
#include "core/registry/ResourceHelper.h"
#include "core/services/HubServices.h"
#include "core/services/ProgressionServices.h"
#include "core/services/TutorialService.h"
#include "core/store/DataController.h"
#include "core/timers/GlobalTimer.h"
#include "monetization/AdsController.h"
#include "monetization/store/Pack.h"
#include "platform/GameObject.h"
#include "platform/Localization.h"
#include "platform/PreferenceStore.h"
#include "platform/Scene.h"
#include "platform/Tween.h"
#include "platform/art/DrawnArt.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiFactory.h"
#include "ui/Palette.h"
#include "ui/chain/ListItemInfoPanelController.h"
#include "ui/hub/UIController.h"
#include "ui/reward/RewardPanelController.h"
#include "ui/topbar/TopBarController.h"

namespace mk {

namespace ui = engine::ui;
using engine::Color;
using engine::GameObject;
using engine::Vec2;

namespace {

// Set in Start and cleared in OnDestroy, so Current() gives null between Build and Start.
InfoDetailController* g_current = nullptr;

// The running game's answers to the bar.
class GameInfoDetailServices final : public InfoDetailServices {
 public:
  explicit GameInfoDetailServices(engine::Ref<GameObject> bar) : bar_(bar) {}

  // With no AdsController the answer is false; otherwise quota, a ready video and no cooldown must
  // all hold.
  bool CanShowVideo(const std::string& p) override {
    auto* ads = AdsController::Existing();
    return ads && ads->CanShowAdsWithQuota(p) && ads->IsRewardVideoAdsReady() && !ads->HasCooldown(p);
  }
  void ShowVideo(const std::string& p, std::function<void()> onReward) override {
    // The reward may come after the screen has gone; the bar's actions then have nothing to act on.
    engine::Ref<GameObject> alive = bar_;
    auto guarded = [alive, onReward = std::move(onReward)] {
      if (alive.Get()) onReward();
    };
    // Without an AdsController the call does nothing and the reward callback is never run.
    if (auto* ads = AdsController::Existing())
      ads->ShowVideoReward(
          guarded, [] {}, p);
  }
  void OnWatchCompleted(const std::string& p) override {
    if (auto* ads = AdsController::Existing()) ads->OnWatchAdsCompleted(p);
  }
  void LogAdsShow(const std::string& p) override {
    // Analytics are optional: with no controller present, this event and the earn and spend events
    // below are dropped.
    if (auto* c = FirebaseServiceController::Existing()) c->LogAdsShow(p);
  }
  void LogEarn(const std::string& cur, int amount, const std::string& source) override {
    if (auto* c = FirebaseServiceController::Existing()) c->LogEarn(cur, amount, source);
  }
  void LogSpend(const std::string& cur, int amount, const std::string& source) override {
    if (auto* c = FirebaseServiceController::Existing()) c->LogSpend(cur, amount, source);
  }
  void NotEnoughGem() override { Service<StorePopupService>::Get().OpenGemsShop(); }
  std::string Translate(const std::string& key, const std::string& fallback) override {
    return engine::Localization::Current().Translate(key, fallback);
  }
  void AddDoneTutorial(const std::string& id) override { DataController::Instance()->AddDoneTutorial(id); }
  void CreateTutorial(const std::string& id) override { Service<TutorialService>::Get().Create(id); }
  // A type without a row gives nullopt, so the bar can tell "no threshold" from a threshold of 0.
  std::optional<int> LevelThreshold(int typeId) override {
    const auto* row = DataController::Instance()->GetInfoMaxLevel(typeId);
    if (!row) return std::nullopt;
    return row->LevelThreshold;
  }
  // A key that was never stored reads as 0, so 0 cannot be told apart from unset.
  int GetPref(const std::string& key) override { return engine::PreferenceStore::Current().GetInt(key, 0); }
  void SetPref(const std::string& key, int value) override {
    engine::PreferenceStore::Current().SetInt(key, value);
  }
  void AddItemInQueue(const IngameItemData& record, bool refresh) override {
    DataController::Instance()->AddItemInQueue(record, refresh);
  }
  void DailyMission(int id, int value) override {
    Service<DailyMissionsService>::Get().OnAddDailyMissionsDataValue(id, value);
  }
  // The coins fly from the bar's own position to the top bar. When either object is missing,
  // OnDataChange is sent instead, so listeners still hear of the change.
  void SpawnEarnCoins(int amount) override {
    auto* top = engine::SceneManager::FindObjectOfType<TopBarController>();
    GameObject* from = bar_.Get();
    if (top && from)
      top->SpawnEarnGoldEffect(from->transform().position(), amount);
    else if (auto* bus = MessageManager::Instance())
      bus->SendMessage(Message(WexelMessageType::OnDataChange));
  }
  void ShowReward(const std::string& key, int amount) override {
    Pack pack;
    // The reward panel takes a pack, so the single reward is wrapped in one, with its amount
    // written as text.
    pack.Items = {KeyValue(key, std::to_string(amount))};
    RewardPanelController::Spawn(pack);
  }
  void CheckTaskNotification() override {
    if (auto* state = GamePlayState::Current()) state->CheckTaskNotification();
  }

 private:
  engine::Ref<GameObject> bar_;
};

// The name does three jobs: it is the key the bar puts in its shown set, the key in objects_, and
// what the click handler compares. Renaming a button means changing all three together.
struct ButtonSpec {
  const char* name;
  const char* sprite;
  const char* label;  // shown when no price text covers it
  const char* text;   // the price or countdown text inside, or null
};

// Left to right in the bar's button row; a rebuild shows a few of them.
const ButtonSpec kButtons[] = {
    {"BtnInfoDetail", "btn_blue", "i", nullptr},
    {"BtnUseType4", "btn_green", "Use", nullptr},
    {"BtnOpenChest", "btn_green", "", "txtOpenTime"},
    {"btnRechargeAds", "btn_green", "", nullptr},
    {"btnRechargeOrSpeedUp", "btn_green", "", "txtSpeedUpCost"},
    {"btnUnlockBubbleAds", "btn_green", "", "bubbleAdsCountDownText"},
    {"btnUnlock", "btn_green", "", "txtUnlockCost"},
    {"BtnAdsUnlockLuckyGift", "btn_green", "", "txtAdsUnlockLuckyGiftCountDown"},
    {"btnUnlockLuckyGifGem", "btn_green", "", "txtUnlockLuckyGiftCost"},
    {"BtnSell", "btn_yellow", "", "txtSellPreice"},
    {"BtnSell2", "btn_yellow", "", "txtSellPreice1"},
    {"BtnRemove", "btn_red", "Remove", nullptr},
    {"BtnUndo", "btn_blue", "Undo", nullptr},
};

}  // namespace

InfoDetailController* InfoDetailController::Current() { return g_current; }

InfoDetailController* InfoDetailController::Build(GameObject* parent, BoardController& board) {
  auto* panel = ui::factory::MakeImage(parent, "InfoDetail", engine::art::kInterfaceAtlas, "panel",
                                       {0.5f, 0.f}, {0.f, 152.f}, {1050.f, 172.f});
  panel->type = ui::Image::Type::Sliced;
  GameObject* root = panel->gameObject();
  auto* self = root->AddComponent<InfoDetailController>();
  // The bar keeps a plain reference to the services, so they are created first. It also refers to
  // the board's model directly, so that model must outlive the bar.
  self->services_ = std::make_unique<GameInfoDetailServices>(engine::Ref<GameObject>(root));
  self->bar_ = std::make_unique<InfoDetailBar>(board.model(), *self->services_);
  self->board_ = engine::Ref<BoardController>(&board);

  auto* info = ui::RectTransform::Create("Info", root);
  info->Stretch();
  self->objects_["Info"] = info->gameObject();
  // Registers each text under its name in both maps: texts_ for its wording, objects_ for showing
  // and hiding it. Raycasts are off so that a label does not take the tap meant for the button
  // beneath it.
  const auto text = [&](GameObject* at, const char* name, float size, Vec2 anchor, Vec2 pos, Vec2 box,
                        bool bold) {
    auto* t = ui::factory::MakeText(at, name, "", size, anchor, pos, box, palette::kBoardInk);
    t->bold = bold;
    t->raycastTarget = false;
    self->texts_[name] = t;
    self->objects_[name] = t->gameObject();
    return t;
  };
  // Name and description on the left, the buttons on the right.
  text(info->gameObject(), "txtInfoName", 34.f, {0.f, 1.f}, {28.f, -18.f}, {560.f, 46.f}, true);
  text(info->gameObject(), "txtInfoDes", 24.f, {0.f, 1.f}, {28.f, -66.f}, {560.f, 90.f}, false);
  auto* intro =
      text(info->gameObject(), "IntroduceText", 30.f, {0.f, 0.5f}, {28.f, 0.f}, {900.f, 120.f}, false);
  // This text and the undo note get their wording once, here; Draw skips both and only switches
  // them on or off.
  intro->text =
      engine::Localization::Current().Translate("txt_info_introduce", "Tap an item to see what it is");
  auto* undoNote =
      text(info->gameObject(), "UndoSell", 26.f, {0.f, 1.f}, {28.f, -66.f}, {560.f, 60.f}, false);
  undoNote->text =
      engine::Localization::Current().Translate("txt_info_undo_sell", "Sold. Changed your mind?");

  auto* row = ui::RectTransform::Create("Buttons", root);
  // The width of 440 is tied to Draw, which uses half of it, 220, as the right edge. Change both
  // together.
  row->Place({1.f, 0.5f}, {-20.f, 0.f}, {440.f, 100.f});
  engine::Ref<InfoDetailController> ref(self);
  for (const ButtonSpec& spec : kButtons) {
    auto* b = ui::factory::MakeButton(row->gameObject(), spec.name, spec.label, spec.sprite, {0.5f, 0.5f},
                                      {0.f, 0.f}, {spec.text ? 150.f : 110.f, 88.f});
    // Buttons with a price or countdown are 150 wide, the others 110; Draw reads these widths back
    // when it lays out the row.
    self->objects_[spec.name] = b->gameObject();
    if (spec.text) {
      auto* t = text(b->gameObject(), spec.text, 30.f, {0.5f, 0.5f}, {0.f, 0.f}, {140.f, 80.f}, true);
      t->alignment = ui::TextAnchor::MiddleCenter;
      t->color = Color::White();
    }
    const std::string name = spec.name;
    // The handler holds a Ref rather than a raw pointer, so a click that arrives after the
    // controller is gone does nothing.
    b->onClick.AddListener([ref, name] {
      auto* c = ref.Get();
      if (!c) return;
      InfoDetailBar& bar = c->bar();
      if (name == "btnUnlock" || name == "btnUnlockLuckyGifGem")
        bar.OnBtnUnlockClick();
      else if (name == "BtnOpenChest")
        bar.OnBtnBtnOpenChestClick();
      else if (name == "btnRechargeOrSpeedUp")
        bar.OnClickBtnRechargeOrBtnSpeedUp();
      else if (name == "BtnSell" || name == "BtnSell2" || name == "BtnRemove")
        bar.OnBtnConfirmSellClick();
      else if (name == "BtnUndo")
        bar.OnBtnUndoSellClick();
      else if (name == "btnRechargeAds")
        bar.OnBtnSpeedAdsClick();
      else if (name == "btnUnlockBubbleAds")
        bar.OnBtnUnlockBubbleAdsClick();
      else if (name == "BtnAdsUnlockLuckyGift")
        bar.OnClickUnlockLuckyGift();
      else if (name == "BtnInfoDetail" && bar.iid) {
        if (auto* hub = UIController::Current()) hub->ShowLisItemByItemTypeID(bar.iid->ID, nullptr);
      } else if (name == "BtnUseType4" && bar.iid) {
        // A second tap on the selected consumable uses it.
        if (auto* board = c->board_.Get()) {
          // The tap goes straight to the model, so the board controller is marked dirty here as
          // well.
          board->model().Tap(bar.iid->InstanceID);
          board->MarkDirty();
        }
      }
    });
  }
  return self;
}

void InfoDetailController::Start() {
  g_current = this;
  if (auto* clock = GlobalTimer::Instance()) {
    clock->SubcribeITimer(this);
    // Remembered so that OnDestroy unsubscribes only if this subscription took place.
    subscribed_ = true;
  }
  bar_->SetUpData(nullptr);
  // The shown item's texts follow a language chosen while it is selected. A
  // bar in a tutorial's free offer or offering to undo a sale keeps its state.
  engine::Ref<InfoDetailController> self(this);
  languageListener_ = engine::Localization::Current().AddLanguageChangedListener([self](const std::string&) {
    auto* live = self.Get();
    if (!live || !live->bar_->iid || live->bar_->isDoingTut || live->bar_->CoinSell != 0) return;
    // A copy is passed, so the record stays intact even if the call rewrites iid while reading it.
    const IngameItemData shown = *live->bar_->iid;
    live->bar_->ReSetUpData(&shown);
  });
}

void InfoDetailController::OnDestroy() {
  // An id of 0 means that no listener was added, as when the object is destroyed before Start.
  if (languageListener_) engine::Localization::Current().RemoveLanguageChangedListener(languageListener_);
  languageListener_ = 0;
  // Another bar may already have become current; only the bar that is still current clears the
  // pointer.
  if (g_current == this) g_current = nullptr;
  if (auto* clock = GlobalTimer::Instance(); clock && subscribed_) clock->UnSubcribeITimer(this);
}

void InfoDetailController::OnTick() { bar_->OnTick(); }

void InfoDetailController::LateUpdate() {
  if (bar_->pendingDraw) {
    // The removed gift leaves the board first; the draw and its popup follow a frame later.
    bar_->pendingDraw = false;
    engine::Ref<InfoDetailController> self(this);
    // Read now, because the flag could change before the delayed call runs. The pending mark is
    // already cleared, so one gift schedules one draw.
    const bool byVideo = bar_->isAdsUnlockLuckyGift;
    engine::Tween::DelayedCall(0.f, [self, byVideo] {
      if (auto* c = self.Get()) c->bar().DrawLuckyGiftNow(byVideo);
    });
  }
  // drawn_ starts at -1 and version at 0, so the first pass draws. Several changes within one
  // frame cost a single redraw.
  if (drawn_ != bar_->version) Draw();
}

void InfoDetailController::Draw() {
  drawn_ = bar_->version;
  // Build must have registered every name in the table: operator[] on an unknown name would insert
  // a null pointer, which is then dereferenced.
  for (const ButtonSpec& spec : kButtons) objects_[spec.name]->SetActive(bar_->Shows(spec.name));
  for (auto& [name, t] : texts_) {
    if (name != "IntroduceText" && name != "UndoSell") t->text = bar_->Text(name);
  }
  objects_["Info"]->SetActive(bar_->Shows("Info"));
  objects_["IntroduceText"]->SetActive(bar_->Shows("IntroduceText"));
  objects_["UndoSell"]->SetActive(bar_->Shows("UndoSell"));
  objects_["txtInfoName"]->SetActive(!bar_->Shows("IntroduceText"));
  // The description and the undo note sit at the same position, so they must not show together.
  objects_["txtInfoDes"]->SetActive(!bar_->Shows("IntroduceText") && !bar_->Shows("UndoSell"));
  // The shown buttons sit side by side from the row's right edge.
  std::vector<ui::RectTransform*> row;
  for (const ButtonSpec& spec : kButtons) {
    if (bar_->Shows(spec.name)) row.push_back(objects_[spec.name]->GetComponent<ui::RectTransform>());
  }
  constexpr float kGap = 16.f;
  // Starting at minus one gap cancels the extra gap the loop adds. For widths 110 and 150 the
  // total is 276, so x starts at -56, the centres land at -1 and 145, and the last button ends at
  // 220.
  float width = -kGap;
  for (auto* rt : row) width += rt->sizeDelta().x + kGap;
  float x = 220.f - width;  // from the row's right edge
  for (auto* rt : row) {
    rt->SetAnchoredPosition({x + rt->sizeDelta().x / 2.f, 0.f});
    x += rt->sizeDelta().x + kGap;
  }
}

}  // namespace mk

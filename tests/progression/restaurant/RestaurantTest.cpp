/*
 * Checks the restaurant in two layers: rules fed with plain values, then a built room and screen
 * driven through messages, button handlers and simulated time. Facing, glide time and look
 * addresses are called directly, while the loading sequence runs against a fake game whose fields
 * answer its questions. The scene tests share a fixture that loads the decoration data, builds the
 * room and screen and runs three frames. They change the save through live singletons, advance the
 * app far enough for glides and fades to end, and compare looks, bubbles, panels and preferences.
 */
#include <cmath>
#include <set>

#include "core/messaging/MessageManager.h"
#include "events/pass/PassEventServices.h"
#include "monetization/offers/StarterPackIcon.h"
#include "platform/PreferenceStore.h"
#include "platform/Scene.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "progression/DecorationDataController.h"
#include "progression/ProgressionFixture.h"
#include "progression/daily/DailyMissionsController.h"
#include "progression/restaurant/CameraFurnitureFocus.h"
#include "progression/restaurant/CharacterAI.h"
#include "progression/restaurant/DecorationItem.h"
#include "progression/restaurant/DecorationSkinPanel.h"
#include "progression/restaurant/LoadingSequence.h"
#include "progression/restaurant/Motion.h"
#include "progression/restaurant/RestaurantRoom.h"
#include "progression/restaurant/RestaurantScreen.h"
#include "progression/restaurant/WalkerStates.h"

namespace mk::restaurant {
namespace {

constexpr float kPi = 3.14159265f;

// A velocity whose signed angle to the right axis is `degrees`.
engine::Vec2 AtAngle(float degrees, float speed = 1.f) {
  // The sign is turned because the angle is measured from the velocity to the right axis: 90
  // degrees gives (0, -1), straight down, and -90 gives straight up.
  const float r = -degrees * kPi / 180.f;
  return {std::cos(r) * speed, std::sin(r) * speed};
}

// Beyond the band around 90 degrees the flip is set, short of it the flip is cleared, and inside a
// band it keeps its old value. That is why 90 and 180 appear with both starting values. The
// returned angle is degrees / 180, so 135 gives 0.75 and -45 gives -0.25.
TEST(RestaurantMotionTest, FacingFollowsTheWalkingAngleWithDeadBandsAndAngleIsItsShareOf180) {
  struct Case {
    float degrees;
    bool before;
    bool after;
    float angle;
  } cases[] = {
      {135, false, true, 0.75f}, {-135, false, true, -0.75f},
      {45, true, false, 0.25f},  {-45, true, false, -0.25f},
      {90, true, true, 0.5f},    {90, false, false, 0.5f},
      {-90, true, true, -0.5f},  {90.5f, false, false, 90.5f / 180.f},
      {180, false, false, 1.f},  {180, true, true, 1.f},
  };
  for (const auto& c : cases) {
    // UpdateFacing reads and writes this flag, so it has to start from the case's own value and
    // not from the previous case's result.
    bool flip = c.before;
    // Straight left is built exactly; a rounded cosine would land just inside a band.
    const auto angle = UpdateFacing(c.degrees == 180 ? engine::Vec2{-1.f, 0.f} : AtAngle(c.degrees), flip);
    ASSERT_TRUE(angle.has_value()) << c.degrees;
    EXPECT_NEAR(*angle, c.angle, 1e-3f) << c.degrees;
    EXPECT_EQ(flip, c.after) << c.degrees;
  }
  // Starts as true because a 45 degree walk at full speed would clear it; its staying true shows
  // that neither a stop nor a crawl of 0.005 turns the character.
  bool flip = true;
  EXPECT_EQ(UpdateFacing({0.f, 0.f}, flip), 0.1f) << "standing still";
  EXPECT_EQ(UpdateFacing(AtAngle(45, 0.005f), flip), std::nullopt) << "a crawl keeps the last angle";
  EXPECT_TRUE(flip);
}

// The four cases are a long way cut from 4 s to 1 s, a short one of 0.5 s, no distance at all, and
// 1.5 units at speed 2, which takes 0.75 s.
TEST(RestaurantMotionTest, TheCameraGlideTakesDistanceOverSpeedCappedAtOneSecond) {
  EXPECT_FLOAT_EQ(GlideDuration({0, 0}, {4, 0}, 1.f), 1.f);
  EXPECT_FLOAT_EQ(GlideDuration({0, 0}, {0.5f, 0}, 1.f), 0.5f);
  EXPECT_FLOAT_EQ(GlideDuration({1, 1}, {1, 1}, 1.f), 0.f);
  EXPECT_FLOAT_EQ(GlideDuration({0, 0}, {0, 1.5f}, 2.f), 0.75f);
}

TEST(RestaurantMotionTest, LookAddressesTakeOnlySafeParts) {
  // The first number is the piece id divided by 100, so 101 belongs to group 1 and 209 to group 2;
  // the full id and the skin follow.
  EXPECT_EQ(LookAddress(101, 2), "Restaurant/1_101_2");
  EXPECT_EQ(LookAddress(209, 0), "Restaurant/2_209_0");
  // A negative skin from a damaged table still gives a plain name, never a path.
  EXPECT_EQ(LookAddress(101, -1), "Restaurant/1_101_-1");
}

// Scripted answers for the loading sequence, counting what it opened.
struct FakeGame {
  int level = 7;
  // Compared with today: an equal day means the chest was taken today, and -1 matches no day used
  // here.
  int chestDay = -1;
  int today = 60;
  // Times are in seconds. With lastShop at 0 the last opening lies 100000 s back, more than 27
  // hours, so the shop is due unless a test sets a later time.
  double now = 100000.0;
  double lastShop = 0.0;
  double lastStarter = 0.0;
  std::set<std::string> showing;  // introductions that would show
  bool starterActive = false;
  int shopOpens = 0;
  int starterShows = 0;

  // The callbacks hold a pointer to this object, so it must outlive the returned services. In
  // return, a field changed between two runs is seen by the next one without further wiring.
  LoadingServices Services() {
    LoadingServices s;
    s.level = [this] { return level; };
    s.dailyMissionNotification = [] {};
    // Builds one callback per introduction; it looks its name up in `showing` when called, so a
    // test chooses what shows by filling that set.
    auto intro = [this](const char* name) { return [this, name] { return showing.contains(name); }; };
    s.spin = intro("spin");
    s.mergeEvent = intro("merge");
    s.dailyMission = intro("daily");
    s.pass2 = intro("pass2");
    s.pass = intro("pass");
    s.dailyReward = intro("reward");
    s.starterOffer = [this] {
      // Adds 1 when the offer is active and 0 otherwise, so the count rises just for calls that
      // would really show it.
      starterShows += starterActive;
      return starterActive;
    };
    s.starterIconActive = [this] { return starterActive; };
    s.checkOpenStarterPanel = [] {};
    s.openItemsShop = [this] { ++shopOpens; };
    s.flushPrefs = [] {};
    s.now = [this] { return now; };
    s.today = [this] { return today; };
    s.energyChestDay = [this] { return chestDay; };
    s.lastShopOpen = [this] { return lastShop; };
    s.setLastShopOpen = [this](double v) { lastShop = v; };
    s.lastStarterAfterLoad = [this] { return lastStarter; };
    s.setLastStarterAfterLoad = [this](double v) { lastStarter = v; };
    return s;
  }
};

// The rows pin the order of the checks. At level 5 "spin" still stops the sequence as an
// introduction, while "daily" does not, so the spin is asked before the level 6 gate and the daily
// mission after it. The 7 h and 5 h rows lie on either side of the shop's waiting time.
TEST(RestaurantLoadingTest, TheSequenceAfterTheLevelUpCheckStopsWhereItsRulesSay) {
  struct Case {
    const char* name;
    int level;
    bool leveledUp;
    std::set<std::string> showing;
    int chestDay;
    double hoursSinceShop;
    LoadingStop want;
    int shopOpens;
  } cases[] = {
      {"level 5 done: the level rises and nothing else", 5, true, {"daily"}, -1, 7, LoadingStop::LevelUp, 0},
      {"below level 6 nothing more", 5, false, {"daily"}, -1, 7, LoadingStop::BelowLevel6, 0},
      {"the spin introduction shows first", 5, false, {"spin"}, -1, 7, LoadingStop::Introduction, 0},
      {"level 7, first load, shop 7 h ago: the shop opens", 7, false, {}, -1, 7, LoadingStop::ItemsShop, 1},
      {"the shop opened 5 h ago stays shut", 7, false, {}, -1, 5, LoadingStop::Done, 0},
      {"the chest taken today keeps the shop shut", 7, false, {}, 60, 7, LoadingStop::Done, 0},
      {"a due introduction comes before the shop", 8, false, {"daily"}, -1, 7, LoadingStop::Introduction, 0},
  };
  for (const auto& c : cases) {
    FakeGame game;
    game.level = c.level;
    game.showing = c.showing;
    game.chestDay = c.chestDay;
    // Turns hours into the stored time in seconds: 7 h before 100000 is 74800.
    game.lastShop = game.now - c.hoursSinceShop * 3600.0;
    // Both flags are passed by reference and changed by the sequence, so each row needs fresh
    // ones; otherwise a row that opens the shop would block it for the rows after it.
    bool firstCheckOpen = true, showStarter = false;
    EXPECT_EQ(ContinueAfterLevelUp(game.Services(), c.leveledUp, firstCheckOpen, showStarter), c.want)
        << c.name;
    EXPECT_EQ(game.shopOpens, c.shopOpens) << c.name;
  }
}

TEST(RestaurantLoadingTest, TheShopOpensOnlyOnTheFirstLoadOfARunAndTheStarterOfferWaitsAMinute) {
  FakeGame game;
  bool firstCheckOpen = true, showStarter = false;
  EXPECT_EQ(ContinueAfterLevelUp(game.Services(), false, firstCheckOpen, showStarter),
            LoadingStop::ItemsShop);
  // Opening the shop stores the current time and uses up the first-load flag, so two separate
  // conditions now hold it back. Setting lastShop to 0 below removes the first and leaves the flag
  // alone to be tested.
  EXPECT_EQ(game.lastShop, game.now);
  EXPECT_FALSE(firstCheckOpen);
  game.lastShop = 0;  // even when it would be due again
  EXPECT_EQ(ContinueAfterLevelUp(game.Services(), false, firstCheckOpen, showStarter), LoadingStop::Done);
  EXPECT_EQ(game.shopOpens, 1);

  game.starterActive = true;
  showStarter = true;
  // An offer held back at 30 s keeps its request pending, so a later load can still show it; at 61
  // s it shows and the request is cleared.
  game.lastStarter = game.now - 30;
  EXPECT_EQ(ContinueAfterLevelUp(game.Services(), false, firstCheckOpen, showStarter), LoadingStop::Done);
  EXPECT_TRUE(showStarter) << "within a minute of the last one";
  game.lastStarter = game.now - 61;
  EXPECT_EQ(ContinueAfterLevelUp(game.Services(), false, firstCheckOpen, showStarter),
            LoadingStop::StarterAfterLoad);
  EXPECT_FALSE(showStarter);
}

class RestaurantSceneTest : public testing::ProgressionFixture {
 public:
  // The decoration data is loaded before the room and screen are built from it, and three frames
  // pass so that each test starts with a running scene.
  RestaurantSceneTest() {
    DecorationDataController::Instance()->LoadData();
    RestaurantRoom::Build();
    RestaurantScreen::Build();
    app_->RunFrames(3);
  }
  // The result of Find is dereferenced unchecked, so the id must belong to a piece that is in the
  // room.
  DecorationItem& Piece(int id) { return *DecorationItem::Find(id); }
  // The looks under a piece and the sprite of the first.
  int Looks(int id) {
    // Objects already marked for destruction can still hang under the piece, so they are left out;
    // a fading look without that mark still counts.
    int n = 0;
    auto* piece = Piece(id).gameObject();
    for (int i = 0; i < piece->ChildCount(); ++i)
      n += piece->Child(i)->name() == "Look" && !piece->Child(i)->IsDestroyRequested();
    return n;
  }
  std::string LookSprite(int id) {
    // A piece without an active look, or a look without an Image, yields an empty name, so a
    // comparison fails instead of crashing.
    auto* look = Piece(id).activeSkin.Get();
    auto* image = look ? look->GetComponent<engine::ui::Image>() : nullptr;
    return image ? image->sprite.name : "";
  }
  // Changes the look by message, leaving the saved skins alone. A skin of -1 asks the piece to go
  // back to its active one.
  void Send(int id, int skin, bool appear) {
    MessageManager::Instance()->SendMessage(
        Message(WexelMessageType::OnChangeFurnitureSkin,
                {MessageValue(id), MessageValue(skin), MessageValue(appear), MessageValue(false)}));
  }
  // Returns the controller's own state, not a copy, so assigning to its skins changes what the
  // pieces and panels read.
  DecorationState& State(int id) { return *DecorationDataController::Instance()->GetDecorationState(id); }
};

TEST_F(RestaurantSceneTest, EveryPieceShowsItsActiveLookAndAPreviewRevertsToIt) {
  for (const auto& row :
       DecorationDataController::Instance()->dataDecorationCollection.decorationsCollection) {
    // Integer division keeps ids 100 to 199, the pieces of this room; 209, for example, gives 2
    // and is skipped.
    if (row.id / 100 != 1) continue;
    ASSERT_NE(DecorationItem::Find(row.id), nullptr) << row.id;
    EXPECT_EQ(Looks(row.id), 1) << row.id;
    EXPECT_EQ(Piece(row.id).skin, 0) << "a new game shows every piece unbuilt";
  }
  // The index is the skin and the value its status: 1 is active, 0 is owned but not active, and -1
  // is locked. Here skin 1 is active and skin 2 locked.
  State(100).skins = {0, 1, -1};
  Send(100, 1, false);
  app_->RunFor(1.5);
  EXPECT_EQ(LookSprite(100), "furniture_1_100_1");
  Send(100, 2, false);  // a chooser preview of a locked skin
  app_->RunFor(1.5);
  EXPECT_EQ(Piece(100).skin, 2);
  EXPECT_EQ(LookSprite(100), "furniture_1_100_2");
  EXPECT_EQ(State(100).skins, (std::vector<int>{0, 1, -1})) << "a preview saves nothing";
  Send(100, -1, false);
  app_->RunFor(1.5);
  EXPECT_EQ(Piece(100).skin, 1);
  EXPECT_EQ(LookSprite(100), "furniture_1_100_1");
  EXPECT_EQ(Looks(100), 1);
}

TEST_F(RestaurantSceneTest, TwoQuickLookChangesNeverLeaveTwoLooks) {
  // With no entry at 1, no active skin can stand in for the requested ones, so the final look must
  // come from the second message.
  State(102).skins = {0, 0, 0, 0};
  Send(102, 2, true);
  app_->RunFrames(1);
  Send(102, 3, true);
  // Checking after every frame catches a third look that exists for a moment and would be gone by
  // the final count.
  for (int i = 0; i < 180; ++i) {
    app_->RunFrames(1);
    ASSERT_LE(Looks(102), 2) << "the old look may fade while the new one appears, never more";
  }
  EXPECT_EQ(Looks(102), 1);
  EXPECT_EQ(Piece(102).skin, 3);
  EXPECT_EQ(LookSprite(102), "furniture_1_102_3");
}

TEST_F(RestaurantSceneTest, TheLevelsPieceCompletesItsBubbleAfterItsDecorationAndTheRenovateBubbleCounts) {
  auto& piece = Piece(100);  // level 1's piece
  EXPECT_EQ(piece.taskIconState, 1);
  ASSERT_TRUE(piece.taskBubble);
  EXPECT_TRUE(piece.taskBubble->activeSelf());
  EXPECT_FALSE(Piece(101).taskBubble->activeSelf()) << "only the level's piece has a bubble";
  DecorationDataController::Instance()->SetDecorationSkin(100, 1, false);
  app_->RunFor(1.4);  // camera glide (at most 1 s) + 0.25 s, then the look appears
  EXPECT_EQ(piece.taskBubbleState, "TaskComplete");
  // Brings the total to 2.6 s, enough for the completion animation to end and the bubble to fall
  // back to idle.
  app_->RunFor(1.2);
  EXPECT_EQ(piece.taskBubbleState, "Idle");
  EXPECT_EQ(LookSprite(100), "furniture_1_100_1");

  data().SetGold(500);
  State(102).skins = {0, 1, -1, -1};  // priced 0, 0, 200, 480
  auto& shelf = Piece(102);
  // No look message is sent for this piece, so its shown skin is set by hand to match the save; an
  // unbuilt piece would get no renovate bubble.
  shelf.skin = 1;
  MessageManager::Instance()->SendMessage(Message(WexelMessageType::OnDecorationStateEnable));
  ASSERT_TRUE(shelf.decorationBubble->activeSelf());
  EXPECT_TRUE(shelf.decorationBubble->Child(2)->activeSelf()) << "skin 2 is affordable";
  // Skin 0 is the unbuilt look and is left out of both numbers: of skins 1 to 3, one is owned.
  EXPECT_EQ(shelf.decorationBubble->GetComponentInChildren<engine::ui::Text>(true)->text, "1/3");
  data().SetGold(100);
  // Sent again so that the bubble is worked out with 100 gold, which no longer covers the 200 for
  // skin 2.
  MessageManager::Instance()->SendMessage(Message(WexelMessageType::OnDecorationStateEnable));
  EXPECT_FALSE(shelf.decorationBubble->Child(2)->activeSelf());
  EXPECT_FALSE(Piece(104).decorationBubble->activeSelf()) << "an unbuilt piece has no renovate bubble";
}

TEST_F(RestaurantSceneTest, TheChooserListsRealSkinsWithTheirLockAndFocusAndCloseRevertsThePreview) {
  State(100).skins = {0, 1, -1};
  // Shows the newly set active skin before the chooser opens, so the later return to skin 1 has a
  // known starting look.
  Send(100, -1, false);
  app_->RunFor(1.5);
  RestaurantScreen::OpenSkinChooser(100, false);
  app_->RunFrames(2);
  auto* panel = DecorationSkinPanel::Current();
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(RestaurantScreen::CurrentStateName(), RestaurantScreen::kSkinState);
  std::vector<SkinElement*> cells;
  for (int i = 0; i < panel->content->ChildCount(); ++i)
    cells.push_back(panel->content->Child(i)->GetComponent<SkinElement>());
  // Cells are therefore one behind the skins: cells[0] is skin 1, the active one, and cells[1] is
  // skin 2, which is locked.
  ASSERT_EQ(cells.size(), 2u) << "skin 0 has no cell";
  EXPECT_TRUE(cells[0]->focusFrame->activeSelf());
  EXPECT_FALSE(cells[0]->lockIcon->activeSelf());
  EXPECT_FALSE(cells[1]->focusFrame->activeSelf());
  EXPECT_TRUE(cells[1]->lockIcon->activeSelf());
  EXPECT_TRUE(panel->applyBtn->activeSelf());
  EXPECT_EQ(cells[1]->txtCost->text, "150");

  cells[1]->OnClick();  // preview the locked skin
  EXPECT_TRUE(cells[1]->focusFrame->activeSelf());
  EXPECT_FALSE(cells[0]->focusFrame->activeSelf());
  EXPECT_FALSE(panel->applyBtn->activeSelf()) << "a locked skin cannot be applied";
  std::vector<std::pair<int, int>> missions;
  // Records each reported id and value in a local list, so an empty list proves that a refused
  // purchase reported no progress.
  TestServices::Get().dailyMissionsAddValue = [&](int id, int value) { missions.emplace_back(id, value); };
  data().SetGold(100);
  cells[1]->OnBtnBuySkinClick();  // too few coins: the shop, no purchase
  EXPECT_TRUE(missions.empty());
  data().SetGold(200);
  // 200 gold less the price of 150 leaves 50, and the purchase reports 1 for mission 9.
  cells[1]->OnBtnBuySkinClick();
  EXPECT_EQ(data().Gold(), 50);
  EXPECT_EQ(missions, (std::vector<std::pair<int, int>>{{9, 1}}))
      << "a look bought counts for its daily mission";
  cells[1]->OnBtnBuySkinClick();  // owned now: only a preview
  EXPECT_EQ(missions.size(), 1u);
  EXPECT_FALSE(cells[1]->lockIcon->activeSelf());
  EXPECT_TRUE(panel->applyBtn->activeSelf());
  app_->RunFor(1.5);
  EXPECT_EQ(LookSprite(100), "furniture_1_100_2");
  // The bought skin was shown but not applied, so skin 1 is still the active entry and closing
  // must bring it back.
  panel->OnClickCloseBtn();
  app_->RunFor(1.5);
  EXPECT_EQ(RestaurantScreen::CurrentStateName(), RestaurantScreen::kMainState);
  EXPECT_EQ(LookSprite(100), "furniture_1_100_1") << "close shows the active skin again";
  EXPECT_EQ(State(100).skins, (std::vector<int>{0, 1, 0})) << "the bought skin stays bought";
}

TEST_F(RestaurantSceneTest, ChooserFlagsFollowTheLevelAndApplyOrClose) {
  auto& prefs = engine::PreferenceStore::Current();
  data().gameData->Level = 7;
  RestaurantScreen::OpenSkinChooser(101, false);
  DecorationSkinPanel::Current()->OnClickCloseBtn();
  EXPECT_EQ(prefs.GetInt("CanShowDailyMission", 0), 1) << "close at level 7";
  // Cleared between the two ways out, since the 1 left by closing would otherwise make the check
  // on applying pass by itself.
  prefs.SetInt("CanShowDailyMission", 0);
  RestaurantScreen::OpenSkinChooser(101, false);
  DecorationSkinPanel::Current()->OnClickApplyBtn();
  EXPECT_EQ(prefs.GetInt("CanShowDailyMission", 0), 1) << "apply at level 7";

  const int passLevel = EventPassDataController::GetLevelOpenEvent();
  data().gameData->Level = passLevel + 1;
  // Closing is tried before applying because applying sets the flag, after which a close that
  // wrongly set it could not be noticed.
  RestaurantScreen::OpenSkinChooser(101, false);
  DecorationSkinPanel::Current()->OnClickCloseBtn();
  EXPECT_EQ(prefs.GetInt("CanShowEventPass", 0), 0) << "above the pass level only apply sets it";
  RestaurantScreen::OpenSkinChooser(101, false);
  DecorationSkinPanel::Current()->OnClickApplyBtn();
  EXPECT_EQ(prefs.GetInt("CanShowEventPass", 0), 1);
}

TEST_F(RestaurantSceneTest, BottomRowsMoveUpForTheBannerAndTheDecorationButtonWaitsForItsOrder) {
  auto* main = MainMenuState::Current();
  ASSERT_NE(main, nullptr);
  EXPECT_FALSE(main->decorationBtn->activeSelf()) << "hidden until order 0_2_1 is done";
  auto y = [](const engine::Ref<engine::GameObject>& region) {
    return region->GetComponent<engine::ui::RectTransform>()->anchoredPosition().y;
  };
  // The banner lifts this row by 110, from 50 to 160, and hiding it restores the exact start; the
  // decoration state's row below moves by 100, from 165 to 265.
  main->OnBannerAdsStateChange(true);
  EXPECT_EQ(y(main->bottomRegions[0]), 160.f);
  main->OnBannerAdsStateChange(false);
  EXPECT_EQ(y(main->bottomRegions[0]), 50.f);

  data().gameData->DoneTasks.push_back("0_2_1");
  EXPECT_FALSE(main->decorationBtn->activeSelf()) << "it shows on the next entry of the main state";
  // Leaving for the decoration state and coming back through its menu button gives the main state
  // the new entry at which it reads the finished order.
  ASSERT_TRUE(RestaurantScreen::ChangeState(RestaurantScreen::kDecorationState));
  auto* deco = engine::SceneManager::FindObjectOfType<MenuDecorationState>();
  ASSERT_NE(deco, nullptr);
  deco->OnBannerAdsStateChange(true);
  EXPECT_EQ(y(deco->bottomRegions[0]), 265.f);
  deco->OnBannerAdsStateChange(false);
  EXPECT_EQ(y(deco->bottomRegions[0]), 165.f);
  deco->OnClickMenuBtn();
  EXPECT_EQ(RestaurantScreen::CurrentStateName(), RestaurantScreen::kMainState);
  EXPECT_TRUE(main->decorationBtn->activeSelf());
}

TEST_F(RestaurantSceneTest, TheDailyMissionIntroductionShowsOnceAtLevelEightOnly) {
  auto& prefs = engine::PreferenceStore::Current();
  prefs.SetInt("CanShowDailyMission", 1);
  // Level 9 is tried first, while nothing is recorded, so the refusal comes from the level and not
  // from an earlier showing.
  data().gameData->Level = 9;
  EXPECT_FALSE(ShowDailyMissionTut());
  data().gameData->Level = 8;
  EXPECT_TRUE(ShowDailyMissionTut());
  EXPECT_FALSE(ShowDailyMissionTut()) << "recorded once";
  EXPECT_TRUE(data().IsDoneTutorial("ShowDailyMission"));
}

TEST_F(RestaurantSceneTest, TheLoadingSequencesStarterOfferOpensThroughTheRestaurantsStarterIcon) {
  // Uses the real callbacks in place of the fake ones, which checks that they reach the icon, the
  // panel and the stored purchase.
  const LoadingServices services = LoadingServices::Real();
  data().gameData->Level = 3;
  EXPECT_FALSE(services.starterOffer()) << "no starter icon in the room";
  auto* holder = engine::GameObject::Create("Menu");
  StarterPackIcon::Spawn(holder, {0.f, 0.f}, false);
  EXPECT_TRUE(services.starterIconActive());
  EXPECT_TRUE(services.starterOffer());
  app_->RunFrames(2);
  EXPECT_NE(engine::GameObject::Find(StarterPackPanel::kObjectName), nullptr) << "the offer's panel opened";
  // The purchase is stored under the pack's own id; once it is set, the icon counts as inactive
  // and the offer is refused although the icon object was spawned.
  engine::PreferenceStore::Current().SetInt(StarterPackIcon::kPackIds[0], 1);  // bought
  EXPECT_FALSE(services.starterIconActive());
  EXPECT_FALSE(services.starterOffer());
}

// The missions' dot follows the save when the restaurant has loaded and when
// the decoration mode returns to the main screen.
TEST_F(RestaurantSceneTest, TheLoadingSequenceAndTheMenuButtonRefreshTheMissionsDot) {
  auto* missions = DailyMissionsController::Instance();
  missions->LoadData();
  ASSERT_FALSE(missions->Datas.empty());
  const auto& first = missions->Datas.front();
  // Progress is saved as text. Setting it to the required count makes this one mission claimable,
  // which is enough to light the dot.
  missions->GetDailyMissionsSave(first.ID)->Value = std::to_string(first.Count);
  missions->notificationActive = false;
  LoadingServices::Real().dailyMissionNotification();
  EXPECT_TRUE(missions->notificationActive) << "a mission can be claimed";

  // Nothing done yet today: nothing to claim.
  for (const auto& row : missions->Datas) missions->GetDailyMissionsSave(row.ID)->Value = "0";
  data().gameData->DailyMissionMilstone = 0;
  ASSERT_TRUE(RestaurantScreen::ChangeState(RestaurantScreen::kDecorationState));
  app_->RunFrames(1);
  auto* deco = engine::SceneManager::FindObjectOfType<MenuDecorationState>();
  ASSERT_NE(deco, nullptr);
  // Set to the wrong value on purpose: with no progress saved, it can turn false only if the
  // return to the main screen recalculates it.
  missions->notificationActive = true;
  deco->OnClickMenuBtn();
  EXPECT_FALSE(missions->notificationActive) << "back on the main screen the dot is worked out again";
}

TEST_F(RestaurantSceneTest, TheHostGreetsOncePerRunAndTheCameraGlidesToAPiece) {
  auto* host = CharacterAI::Current();
  ASSERT_NE(host, nullptr);
  auto* animator = host->characterAnimator->skeletonAnimator;
  engine::PreferenceStore::Current().SetInt(CharacterAI::SHOULD_PLAY_HELLO, 1);
  host->Handle(Message(WexelMessageType::OnLoadingCompleted));
  EXPECT_TRUE(animator->IsTriggerPending("Hello"));
  // Takes back the pending trigger, so that the next check sees what the second loading message
  // does and not what the first one left behind.
  host->characterAnimator->ResetTrigger();
  EXPECT_FALSE(animator->IsTriggerPending("Hello"));
  host->Handle(Message(WexelMessageType::OnLoadingCompleted));
  EXPECT_FALSE(animator->IsTriggerPending("Hello")) << "a later scene change does not greet again";

  auto* camera = CameraFurnitureFocus::Current();
  ASSERT_NE(camera, nullptr);
  const engine::Vec2 start = camera->position();
  // The return value is the glide time: half a unit takes 0.5 s, and 0.6 s of running covers it.
  // The last check asks for 4 units and gets the 1 s limit.
  const float t = camera->FocusPosition(start + engine::Vec2{0.5f, 0.f});
  EXPECT_FLOAT_EQ(t, 0.5f);
  app_->RunFor(0.6);
  EXPECT_NEAR(camera->position().x, start.x + 0.5f, 1e-3f);
  EXPECT_FLOAT_EQ(camera->FocusPosition(camera->position() + engine::Vec2{0.f, -4.f}), 1.f);
}

TEST_F(RestaurantSceneTest, TheHostsCheerHoldsItForTheGlidePlusTheCheerPlusTwoSeconds) {
  auto* host = CharacterAI::Current();
  ASSERT_NE(host, nullptr);
  host->OnDecorationCompleted(Piece(103).gameObject(), 0.8f, false);
  EXPECT_TRUE(host->isMovementLocked);
  EXPECT_FALSE(host->aIPath->canMove);
  // The hold ends a little after 0.8 + 1.5 + 2 = 4.3 s. This step stops at 4.2 s, where the host
  // must still be locked, and the next reaches 4.4 s, where it must be free.
  app_->RunFor(0.8 + 3.4);  // 0.8 s glide, a frame, 1.5 s cheer and 2 s
  EXPECT_TRUE(host->isMovementLocked);
  app_->RunFor(0.2);
  EXPECT_FALSE(host->isMovementLocked);
  EXPECT_TRUE(host->aIPath->canMove);
  const auto at = host->aIPath->position();
  const auto piece = CameraFurnitureFocus::WorldOf(Piece(103).gameObject());
  // The piece may stand outside the walkable area, so the expected x is that of the nearest point
  // within it.
  EXPECT_EQ(at.x, host->aIPath->area.Nearest(piece).x) << "the host stands on the floor beside the piece";
}

TEST_F(RestaurantSceneTest, CustomersWanderBetweenSpotsAndIdleWholeSecondsFromThreeToEight) {
  IdleState idle;
  std::set<int> seen;
  // Six values are possible, so 2000 draws make a missing one practically impossible; the exact
  // set also rules out 2 and 9.
  for (int i = 0; i < 2000; ++i) seen.insert(idle.DrawSeconds());
  EXPECT_EQ(seen, (std::set<int>{3, 4, 5, 6, 7, 8}));
  auto* group = engine::GameObject::Find("Restaurant/Room/Customers");
  ASSERT_NE(group, nullptr);
  ASSERT_EQ(group->ChildCount(), RestaurantRoom::kCustomers);
  std::vector<engine::Vec2> before;
  std::vector<WalkAgent*> agents;
  for (int i = 0; i < group->ChildCount(); ++i) agents.push_back(group->Child(i)->GetComponent<WalkAgent>());
  for (auto* a : agents) before.push_back(a->position());
  // Longer than the longest idle of 8 s, so a customer that begins by waiting still has about 4 s
  // to walk.
  app_->RunFor(12.0);
  int moved = 0;
  for (std::size_t i = 0; i < agents.size(); ++i) {
    const auto d = agents[i]->position() - before[i];
    // Adds 1 for a customer more than half a unit from its start, so a tiny shift does not count
    // as walking.
    moved += std::hypot(d.x, d.y) > 0.5f;
    const auto p = agents[i]->position();
    const auto& area = agents[i]->area;
    EXPECT_TRUE(p.x >= area.min.x - 1e-3f && p.x <= area.max.x + 1e-3f && p.y >= area.min.y - 1e-3f &&
                p.y <= area.max.y + 1e-3f)
        << "walkers stay on the floor";
  }
  // A customer may happen to end near where it began, so one fewer than the full number is
  // accepted.
  EXPECT_GE(moved, RestaurantRoom::kCustomers - 1) << "every customer walks somewhere within 12 s";
}

}  // namespace
}  // namespace mk::restaurant

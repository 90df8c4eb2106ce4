/*
 * Drives the time-limited offers through a settable clock and stored preferences: starter packs,
 * the daily draw, the hourglass packs and the relax corner's ladder with its buy-all. Plain TEST
 * cases check pure functions, while fixture cases spawn real widgets and read their fields and
 * texts. A widget is spawned, frames are run, then the level, preferences or clock change. What is
 * on screen catches up through a message, a re-enable or a fresh spawn, so a changed value must be
 * followed by one of these before it is asserted.
 */
#include <gtest/gtest.h>

#include "core/messaging/MessageManager.h"
#include "monetization/AdsFixture.h"
#include "monetization/offers/DailyPack.h"
#include "monetization/offers/HourglassCanvas.h"
#include "monetization/offers/OfferTime.h"
#include "monetization/offers/RelaxCorner.h"
#include "monetization/offers/StarterPackIcon.h"
#include "monetization/shop/CurrencyPopups.h"
#include "monetization/store/PackController.h"
#include "monetization/store/PurchaseGrant.h"
#include "platform/JsonMapping.h"
#include "platform/Scene.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiFactory.h"

namespace mk {
namespace {

using namespace std::chrono_literals;

class OffersTest : public testing::AdsFixture {
 public:
  // The message manager has to exist before a test calls MessageManager::Instance(), so it is
  // created here and given one frame before the test body starts.
  OffersTest() {
    engine::GameObject::Create("MessageManager")->AddComponent<MessageManager>();
    app_->RunFrames(1);
  }
  engine::GameObject* Menu() { return engine::ui::factory::MakeCanvas("Menu")->gameObject(); }
  // Sets a time of day on the starting day. The sum treats StartTime() as 10:00, so taking off 10
  // hours gives midnight and "11:59:30" lands 1h 59m 30s after the start. The clock is set, not
  // advanced, so an earlier time moves it back. Fields missing from the text stay zero.
  void AdvanceTo(const char* hhmmss) {
    int h = 0, m = 0, s = 0;
    std::sscanf(hhmmss, "%d:%d:%d", &h, &m, &s);
    clock_.SetLocal(StartTime() - 10h + std::chrono::hours(h) + std::chrono::minutes(m) +
                    std::chrono::seconds(s));
  }
};

TEST(OfferTimeTest, CountdownTextsKeepTheirUnitsAtAndAboveOneHour) {
  // The three formats differ in what they drop. For 90061 seconds (25 h, 1 min, 1 s) the day text
  // keeps its two largest units, "1d 1h"; the clock text lets hours run past 24, "25:01:01"; the
  // minute text loses the hours, "01:01". Fractions are cut, not rounded, and negative time reads
  // as zero.
  struct Case {
    double seconds;
    const char *dayHour, *clock, *minuteSecond;
  } cases[] = {
      {0, "0m 0s", "00:00:00", "00:00"},      {59.9, "0m 59s", "00:00:59", "00:59"},
      {3599, "59m 59s", "00:59:59", "59:59"}, {3600, "1h 0m", "01:00:00", "00:00"},
      {3601, "1h 0m", "01:00:01", "00:01"},   {82800, "23h 0m", "23:00:00", "00:00"},
      {90061, "1d 1h", "25:01:01", "01:01"},  {-5, "0m 0s", "00:00:00", "00:00"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.seconds);
    EXPECT_EQ(OfferTime::DayHourText(c.seconds), c.dayHour);
    EXPECT_EQ(OfferTime::ClockText(c.seconds), c.clock);
    EXPECT_EQ(OfferTime::MinuteSecondText(c.seconds), c.minuteSecond);
  }
  // A negative remainder is lifted by one window: -3600 + 86400 = 82800. Zero also moves to a full
  // window, while a positive remainder is returned as it is.
  EXPECT_EQ(OfferTime::IntoWindow(-3600, 86400), 82800);
  EXPECT_EQ(OfferTime::IntoWindow(0, 86400), 86400) << "a window that just ended is a full new one";
  EXPECT_EQ(OfferTime::IntoWindow(100, 86400), 100);
}

TEST_F(OffersTest, TheStarterOfferIsForPlayersAboveLevelTwoWhoBoughtNeitherPack) {
  SetLevel(2);
  EXPECT_FALSE(StarterPackIcon::IsStarterPackActive());
  // The request is set while the player is still below the required level, which shows that
  // clearing it doesn't depend on the offer being visible.
  prefs_->SetInt(StarterPackIcon::kShouldOpenKey, 1);
  auto* icon = StarterPackIcon::Spawn(Menu(), {}, false);
  app_->RunFrames(1);
  EXPECT_FALSE(icon->icon->activeSelf());
  // The fallback is 1, so a missing key would fail here: the icon has to store an explicit 0.
  EXPECT_EQ(prefs_->GetInt(StarterPackIcon::kShouldOpenKey, 1), 0) << "enabling the icon clears the request";
  // A hidden icon must not start the offer's time, or part of it would run out before the player
  // could see the offer.
  EXPECT_FALSE(prefs_->HasKey(IAPPackHelper::GetTimeStampKey(StarterPackIcon::kPackIds[0])));

  SetLevel(3);
  // The icon spawned at level 2 is reused. The data change message alone makes it check the level
  // again.
  MessageManager::Instance()->SendMessage(Message(WexelMessageType::OnDataChange));
  EXPECT_TRUE(icon->icon->activeSelf());
  EXPECT_TRUE(prefs_->HasKey(IAPPackHelper::GetTimeStampKey(StarterPackIcon::kPackIds[1])))
      << "the first show stamps both packs";
  // A purchase is recorded under the pack id itself. Marking the second pack while the first stays
  // unbought shows that one purchase is enough.
  prefs_->SetInt(StarterPackIcon::kPackIds[1], 1);
  EXPECT_FALSE(StarterPackIcon::IsStarterPackActive());
  MessageManager::Instance()->SendMessage(Message(WexelMessageType::OnDataChange));
  EXPECT_FALSE(icon->icon->activeSelf()) << "buying either pack ends the offer";
}

TEST_F(OffersTest, TheSecondStarterPackFollowsTheFirstInWindowsFromTheFirstShow) {
  SetLevel(5);
  const double lifeTime = IAPPackHelper::GetPack(StarterPackIcon::kPackIds[0])->packLifeTime;
  // The steps below work out both packs' windows from one lifetime, so the two must be equal.
  ASSERT_EQ(lifeTime, IAPPackHelper::GetPack(StarterPackIcon::kPackIds[1])->packLifeTime);
  auto* icon = StarterPackIcon::Spawn(Menu(), {}, false);
  app_->RunFrames(1);
  // With a lifetime L, the first pack fills 0 to L and the second pack repeats in windows of L
  // after that. At 3L + 60 the second pack is in the window that ends at 4L, which leaves L - 60.
  struct Step {
    double after;  // seconds since the first show
    int pack;
    const char* sale;
    double left;
  } steps[] = {
      {3600, 0, "75%\nOff", lifeTime - 3600},
      {lifeTime - 600, 0, "75%\nOff", 600},
      {lifeTime + 3600, 1, "90%\nOff", lifeTime - 3600},
      {3 * lifeTime + 60, 1, "90%\nOff", lifeTime - 60},
  };
  // Taken after the icon's first frame, because that first show writes the stamp from which the
  // windows are counted.
  const auto start = clock_.Now();
  // The stamp is a 32-bit float: compare against what it kept.
  const double stamp = OfferTime::Stamp(IAPPackHelper::GetTimeStampKey(StarterPackIcon::kPackIds[0]), 0);
  // Drift is the gap between the real first show and the rounded stamp. The icon counts from the
  // stamp, so drift is taken off each expected remainder.
  const double drift = OfferTime::Now() - stamp;
  for (const auto& s : steps) {
    SCOPED_TRACE(s.after);
    clock_.SetLocal(start + std::chrono::milliseconds(static_cast<long long>(s.after * 1000)));
    EXPECT_EQ(StarterPackIcon::GetActivePack(), s.pack);
    // Switching the object off and on runs its enable path again, which refreshes the sale text
    // and the remaining time without running a frame.
    icon->gameObject()->SetActive(false);
    icon->gameObject()->SetActive(true);
    EXPECT_EQ(icon->saleText->text, s.sale);
    EXPECT_NEAR(icon->packLifeTime, s.left - drift, 1e-3);
  }
  // The icon still holds the last step's remainder, and adding the drift back gives L - 60. The
  // comparison is made on the formatted text.
  EXPECT_EQ(OfferTime::DayHourText(icon->packLifeTime + drift), OfferTime::DayHourText(lifeTime - 60));
}

TEST_F(OffersTest, ClosingTheEnergyPopupLeadsToTheStarterPackWhileItIsOnSale) {
  SetLevel(5);
  data_->AddDoneTutorial(BuyEnergyController::kFirstBuyTutorial);
  StarterPackIcon::Spawn(Menu(), {}, false);
  app_->RunFrames(1);
  auto* popup = BuyEnergyController::Spawn();
  // The follow-up is requested before closing. The panel is then looked up with no frame in
  // between, so the close click itself has to open it.
  popup->SetActionAfterClose(true);
  app_->RunFrames(1);
  popup->OnClickClose();
  auto* panel = engine::SceneManager::FindObjectOfType<StarterPackPanel>();
  ASSERT_TRUE(panel);
  EXPECT_EQ(panel->packId, StarterPackIcon::kPackIds[0]);
}

TEST_F(OffersTest, APackCountdownWithAnOldStampShowsNothingUnlessItRepeats) {
  const std::string id = StarterPackIcon::kPackIds[0];
  const double L = IAPPackHelper::GetPack(id)->packLifeTime;
  const double now = OfferTime::Now();
  EXPECT_EQ(PackCountDown::Remaining(id, false, now), L)
      << "without a stamp every opening shows the full time";
  // The stamp puts the end of the offer two hours in the past, far more than float rounding can
  // shift it. The non-repeating countdown is therefore surely over.
  prefs_->SetFloat(IAPPackHelper::GetTimeStampKey(id), static_cast<float>(now - L - 7200));
  const double kept = OfferTime::Stamp(IAPPackHelper::GetTimeStampKey(id), 0);
  EXPECT_EQ(PackCountDown::Remaining(id, false, now), 0);
  // The repeating countdown is inside its second window, which ends at stamp + 2L, so about L -
  // 7200 seconds are left. The rounded stamp is read back so that the tolerance can stay tiny.
  EXPECT_NEAR(PackCountDown::Remaining(id, true, now), kept + 2 * L - now, 1e-6);
}

TEST_F(OffersTest, TheDailyDrawDrawsFromTheLevelsTierAndKeepsItForTheDay) {
  // Levels sit on both sides of each change: the icon tier moves at 22 and 42, the panel tier at
  // 14, 22 and 42. From 14 to 21 the two disagree, 2 against 4.
  struct Tier {
    int level, icon, panel;
  } tiers[] = {{1, 2, 2}, {13, 2, 2}, {14, 2, 4}, {21, 2, 4}, {22, 4, 6}, {23, 4, 6}, {41, 4, 6}, {42, 6, 6}};
  for (const auto& t : tiers) {
    EXPECT_EQ(DailyPackDraw::IconTier(t.level), t.icon) << t.level;
    EXPECT_EQ(DailyPackDraw::PanelTier(t.level), t.panel) << t.level;
  }
  const DailyPackDraw::Pools sale = {{"a_sale", "b"}, {"c_sale", "d"}, {"first", "second", "third"}};
  // The draw is random, so one pass would prove little. If the third entry were picked freely
  // among three packs, twenty hits on "first" in a row would be a chance of one in 3^20.
  for (int i = 0; i < 20; ++i) {
    const auto draw = DailyPackDraw::ResetPackage(1, sale);
    ASSERT_EQ(draw.Pack.size(), 3u);
    EXPECT_EQ(draw.Pack[2].Key, "first") << "two sale packs bring the third pool's first pack";
  }
  // Entries of 60 draws are collected into a set. Equality checks both directions: all six names
  // turn up, and no other name does.
  std::set<std::string> seen;
  for (int i = 0; i < 60; ++i) {
    for (const auto& e : DailyPackDraw::ResetPackage(2).Pack) seen.insert(e.Key);
  }
  EXPECT_EQ(seen, (std::set<std::string>{"name_daily1_1", "name_daily1_2", "name_daily2_1", "name_daily2_2",
                                         "name_daily3_1", "name_daily3_2"}));

  // The first read of the day fixes the draw. Reading with tier 2 afterwards returns the tier 6
  // draw unchanged, so the tier passed matters only when a new draw is made.
  const auto today = DailyPackDraw::Read(6);
  EXPECT_EQ(engine::JsonMapping::Serialize(DailyPackDraw::Read(2)), engine::JsonMapping::Serialize(today));
  EXPECT_TRUE(DailyPackDraw::MarkBought(today.Pack[1].Key));
  EXPECT_FALSE(DailyPackDraw::MarkBought(today.Pack[1].Key)) << "an entry is bought once";
  EXPECT_EQ(DailyPackDraw::Read(2).Pack[1].Value, "1");
  // One second before midnight the purchase is still there. The two seconds added next lead to
  // 00:00:01, where a new draw with a later stamp and "0" for every entry replaces it.
  AdvanceTo("23:59:59");
  EXPECT_EQ(DailyPackDraw::Read(2).Pack[1].Value, "1") << "the same day keeps the draw";
  clock_.Advance(2s);
  const auto next = DailyPackDraw::Read(2);
  EXPECT_GT(next.TimeStamp, today.TimeStamp);
  EXPECT_TRUE(DailyPackDraw::AnyLeft(next));
  for (const auto& e : next.Pack) EXPECT_EQ(e.Value, "0");
}

TEST_F(OffersTest, TheDailyCountdownRunsToNoonThenToMidnight) {
  // The exact turns are the edge cases: noon itself gives the full 43200 seconds to midnight
  // instead of 0, and midnight gives 43200 to noon.
  struct Case {
    const char* at;
    double left;
  } cases[] = {{"00:00:00", 43200}, {"11:59:30", 30}, {"12:00:00", 43200}, {"23:59:59", 1}};
  for (const auto& c : cases) {
    AdvanceTo(c.at);
    EXPECT_EQ(DailyPackDraw::SecondsToNextTurn(OfferTime::Now()), c.left) << c.at;
  }
}

TEST_F(OffersTest, TheDailyIconShowsFromLevelFiveUntilAllThreePacksAreBought) {
  SetLevel(4);
  // The clock is set before the spawn so that the icon starts its countdown 30 seconds ahead of
  // noon.
  AdvanceTo("11:59:30");
  auto* icon = DailyOfferIcon::Spawn(Menu(), {}, false);
  app_->RunFrames(2);
  EXPECT_FALSE(icon->go->activeSelf()) << "level 4 never sees it";
  SetLevel(5);
  // Nothing has been bought yet. The message is sent because it makes the icon look at the level
  // and the draw again.
  MessageManager::Instance()->SendMessage(Message(WexelMessageType::OnBuyDailyPack));
  EXPECT_TRUE(icon->go->activeSelf());
  EXPECT_EQ(icon->countdownText->text, "00:00:30");
  // This is a copy, so it keeps the morning's draw for the comparison even after the icon has read
  // its own again.
  const auto draw = icon->psd;
  // The clock goes one second past noon, and the frames let the icon notice it. About 11:59:59
  // then remains to midnight, and checking just the hour leaves room for the seconds.
  clock_.Advance(31s);
  app_->RunFrames(70);
  EXPECT_EQ(engine::JsonMapping::Serialize(icon->psd), engine::JsonMapping::Serialize(draw))
      << "noon re-reads the same draw";
  EXPECT_EQ(icon->countdownText->text.substr(0, 3), "11:") << "and counts to midnight";
  for (const auto& e : draw.Pack) DailyPackDraw::MarkBought(e.Key);
  MessageManager::Instance()->SendMessage(Message(WexelMessageType::OnBuyDailyPack));
  EXPECT_FALSE(icon->go->activeSelf());
}

TEST_F(OffersTest, ThePanelShowsTodaysUnboughtPacksAndClosesWhenNoneIsLeft) {
  SetLevel(10);
  const auto draw = DailyPackDraw::Read(DailyPackDraw::PanelTier(10));
  // Bought before the panel is spawned, so the panel has to build itself with two packs, in the
  // order of the draw.
  DailyPackDraw::MarkBought(draw.Pack[0].Key);
  auto* panel = DailyPackPanelController::Spawn();
  app_->RunFrames(2);
  auto* content = panel->GetComponent<StarterPackController>();
  ASSERT_EQ(content->packsActive.size(), 2u);
  EXPECT_EQ(content->packsActive[0]->gameObject()->name(), draw.Pack[1].Key);
  EXPECT_EQ(content->packsActive[1]->gameObject()->name(), draw.Pack[2].Key);
  DailyPackDraw::MarkBought(draw.Pack[1].Key);
  DailyPackDraw::MarkBought(draw.Pack[2].Key);
  // Purchases made behind the panel's back are noticed by this call. With nothing left to show it
  // starts closing at once, before another frame runs.
  content->PackUpdate();
  EXPECT_TRUE(panel->IsClosing());
}

TEST_F(OffersTest, HourglassPacksGrantDoubleUntilBoughtAndTheCountdownResumes) {
  const auto& ids = HourglassCanvas::kProducts;
  // Base amounts are read before the canvas is spawned, since the canvas puts doubled amounts into
  // its packs.
  const int base0 = IAPPackHelper::GetPack(ids[0])->Items.front().GetValueToInt();
  const int base1 = IAPPackHelper::GetPack(ids[1])->Items.front().GetValueToInt();
  auto* offer = HourglassCanvas::Spawn();
  app_->RunFrames(2);
  EXPECT_EQ(offer->textAmount[0]->text, "X" + std::to_string(2 * base0));
  EXPECT_EQ(offer->packControllers[0]->packData->Items.front().Value, std::to_string(2 * base0))
      << "the doubled amount is what the purchase grants";
  // A float near a present-day Unix time moves in steps of 128 seconds, so rounding can shift the
  // stamp by up to 64 either way.
  EXPECT_NEAR(offer->packLifeTime, 3600, 64) << "a float stamp keeps about a minute of precision";
  EXPECT_NE(offer->textDescription->text.find(OfferTime::MinuteSecondText(offer->packLifeTime)),
            std::string::npos);
  offer->OnClickClose();
  app_->RunFrames(40);

  // The second canvas finds the first one's stamp, so half of the hour is left instead of a fresh
  // hour. Purchases are recorded before the spawn because that is when the amounts are built.
  clock_.Advance(30min);
  prefs_->SetInt(ids[0], 1);
  offer = HourglassCanvas::Spawn();
  app_->RunFrames(2);
  EXPECT_NEAR(offer->packLifeTime, 1800, 64);
  EXPECT_EQ(offer->textAmount[0]->text, "X" + std::to_string(base0)) << "a bought pack falls to its amount";
  EXPECT_EQ(offer->textAmount[1]->text, "X" + std::to_string(2 * base1));
  offer->OnClickClose();
  app_->RunFrames(40);

  prefs_->SetInt(ids[1], 1);
  offer = HourglassCanvas::Spawn();
  app_->RunFrames(2);
  EXPECT_EQ(offer->textDescription->text.find("00:"), std::string::npos)
      << "both first packs bought: plain text";
  EXPECT_EQ(offer->textAmount[1]->text, "X" + std::to_string(base1));
}

}  // namespace
}  // namespace mk

namespace mk {
namespace {

// Adds the relax corner's ad entry and its buy-all product to the offers fixture.
class RelaxCornerTest : public OffersTest {
 public:
  RelaxCornerTest() {
    // Works on a copy of the table and adds the entry to every settings group, so it doesn't
    // matter which group the player falls into. The table must be set before LoadAdsData() is
    // called.
    auto table = Table();
    for (auto& settings : table.adsSettingsCollection) settings.adsSettings.push_back({"Ad_Relax", 20, 0});
    PlayerClassifyController::SetData(table);
    ads_->LoadAdsData();
    RelaxCornerController::RegisterBuyAll();
  }
  ~RelaxCornerTest() override {
    // The registration belongs to PurchaseGrant, not to this fixture, so it would outlive the
    // test. Registering an empty value replaces it.
    PurchaseGrant::RegisterProgressProduct(RelaxCornerController::kProductId, {});
  }
};

TEST(RelaxCornerSumTest, TheBuyAllHoldsTheRemainingFirstItemsSummedPerKeyInOrder) {
  Packs ladder;
  // From index 1 the first items left are Coin 10, Gem 5 and Coin 20, giving Coin 30 and Gem 5 in
  // order of first appearance. From index 0 Gem leads with 1 + 5 = 6. Index 4 equals the ladder's
  // length and gives an empty list.
  for (const auto& [key, value] : std::vector<std::pair<std::string, std::string>>{
           {"Gem", "1"}, {"Coin", "10"}, {"Gem", "5"}, {"Coin", "20"}}) {
    Pack step;
    step.Items = {{key, value}, {"Energy", "99"}};
    ladder.packs.push_back(step);
  }
  EXPECT_EQ(RelaxCornerController::RemainingSum(ladder, 1),
            (std::vector<KeyValue>{{"Coin", "30"}, {"Gem", "5"}}))
      << "claimed steps are left out and only each step's first item counts";
  EXPECT_EQ(RelaxCornerController::RemainingSum(ladder, 0).front(), (KeyValue{"Gem", "6"}));
  EXPECT_TRUE(RelaxCornerController::RemainingSum(ladder, 4).empty());
}

TEST_F(RelaxCornerTest, TheBuyAllComesFromTheStoredProgressAndCountsEveryStepInsideTheGrant) {
  ads_->OnWatchAdsCompleted(RelaxCornerController::adsName);  // today's count
  // Seventeen claimed steps leave indices 17, 18 and 19. Their first items can be compared
  // unsummed because their keys differ.
  ads_->SetAdsCount(RelaxCornerController::adsName, 17);
  const auto pack = PurchaseGrant::PackFor(RelaxCornerController::kProductId);
  ASSERT_TRUE(pack);
  const auto ladder = RelaxCornerController::Ladder();
  std::vector<KeyValue> expected;
  for (std::size_t i = 17; i < 20; ++i) expected.push_back(ladder.packs[i].Items.front());
  EXPECT_EQ(pack->Items, expected) << "steps 18 to 20, each key once";
  const int gems = data_->Gem();
  const auto* progress = PurchaseGrant::FindProgressProduct(RelaxCornerController::kProductId);
  ASSERT_TRUE(progress);
  PurchasedProduct bought{RelaxCornerController::kProductId, "R1", "", "USD", 2.99};
  // The settle callback goes in with the grant, so the reward and the move of the ladder to its
  // last step happen in one call.
  EXPECT_EQ(PurchaseGrant::Grant(bought, *pack, PurchaseGrant::Form::Full, progress->settle),
            PurchaseGrant::Outcome::Granted);
  EXPECT_EQ(data_->Gem(), gems + 8);
  EXPECT_EQ(RelaxCornerController::CurrentRewardIndex(), RelaxCornerController::kSteps);
  // Delivered again after a stop: nothing more is granted and the count stays full.
  ads_->SetAdsCount(RelaxCornerController::adsName, 3);
  // With the count back at 3, PackFor builds its pack from far more steps. The receipt "R1" was
  // already used, so none of it is paid, yet settle still runs and fills the count again.
  EXPECT_EQ(PurchaseGrant::Grant(bought, *PurchaseGrant::PackFor(RelaxCornerController::kProductId),
                                 PurchaseGrant::Form::Full, progress->settle),
            PurchaseGrant::Outcome::AlreadyGranted);
  EXPECT_EQ(data_->Gem(), gems + 8);
  EXPECT_EQ(RelaxCornerController::CurrentRewardIndex(), RelaxCornerController::kSteps);
}

TEST_F(RelaxCornerTest, TheButtonsFollowTheStepsLeftAndTheVideo) {
  SetLevel(6);
  struct Case {
    int claimed;
    bool video;
    bool watch, wait, buy, comeback;
  } cases[] = {
      {0, true, true, false, true, false},
      {5, false, false, true, true, false},
      {20, true, false, false, false, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.claimed);
    ads_->OnWatchAdsCompleted(RelaxCornerController::adsName);  // today's count
    ads_->SetAdsCount(RelaxCornerController::adsName, c.claimed);
    first_->videoReady = c.video;
    auto* panel = RelaxCornerController::Spawn();
    app_->RunFrames(1);
    // CanShowAds() has its own conditions, so the watch button is expected only where it agrees.
    // The wait button is checked just in the case without a video, where the result doesn't hang
    // on them.
    EXPECT_EQ(panel->watchAdsBtn->activeSelf(), c.watch && ads_->CanShowAds(RelaxCornerController::adsName));
    EXPECT_EQ(panel->buyPackBtn->activeSelf(), c.buy);
    EXPECT_EQ(panel->comebackLateMessage->activeSelf(), c.comeback);
    if (!c.video) {
      EXPECT_EQ(panel->waitBtn->activeSelf(), c.wait);
    }
    // Index 4 is the fifth step, so its tick appears from five claimed steps on.
    EXPECT_EQ(panel->activeElements[4]->tickIcon->activeSelf(), c.claimed >= 5);
    panel->OnClickClose();
    app_->RunFrames(40);
  }
}

TEST_F(RelaxCornerTest, TheStarterOfferInsideThePanelFollowsTheStarterPacks) {
  SetLevel(3);
  EXPECT_EQ(RelaxCornerController::StarterChoice(), -1) << "level 3 sees none";
  SetLevel(4);
  EXPECT_EQ(RelaxCornerController::StarterChoice(), 0);
  const auto& first = RelaxCornerController::packIds[0];
  const double life = IAPPackHelper::GetPack(first)->packLifeTime;
  // Ends the first pack's window ten minutes ago, well beyond the float stamp's rounding, so the
  // choice moves on to the second pack.
  OfferTime::SetStamp(IAPPackHelper::GetTimeStampKey(first), OfferTime::Now() - life - 600);
  EXPECT_EQ(RelaxCornerController::StarterChoice(), 1);
  prefs_->SetInt(RelaxCornerController::packIds[1], 1);
  EXPECT_EQ(RelaxCornerController::StarterChoice(), -1) << "a bought starter pack hides the offer";
}

}  // namespace
}  // namespace mk

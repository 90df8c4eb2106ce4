// The item views' markers, recharge clock and effects, and their reuse from the pool.

#include <gtest/gtest.h>

#include "board/BoardViewFixture.h"
#include "board/EffectItemController.h"
#include "board/ItemController.h"
#include "platform/GameObject.h"
#include "ui/pool/SmartPool.h"

namespace mk {
namespace {

constexpr const char* kProducer = "1_2_4";  // an energy producer, refills 5 every 600 s
constexpr const char* kChest = "101_6_1";   // opens in 300 s

class ItemEffectsTest : public testing::BoardViewFixture {
 protected:
  // The item view is the first child of its cell's object. Null means that there is no such cell
  // object, that the cell is empty or that the child is no item view.
  ItemController* ViewAt(BoardController& board, Point p) {
    engine::GameObject* cell = board.CellObject(p);
    return cell && cell->ChildCount() > 0 ? cell->Child(0)->GetComponent<ItemController>() : nullptr;
  }
  // Call it only for a cell that holds an item view; the failed check names the cell but does not
  // stop the function.
  EffectItemController& Fx(BoardController& board, Point p) {
    ItemController* view = ViewAt(board, p);
    EXPECT_TRUE(view) << p.ToString();
    return view->Effects();
  }
  // Builds a producer on cell (0,0). The stamp is the start of its running refill period, so Now()
  // - 150 means that 150 seconds have passed. Stack follows the drops: 1 with any left, 0 when
  // empty.
  static IngameItemData Producer(int drops, double stamp) {
    IngameItemData r(kProducer, {0, 0});
    r.CurrentItemCandrop = drops;
    r.Stack = drops > 0 ? 1 : 0;
    r.DropItemTimeStamp = stamp;
    return r;
  }
};

TEST_F(ItemEffectsTest, AProducerPointsAtItselfForNewPlayersAndShowsItsRefillClockWhenEmpty) {
  struct Case {
    int level, drops;
    bool tapMe, canDrop, clock;
  };
  const Case cases[] = {
      {5, 3, true, true, false},   // the last level with the pointer
      {6, 3, false, true, false},  // past it: only the ready sparkle
      {1, 0, false, false, true},  // empty: the clock instead
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "level " << c.level << ", drops " << c.drops);
    data_->SetLevel(c.level);
    // The list is replaced before Build, so the new board makes its views from exactly this one
    // record.
    data_->gameData->IIDOnBoard = {Producer(c.drops, Now() - 150)};
    BoardController* board = Build(BoardParams::Main());
    EffectItemController& fx = Fx(*board, {0, 0});
    EXPECT_EQ(fx.IsActive(ITEM_EFFECT::goTapMe), c.tapMe);
    EXPECT_EQ(fx.IsActive(ITEM_EFFECT::effCanDrop), c.canDrop);
    EXPECT_FALSE(fx.IsActive(ITEM_EFFECT::effChestCanDrop)) << "energy producers have no chest glow";
    EXPECT_EQ(fx.ClockShows(), c.clock);
    // 150 s of a 600 s period: a quarter gone, three quarters of the dial still to fill.
    if (c.clock) {
      EXPECT_NEAR(fx.ClockFillAmount(), 0.75f, 0.01f);
    }
    // The board is removed and a frame runs, so that the next case does not build on the same
    // canvas beside the old views.
    engine::Destroy(board->gameObject());
    app_->RunFrames(1);
  }
}

TEST_F(ItemEffectsTest, ClosedChestsOfferToOpenUntilOneOpens) {
  data_->gameData->IIDOnBoard = {IngameItemData(kChest, {0, 0}), IngameItemData(kChest, {0, 1})};
  BoardController* board = Build(BoardParams::Main());
  for (Point p : {Point(0, 0), Point(0, 1)}) {
    EXPECT_TRUE(Fx(*board, p).CanOpenChestShows()) << p.ToString();
    EXPECT_TRUE(Fx(*board, p).IsActive(ITEM_EFFECT::goOpenMe)) << "the chest order is still open";
  }
  // Starting the unlock changes the model. MarkDirty and the frames after it carry the change to
  // the views, so the markers are checked only then.
  ASSERT_TRUE(board->model().StartUnlockChest(data_->gameData->IIDOnBoard[0].InstanceID));
  board->MarkDirty();
  app_->RunFrames(2);
  // The views are looked up again after the refresh.
  EffectItemController& opening = Fx(*board, {0, 0});
  EffectItemController& waiting = Fx(*board, {0, 1});
  EXPECT_FALSE(opening.CanOpenChestShows());
  EXPECT_FALSE(opening.IsActive(ITEM_EFFECT::goOpenMe));
  EXPECT_TRUE(opening.ClockShows()) << "an opening chest shows its countdown clock";
  EXPECT_FALSE(waiting.CanOpenChestShows()) << "one chest opens at a time";
  EXPECT_FALSE(waiting.IsActive(ITEM_EFFECT::goOpenMe));
}

TEST_F(ItemEffectsTest, ATimeSkipFlashesOnTheItemsItMovedForHalfASecond) {
  // The producer is 100 seconds into its period; the plain item is there to show that a skip
  // leaves it without a flash.
  data_->gameData->IIDOnBoard = {Producer(0, Now() - 100), IngameItemData("1_1_1", {2, 2})};
  BoardController* board = Build(BoardParams::Main());
  board->OnAddTime(60);
  app_->RunFrames(1);
  EXPECT_TRUE(Fx(*board, {0, 0}).IsActive(ITEM_EFFECT::effUseTimeSkip));
  EXPECT_FALSE(Fx(*board, {2, 2}).IsActive(ITEM_EFFECT::effUseTimeSkip)) << "a plain item has no timers";
  // After the skip 160 of 600 seconds have passed, so about 0.73 of the dial is left to fill.
  EXPECT_NEAR(Fx(*board, {0, 0}).ClockFillAmount(), 1.f - 160.f / 600.f, 0.01f);
  // At 60 frames a second this passes the half second for which the flash lasts.
  app_->RunFrames(36);  // 0.6 s
  EXPECT_FALSE(Fx(*board, {0, 0}).IsActive(ITEM_EFFECT::effUseTimeSkip));
}

TEST_F(ItemEffectsTest, ABoughtRefillRunsTheClockToFullThenShowsTheProducerReady) {
  data_->gameData->IIDOnBoard = {Producer(0, Now() - 300)};
  BoardController* board = Build(BoardParams::Main());
  EffectItemController& fx = Fx(*board, {0, 0});
  ASSERT_TRUE(fx.ClockShows());
  // The purchase is imitated: the record is filled directly, then the model is asked for the
  // animation. The view must not show the producer as ready before that animation has ended.
  IngameItemData& r = data_->gameData->IIDOnBoard[0];
  r.CurrentItemCandrop = 5;
  r.Stack = 1;
  board->model().DoAddTimeAnimation(r.InstanceID);
  board->MarkDirty();
  app_->RunFrames(2);
  EXPECT_TRUE(fx.ignoreChangeClock) << "the clock animation runs";
  EXPECT_TRUE(fx.ClockShows()) << "nothing hides the clock while it animates";
  EXPECT_FALSE(fx.IsActive(ITEM_EFFECT::effCanDrop)) << "effect changes wait for the animation";
  // 70 frames are about 1.17 seconds, just over the length of the animation.
  app_->RunFrames(70);  // past its 1.1 s
  EXPECT_FALSE(fx.ignoreChangeClock);
  EXPECT_FALSE(fx.ClockShows());
  EXPECT_TRUE(fx.IsActive(ITEM_EFFECT::effCanDrop));
  EXPECT_FLOAT_EQ(fx.Clock->transform().localScale().x, 1.f) << "the clock is ready for the next time";
}

TEST_F(ItemEffectsTest, ALeavingItemsViewGoesBackToThePoolAndComesBackClean) {
  // Level 1 with drops left turns the pointer on, so the view has a marker to lose when it is used
  // again.
  data_->SetLevel(1);
  data_->gameData->IIDOnBoard = {Producer(3, Now())};
  BoardController* board = Build(BoardParams::Main());
  ItemController* first = ViewAt(*board, {0, 0});
  ASSERT_TRUE(first && first->Effects().IsActive(ITEM_EFFECT::goTapMe));
  // The object is remembered so that it can be recognised later as the same one.
  engine::GameObject* object = first->gameObject();
  ASSERT_TRUE(board->model().DestroyItem(data_->gameData->IIDOnBoard[0].InstanceID));
  board->MarkDirty();
  app_->RunFrames(1);
  Pool* pool = SmartPool::Instance()->FindPool(ItemController::kTemplate);
  ASSERT_TRUE(pool);
  // The view is parked and inactive, not destroyed, so its old state would come back with it if
  // nothing reset it.
  EXPECT_EQ(pool->ParkedCount(), 1);
  EXPECT_FALSE(object->activeSelf());

  // Another kind of item on another cell makes leftovers of the producer stand out in the name,
  // the id and the markers.
  ASSERT_TRUE(board->model().SpawnItemController("1_1_1", {4, 4}, {4, 4}, ITEM_STATUS::NONE));
  board->MarkDirty();
  app_->RunFrames(2);
  ItemController* second = ViewAt(*board, {4, 4});
  ASSERT_TRUE(second);
  EXPECT_EQ(second->gameObject(), object) << "the parked view is reused";
  EXPECT_EQ(pool->ParkedCount(), 0);
  EXPECT_EQ(object->name(), "1_1_1");
  // The producer's record has gone, so the new item is the first in the list.
  EXPECT_EQ(second->instanceId, data_->gameData->IIDOnBoard[0].InstanceID);
  // Goes through the whole range of effects, so one that is added later within kEffectCount is
  // checked as well.
  for (int e = 0; e < EffectItemController::kEffectCount; ++e) {
    if (static_cast<ITEM_EFFECT>(e) == ITEM_EFFECT::effSpawn) continue;  // the landing burst of the new item
    EXPECT_FALSE(second->Effects().IsActive(static_cast<ITEM_EFFECT>(e)))
        << EffectItemController::EffectName(static_cast<ITEM_EFFECT>(e));
  }
  EXPECT_FALSE(second->Effects().ClockShows());
}

}  // namespace
}  // namespace mk

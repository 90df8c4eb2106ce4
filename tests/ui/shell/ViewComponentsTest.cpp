/*
 * Tests small view components in a bare application with a UI runtime and no game data. The timed
 * ones, the text reveal, toast and snap list, are started by a call and then moved on with RunFor,
 * so their checks depend on the sum of the seconds run so far. The screen rules are plain static
 * functions and are checked by numbers alone.
 */
#include <gtest/gtest.h>

#include "platform/Application.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiRuntime.h"
#include "ui/view/BehaviourViews.h"
#include "ui/view/MotionViews.h"
#include "ui/view/ScreenFitters.h"
#include "ui/view/TextViews.h"

namespace mk {
namespace {

class ViewComponentsTest : public ::testing::Test {
 public:
  engine::Application app_;
  // Declared after app_ because it is built from it; members are destroyed in reverse, so it also
  // goes first.
  engine::ui::UiRuntime ui_{app_};
};

TEST_F(ViewComponentsTest, TheRevealRaisesEachCharacterIn25StepsAPassAndEndsOnce) {
  auto* rt = engine::ui::RectTransform::Create("Dialog");
  auto* text = rt->gameObject()->AddComponent<engine::ui::Text>();
  text->text = "Hello kitch!";  // 12 characters
  auto* reveal = rt->gameObject()->AddComponent<VertexRevealAnimation>();
  reveal->text = text;
  int completed = 0;
  reveal->OnCompleteAnimationFadeIn = [&] { ++completed; };
  app_.RunFrames(1);
  reveal->StartAnimateVertexFadeInColors();
  EXPECT_FLOAT_EQ(reveal->PassSeconds(), 0.24f);
  EXPECT_EQ(reveal->Alphas().front(), 25);  // the first pass ran at once
  // Each pass lifts the characters up to the current one: a character trails the one before by one pass.
  app_.RunFor(1.0);
  const int first = reveal->Alphas().front();
  // At 0.24 s a pass, 1.0 s holds four waits, so five passes have run and the first character
  // stands near 125. The bound of 100 allows for one pass fewer.
  EXPECT_GE(first, 25 * 4);
  EXPECT_EQ(reveal->Alphas()[1], first - 25);
  EXPECT_EQ(reveal->Alphas()[2], first - 50);
  // The last character starts on pass 12 and needs 11: 22 passes in all, 21 waits.
  app_.RunFor(0.24 * 19 - 1.0);
  EXPECT_TRUE(reveal->IsRevealing());
  app_.RunFor(0.24 * 4);
  EXPECT_FALSE(reveal->IsRevealing());
  EXPECT_EQ(completed, 1);
  EXPECT_EQ(text->text, "Hello kitch!");
}

TEST_F(ViewComponentsTest, StoppingTheRevealShowsEverythingAtOnce) {
  auto* rt = engine::ui::RectTransform::Create("Dialog");
  auto* text = rt->gameObject()->AddComponent<engine::ui::Text>();
  text->text = "Tap the oven";
  auto* reveal = rt->gameObject()->AddComponent<VertexRevealAnimation>();
  reveal->text = text;
  int completed = 0;
  reveal->OnCompleteAnimationFadeIn = [&] { ++completed; };
  app_.RunFrames(1);
  reveal->StartAnimateVertexFadeInColors();
  // Half a second is far too short for twelve characters, so the full alphas below can only come
  // from the stop. Stopping also counts as completing and fires the callback once.
  app_.RunFor(0.5);
  reveal->StopAnimateVertexFadeInColors();
  EXPECT_EQ(text->text, "Tap the oven");
  EXPECT_EQ(completed, 1);
  for (int a : reveal->Alphas()) EXPECT_EQ(a, 255);
}

TEST_F(ViewComponentsTest, ASecondToastCancelsThePendingHideOfTheFirstAndHidingTwiceClosesOnce) {
  auto* root = engine::ui::RectTransform::Create("Canvas")->gameObject();
  auto* toast = InGameNotification::Create(root);
  toast->OnShow("first");
  app_.RunFor(2.0);
  toast->OnShow("second");
  app_.RunFor(1.0);  // 3 s after the first: its hide must not fire
  EXPECT_TRUE(toast->gameObject()->activeSelf());
  EXPECT_FALSE(toast->isClosing);
  EXPECT_EQ(toast->text->text, "second");
  // Now 5 s after the first toast and 3 s after the second, whose own hide has run by this time.
  app_.RunFor(2.0);
  EXPECT_EQ(toast->hides, 1);
  // A repeated hide leaves the count at 1. The object itself turns inactive only during the
  // following half second.
  toast->OnHide();
  EXPECT_EQ(toast->hides, 1);
  app_.RunFor(0.5);
  EXPECT_FALSE(toast->gameObject()->activeSelf());
}

TEST_F(ViewComponentsTest, ScreenRules) {
  // The width of 1440 is cut to 1080, a factor of 0.75, and the height follows from 3200 to 2400.
  // A screen narrower than the limit is not enlarged.
  EXPECT_EQ(ResolutionLimiter::LimitFor({1440.f, 3200.f}, 1080), (engine::Vec2{1080.f, 2400.f}));
  EXPECT_EQ(ResolutionLimiter::LimitFor({720.f, 1280.f}, 1080), (engine::Vec2{720.f, 1280.f}));
  // The match is (width / height - 4/3) * 9/7, held between 0 and 1. For 1600 by 1000 that is
  // 0.267 * 9/7, about 0.34, which needs no limiting.
  EXPECT_FLOAT_EQ(CanvasDynamicAdjust::MatchFor({1080.f, 1920.f}), 0.f);  // would be -0.99
  EXPECT_FLOAT_EQ(CanvasDynamicAdjust::MatchFor({2560.f, 1080.f}), 1.f);  // would be 1.33
  EXPECT_NEAR(CanvasDynamicAdjust::MatchFor({1600.f, 1000.f}), (1.6f - 4.f / 3.f) * 9.f / 7.f, 1e-5f);
  const std::vector<KeyValue> table{{"1.78", "1.0"}, {"2.17", "0.9"}};
  // 2400 / 1080 is about 2.22, past the last key, and takes that entry's 0.9. A ratio of 1.5 lies
  // below the first key and gives 1.
  EXPECT_FLOAT_EQ(AutoSizeObjects::ScaleFor(table, 2400.f / 1080.f), 0.9f);
  EXPECT_FLOAT_EQ(AutoSizeObjects::ScaleFor(table, 1.5f), 1.f);
  EXPECT_EQ(DelayClickBtn::WholeSeconds(1.7f), 1);
  EXPECT_EQ(DelayClickBtn::WholeSeconds(0.5f), 0);
}

TEST_F(ViewComponentsTest, TheSnapListGlidesToANamedEntryOrStaysWithThePreviousChoice) {
  auto* panel = engine::ui::RectTransform::Create("Panel");
  auto* content = engine::ui::RectTransform::Create("Content", panel->gameObject());
  for (int i = 0; i < 3; ++i) {
    auto* entry = engine::ui::RectTransform::Create("Entry" + std::to_string(i), content->gameObject());
    entry->SetAnchoredPosition({600.f * static_cast<float>(i), 0.f});
  }
  auto* snap = panel->gameObject()->AddComponent<ScrollSnapController>();
  snap->panel = panel;
  snap->content = content;
  app_.RunFrames(1);
  // The entries stand at 0, 600 and 1200. Each offset after the first is 250 less than its entry's
  // position, and the first is 0.
  EXPECT_EQ(snap->Offsets(), (std::vector<int>{0, 350, 950}));
  snap->MoveToObject("Entry2");
  // An unknown name leaves the target at entry 2, so the glide already asked for still ends there.
  snap->MoveToObject("NoSuchEntry");
  EXPECT_EQ(snap->minGoNum, 2);
  app_.RunFor(3.0);
  EXPECT_FALSE(snap->ForceToMove);
  // The panel moves against the offset: entry 2 has 950, so x ends near -950, within 20 units.
  EXPECT_NEAR(panel->anchoredPosition().x, -950.f, 20.f);
}

}  // namespace
}  // namespace mk

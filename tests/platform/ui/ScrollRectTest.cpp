/*
 * Drives a horizontal ScrollRect with simulated pointer input and checks where its content comes
 * to rest, along with clicks and clipping. The fixture builds a fresh scene for each test; pointer
 * calls and frames then alternate, and the assertions read the content's offset or an entry's
 * world position. Offset 0 shows the start of the row, and negative offsets bring later entries
 * into view.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/ui/Controls.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Input.h"
#include "platform/ui/Layout.h"
#include "platform/ui/ScrollRect.h"
#include "tests/platform/ui/UiTestSupport.h"

using namespace engine;
using namespace engine::ui;
using namespace engine::ui::testing;

namespace {

// A 300-wide viewport at the screen centre over ten 100-wide entries in a row.
class Scrolling : public ::testing::Test, public UiFixture {
 protected:
  void SetUp() override {
    Canvas* canvas = factory::MakeCanvas("C");
    Image* viewImage = Box(canvas->gameObject(), "View", {}, {300.f, 100.f});
    view = viewImage->rectTransform();
    view->gameObject()->AddComponent<RectMask2D>();
    content = RectTransform::Create("Content", view->gameObject());
    content->SetAnchors({0.f, 0.f}, {0.f, 1.f});
    content->SetPivot({0.f, 0.5f});
    content->SetSizeDelta({1000.f, 0.f});
    content->SetAnchoredPosition({});
    // The ten entries are all created at the same position, so their 100-wide steps come from this
    // group.
    content->gameObject()->AddComponent<HorizontalLayoutGroup>();
    for (int i = 0; i < 10; ++i) {
      Image* entry = Box(content->gameObject(), "E" + std::to_string(i), {}, {100.f, 100.f});
      entries.push_back(entry->rectTransform());
    }
    scroll = view->gameObject()->AddComponent<ScrollRect>();
    scroll->content = content;
    scroll->vertical = false;
    Frame();
  }

  // Drags horizontally by `dx` over `frames` frames, then lets go.
  void Drag(float dx, int frames = 5) {
    // The centre of the 1080 x 1920 screen is also the view's centre, so with the content at
    // offset 0 the press lands on entry 1.
    const Vec2 start{540.f, 960.f};
    Input::PointerDown(0, start);
    Frame();
    for (int i = 1; i <= frames; ++i) {
      // Each position is measured from the start, not from the last move: -60 over 5 frames gives
      // -12, -24 and so on to -60. The release happens at that last point and adds no movement.
      Input::PointerMove(0, start + Vec2{dx * i / frames, 0.f});
      Frame();
    }
    Input::PointerUp(0, start + Vec2{dx, 0.f});
    Frame();
  }

  // The default of 240 frames at 1/60 s is 4 seconds of game time.
  void Settle(int frames = 240) {
    for (int i = 0; i < frames; ++i) Frame();
  }

  float ViewCentreX() { return view->WorldCenter().x; }

  RectTransform* view = nullptr;
  RectTransform* content = nullptr;
  ScrollRect* scroll = nullptr;
  std::vector<RectTransform*> entries;
};

TEST_F(Scrolling, SnappingBringsTheNearestEntryToTheCentre) {
  scroll->snapToChildren = true;
  scroll->inertia = false;
  struct Case {
    float drag;
    int entry;
  };
  // At rest entry 1 is centred (the row starts at the view's left edge).
  const Case cases[] = {{-40.f, 1}, {-60.f, 2}, {-230.f, 3}, {-480.f, 6}, {120.f, 1}};
  // The view's left edge is at 540 - 150 = 390, so entry i is centred at 440 + 100 * i + offset. A
  // drag of -60 puts entry 1 at 480 and entry 2 at 580, which is nearer to 540. Centring entry 0
  // would take offset 100, past the start, so the pull of 120 has to end on entry 1.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.drag);
    content->SetAnchoredPosition({});
    Frame();
    Drag(c.drag);
    // Drag runs one frame after the release, so the snap may be under way or already finished
    // here.
    EXPECT_TRUE(scroll->isSnapping() || std::abs(entries[c.entry]->WorldCenter().x - ViewCentreX()) < 0.5f);
    Settle();
    EXPECT_FALSE(scroll->isSnapping());
    EXPECT_NEAR(entries[c.entry]->WorldCenter().x, ViewCentreX(), 0.5f);
    EXPECT_EQ(scroll->NearestChild(), entries[c.entry]);
  }
}

TEST_F(Scrolling, ClampedContentNeverLeavesItsBounds) {
  scroll->movementType = ScrollRect::MovementType::Clamped;
  scroll->inertia = false;
  Drag(200.f);  // past the start
  EXPECT_NEAR(content->anchoredPosition().x, 0.f, 0.01f);
  Drag(-2000.f);  // past the end: the content's right edge meets the view's
  // The lowest offset is the view's width minus the content's: 300 - 1000 = -700.
  EXPECT_NEAR(content->anchoredPosition().x, -700.f, 0.01f);
  EXPECT_NEAR(scroll->normalizedPosition().x, 1.f, 1e-4f);
}

// No movement type is set, so this test relies on the default one being elastic.
TEST_F(Scrolling, ElasticEdgeGivesWayThenSpringsBack) {
  scroll->inertia = false;
  Input::PointerDown(0, {540.f, 960.f});
  Frame();
  Input::PointerMove(0, {740.f, 960.f});
  Frame();
  const float stretched = content->anchoredPosition().x;
  EXPECT_GT(stretched, 0.f);
  EXPECT_LT(stretched, 190.f) << "the edge resists";
  Input::PointerUp(0, {740.f, 960.f});
  Frame();
  Settle(60);
  EXPECT_NEAR(content->anchoredPosition().x, 0.f, 0.5f);
}

TEST_F(Scrolling, InertiaCarriesTheContentOnAndDies) {
  Drag(-150.f, 3);
  const float released = content->anchoredPosition().x;
  EXPECT_LT(scroll->velocity().x, 0.f);
  Frame();
  EXPECT_LT(content->anchoredPosition().x, released) << "keeps gliding after the release";
  Settle(600);
  // The comparison is exact, so the speed has to reach zero and not merely become small.
  EXPECT_EQ(scroll->velocity().x, 0.f);
  const float rest = content->anchoredPosition().x;
  Settle(10);
  EXPECT_EQ(content->anchoredPosition().x, rest);
}

TEST_F(Scrolling, DraggingOverAButtonScrollsAndATapClicksIt) {
  Button* button = entries[1]->gameObject()->AddComponent<Button>();
  int clicks = 0;
  button->onClick.AddListener([&] { ++clicks; });
  scroll->inertia = false;
  // The press starts on the button itself, so the same object has to tell a drag from a click.
  Drag(-60.f);
  EXPECT_EQ(clicks, 0);
  EXPECT_LT(content->anchoredPosition().x, -50.f);
  Settle(60);
  Input::Tap(entries[1]->WorldCenter());
  Frame();
  EXPECT_EQ(clicks, 1);
}

TEST_F(Scrolling, EntriesOutsideTheViewportAreClippedFromRays) {
  // Entry 5 lies right of the 300-wide view: the mask hides it from the pointer.
  Frame();
  EXPECT_NE(EventSystem::Current().Raycast(entries[1]->WorldCenter()), nullptr);
  // Entry 5 is centred at 440 + 500 = 940, still on the 1080-wide screen but beyond the view's
  // right edge at 690.
  EXPECT_EQ(EventSystem::Current().Raycast(entries[5]->WorldCenter()), nullptr);
}

}  // namespace

/*
 * Checks where rectangles end up on screen and when layout work is done at all. The tests build
 * small trees of RectTransforms under a canvas, run Frame() to lay them out, and compare
 * ScreenBounds() with numbers worked out by hand for a 1080 x 1920 reference, where y grows
 * upwards from the bottom edge. They cover anchors and canvas scaling, the safe area, the layout
 * groups and size fitter, and objects moved directly through their transform. The last ones read
 * the LayoutRebuilder::FullPasses() counter to tell a still frame from one that laid something
 * out. The screen size is shared state, so the tests that loop over sizes set it before building
 * their canvas.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "platform/ui/Layout.h"
#include "platform/ui/SafeArea.h"
#include "tests/platform/ui/UiTestSupport.h"

using namespace engine;
using namespace engine::ui;
using namespace engine::ui::testing;

namespace {

// x and y are the bottom-left corner in screen pixels. The tolerance absorbs float rounding in the
// scaling.
void ExpectRect(const render::ScreenRect& r, float x, float y, float w, float h) {
  EXPECT_NEAR(r.x, x, 0.01f);
  EXPECT_NEAR(r.y, y, 0.01f);
  EXPECT_NEAR(r.width, w, 0.01f);
  EXPECT_NEAR(r.height, h, 0.01f);
}

class Layout : public ::testing::Test, public UiFixture {};

TEST_F(Layout, AnchorsAndPivotPlaceRectanglesUnderDifferentScreenSizes) {
  struct Case {
    int width, height;
    float match;
    // Expected screen rect of a 200 x 100 box anchored top-right, pivot top-right, at (-20, -30).
    float x, y, w, h;
  };
  // The first row by hand: the right edge is 1080 - 20 = 1060 and the left one 1060 - 200 = 860;
  // the top is 1920 - 30 = 1890 and the bottom 1890 - 100 = 1790. At half scale the offsets shrink
  // as well: 540 - 10 - 100 = 430 and 960 - 15 - 50 = 895.
  const Case cases[] = {
      {1080, 1920, 0.f, 860.f, 1790.f, 200.f, 100.f},
      {540, 960, 0.f, 430.f, 895.f, 100.f, 50.f},       // half size: half scale
      {1080, 2400, 0.f, 860.f, 2270.f, 200.f, 100.f},   // taller: width decides, the box stays at the top
      {1440, 1920, 1.f, 1220.f, 1790.f, 200.f, 100.f},  // wider, matched to height: scale 1
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.width << "x" << c.height);
    Screen::SetSize(c.width, c.height);
    // The third argument is the match value: 0 scales by width, 1 by height.
    Canvas* canvas = factory::MakeCanvas("C", 0, c.match);
    RectTransform* box = RectTransform::Create("Box", canvas->gameObject());
    box->SetAnchors({1.f, 1.f}, {1.f, 1.f});
    box->SetPivot({1.f, 1.f});
    box->SetSizeDelta({200.f, 100.f});
    box->SetAnchoredPosition({-20.f, -30.f});
    Frame();
    ExpectRect(box->ScreenBounds(), c.x, c.y, c.w, c.h);
    app.DestroyImmediate(canvas->gameObject());
  }
}

TEST_F(Layout, AWindowResizeMovesChildrenWithTheirAnchors) {
  Canvas* canvas = factory::MakeCanvas("C");
  RectTransform* bar = RectTransform::Create("Bar", canvas->gameObject());
  bar->SetAnchors({0.f, 0.f}, {1.f, 0.f});  // stretched along the bottom
  bar->SetPivot({0.5f, 0.f});
  // On a stretched axis the size delta is added to the parent's size, so the width is 1080 - 40 =
  // 1040, and the centred pivot leaves 20 free on each side. On the other axis the anchors
  // coincide and 120 is the height itself.
  bar->SetSizeDelta({-40.f, 120.f});
  bar->SetAnchoredPosition({0.f, 10.f});
  RectTransform* centred = RectTransform::Create("Centred", canvas->gameObject());
  centred->Place({0.5f, 0.5f}, {100.f, 0.f}, {50.f, 50.f});
  Frame();
  ExpectRect(bar->ScreenBounds(), 20.f, 10.f, 1040.f, 120.f);

  Screen::SetSize(540, 1200);  // scale 0.5: the canvas is 1080 x 2400 units
  Frame();
  ExpectRect(bar->ScreenBounds(), 10.f, 5.f, 520.f, 60.f);
  // The anchor is at half of 540, and the offset of 100 units becomes 50 pixels at scale 0.5. The
  // box is 25 pixels wide, so its left edge lies 12.5 before that point.
  ExpectRect(centred->ScreenBounds(), 270.f + 50.f - 12.5f, 600.f - 12.5f, 25.f, 25.f);
  // Anchored positions are in canvas units, so a resize must not rewrite them.
  EXPECT_EQ(centred->anchoredPosition(), (Vec2{100.f, 0.f}));
}

TEST_F(Layout, MovingTheTransformDirectlyMovesTheAnchoredPosition) {
  Canvas* canvas = factory::MakeCanvas("C");
  RectTransform* item = RectTransform::Create("Item", canvas->gameObject());
  // Place uses its first argument for the anchors and the pivot alike, so this item hangs from its
  // own top-left corner.
  item->Place({0.f, 1.f}, {100.f, -100.f}, {80.f, 80.f});
  Frame();
  // A drag or a tween moves the object in screen space.
  item->gameObject()->transform().SetPosition({500.f, 1000.f});
  // This is read before any Frame(), so the anchored position has to reflect the transform at
  // once. The anchor is the canvas's top-left corner at (0, 1920), which gives y = 1000 - 1920 =
  // -920.
  EXPECT_EQ(item->anchoredPosition(), (Vec2{500.f, 1000.f - 1920.f}));
  Frame();
  EXPECT_NEAR(item->WorldCenter().x, 500.f + 40.f, 0.01f) << "the pivot is the top-left corner";
  EXPECT_NEAR(item->gameObject()->transform().position().y, 1000.f, 0.01f) << "layout keeps the move";
  // A new object moved before its first layout stays where it was put.
  RectTransform* fresh = RectTransform::Create("Fresh", canvas->gameObject());
  // Here no layout has run yet, so there is no earlier placement to compare with; the first pass
  // must take the position over instead of resetting it.
  fresh->gameObject()->transform().SetPosition({300.f, 300.f});
  Frame();
  EXPECT_NEAR(fresh->WorldCenter().x, 300.f, 0.01f);
  EXPECT_NEAR(fresh->WorldCenter().y, 300.f, 0.01f);
}

TEST_F(Layout, StretchInsetsAndScreenToLocal) {
  Canvas* canvas = factory::MakeCanvas("C");
  RectTransform* panel = RectTransform::Create("Panel", canvas->gameObject());
  // The insets go left, bottom, right, top: the width is 1080 - 10 - 30 = 1040 and the height 1920
  // - 20 - 40 = 1860.
  panel->Stretch(10.f, 20.f, 30.f, 40.f);
  Frame();
  ExpectRect(panel->ScreenBounds(), 10.f, 20.f, 1040.f, 1860.f);
  panel->gameObject()->transform().SetLocalScale({2.f, 2.f});
  // At a local scale of 2, 100 screen pixels are 50 local units. No frame runs after the scale
  // change, so the conversion must use the transform as it is now.
  const Vec2 local = panel->ScreenToLocal(panel->WorldCenter() + Vec2{100.f, 0.f});
  EXPECT_NEAR(local.x, 50.f, 0.01f);
  EXPECT_TRUE(panel->ContainsScreenPoint(panel->WorldCenter()));
}

TEST_F(Layout, CanvasScalerBlendsWidthAndHeightInLogSpace) {
  CanvasScaler scaler;
  struct Case {
    Vec2 screen;
    float match, scale;
  };
  // Blending the logarithms multiplies powers of the two ratios. For 1080 x 2400 the ratios are 1
  // and 1.25, so a match of 0.5 gives sqrt(1 * 1.25), about 1.118; averaging them directly would
  // give 1.125. For 2160 x 1920 it is sqrt(2), about 1.414, against 1.5.
  const Case cases[] = {{{1080, 1920}, 0.f, 1.f},
                        {{540, 960}, 0.5f, 0.5f},
                        {{1080, 2400}, 1.f, 1.25f},
                        {{1080, 2400}, 0.5f, std::sqrt(1.25f)},
                        {{2160, 1920}, 0.5f, std::sqrt(2.f)}};
  for (const Case& c : cases) {
    scaler.matchWidthOrHeight = c.match;
    EXPECT_NEAR(scaler.ComputeScale(c.screen), c.scale, 1e-5f);
  }
  scaler.uiScaleMode = CanvasScaler::ScaleMode::ConstantPixelSize;
  scaler.scaleFactor = 2.f;
  // In this mode the screen size plays no part; 100 x 100 would otherwise give a scale far below
  // 1.
  EXPECT_FLOAT_EQ(scaler.ComputeScale({100, 100}), 2.f);
}

TEST_F(Layout, SafeAreaFollowsTheScreenSafeAreaOrLeavesRoomOnTallScreens) {
  struct Case {
    int width, height;
    bool hasSafeArea;
    render::ScreenRect area;
    bool moveBottom;
    Vec2 min, max;
  };
  // Anchors are fractions of the screen. The safe area starts at 50 and is 2250 high, so it ends
  // at 2300 of 2400. Without one, a width of 1080 has a 16:9 height of 1920; of the 480 left over,
  // a quarter, 120, stays free at each end.
  const Case cases[] = {
      // A notch of 100 px at the top and 50 at the bottom.
      {1080, 2400, true, {0, 50, 1080, 2250}, true, {0.f, 50.f / 2400.f}, {1.f, 2300.f / 2400.f}},
      {1080, 2400, true, {0, 50, 1080, 2250}, false, {0.f, 0.f}, {1.f, 2300.f / 2400.f}},
      // No notch and taller than 16:9: 120 px stay free at each end (e = 480).
      {1080, 2400, false, {}, true, {0.f, 120.f / 2400.f}, {1.f, 2280.f / 2400.f}},
      // 16:9 exactly: the whole screen.
      {1080, 1920, false, {}, true, {0.f, 0.f}, {1.f, 1.f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.width << "x" << c.height << (c.hasSafeArea ? " notch" : ""));
    Screen::SetSize(c.width, c.height);
    if (c.hasSafeArea) {
      Screen::SetSafeArea(c.area);
    } else {
      // The safe area belongs to Screen and outlives a round of the loop, so the area from an
      // earlier row would leak into this one if it weren't cleared.
      Screen::ClearSafeArea();
    }
    Canvas* canvas = factory::MakeCanvas("C");
    RectTransform* rt = RectTransform::Create("Safe", canvas->gameObject());
    app.BeginBuild();
    auto* safe = rt->gameObject()->AddComponent<SafeArea>();
    // The flag is set before EndBuild, and the anchors are expected to honour it right after that
    // call, before a frame has run.
    safe->shouldMoveBottom = c.moveBottom;
    app.EndBuild();
    EXPECT_NEAR(rt->anchorMin().x, c.min.x, 1e-5f);
    EXPECT_NEAR(rt->anchorMin().y, c.min.y, 1e-5f);
    EXPECT_NEAR(rt->anchorMax().x, c.max.x, 1e-5f);
    EXPECT_NEAR(rt->anchorMax().y, c.max.y, 1e-5f);
    Frame();
    // An anchor is a fraction of the height, so the canvas scale drops out and the bottom edge is
    // simply min.y times the height in pixels.
    EXPECT_NEAR(rt->ScreenBounds().y, c.min.y * c.height, 0.01f);
    app.DestroyImmediate(canvas->gameObject());
  }
}

TEST_F(Layout, LayoutGroupsPlaceChildrenInOrder) {
  Canvas* canvas = factory::MakeCanvas("C");
  RectTransform* row = RectTransform::Create("Row", canvas->gameObject());
  row->Place({0.f, 1.f}, {0.f, 0.f}, {600.f, 100.f});  // top-left corner of the screen (pivot 0,1)
  auto* h = row->gameObject()->AddComponent<HorizontalLayoutGroup>();
  // The first value is the left padding and the third the top one, as the expected positions below
  // show.
  h->padding = {10.f, 0.f, 5.f, 0.f};
  h->spacing = 20.f;
  std::vector<RectTransform*> kids;
  for (int i = 0; i < 3; ++i) {
    kids.push_back(RectTransform::Create("K" + std::to_string(i), row->gameObject()));
    // The widths are 50, 60 and 70, so a child put in the wrong slot shows up in the numbers.
    kids.back()->SetSizeDelta({50.f + 10.f * i, 40.f});
  }
  kids[1]->gameObject()->SetActive(false);  // inactive children take no room
  Frame();
  ExpectRect(kids[0]->ScreenBounds(), 10.f, 1920.f - 5.f - 40.f, 50.f, 40.f);
  // The hidden child takes its spacing with it: one gap of 20, not two, lies between the first and
  // the third.
  ExpectRect(kids[2]->ScreenBounds(), 10.f + 50.f + 20.f, 1920.f - 5.f - 40.f, 70.f, 40.f);
  // The preferred size includes the padding: 10 + 50 + 20 + 70 = 150 wide and 5 + 40 = 45 high.
  EXPECT_EQ(h->PreferredSize(), (Vec2{10.f + 50.f + 20.f + 70.f, 45.f}));

  // A 7-column grid fills rows from the top left.
  RectTransform* board = RectTransform::Create("Board", canvas->gameObject());
  board->Place({0.f, 0.f}, {0.f, 0.f}, {7 * 100.f, 9 * 100.f});
  auto* grid = board->gameObject()->AddComponent<GridLayoutGroup>();
  // Cell plus spacing makes a step of exactly 100, so row and column can be read off the expected
  // positions.
  grid->cellSize = {96.f, 96.f};
  grid->spacing = {4.f, 4.f};
  grid->constraint = GridLayoutGroup::Constraint::FixedColumnCount;
  grid->constraintCount = 7;
  std::vector<RectTransform*> cells;
  for (int i = 0; i < 63; ++i)
    cells.push_back(RectTransform::Create("Cell" + std::to_string(i), board->gameObject()));
  Frame();
  struct Expect {
    int index;
    float x, yTop;
  };
  // Index 6 ends the first row and 7 starts the second, one step lower. Index 62 is row 8, column
  // 6 counted from 0: x = 6 * 100 and its top at 900 - 8 * 100 = 100.
  for (const Expect& e :
       {Expect{0, 0.f, 900.f}, Expect{6, 600.f, 900.f}, Expect{7, 0.f, 800.f}, Expect{62, 600.f, 100.f}}) {
    const render::ScreenRect r = cells[e.index]->ScreenBounds();
    EXPECT_NEAR(r.x, e.x, 0.01f) << e.index;
    EXPECT_NEAR(r.y + r.height, e.yTop, 0.01f) << e.index;
    EXPECT_NEAR(r.width, 96.f, 0.01f);
  }
  // Gaps count only between cells, so 7 columns have 6 of them: 672 + 24 = 696, slightly less than
  // the board's 700.
  EXPECT_EQ(grid->PreferredSize(), (Vec2{7 * 96.f + 6 * 4.f, 9 * 96.f + 8 * 4.f}));
}

TEST_F(Layout, ContentSizeFitterGrowsScrollContent) {
  Canvas* canvas = factory::MakeCanvas("C");
  RectTransform* content = RectTransform::Create("Content", canvas->gameObject());
  content->SetAnchors({0.f, 1.f}, {1.f, 1.f});
  content->SetPivot({0.5f, 1.f});
  // The content spans the full width of the canvas and starts with no height, so the height found
  // later comes from the fitter alone.
  content->SetSizeDelta({0.f, 0.f});
  auto* v = content->gameObject()->AddComponent<VerticalLayoutGroup>();
  v->spacing = 10.f;
  // Control and expand work together here: the rows are created 10 wide and must come out at the
  // full 1080. Their height isn't controlled and stays 100.
  v->childControlWidth = true;
  v->childForceExpandWidth = true;
  content->gameObject()->AddComponent<ContentSizeFitter>()->verticalFit =
      ContentSizeFitter::FitMode::PreferredSize;
  for (int i = 0; i < 5; ++i)
    RectTransform::Create("Row", content->gameObject())->SetSizeDelta({10.f, 100.f});
  Frame();
  EXPECT_NEAR(content->size().y, 5 * 100.f + 4 * 10.f, 0.01f);
  EXPECT_NEAR(content->gameObject()->Child(4)->GetComponent<RectTransform>()->size().x, 1080.f, 0.01f);
}

}  // namespace

namespace {

TEST_F(Layout, ReparentingKeepingTheWorldPositionKeepsTheRectangleInPlace) {
  Canvas* canvas = factory::MakeCanvas("C");
  RectTransform* cell = RectTransform::Create("Cell", canvas->gameObject());
  cell->Place({0.f, 0.f}, {100.f, 100.f}, {150.f, 150.f});
  RectTransform* container = RectTransform::Create("Container", canvas->gameObject());
  container->Stretch();
  RectTransform* item = RectTransform::Create("Item", cell->gameObject());
  item->Place({0.5f, 0.5f}, {}, {120.f, 120.f});
  Frame();
  // The cell's corner is at 100 and it is 150 wide, so the item's centre is at 175.
  const Vec2 before = item->WorldCenter();
  item->gameObject()->SetParent(container->gameObject(), true);
  Frame();
  EXPECT_NEAR(item->WorldCenter().x, before.x, 0.01f);
  EXPECT_NEAR(item->WorldCenter().y, before.y, 0.01f);
  // The new parent fills the canvas and has its centre at 540, so staying in place means an
  // anchored x of 175 - 540 = -365.
  EXPECT_NEAR(item->anchoredPosition().x, before.x - 540.f, 0.01f);
}

}  // namespace

namespace {

// A frame where nothing changed goes over no canvas tree; each kind of change
// brings the layout back, and the frame after it shows the change.
TEST_F(Layout, AStillFrameLaysNothingOutAndEveryChangeIsLaidOutAgain) {
  Canvas* canvas = factory::MakeCanvas("C");
  RectTransform* row = RectTransform::Create("Row", canvas->gameObject());
  row->Place({0.f, 1.f}, {0.f, 0.f}, {600.f, 100.f});
  auto* h = row->gameObject()->AddComponent<HorizontalLayoutGroup>();
  std::vector<RectTransform*> kids;
  for (int i = 0; i < 3; ++i) {
    kids.push_back(RectTransform::Create("K" + std::to_string(i), row->gameObject()));
    kids.back()->SetSizeDelta({50.f, 40.f});
  }
  RectTransform* label = RectTransform::Create("Label", canvas->gameObject());
  label->Place({0.f, 0.f}, {0.f, 0.f}, {10.f, 60.f});
  auto* text = label->gameObject()->AddComponent<Text>();
  text->wrap = false;
  text->text = "ab";
  label->gameObject()->AddComponent<ContentSizeFitter>()->horizontalFit =
      ContentSizeFitter::FitMode::PreferredSize;
  // The element is attached from the start with nothing set, so the later change tests an edit to
  // its field and not its arrival.
  auto* element = kids[0]->gameObject()->AddComponent<LayoutElement>();
  Frame();
  Frame();
  // The counter is only ever compared with an earlier reading, since its absolute value includes
  // the passes already made.
  const std::uint64_t settled = LayoutRebuilder::FullPasses();
  Frame();
  Frame();
  EXPECT_EQ(LayoutRebuilder::FullPasses(), settled) << "nothing changed";

  auto x = [](RectTransform* rt) { return rt->ScreenBounds().x; };
  const float shortWidth = label->size().x;
  struct Change {
    const char* what;
    std::function<void()> make;
    std::function<bool()> shown;
  };
  // The changes add up, and each expected x follows from the ones before. Spacing 30 puts the
  // second child at 50 + 30 = 80; padding 10 and a width of 70 put it at 10 + 70 + 30 = 110;
  // hiding the first child brings it back to 10; with the third child in front it lands at 10 + 50
  // + 30 = 90. The move to 900 is undone by the group, so 90 holds again.
  const Change changes[] = {
      {"spacing", [&] { h->spacing = 30.f; }, [&] { return std::abs(x(kids[1]) - 80.f) < 0.01f; }},
      {"padding", [&] { h->padding.left = 10.f; }, [&] { return std::abs(x(kids[0]) - 10.f) < 0.01f; }},
      {"preferred width", [&] { element->preferredWidth = 70.f; },
       [&] { return std::abs(x(kids[1]) - 110.f) < 0.01f; }},
      {"a child hidden", [&] { kids[0]->gameObject()->SetActive(false); },
       [&] { return std::abs(x(kids[1]) - 10.f) < 0.01f; }},
      {"sibling order", [&] { kids[2]->gameObject()->SetAsFirstSibling(); },
       [&] { return std::abs(x(kids[2]) - 10.f) < 0.01f; }},
      {"a child moved away",
       [&] {
         kids[1]->gameObject()->transform().SetPosition({900.f, 900.f});
       },
       [&] { return std::abs(x(kids[1]) - 90.f) < 0.01f; }},
      {"group switched off", [&] { h->SetEnabled(false); }, [] { return true; }},
      {"label text", [&] { text->text = "a much longer label"; },
       [&] { return label->size().x > shortWidth + 100.f; }},
      {"label font size", [&] { text->fontSize = 80.f; },
       [&] { return label->size().x > shortWidth + 300.f; }},
  };
  for (const Change& c : changes) {
    SCOPED_TRACE(c.what);
    const std::uint64_t before = LayoutRebuilder::FullPasses();
    c.make();
    Frame();
    EXPECT_GT(LayoutRebuilder::FullPasses(), before);
    EXPECT_TRUE(c.shown());
    // The layout gets two more frames to come to rest; the one after them must not add a pass.
    Frame();
    Frame();
    const std::uint64_t still = LayoutRebuilder::FullPasses();
    Frame();
    EXPECT_EQ(LayoutRebuilder::FullPasses(), still) << "settles again";
  }
  // With the group off, a child moved directly stays where it was moved.
  kids[1]->gameObject()->transform().SetPosition({900.f, 900.f});
  Frame();
  EXPECT_NEAR(kids[1]->WorldCenter().x, 900.f, 0.01f);
}

// A rectangle moved directly while nothing else changed is placed without a
// pass, as a pass would: it then follows its parent's size like before.
TEST_F(Layout, AMovedRectangleStillFollowsItsParentWithoutAPass) {
  Canvas* canvas = factory::MakeCanvas("C");
  RectTransform* panel = RectTransform::Create("Panel", canvas->gameObject());
  panel->Place({0.f, 0.f}, {0.f, 0.f}, {400.f, 400.f});
  RectTransform* item = RectTransform::Create("Item", panel->gameObject());
  item->SetAnchors({1.f, 1.f}, {1.f, 1.f});
  item->SetSizeDelta({20.f, 20.f});
  Frame();
  Frame();
  const std::uint64_t settled = LayoutRebuilder::FullPasses();
  // The anchor is the panel's corner at (400, 400), so this position means an offset of -50 on
  // both axes. That offset has to be stored even though no pass runs.
  item->gameObject()->transform().SetLocalPosition({350.f, 350.f});  // 50 in from the top-right corner
  Frame();
  EXPECT_EQ(LayoutRebuilder::FullPasses(), settled);
  panel->SetSizeDelta({600.f, 600.f});
  Frame();
  // The corner is now at 600, so the same offset gives 600 - 50 = 550. Had only the position been
  // kept, the item would still be at 350.
  EXPECT_NEAR(item->anchoredPosition().x, -50.f, 0.01f);
  EXPECT_NEAR(item->WorldCenter().x, 550.f, 0.01f) << "kept 50 in from the corner";
}

}  // namespace

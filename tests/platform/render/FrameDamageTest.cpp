/*
 * Checks how two recorded frames are compared to find the areas of the screen to redraw. A test
 * fills an old and a new RenderList with the same draws in the same order, changes some of them,
 * and passes both lists to damage.Find with a text measurer. True means the lists could be
 * matched, and damage.rects() then holds the areas; false means they could not, and the rectangles
 * are not looked at.
 */
#include <gtest/gtest.h>

#include "platform/render/FrameDamage.h"

using namespace engine;
using namespace engine::render;

namespace {

// Every character is 10 pixels wide and the line 20 high.
class FixedMeasure final : public TextMeasure {
 public:
  // Counts bytes, not characters, which agree for the ASCII texts used here: "12:00" is 50 wide.
  Vec2 TextSize(const TextRun& run) override { return {10.f * static_cast<float>(run.utf8.size()), 20.f}; }
};

struct Box {
  float x, y, size;
};

void AddBox(RenderList& list, Box b, Color color = Color::White()) {
  const Vec2 corners[4] = {
      {b.x, b.y}, {b.x + b.size, b.y}, {b.x + b.size, b.y + b.size}, {b.x, b.y + b.size}};
  const Vec2 uvs[4] = {};
  list.AddQuad(-1, corners, uvs, color);
}

// Edges are inclusive, so a rectangle covers itself.
bool Covers(const ScreenRect& outer, const ScreenRect& inner) {
  return outer.x <= inner.x && outer.y <= inner.y && outer.x + outer.width >= inner.x + inner.width &&
         outer.y + outer.height >= inner.y + inner.height;
}

// One rectangle must hold all of r by itself; several that cover it only together do not count.
bool AnyCovers(const std::vector<ScreenRect>& rects, const ScreenRect& r) {
  for (const ScreenRect& o : rects) {
    if (Covers(o, r)) return true;
  }
  return false;
}

ScreenRect Rect(Box b) { return {b.x, b.y, b.size, b.size}; }

class FrameDamageTest : public ::testing::Test {
 protected:
  FixedMeasure measure;
  FrameDamage damage;
};

TEST_F(FrameDamageTest, TheSameFrameHasNoDamage) {
  RenderList a, b;
  for (RenderList* l : {&a, &b}) {
    AddBox(*l, {0, 0, 500});
    l->AddText({"12:00", 24, false, Color::White(), {10, 300}});
  }
  ASSERT_TRUE(damage.Find(a, b, measure));
  EXPECT_TRUE(damage.rects().empty());
}

// A figure walking over a still room: only around where it was and is.
TEST_F(FrameDamageTest, AMovedShapeDamagesWhereItWasAndIs) {
  RenderList a, b;
  AddBox(a, {0, 0, 1000});
  AddBox(b, {0, 0, 1000});
  AddBox(a, {100, 100, 50});
  AddBox(b, {120, 100, 50});
  AddBox(a, {800, 800, 50});  // still
  AddBox(b, {800, 800, 50});
  ASSERT_TRUE(damage.Find(a, b, measure));
  ASSERT_EQ(damage.rects().size(), 1u);
  const ScreenRect r = damage.rects()[0];
  EXPECT_TRUE(Covers(r, Rect({100, 100, 50})));
  EXPECT_TRUE(Covers(r, Rect({120, 100, 50})));
  // Old and new place together span 70 x 50, or 3500; the limit of 7000 leaves space for a margin
  // but not for the 1000 x 1000 room.
  EXPECT_LT(r.width * r.height, 100.f * 70.f) << "the room itself is not redrawn";
}

TEST_F(FrameDamageTest, ARecolouredShapeAndAChangedTextAreDamaged) {
  RenderList a, b;
  AddBox(a, {10, 10, 40}, Color::White());
  AddBox(b, {10, 10, 40}, Color::Black());
  a.AddText({"9", 24, false, Color::White(), {400, 300}});
  b.AddText({"10", 24, false, Color::White(), {400, 300}});
  ASSERT_TRUE(damage.Find(a, b, measure));
  EXPECT_TRUE(AnyCovers(damage.rects(), Rect({10, 10, 40})));
  // "10" measures 20 x 20 and is expected at y 280 to 300, so a text lies on the lower-y side of
  // its position.
  EXPECT_TRUE(AnyCovers(damage.rects(), {400, 280, 20, 20})) << "the longer of the two texts";
}

// Structural changes are not diffed: the caller draws the whole frame.
TEST_F(FrameDamageTest, AddedRemovedOrReclippedDrawsNeedTheWholeFrame) {
  RenderList base;
  AddBox(base, {0, 0, 100});
  RenderList added = base;
  AddBox(added, {200, 200, 10});
  RenderList text = base;
  text.AddText({"new", 24, false, Color::White(), {0, 50}});
  RenderList clipped;
  clipped.PushClip({0, 0, 50, 50});
  AddBox(clipped, {0, 0, 100});
  clipped.PopClip();
  // Both argument orders are tried, so a draw that disappears counts like one that appears.
  for (const RenderList* other : {&added, &text, &clipped}) {
    EXPECT_FALSE(damage.Find(base, *other, measure));
    EXPECT_FALSE(damage.Find(*other, base, measure));
  }
}

TEST_F(FrameDamageTest, AChangeInsideAClipDamagesNoMoreThanTheClip) {
  RenderList a, b;
  for (RenderList* l : {&a, &b}) l->PushClip({0, 0, 100, 100});
  AddBox(a, {50, 50, 300});
  AddBox(b, {60, 50, 300});
  ASSERT_TRUE(damage.Find(a, b, measure));
  ASSERT_EQ(damage.rects().size(), 1u);
  // The boxes reach to 350 and beyond, but the clip ends at 100; 110 allows a margin of ten
  // pixels.
  EXPECT_LE(damage.rects()[0].x + damage.rects()[0].width, 110.f);
  EXPECT_LE(damage.rects()[0].y + damage.rects()[0].height, 110.f);
}

// Many scattered changes: a bounded number of rectangles that still cover
// every change and do not overlap (no pixel is drawn twice).
TEST_F(FrameDamageTest, ManyChangesMergeIntoAFewRectanglesCoveringAll) {
  RenderList a, b;
  std::vector<Box> moved;
  for (int i = 0; i < 40; ++i) {
    // Scattered but the same on every run: i = 7 gives x = 959 % 900 = 59 and y = 1757 % 1700 =
    // 57.
    const Box at{static_cast<float>((i * 137) % 900), static_cast<float>((i * 251) % 1700), 30};
    AddBox(a, at);
    AddBox(b, {at.x + 5, at.y, at.size});
    moved.push_back(at);
  }
  ASSERT_TRUE(damage.Find(a, b, measure));
  const auto& rects = damage.rects();
  EXPECT_LE(static_cast<int>(rects.size()), FrameDamage::kMaxRects);
  for (const Box& m : moved) {
    EXPECT_TRUE(AnyCovers(rects, {m.x, m.y, m.size + 5, m.size}));
  }
  for (std::size_t i = 0; i < rects.size(); ++i) {
    for (std::size_t j = i + 1; j < rects.size(); ++j) {
      // Compares the area, so rectangles that only share an edge pass.
      EXPECT_EQ(rects[i].Intersect(rects[j]).width * rects[i].Intersect(rects[j]).height, 0.f);
    }
  }
}

}  // namespace

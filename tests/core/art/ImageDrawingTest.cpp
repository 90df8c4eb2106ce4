/*
 * Checks the geometry and colours that UI graphics put into a render list, measuring triangles and
 * vertices instead of pixels. A typical test builds a canvas with an image, runs a frame, then
 * either calls Populate on that one graphic or lets the runtime build the list for the whole
 * scene. Other tests cover the drawing order of canvases and the lookup of sprites. Expected
 * positions are relative to the screen centre at (540, 960).
 */
#include <gtest/gtest.h>

#include <cmath>

#include "core/art/GameArt.h"
#include "platform/Log.h"
#include "platform/ParticleSystem.h"
#include "platform/art/DrawnArt.h"
#include "platform/render/RenderList.h"
#include "platform/ui/DrawOrder.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/ParticleGraphic.h"
#include "tests/platform/ui/UiTestSupport.h"

using namespace engine;
using namespace engine::ui;

namespace {

// Area covered by the list's triangles, in square pixels.
float CoveredArea(const render::RenderList& list) {
  float area = 0.f;
  const auto& v = list.vertices();
  const auto& idx = list.indices();
  // The bound leaves out an incomplete triangle at the end of the index list.
  for (size_t i = 0; i + 2 < idx.size(); i += 3) {
    const Vec2 a = v[idx[i]].position, b = v[idx[i + 1]].position, c = v[idx[i + 2]].position;
    // Half the cross product of two edges: (0,0), (50,0), (0,100) give 2500. The absolute value
    // makes the winding irrelevant, and overlapping triangles count twice, so an overlap shows up
    // as too much area.
    area += std::abs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) * 0.5f;
  }
  return area;
}

// The app, the runtime and Frame used by the tests come from UiFixture.
class ImageDrawing : public ::testing::Test, public ui::testing::UiFixture {
 protected:
  // The item icons these pictures use are the game's.
  ImageDrawing() { mk::art::RegisterGameArt(); }

  // Puts a 200 by 100 image in the middle of a canvas of its own. The canvas object is the image's
  // parent, which is what the tests destroy to get rid of both.
  Image* MakeFilled(Image::FillMethod method, float amount, int origin = 0) {
    Canvas* canvas = factory::MakeCanvas("C");
    Image* img = factory::MakeImage(canvas->gameObject(), "Fill", art::kItemAtlas, "icon_gold", {0.5f, 0.5f},
                                    {}, {200.f, 100.f});
    img->type = Image::Type::Filled;
    img->fillMethod = method;
    img->fillAmount = amount;
    img->fillOrigin = origin;
    Frame();
    return img;
  }
};

TEST_F(ImageDrawing, FillAmountCoversThatShareOfTheRectangle) {
  struct Case {
    Image::FillMethod method;
    float amount;
    int origin;
  };
  // A radial fill sweeps an angle, which is a share of the area at each eighth of a turn.
  const Case cases[] = {
      {Image::FillMethod::Horizontal, 0.25f, 0}, {Image::FillMethod::Horizontal, 0.6f, 1},
      {Image::FillMethod::Vertical, 0.5f, 1},    {Image::FillMethod::Radial360, 0.125f, 0},
      {Image::FillMethod::Radial360, 0.625f, 2}, {Image::FillMethod::Radial360, 0.875f, 3},
      {Image::FillMethod::Radial360, 0.375f, 1}, {Image::FillMethod::Radial360, 1.f, 0},
      {Image::FillMethod::Horizontal, 0.f, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << static_cast<int>(c.method) << " " << c.amount);
    Image* img = MakeFilled(c.method, c.amount, c.origin);
    render::RenderList list;
    img->Populate(list, 1.f);
    // The full rectangle is 20000 square pixels, so an amount of 0.625 must cover 12500, give or
    // take 40. An amount of 0 must cover nothing.
    EXPECT_NEAR(CoveredArea(list), 200.f * 100.f * c.amount, 200.f * 100.f * 0.002f);
    // Destroys the canvas together with the image, so the next case starts without leftovers.
    app.DestroyImmediate(img->gameObject()->parent());
  }
}

TEST_F(ImageDrawing, HorizontalFillFromTheRightKeepsTheRightEdge) {
  Image* img = MakeFilled(Image::FillMethod::Horizontal, 0.25f, Image::kOriginRight);
  render::RenderList list;
  img->Populate(list, 1.f);
  float minX = 1e9f, maxX = -1e9f;
  for (const auto& v : list.vertices()) {
    minX = std::min(minX, v.position.x);
    maxX = std::max(maxX, v.position.x);
  }
  // The image spans x 440 to 640. A quarter of its width is 50, so the fill must run from 590 to
  // 640.
  EXPECT_NEAR(maxX, 540.f + 100.f, 0.01f);
  EXPECT_NEAR(minX, 540.f + 50.f, 0.01f);
}

TEST_F(ImageDrawing, RadialFillTurnsClockwiseFromItsOrigin) {
  struct Case {
    int origin;
    bool clockwise;
    // Only the signs matter. With y upwards, a clockwise turn from the bottom (origin 0) goes
    // first to the lower left, and from the top (origin 2) to the upper right.
    Vec2 direction;  // where the first quarter's centroid lies from the centre
  };
  const Case cases[] = {
      {0, true, {-1, -1}}, {0, false, {1, -1}}, {2, true, {1, 1}}, {1, true, {1, -1}}, {3, true, {-1, 1}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.origin << (c.clockwise ? " cw" : " ccw"));
    Image* img = MakeFilled(Image::FillMethod::Radial360, 0.25f, c.origin);
    img->fillClockwise = c.clockwise;
    render::RenderList list;
    img->Populate(list, 1.f);
    Vec2 sum{};
    // Vertices at the centre add nothing, so the sign of the sum shows the quadrant in which the
    // filled part lies.
    for (const auto& v : list.vertices()) sum += v.position - Vec2{540.f, 960.f};
    // Multiplying by 1 or -1 turns this into a test for equal signs; a sum of zero fails.
    EXPECT_GT(sum.x * c.direction.x, 0.f);
    EXPECT_GT(sum.y * c.direction.y, 0.f);
    app.DestroyImmediate(img->gameObject()->parent());
  }
}

TEST_F(ImageDrawing, SlicedSpritesKeepTheirBordersAndGreyAndAlphaReachTheList) {
  Canvas* canvas = factory::MakeCanvas("C");
  Image* panel = factory::MakeImage(canvas->gameObject(), "Panel", art::kInterfaceAtlas, "panel",
                                    {0.5f, 0.5f}, {}, {600.f, 300.f});
  panel->type = Image::Type::Sliced;
  panel->material = Material::Gray();
  // The group sits on the canvas, not on the panel, so the alpha has to travel down to the child's
  // vertices.
  canvas->gameObject()->AddComponent<CanvasGroup>()->alpha = 0.5f;
  Frame();
  // Builds the list for the whole scene, where the other geometry tests pass an alpha of 1 to
  // Populate themselves.
  const render::RenderList& list = runtime.BuildRenderList();
  ASSERT_EQ(list.commands().size(), 1u);
  EXPECT_TRUE(list.commands()[0].grayscale);
  EXPECT_EQ(list.commands()[0].indexCount, 9 * 6) << "nine slices";
  // Covering exactly 180000 square pixels shows that the slices neither overlap nor leave gaps.
  EXPECT_NEAR(CoveredArea(list), 600.f * 300.f, 1.f);
  EXPECT_FLOAT_EQ(list.vertices()[0].color.a, 0.5f);
  // The corner slice is as wide as the sprite's border.
  float cornerRight = -1e9f;
  // The first four vertices form the first slice. The panel's left edge is at 540 - 300 = 240, so
  // the largest x less 240 is the width of that slice.
  for (int i = 0; i < 4; ++i) cornerRight = std::max(cornerRight, list.vertices()[i].position.x);
  EXPECT_NEAR(cornerRight - (540.f - 300.f), panel->sprite.border.left, 0.01f);
}

TEST_F(ImageDrawing, CanvasOrderDecidesDrawOrder) {
  // The canvas with the higher order is made first, so creation order alone cannot give the
  // expected result.
  Canvas* top = factory::MakeCanvas("Top", 10);
  Canvas* bottom = factory::MakeCanvas("Bottom", 0);
  ui::testing::Box(top->gameObject(), "T", {}, {10.f, 10.f});
  Image* b = ui::testing::Box(bottom->gameObject(), "B", {}, {10.f, 10.f});
  Image* lifted = ui::testing::Box(b->gameObject(), "Lifted", {}, {10.f, 10.f});
  auto* lift = lifted->gameObject()->AddComponent<Canvas>();
  // With its own sorting, the nested canvas leaves its parent's order 0 and is drawn at 219, above
  // Top at 10.
  lift->overrideSorting = true;
  lift->sortingOrder = 219;
  Frame();
  std::vector<DrawEntry> order;
  CollectDrawOrder(order);
  ASSERT_EQ(order.size(), 3u);
  EXPECT_EQ(order[0].graphic->gameObject()->name(), "B");
  EXPECT_EQ(order[1].graphic->gameObject()->name(), "T");
  EXPECT_EQ(order[2].graphic->gameObject()->name(), "Lifted");
  EXPECT_EQ(order[2].sortingOrder, 219);
}

TEST_F(ImageDrawing, UnknownSpritesShowThePlaceholderAndLogOnce) {
  std::vector<std::string> lines;
  auto previous = Log::SetSink([&](LogLevel, std::string_view text) { lines.emplace_back(text); });
  const render::Sprite a = render::Sprites::Get(art::kInterfaceAtlas, "no_such_sprite_for_test");
  const render::Sprite b = render::Sprites::Get(art::kInterfaceAtlas, "no_such_sprite_for_test");
  const render::Sprite c = render::Sprites::Get("Missing.spriteatlas", "x");
  // The sink refers to the local lines, so it is replaced before an ASSERT can leave the test.
  Log::SetSink(previous);
  EXPECT_TRUE(a.placeholder && b.placeholder && c.placeholder);
  EXPECT_TRUE(a.valid()) << "drawn, so it is visible";
  // Three lookups give two lines: the repeated name is silent, and the unknown atlas gets a line
  // of its own.
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_NE(lines[0].find("UI.spriteatlas/no_such_sprite_for_test"), std::string::npos);
  EXPECT_FALSE(render::Sprites::Get(art::kItemAtlas, "icon_3_1_4").placeholder);
  EXPECT_FALSE(render::Sprites::Get(art::kItemAtlas, "icon_777_1_2").placeholder)
      << "any item id is drawn by rule";
}

TEST_F(ImageDrawing, ParticlesDrawOneFadingQuadEach) {
  Canvas* canvas = factory::MakeCanvas("C");
  RectTransform* rt = RectTransform::Create("Sparks", canvas->gameObject());
  auto* system = rt->gameObject()->AddComponent<ParticleSystem>();
  system->burstCount = 5;
  // Without steady emission, the particles come from the burst alone.
  system->emissionRate = 0.f;
  system->startLifetime = 1.f;
  auto* graphic = rt->gameObject()->AddComponent<ParticleGraphic>();
  Frame();
  // Half of the one-second lifetime passes, so the particles are still alive but already partly
  // faded.
  Frame(0.5f);
  ASSERT_GT(system->particleCount(), 0);
  render::RenderList list;
  graphic->Populate(list, 1.f);
  EXPECT_EQ(list.vertices().size(), 4u * system->particleCount());
  for (const auto& v : list.vertices()) EXPECT_LT(v.color.a, 1.f) << "older particles fade";
  // The particles lie under this point, yet the raycast finds nothing: they do not take taps meant
  // for what is behind them.
  EXPECT_EQ(EventSystem::Current().Raycast(rt->WorldCenter()), nullptr);
}

}  // namespace

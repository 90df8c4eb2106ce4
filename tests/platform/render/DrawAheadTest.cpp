#include <gtest/gtest.h>

#include "platform/Application.h"
#include "platform/art/DrawAhead.h"
#include "platform/render/Sprite.h"

using namespace engine;

namespace {

class DrawAheadTest : public ::testing::Test {
 protected:
  DrawAheadTest() {
    render::Sprites::Clear();
    render::SpriteAtlas& atlas = render::Sprites::CreateAtlas("Ahead");
    atlas.SetGenerator(
        [this](std::string_view name, render::SpriteBorder&) -> std::optional<render::PixelImage> {
          if (name.starts_with("unknown")) return std::nullopt;
          drawn_.emplace_back(name);
          return render::PixelImage(4, 4);
        });
  }
  ~DrawAheadTest() override { render::Sprites::Clear(); }

  std::vector<std::string> drawn_;
};

// The sprites are drawn at the ends of the frames, a few at a time and in the
// order asked; names drawn already, asked twice or unknown cost no turn.
TEST_F(DrawAheadTest, DrawsAFewAFrameInOrderSkippingWhatNeedsNoDrawing) {
  Application app;
  render::Sprites::Atlas("Ahead")->GetSprite("ready");
  drawn_.clear();
  art::DrawSpritesAhead("Ahead", {"a", "ready", "b", "unknown1", "c", "a", "d", "e"});
  EXPECT_EQ(art::SpritesWaitingToBeDrawn(), 7);
  EXPECT_TRUE(drawn_.empty()) << "nothing is drawn before a frame ends";
  app.RunFrame(1.f / 60.f);
  EXPECT_EQ(drawn_, (std::vector<std::string>{"a", "b"}));
  app.RunFrame(1.f / 60.f);
  EXPECT_EQ(drawn_, (std::vector<std::string>{"a", "b", "c", "d"}));
  // Drawn on first use in between: no second drawing.
  render::Sprites::Atlas("Ahead")->GetSprite("e");
  app.RunFrames(3);
  EXPECT_EQ(drawn_, (std::vector<std::string>{"a", "b", "c", "d", "e"}));
  EXPECT_EQ(art::SpritesWaitingToBeDrawn(), 0);
}

TEST_F(DrawAheadTest, ANewRunStartsWithNothingWaiting) {
  {
    Application first;
    art::DrawSpritesAhead("Ahead", {"a", "b", "c", "d"});
  }
  Application second;
  EXPECT_EQ(art::SpritesWaitingToBeDrawn(), 0);
  art::DrawSpritesAhead("Ahead", {"x"});
  second.RunFrame(1.f / 60.f);
  EXPECT_EQ(drawn_, std::vector<std::string>{"x"});
}

}  // namespace

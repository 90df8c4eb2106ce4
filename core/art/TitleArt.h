#pragma once

#include "platform/art/Shapes.h"
#include "platform/render/PixelImage.h"

namespace mk::art {
// The engine's colours, shapes and drawing primitives, which the game's pictures are made of.
using namespace engine;
using namespace engine::art;
namespace render = engine::render;
}  // namespace mk::art

namespace mk::art {

// The game's emblem: a marigold on a plate under a chef's hat, on a warm tile.
// The window icon and the title art share it.
render::PixelImage DrawGameIcon(int size = 128);

// The title scenes' pictures (in "UI.spriteatlas"): "title_emblem" (the
// emblem without its tile), "title_ribbon" (the banner the title text sits
// on), "title_backdrop" (sun rays over a tiled kitchen wall and a checked
// tablecloth, stretched over the screen) and "curtain" (the loading curtain's striped awning cloth).
render::PixelImage DrawTitleEmblem(int size);
render::PixelImage DrawTitleRibbon();
render::PixelImage DrawTitleBackdrop();
render::PixelImage DrawCurtain();

}  // namespace mk::art

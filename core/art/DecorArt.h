#pragma once

#include <string_view>

#include "platform/art/Shapes.h"
#include "platform/render/PixelImage.h"

namespace mk::art {
// The engine's colours, shapes and drawing primitives, which the game's pictures are made of.
using namespace engine;
using namespace engine::art;
namespace render = engine::render;
}  // namespace mk::art

namespace mk::art {

// A piece of restaurant furniture, "<restaurant>_<piece>_<skin>" (as "1_103_2"):
// the piece picks the thing (door, counter, register, table, chairs, plants,
// lamps...), the skin its colours.
render::PixelImage DrawFurniture(std::string_view id);
// A person of the restaurant by name ("host", "customer_3"...): the name picks
// the hair, skin tone and clothes; the host wears an apron and a chef's hat.
render::PixelImage DrawCharacter(std::string_view name);

}  // namespace mk::art

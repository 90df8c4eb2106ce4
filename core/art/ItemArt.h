#pragma once

// Internal to the item icons: the kitchen things each chain is drawn as, in
// the Sketch's 100 x 100 design square (the thing stands on y about 86).
#include "platform/art/Sketch.h"

namespace mk::art {
// The engine's colours, shapes and drawing primitives, which the game's pictures are made of.
using namespace engine;
using namespace engine::art;
namespace render = engine::render;
}  // namespace mk::art

namespace mk::art::items {

// Each draws the chain's thing at a level and is false for chains it does not know.
bool DrawFood(Sketch& s, int chain, int level);       // ingredients and dishes
bool DrawDrink(Sketch& s, int chain, int level);      // drinks and recipes
bool DrawAppliance(Sketch& s, int chain, int level);  // producers and their parts
bool DrawBonus(Sketch& s, int chain, int level);      // currencies, boxes, chests, gifts

// Shared tableware.
void DrawTeapot(Sketch& s, float x, float y, float k, Color body);
void DrawTeacup(Sketch& s, float x, float y, float k, Color cup, Color tea);
void Plate(Sketch& s, float y, float halfWidth, Color rim);
void Bowl(Sketch& s, float y, float halfWidth, Color body, Color filling);
void Glass(Sketch& s, float top, float bottom, float halfTop, float halfBottom, Color liquid, float full);
void Mug(Sketch& s, float x, float y, float size, Color body, Color drink);
// A shape cut below a pixel row (kept where y >= row).
Sdf Below(Sdf shape, float row);
Sdf Above(Sdf shape, float row);

// Shared colours.
Color Gold();
Color Wood();
Color Steel();
Color Porcelain();

}  // namespace mk::art::items

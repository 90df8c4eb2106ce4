#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace engine::art {

// Draws sprites of an atlas before a screen needs them, a few at the end of
// each frame, so the first frame of a screen finds them drawn instead of
// stalling on them. Names already drawn or unknown are skipped. The order and
// the count per frame are fixed, so headless runs stay the same every time.
void DrawSpritesAhead(std::string_view atlasName, const std::vector<std::string>& spriteNames);
// Names still waiting to be drawn (tests, benchmarks).
int SpritesWaitingToBeDrawn();

}  // namespace engine::art

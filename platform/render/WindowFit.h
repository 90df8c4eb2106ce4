#pragma once

#include "platform/Math.h"

namespace engine::render {

// A rectangle in whole pixels, origin top-left, y down (as displays and windows count).
struct WindowRect {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;

  constexpr bool operator==(const WindowRect&) const = default;
};

// The interface is drawn for a 1080 x 1920 portrait screen.
inline constexpr int kInterfaceWidth = 1080;
inline constexpr int kInterfaceHeight = 1920;

// Where a new window goes on a display whose usable area (without panels and
// docks) is `usable`. With no size asked for (0 or less), the largest 9:16
// window within 90 % of the usable height (and width); a size asked for is
// kept. Either way the window is centred in the usable area and its top-left
// corner stays on it, so the title bar can always be reached.
WindowRect PlaceWindow(const WindowRect& usable, int askedWidth, int askedHeight);

// The part of a `width` x `height` drawing surface the interface covers: the
// whole 9:16 interface scaled by the smaller ratio and centred, with bars on
// the two sides the shape leaves over.
WindowRect Letterbox(int width, int height);

// A point of the drawing surface (pixels from its top-left corner) on the
// game's screen inside `box` (pixels from its bottom-left corner, y up). Points
// on the bars fall outside the screen and so hit nothing.
Vec2 ToInterface(const WindowRect& box, Vec2 surfacePoint);

}  // namespace engine::render

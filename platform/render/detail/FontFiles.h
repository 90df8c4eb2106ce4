#pragma once

#include <string_view>

// Internal to the renderer: the opened font faces.
struct _TTF_Font;

namespace engine::render::detail {

// A face of the given pixel size, or null when no font file is available. The
// face is kept for the run.
_TTF_Font* OpenFace(int pixelSize, bool bold, bool cjk);

}  // namespace engine::render::detail

#pragma once

#include "platform/render/RenderList.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace engine::ui {

// Where a text's laid-out lines land in its rectangle (local units, y up).
// The first line's top for the alignment's row:
float FirstLineTop(TextAnchor alignment, const Rect& r, float textHeight);
// A line's left edge for the alignment's column.
float LineLeft(TextAnchor alignment, const Rect& r, float lineWidth);

// The screen pixels the text's lines take as it draws them; they may reach
// past its rectangle when the text does not fit. Empty for an empty text.
render::ScreenRect ScreenExtent(Text& text);

}  // namespace engine::ui

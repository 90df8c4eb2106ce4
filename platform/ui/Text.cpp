/*
 * Draws a label by laying out its text in local units, then placing each run on the screen through
 * the object's transform. The layout is kept with a copy of the settings it came from and rebuilt
 * when one of them differs, so the public fields can be changed freely. Drawing and the preferred
 * height share that layout; the preferred width builds its own.
 */
#include "platform/ui/Text.h"

#include <cmath>

#include "platform/ui/RectTransform.h"
#include "platform/ui/TextPlacement.h"

namespace engine::ui {

const TextLayoutResult& Text::layout() {
  // Zero without wrapping, so resizing the rectangle then doesn't cause a new layout.
  const float width = wrap ? rectTransform()->size().x : 0.f;
  if (text != cachedText_ || fontSize != cachedSize_ || width != cachedWidth_ ||
      lineSpacing != cachedSpacing_ || !(color == cachedColor_) || bold != cachedBold_ ||
      wrap != cachedWrap_ || richText != cachedRich_) {
    TextLayoutInput in;
    in.text = text;
    in.fontSize = fontSize;
    in.color = color;
    in.bold = bold;
    in.richText = richText;
    // Zero would mean no wrapping to TextLayout, so an empty rectangle wraps at 1 instead.
    in.wrapWidth = wrap ? std::max(width, 1.f) : 0.f;
    in.lineSpacing = lineSpacing;
    cached_ = TextLayout::Build(in);
    cachedText_ = text;
    cachedSize_ = fontSize;
    cachedWidth_ = width;
    cachedSpacing_ = lineSpacing;
    cachedColor_ = color;
    cachedBold_ = bold;
    cachedWrap_ = wrap;
    cachedRich_ = richText;
  }
  return cached_;
}

float Text::preferredWidth() {
  // Leaves wrapWidth at 0 and goes round the cache, so each call costs a full layout.
  TextLayoutInput in;
  in.text = text;
  in.fontSize = fontSize;
  in.bold = bold;
  in.richText = richText;
  in.lineSpacing = lineSpacing;
  return TextLayout::Build(in).width;
}

float Text::preferredHeight() { return layout().height; }

void Text::Populate(render::RenderList& list, float alpha) {
  if (text.empty()) return;
  const TextLayoutResult& l = layout();
  const Rect r = rectTransform()->rect();
  if (r.width <= 0.f && wrap) return;
  BeginMapping();
  // Screen pixels per local unit along x, for the glyph size.
  const float scale = r.width > 0.f
                          ? Vec2::Distance(Map(0.f, 0.f), Map(1.f, 0.f)) / r.width
                          : Vec2::Distance(Map(0.f, 0.f), Map(0.f, 1.f)) / std::max(r.height, 1e-3f);
  // A font size of 40 at a scale of 0.5 gives 20 pixels; text that rounds to nothing is not drawn.
  const int pixelSize = static_cast<int>(std::lround(fontSize * scale));
  if (pixelSize <= 0) return;

  const float top = FirstLineTop(alignment, r, l.height);
  // The transformed origin and unit steps turn local offsets into screen positions without a
  // transform call for each run.
  const Vec2 origin = gameObject()->transform().TransformPoint({0.f, 0.f});
  const Vec2 unitX = gameObject()->transform().TransformPoint({1.f, 0.f}) - origin;
  const Vec2 unitY = gameObject()->transform().TransformPoint({0.f, 1.f}) - origin;
  for (size_t i = 0; i < l.lines.size(); ++i) {
    const TextLayoutLine& line = l.lines[i];
    const float left = LineLeft(alignment, r, line.width);
    const float lineTop = top - l.lineHeight * static_cast<float>(i);
    for (const TextLayoutRun& run : line.runs) {
      render::TextRun out;
      out.utf8 = run.text;
      out.pixelSize = pixelSize;
      out.bold = run.bold;
      // The layout's colours leave out tint and alpha, so fading a label doesn't rebuild it.
      out.color = {run.color.r * tint.r, run.color.g * tint.g, run.color.b * tint.b,
                   run.color.a * tint.a * alpha};
      out.topLeft = origin + unitX * (left + run.x) + unitY * lineTop;
      list.AddText(std::move(out));
    }
  }
}

}  // namespace engine::ui

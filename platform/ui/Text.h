#pragma once

#include <string>

#include "platform/ui/Graphic.h"
#include "platform/ui/TextLayout.h"

namespace engine::ui {

enum class TextAnchor {
  UpperLeft,
  UpperCenter,
  UpperRight,
  MiddleLeft,
  MiddleCenter,
  MiddleRight,
  LowerLeft,
  LowerCenter,
  LowerRight,
};

// A label: DejaVu Sans at `fontSize` local units, aligned in its rectangle,
// wrapped to its width unless `wrap` is off, with rich colour tags. Glyphs
// follow the object's position and scale but are drawn upright.
class Text : public Graphic {
 public:
  Text() { color = Color::Black(); }

  std::string text;
  float fontSize = 40.f;
  bool bold = false;
  TextAnchor alignment = TextAnchor::UpperLeft;
  bool wrap = true;
  bool richText = true;
  float lineSpacing = 1.f;

  // The lines as laid out for the current rectangle (cached).
  const TextLayoutResult& layout();
  float preferredWidth();   // widest line without wrapping
  float preferredHeight();  // height of the lines at the current width

  void Populate(render::RenderList& list, float alpha) override;

 private:
  TextLayoutResult cached_;
  std::string cachedText_;
  float cachedSize_ = -1.f, cachedWidth_ = -1.f, cachedSpacing_ = -1.f;
  Color cachedColor_;
  bool cachedBold_ = false, cachedWrap_ = false, cachedRich_ = false;
};

}  // namespace engine::ui

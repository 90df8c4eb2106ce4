#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Math.h"

namespace engine::ui {

// A piece of text with one look, as rich-text tags leave it.
struct TextSpan {
  std::string text;
  std::optional<Color> color;  // none: the text's own colour
  bool bold = false;
};

struct TextLayoutRun {
  std::string text;
  Color color;
  bool bold = false;
  float x = 0.f;  // from the line's left edge
  float width = 0.f;
};

struct TextLayoutLine {
  std::vector<TextLayoutRun> runs;
  float width = 0.f;
};

struct TextLayoutResult {
  std::vector<TextLayoutLine> lines;
  float lineHeight = 0.f;
  float width = 0.f;  // widest line
  float height = 0.f;
};

struct TextLayoutInput {
  std::string_view text;
  float fontSize = 40.f;
  Color color = Color::Black();
  bool bold = false;
  bool richText = true;
  float wrapWidth = 0.f;  // 0 or less: lines break only at '\n'
  float lineSpacing = 1.f;
};

// Splits rich text and breaks it into lines. Tags: <color=#rgb>, <color=#rrggbb>,
// <color=#rrggbbaa>, <color=name>, </color>, <b>, </b>; <i>, <size=…> and their
// closing tags are dropped. Anything else that looks like a tag stays text.
class TextLayout {
 public:
  static std::vector<TextSpan> Parse(std::string_view text, bool richText = true);
  static TextLayoutResult Build(const TextLayoutInput& in);
  // "#005ed2", "#fff", "#005ed2cc" or a colour name.
  static std::optional<Color> ParseColor(std::string_view value);
};

}  // namespace engine::ui

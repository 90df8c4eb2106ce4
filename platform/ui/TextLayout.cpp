/*
 * Turns rich text into measured lines in three passes. Parse strips the tags and leaves spans of
 * one look, Tokenize cuts the spans into words, spaces and line breaks, and Build fills lines with
 * these pieces and wraps where one doesn't fit. A piece refers to its span by index, so colour and
 * weight are looked up while the lines are built. No state is kept between calls.
 */
#include "platform/ui/TextLayout.h"

#include <algorithm>
#include <cctype>

#include "platform/render/Fonts.h"

namespace engine::ui {
namespace {

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

std::string Lower(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// Length of the UTF-8 sequence that starts with `lead`.
size_t SequenceLength(unsigned char lead) {
  if (lead < 0x80) return 1;
  if ((lead >> 5) == 0x6) return 2;
  if ((lead >> 4) == 0xe) return 3;
  if ((lead >> 3) == 0x1e) return 4;
  // A stray continuation or invalid byte counts as one, so loops over the text still advance.
  return 1;
}

// A unit that lines break around: a word, a run of spaces, a line break, or
// one CJK character (those break anywhere).
struct Piece {
  enum Kind { Word, Space, Break } kind;
  std::string text;
  int span;
};

std::vector<Piece> Tokenize(const std::vector<TextSpan>& spans) {
  std::vector<Piece> pieces;
  for (int si = 0; si < static_cast<int>(spans.size()); ++si) {
    const std::string& t = spans[si].text;
    size_t i = 0;
    while (i < t.size()) {
      const unsigned char c = t[i];
      if (c == '\n') {
        pieces.push_back({Piece::Break, "", si});
        ++i;
        continue;
      }
      const bool space = c == ' ' || c == '\t';
      // A sequence cut off by the end of the text is shortened to what is left.
      const size_t len = std::min(SequenceLength(c), t.size() - i);
      const std::string ch = t.substr(i, len);
      // Only three-byte characters are tried as CJK; others join the word around them.
      const bool cjk = len == 3 && render::Fonts::NeedsCjk(ch);
      const Piece::Kind kind = space ? Piece::Space : Piece::Word;
      // Words continue across spans of different looks, but each span stays its own piece.
      if (!cjk && !pieces.empty() && pieces.back().kind == kind && pieces.back().span == si &&
          !(kind == Piece::Word && render::Fonts::NeedsCjk(pieces.back().text))) {
        pieces.back().text += ch;
      } else {
        // A CJK character gets a piece of its own, and so does the letter that follows it, which
        // allows a break on either side.
        pieces.push_back({kind, ch, si});
      }
      i += len;
    }
  }
  return pieces;
}

}  // namespace

std::optional<Color> TextLayout::ParseColor(std::string_view v) {
  // Quotes are removed only as a pair; a single quote mark fails the size check.
  if (!v.empty() && v.front() == '"' && v.back() == '"' && v.size() >= 2) v = v.substr(1, v.size() - 2);
  if (!v.empty() && v[0] == '#') {
    std::string_view hex = v.substr(1);
    std::vector<int> d;
    for (char c : hex) {
      const int h = HexDigit(c);
      if (h < 0) return std::nullopt;
      d.push_back(h);
    }
    // Joins two hex digits into a channel from 0 to 1: "80" is 128 / 255, about 0.5.
    auto byte = [&](int i) { return (d[i] * 16 + d[i + 1]) / 255.f; };
    switch (d.size()) {
      case 3:
        // Dividing one digit by 15 equals doubling it: 8 / 15 is the same as 0x88 / 255.
        return Color{d[0] / 15.f, d[1] / 15.f, d[2] / 15.f, 1.f};
      case 4:
        return Color{d[0] / 15.f, d[1] / 15.f, d[2] / 15.f, d[3] / 15.f};
      case 6:
        return Color{byte(0), byte(2), byte(4), 1.f};
      case 8:
        return Color{byte(0), byte(2), byte(4), byte(6)};
      default:
        return std::nullopt;
    }
  }
  static const std::pair<const char*, std::uint32_t> kNames[] = {
      {"black", 0x000000},   {"white", 0xffffff},  {"red", 0xff0000},    {"green", 0x008000},
      {"blue", 0x0000ff},    {"yellow", 0xffff00}, {"orange", 0xffa500}, {"cyan", 0x00ffff},
      {"magenta", 0xff00ff}, {"grey", 0x808080},   {"gray", 0x808080},   {"brown", 0xa52a2a},
      {"purple", 0x800080},  {"lime", 0x00ff00}};
  const std::string name = Lower(v);
  for (const auto& [n, rgb] : kNames) {
    if (name == n) return Color::FromRgb(rgb);
  }
  return std::nullopt;
}

std::vector<TextSpan> TextLayout::Parse(std::string_view text, bool richText) {
  std::vector<TextSpan> spans;
  std::vector<Color> colors;  // open <color> tags
  int boldDepth = 0;
  std::string current;
  // Closes the text gathered so far with the look now in force, so it must run before a tag
  // changes the colours or the bold depth. Empty text makes no span.
  auto flush = [&] {
    if (current.empty()) return;
    TextSpan s;
    s.text = std::move(current);
    if (!colors.empty()) s.color = colors.back();
    s.bold = boldDepth > 0;
    spans.push_back(std::move(s));
    current.clear();
  };
  size_t i = 0;
  while (i < text.size()) {
    if (richText && text[i] == '<') {
      const size_t close = text.find('>', i);
      // A '<' that is never closed is plain text.
      if (close != std::string_view::npos) {
        const std::string tag = Lower(text.substr(i + 1, close - i - 1));
        bool known = true;
        if (tag.rfind("color=", 0) == 0) {
          // Skips the seven characters of "<color="; in "<color=#fff>" the '>' is at 11, which
          // leaves the four of "#fff".
          if (auto c = ParseColor(text.substr(i + 7, close - i - 7))) {
            flush();
            colors.push_back(*c);
          } else {
            known = false;
          }
        } else if (tag == "/color") {
          flush();
          // Returns to the enclosing colour; a closing tag with none open is dropped without
          // effect.
          if (!colors.empty()) colors.pop_back();
        } else if (tag == "b") {
          flush();
          ++boldDepth;
        } else if (tag == "/b") {
          flush();
          boldDepth = std::max(0, boldDepth - 1);
        } else if (tag == "i" || tag == "/i" || tag == "/size" || tag.rfind("size=", 0) == 0) {
          // Accepted and ignored.
        } else {
          known = false;
        }
        if (known) {
          i = close + 1;
          continue;
        }
      }
    }
    // An unknown tag gets here with its '<' alone, and the rest follows as ordinary characters.
    current += text[i];
    ++i;
  }
  flush();
  return spans;
}

TextLayoutResult TextLayout::Build(const TextLayoutInput& in) {
  TextLayoutResult result;
  result.lineHeight = render::Fonts::LineHeight(in.fontSize) * in.lineSpacing;
  const std::vector<TextSpan> spans = Parse(in.text, in.richText);
  const std::vector<Piece> pieces = Tokenize(spans);
  auto spanColor = [&](int si) { return spans[si].color.value_or(in.color); };
  auto spanBold = [&](int si) { return in.bold || spans[si].bold; };
  auto measure = [&](const std::string& s, int si) {
    return render::Fonts::MeasureWidth(s, in.fontSize, spanBold(si));
  };

  TextLayoutLine line;
  auto append = [&](const std::string& s, int si, float w) {
    // Neighbouring pieces that look the same are joined into one run, so a plain line ends up as a
    // single run.
    if (!line.runs.empty() && line.runs.back().color == spanColor(si) &&
        line.runs.back().bold == spanBold(si)) {
      line.runs.back().text += s;
      line.runs.back().width += w;
    } else {
      // The line's width before this piece is where the new run starts.
      line.runs.push_back({s, spanColor(si), spanBold(si), line.width, w});
    }
    line.width += w;
  };
  auto endLine = [&] {
    // Spaces at the end of a broken line take no room.
    while (!line.runs.empty()) {
      TextLayoutRun& last = line.runs.back();
      const size_t keep = last.text.find_last_not_of(' ');
      // A run of spaces only is removed, and the one before it is then trimmed too.
      if (keep == std::string::npos) {
        line.width -= last.width;
        line.runs.pop_back();
        continue;
      }
      if (keep + 1 < last.text.size()) {
        last.text.resize(keep + 1);
        const float w = render::Fonts::MeasureWidth(last.text, in.fontSize, last.bold);
        line.width -= last.width - w;
        last.width = w;
      }
      break;
    }
    result.width = std::max(result.width, line.width);
    // Also reached with an empty line, so two '\n' in a row leave a blank line.
    result.lines.push_back(std::move(line));
    line = TextLayoutLine{};
  };

  const bool wrap = in.wrapWidth > 0.f;
  bool afterWrap = false;  // the current line began at a wrap, not at a '\n'
  auto wrapLine = [&] {
    endLine();
    afterWrap = true;
  };
  for (const Piece& p : pieces) {
    if (p.kind == Piece::Break) {
      endLine();
      afterWrap = false;
      continue;
    }
    const float w = measure(p.text, p.span);
    if (p.kind == Piece::Space) {
      if (afterWrap && line.runs.empty()) continue;  // no leading spaces on a wrapped line
      // Spaces are added even past the wrap width, since endLine trims them if the line ends
      // there.
      append(p.text, p.span, w);
      continue;
    }
    // The small margin keeps rounding in the summed widths from wrapping a text that just fits. At
    // a width of 100, a word of 60 and a space of 10 leave no room for a word of 50, so it wraps
    // and the first line shrinks to 60.
    if (!wrap || line.width + w <= in.wrapWidth + 0.01f) {
      append(p.text, p.span, w);
      continue;
    }
    // Wrapping an empty line would only add a blank one.
    if (line.width > 0.f) wrapLine();
    if (w <= in.wrapWidth + 0.01f) {
      append(p.text, p.span, w);
      continue;
    }
    // A word wider than the line breaks between characters.
    size_t i = 0;
    while (i < p.text.size()) {
      const size_t len = std::min(SequenceLength(p.text[i]), p.text.size() - i);
      const std::string ch = p.text.substr(i, len);
      const float cw = measure(ch, p.span);
      // A character wider than the whole line still goes on a line of its own, so the loop can't
      // stall.
      if (line.width > 0.f && line.width + cw > in.wrapWidth + 0.01f) wrapLine();
      append(ch, p.span, cw);
      i += len;
    }
  }
  // Empty text has no lines and no height, while "a\n" has two lines, the second empty.
  if (!pieces.empty()) endLine();
  result.height = result.lineHeight * static_cast<float>(result.lines.size());
  return result;
}

}  // namespace engine::ui

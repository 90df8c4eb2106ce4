#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/Math.h"

namespace engine::render {

// An axis-aligned rectangle in screen pixels (origin bottom-left, y up).
struct ScreenRect {
  float x = 0.f;
  float y = 0.f;
  float width = 0.f;
  float height = 0.f;

  constexpr bool operator==(const ScreenRect&) const = default;
  bool Contains(Vec2 p) const { return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height; }
  ScreenRect Intersect(const ScreenRect& o) const;
};

struct Vertex {
  Vec2 position;  // screen pixels
  Vec2 uv;        // 0..1 over the atlas page
  Color color;
  bool operator==(const Vertex&) const = default;
};

enum class CommandKind { Triangles, Text };

// One draw: a run of indexed triangles on one atlas page, or one text run.
struct DrawCommand {
  CommandKind kind = CommandKind::Triangles;
  int atlas = -1;  // -1: untextured (solid colour)
  bool grayscale = false;
  bool clipped = false;
  ScreenRect clip;
  int firstIndex = 0;
  int indexCount = 0;
  int text = -1;  // index into RenderList::texts
  bool operator==(const DrawCommand&) const = default;
};

struct TextRun {
  std::string utf8;
  int pixelSize = 0;  // font size in screen pixels
  bool bold = false;
  Color color;
  Vec2 topLeft;  // screen pixels
  bool operator==(const TextRun&) const = default;
};

// Everything a frame draws, back to front, in screen pixels. Built by the
// interface toolkit each frame; a backend draws it.
class RenderList {
 public:
  void Clear();

  // A textured (or, with atlas -1, solid) quad given by its four corners in
  // counter-clockwise order from bottom-left, and the matching uv corners.
  void AddQuad(int atlas, const Vec2 corners[4], const Vec2 uvs[4], Color color, bool grayscale = false);
  // A triangle fan around vertex 0 (radial fills, round shapes).
  void AddFan(int atlas, const std::vector<Vertex>& fan, bool grayscale = false);
  void AddText(TextRun run);

  // Clips the commands that follow to `rect` until PopClip.
  void PushClip(const ScreenRect& rect);
  void PopClip();

  const std::vector<Vertex>& vertices() const { return vertices_; }
  const std::vector<int>& indices() const { return indices_; }
  const std::vector<DrawCommand>& commands() const { return commands_; }
  const std::vector<TextRun>& texts() const { return texts_; }

  // The same draws in the same order: a window need not show it again.
  bool operator==(const RenderList&) const = default;

 private:
  DrawCommand& CommandFor(int atlas, bool grayscale);

  std::vector<Vertex> vertices_;
  std::vector<int> indices_;
  std::vector<DrawCommand> commands_;
  std::vector<TextRun> texts_;
  std::vector<ScreenRect> clipStack_;
};

}  // namespace engine::render

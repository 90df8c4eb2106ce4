#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/render/PixelImage.h"
#include "platform/render/Sprite.h"

namespace engine::art {

// Drawings kept from one run to the next. The procedural art takes far longer
// to draw than to copy, so a start takes its sprites from a file of earlier
// drawings. The file belongs to the art code of this build and to the content
// files the drawings follow (`Key`): a file of another key, or a damaged one, is ignored, the
// sprites are drawn again and `Save` writes the file anew.
class KeptArt {
 public:
  static constexpr std::string_view kFileName = "drawn-art.bin";

  // Keeps drawings in the file at `path` from now on, reading what it holds.
  static void Open(const std::filesystem::path& path);
  // Forgets the file and every drawing; sprites are drawn each time until the next Open.
  static void Close();
  static bool IsOpen();

  // The sprite `name` of `atlas` as kept, else drawn by `draw` (and kept when
  // a file is open). Nothing when `draw` knows no such sprite.
  using Drawer = std::function<std::optional<render::PixelImage>()>;
  static std::optional<render::PixelImage> Take(std::string_view atlas, std::string_view name,
                                                const Drawer& draw);
  // Writes the file when this run drew a sprite it did not hold. False, with a
  // logged reason, when the write fails.
  static bool Save();

  // Adds a file of the content folder (by name) whose text the drawings follow.
  static void KeyOnContent(const std::string& fileName);
  // The art code of this build and the content files in use, as one number.
  static std::uint64_t Key();
  // The sprites found in the file / drawn since the last Open.
  static int KeptCount();
  static int DrawnCount();
};

// Adds the sprite `name` to `atlas`, from the kept drawings when they have it.
void AddKept(render::SpriteAtlas& atlas, const std::string& name,
             const std::function<render::PixelImage()>& draw, render::SpriteBorder border = {});

}  // namespace engine::art

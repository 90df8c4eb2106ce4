#include "core/art/GameArt.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>

#include "core/art/DecorArt.h"
#include "core/art/ItemIcons.h"
#include "core/art/TitleArt.h"
#include "platform/ContentFolder.h"
#include "platform/art/DrawnArt.h"
#include "platform/art/KeptArt.h"
#include "platform/render/Sprite.h"

namespace mk::art {
namespace {

using engine::ContentFolder;
using render::PixelImage;
using render::SpriteBorder;

void AddTitleSprites(render::SpriteAtlas& ui) {
  // The title scenes and the loading curtain.
  AddKept(ui, "title_emblem", [] { return DrawTitleEmblem(256); });
  AddKept(ui, "title_ribbon", [] { return DrawTitleRibbon(); });
  // The backdrop in tiles: the software renderer draws very large textured
  // triangles wrongly, so each tile stays a fraction of the screen.
  // The whole backdrop is drawn only when a tile is missing from the kept drawings.
  std::optional<PixelImage> backdrop;
  for (int row = 0; row < kBackdropRows; ++row) {
    for (int col = 0; col < kBackdropColumns; ++col) {
      AddKept(ui, BackdropTileName(col, row), [&] {
        if (!backdrop) backdrop = DrawTitleBackdrop();
        const int tileW = backdrop->width() / kBackdropColumns, tileH = backdrop->height() / kBackdropRows;
        PixelImage tile(tileW, tileH);
        for (int y = 0; y < tileH; ++y)
          for (int x = 0; x < tileW; ++x) tile.Set(x, y, backdrop->At(col * tileW + x, row * tileH + y));
        return tile;
      });
    }
  }
  AddKept(ui, "curtain", [] { return DrawCurtain(); });
}

// Runs on every EnsureDrawnArt: draws once per run of the sprite registry.
void PaintGameArt() {
  if (render::Sprites::Atlas(kItemAtlas)) return;
  render::SpriteAtlas& items = render::Sprites::CreateAtlas(kItemAtlas);
  for (const char* currency : {"gold", "Gem", "Energy", "Exp"}) {
    AddKept(items, std::string("icon_") + currency, [currency] { return *DrawCurrencyIcon(currency); });
  }
  // Item icons are drawn on first use: a run needs only the few on screen.
  items.SetGenerator([](std::string_view name, SpriteBorder&) -> std::optional<PixelImage> {
    if (name.rfind("icon_", 0) != 0) return std::nullopt;
    const auto key = ParseItemId(name.substr(5));
    if (!key) return std::nullopt;
    return KeptArt::Take(kItemAtlas, name, [&] { return std::optional(DrawItemIcon(*key)); });
  });

  AddTitleSprites(*render::Sprites::Atlas(kInterfaceAtlas));
  SetShowcaseItems(KnownItemIds());

  render::SpriteAtlas& deco = render::Sprites::CreateAtlas(kDecorationAtlas);
  deco.SetGenerator([](std::string_view name, SpriteBorder&) -> std::optional<PixelImage> {
    const bool furniture = name.rfind("furniture_", 0) == 0, character = name.rfind("character_", 0) == 0;
    if (!furniture && !character) return std::nullopt;
    return KeptArt::Take(kDecorationAtlas, name, [&]() -> std::optional<PixelImage> {
      return furniture ? DrawFurniture(name.substr(10)) : DrawCharacter(name.substr(10));
    });
  });
}

}  // namespace

std::string BackdropTileName(int column, int row) {
  return "title_backdrop_" + std::to_string(column) + "_" + std::to_string(row);
}

std::vector<std::string> TitleSpriteNames() {
  std::vector<std::string> names{"title_emblem", "title_ribbon", "curtain"};
  for (int row = 0; row < kBackdropRows; ++row)
    for (int col = 0; col < kBackdropColumns; ++col) names.push_back(BackdropTileName(col, row));
  return names;
}

std::vector<std::string> KnownItemIds() {
  std::vector<std::string> ids;
  std::ifstream in(ContentFolder::File("Item_Data.json"));
  if (!in) return ids;
  const nlohmann::json table = nlohmann::json::parse(in, nullptr, false);
  if (!table.is_array()) return ids;
  for (const auto& row : table) {
    if (row.is_object() && row.contains("ID") && row["ID"].is_string())
      ids.push_back(row["ID"].get<std::string>());
  }
  return ids;
}

void RegisterGameArt() {
  KeptArt::KeyOnContent("Item_Data.json");  // the item icons follow the item table
  AddArtPainter(&PaintGameArt);
}

void EnsureGameArt() {
  RegisterGameArt();
  EnsureDrawnArt();
}

}  // namespace mk::art

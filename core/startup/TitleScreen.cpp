/*
 * Builds the title picture from atlas images, plain fills and text, adding the parts from back to
 * front: backdrop tiles, frame, emblem, ribbon, name and tagline. Everything hangs under the one
 * canvas that is returned, so destroying that object removes the whole picture. The caller's
 * sorting order decides what the picture covers. Nothing is updated after the function returns.
 */
#include "core/startup/TitleScreen.h"

#include <string>
#include <tuple>

#include "core/art/GameArt.h"
#include "platform/art/DrawnArt.h"
#include "platform/ui/UiFactory.h"

namespace mk {

engine::GameObject* BuildTitleScreen(const char* name, int sortingOrder) {
  namespace ui = engine::ui::factory;
  using engine::ui::Image;
  const char* atlas = engine::art::kInterfaceAtlas;
  auto* root = ui::MakeCanvas(name, sortingOrder)->gameObject();
  // Inside the frame: the software renderer samples pictures that run past the
  // screen's edge badly.
  auto* backdrop = engine::ui::RectTransform::Create("Backdrop", root);
  // The margin of 30 equals the width of the wooden strips below, so the backdrop ends where the
  // wood begins; change both together.
  backdrop->Stretch(30.f, 30.f, 30.f, 30.f);
  using art::kBackdropColumns;
  using art::kBackdropRows;
  for (int row = 0; row < kBackdropRows; ++row) {
    for (int col = 0; col < kBackdropColumns; ++col) {
      const std::string tileName = art::BackdropTileName(col, row);
      Image* tile = ui::MakeImage(backdrop->gameObject(), tileName, atlas, tileName, {0.5f, 0.5f}, {}, {});
      // The casts keep this from being an integer division, which would give 0 for each left edge.
      const float x0 = static_cast<float>(col) / kBackdropColumns,
                  x1 = static_cast<float>(col + 1) / kBackdropColumns;
      // Row 0 is the top row, but anchors count y from the bottom, hence the subtraction. With
      // four rows, row 0 would span 0.75 to 1 and row 3 would span 0 to 0.25.
      const float y0 = 1.f - static_cast<float>(row + 1) / kBackdropRows,
                  y1 = 1.f - static_cast<float>(row) / kBackdropRows;
      tile->rectTransform()->SetAnchors({x0, y0}, {x1, y1});
      tile->rectTransform()->SetSizeDelta({3.f, 3.f});  // overlapping, so no seam shows between tiles
      tile->rectTransform()->SetAnchoredPosition({});
      tile->raycastTarget = false;
    }
  }
  // A wooden frame with a gold inlay along the screen's edges.
  auto* frame = engine::ui::RectTransform::Create("Frame", root);
  frame->Stretch();
  const engine::Color wood{0.55f, 0.3f, 0.16f, 1.f}, gold{0.96f, 0.74f, 0.3f, 1.f};
  // Two nested rings: wood covers 0 to 30 from the edge and gold 30 to 38, over the backdrop's
  // outer 8. A strip is shortened by its inset at both ends, so the gold ones get a size delta of
  // -60 along their edge.
  for (auto [inset, width, colour] : {std::tuple{0.f, 30.f, wood}, {30.f, 8.f, gold}}) {
    // Each strip hugs one edge: anchored to it, as long as the screen is.
    const struct {
      const char* name;
      engine::Vec2 anchorMin, anchorMax, pivot, size, position;
    } sides[] = {
        {"Left", {0.f, 0.f}, {0.f, 1.f}, {0.f, 0.5f}, {width, -2.f * inset}, {inset, 0.f}},
        {"Right", {1.f, 0.f}, {1.f, 1.f}, {1.f, 0.5f}, {width, -2.f * inset}, {-inset, 0.f}},
        {"Bottom", {0.f, 0.f}, {1.f, 0.f}, {0.5f, 0.f}, {-2.f * inset, width}, {0.f, inset}},
        {"Top", {0.f, 1.f}, {1.f, 1.f}, {0.5f, 1.f}, {-2.f * inset, width}, {0.f, -inset}},
    };
    for (const auto& side : sides) {
      Image* strip = ui::MakeFill(frame->gameObject(),
                                  std::string(side.name) + (inset == 0.f ? "Wood" : "Inlay"), colour);
      engine::ui::RectTransform* rt = strip->rectTransform();
      rt->SetAnchors(side.anchorMin, side.anchorMax);
      rt->SetPivot(side.pivot);
      rt->SetSizeDelta(side.size);
      rt->SetAnchoredPosition(side.position);
      strip->raycastTarget = false;
    }
  }
  ui::MakeImage(root, "Emblem", atlas, "title_emblem", {0.5f, 0.5f}, {0.f, 330.f}, {620.f, 620.f})
      ->raycastTarget = false;
  ui::MakeImage(root, "Ribbon", atlas, "title_ribbon", {0.5f, 0.5f}, {0.f, -60.f}, {1000.f, 312.f})
      ->raycastTarget = false;
  // The same text is drawn twice. The dark copy comes first, 4 to the right of and 6 below the
  // white one, which gives a drop shadow.
  for (auto [objectName, offset, colour] :
       {std::tuple{"TitleShadow", engine::Vec2{4.f, -60.f}, engine::Color{0.35f, 0.08f, 0.05f, 0.8f}},
        {"Title", engine::Vec2{0.f, -54.f}, engine::Color::White()}}) {
    auto* title = ui::MakeText(root, objectName, "Marigold Kitchen", 92.f, {0.5f, 0.5f}, offset,
                               {900.f, 130.f}, colour);
    title->bold = true;
    title->alignment = engine::ui::TextAnchor::MiddleCenter;
    // Without wrapping, a name wider than its 900 box stays on one line instead of breaking across
    // the ribbon.
    title->wrap = false;
  }
  auto* tagline = ui::MakeText(root, "Tagline", "Merge, cook and serve", 54.f, {0.5f, 0.5f}, {0.f, -250.f},
                               {900.f, 80.f}, engine::Color{0.42f, 0.22f, 0.12f, 1.f});
  tagline->alignment = engine::ui::TextAnchor::MiddleCenter;
  tagline->bold = true;
  return root;
}

}  // namespace mk

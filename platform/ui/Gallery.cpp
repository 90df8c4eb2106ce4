/*
 * Builds a demonstration screen in code: registration hands a builder to the SceneManager, and
 * running that builder creates the canvases and fills them panel by panel. The functions that fill
 * the panels share no state; they take the safe-area object as parent and place themselves at
 * fixed offsets from its top, so the layout comes from the numbers rather than the call order. The
 * item page must exist before the item strip, because the strip's button needs the page to open.
 * Both click listeners hold that page through a Ref and look it up at click time.
 */
#include "platform/ui/Gallery.h"

#include <string>
#include <vector>

#include "platform/ParticleSystem.h"
#include "platform/Scene.h"
#include "platform/art/DrawnArt.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Image.h"
#include "platform/ui/Layout.h"
#include "platform/ui/ParticleGraphic.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/SafeArea.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiFactory.h"

namespace engine::ui {
namespace {

using namespace factory;

// Anchors are fractions of the parent with y growing upward, so 1 is the top edge and offsets that
// lead down from it are negative.
constexpr Vec2 kTop{0.5f, 1.f};
constexpr Vec2 kTopLeft{0.f, 1.f};
const Color kBrown = Color::FromRgb(0x5a3a26);

// Panels form a column through hand-written y and height pairs: the board at -180 with height 520
// ends at -700, and the item strip starts at -710. Changing one height therefore means shifting
// the panels below it.
Image* Panel(GameObject* parent, std::string name, float y, float height) {
  Image* p =
      MakeImage(parent, std::move(name), art::kInterfaceAtlas, "panel", kTop, {0.f, y}, {1020.f, height});
  p->type = Image::Type::Sliced;
  return p;
}

void Caption(GameObject* parent, std::string text) {
  Text* t =
      MakeText(parent, "Caption", std::move(text), 34.f, kTopLeft, {30.f, -14.f}, {970.f, 44.f}, kBrown);
  // The pivot moves to the text's own top left corner, and the position is then given again so
  // that the 30 and -14 are the final offset of that corner, whatever the pivot change did to it.
  t->rectTransform()->SetPivot({0.f, 1.f});
  t->rectTransform()->SetAnchoredPosition({30.f, -14.f});
  t->bold = true;
}

void TopBar(GameObject* safe) {
  Image* bar =
      MakeImage(safe, "TopBar", art::kInterfaceAtlas, "top_bar", kTop, {0.f, -10.f}, {1060.f, 150.f});
  bar->type = Image::Type::Sliced;
  RectTransform* row = RectTransform::Create("Currencies", bar->gameObject());
  // The side insets leave 1060 - 48 = 1012 units for the row; four slots of 236 with three gaps of
  // 16 need 992, so a wider slot or a fifth one would not fit.
  row->Stretch(24.f, 20.f, 24.f, 20.f);
  auto* layout = row->gameObject()->AddComponent<HorizontalLayoutGroup>();
  layout->spacing = 16.f;
  layout->childAlignment = TextAnchor::MiddleLeft;
  const char* names[] = {"icon_Exp", "icon_gold", "icon_Gem", "icon_Energy"};
  const char* values[] = {"12", "25,480", "340", "86/100"};
  // Icons and values are paired by index, so both arrays need an entry for each slot the loop
  // makes.
  for (int i = 0; i < 4; ++i) {
    Image* slot = MakeImage(row->gameObject(), std::string("Slot") + std::to_string(i), art::kInterfaceAtlas,
                            "bar_bg", {0.f, 0.5f}, {}, {236.f, 84.f});
    slot->type = Image::Type::Sliced;
    MakeImage(slot->gameObject(), "Icon", art::kItemAtlas, names[i], {0.f, 0.5f}, {10.f, 0.f}, {92.f, 92.f})
        ->rectTransform()
        ->SetPivot({0.f, 0.5f});
    Text* v = MakeText(slot->gameObject(), "Value", values[i], 32.f, {1.f, 0.5f}, {-14.f, 0.f}, {130.f, 60.f},
                       Color::White());
    v->rectTransform()->SetPivot({1.f, 0.5f});
    v->alignment = TextAnchor::MiddleRight;
    v->bold = true;
    v->wrap = false;
  }
}

// The board's 21 cells: one chain through its levels, then the first item of
// seven chains, then the producers and the currencies.
std::vector<std::string> BoardItems() {
  std::vector<std::string> ids;
  // Gives 2_1_1 up to 2_1_7. The order of the whole list matters, since Board chooses its overlays
  // and its selected cell by position, and the three groups of seven must add up to its 21 cells.
  for (int level = 1; level <= 7; ++level) ids.push_back("2_1_" + std::to_string(level));
  for (int chain : {3, 5, 6, 8, 9, 13, 14}) ids.push_back(std::to_string(chain) + "_1_1");
  for (const char* id : {"1_2_4", "4_2_4", "7_2_4", "12_2_4", "204_4_1", "206_4_1", "202_4_1"})
    ids.push_back(id);
  return ids;
}

void Board(GameObject* safe) {
  Image* panel = Panel(safe, "BoardPanel", -180.f, 520.f);
  Caption(panel->gameObject(), "Board: items, bubble, cobweb, carton, chest");
  RectTransform* grid = RectTransform::Create("Cells", panel->gameObject());
  // Each cell takes 132 units plus a gap of 4, hence the 136: seven columns need 7 * 132 + 6 * 4 =
  // 948 of the 952 units, and three rows need 404 of the 408.
  grid->Place(kTop, {0.f, -70.f}, {7 * 136.f, 3 * 136.f});
  grid->SetPivot({0.5f, 1.f});
  grid->SetAnchoredPosition({0.f, -70.f});
  auto* layout = grid->gameObject()->AddComponent<GridLayoutGroup>();
  layout->cellSize = {132.f, 132.f};
  layout->spacing = {4.f, 4.f};
  layout->constraint = GridLayoutGroup::Constraint::FixedColumnCount;
  layout->constraintCount = 7;
  const std::vector<std::string> ids = BoardItems();
  // Reads ids by position without a bounds check, so BoardItems must return at least 21 entries.
  for (int i = 0; i < 21; ++i) {
    // Row plus column decides the shade, which gives a checkerboard: cell 0 is plain, cell 7
    // starts the second row as the other shade, and cell 8 is plain again.
    Image* cell = MakeImage(grid->gameObject(), "Cell" + std::to_string(i), art::kInterfaceAtlas,
                            (i / 7 + i % 7) % 2 ? "cell_alt" : "cell", {0.5f, 0.5f}, {}, {132.f, 132.f});
    cell->type = Image::Type::Sliced;
    const std::string& id = ids[i];
    MakeImage(cell->gameObject(), "Item", art::kItemAtlas, "icon_" + id, {0.5f, 0.5f}, {}, {120.f, 120.f});
    // Shows one example of each cover on a fixed cell: the bubble lands on 2_1_4, the cobweb on
    // 6_1_1, the carton on 4_2_4 and the chest on 202_4_1. The other cells get nullptr and no
    // extra object.
    const char* overlay = i == 3    ? "bubble"
                          : i == 9  ? "cobweb"
                          : i == 15 ? "carton"
                          : i == 20 ? "chest"
                                    : nullptr;
    if (overlay)
      MakeImage(cell->gameObject(), "Overlay", art::kInterfaceAtlas, overlay, {0.5f, 0.5f}, {},
                {124.f, 124.f});
    if (i == 11) {
      Image* frame = MakeImage(cell->gameObject(), "Selected", art::kInterfaceAtlas, "frame_select",
                               {0.5f, 0.5f}, {}, {132.f, 132.f});
      frame->type = Image::Type::Sliced;
    }
  }
}

// A page over the gallery with every icon of the item table at once.
GameObject* ItemsPage() {
  // The 20 is higher than the 10 given to the hand and arrow canvas, which keeps this page above
  // them as well as above the main canvas.
  Canvas* canvas = MakeCanvas(kItemsPageName, 20);
  GameObject* root = canvas->gameObject();
  // Unlike the background in Build, this fill is not taken out of raycasting here, so it can catch
  // pointers that would otherwise reach the gallery behind the page.
  MakeFill(root, "Background", Color::FromRgb(0xf6e7cf));
  Text* title = MakeText(root, "Title", "Every item", 56.f, kTop, {0.f, -50.f}, {600.f, 90.f}, kBrown);
  title->bold = true;
  Button* back = MakeButton(root, "Back", "Back", "btn_red", kTopLeft, {30.f, -46.f}, {200.f, 90.f});
  // The listener belongs to a button inside the page it hides, so it keeps a Ref instead of a raw
  // pointer and does nothing when Get returns null.
  engine::Ref<GameObject> self(root);
  back->onClick.AddListener([self] {
    if (GameObject* page = self.Get()) page->SetActive(false);
  });
  RectTransform* grid = RectTransform::Create("Icons", root);
  // Twelve columns of 86 with gaps of 2 need 1054 of the 1056 units. The height of 1720 holds 19
  // full rows, or 228 icons; nothing here limits the list to that number.
  grid->Place(kTop, {0.f, -170.f}, {12 * 88.f, 1720.f});
  grid->SetPivot({0.5f, 1.f});
  grid->SetAnchoredPosition({0.f, -170.f});
  auto* layout = grid->gameObject()->AddComponent<GridLayoutGroup>();
  layout->cellSize = {86.f, 86.f};
  layout->spacing = {2.f, 2.f};
  layout->constraint = GridLayoutGroup::Constraint::FixedColumnCount;
  layout->constraintCount = 12;
  for (const std::string& id : art::ShowcaseItems()) {
    MakeImage(grid->gameObject(), id, art::kItemAtlas, "icon_" + id, {0.5f, 0.5f}, {}, {86.f, 86.f})
        ->raycastTarget = false;
  }
  // The page starts hidden and stays alive, so opening and closing it only switches the active
  // flag and never rebuilds the icons.
  root->SetActive(false);
  return root;
}

void ItemStrip(GameObject* safe, GameObject* itemsPage) {
  Image* panel = Panel(safe, "ItemsPanel", -710.f, 200.f);
  Caption(panel->gameObject(), "Every item (scroll, snaps to an icon)");
  Button* all = MakeButton(panel->gameObject(), "AllItems", "See all", "btn_yellow", {1.f, 1.f},
                           {-24.f, -8.f}, {180.f, 52.f});
  // Captures a Ref by value because the listener runs long after this function has returned; a
  // page that is gone by then makes the click do nothing.
  all->onClick.AddListener([page = engine::Ref<GameObject>(itemsPage)] {
    if (GameObject* p = page.Get()) p->SetActive(true);
  });
  RectTransform* view = RectTransform::Create("Viewport", panel->gameObject());
  // The vertical insets of 16 and 64 leave 120 of the panel's 200 units, enough for the 110 unit
  // icons, with the larger inset keeping the view clear of the caption.
  view->Stretch(20.f, 16.f, 20.f, 64.f);
  view->gameObject()->AddComponent<RectMask2D>();
  // The faint fill also gives the viewport a graphic that takes pointer rays, so a drag can begin
  // in the gaps between icons.
  view->gameObject()->AddComponent<Image>()->color = Color{0.f, 0.f, 0.f, 0.06f};
  RectTransform* content = RectTransform::Create("Content", view->gameObject());
  // Anchored along the viewport's left edge with the pivot on that same edge, the content grows to
  // the right as its width increases, and the first icon stays at the start.
  content->SetAnchors({0.f, 0.f}, {0.f, 1.f});
  content->SetPivot({0.f, 0.5f});
  content->SetAnchoredPosition({});
  auto* layout = content->gameObject()->AddComponent<HorizontalLayoutGroup>();
  layout->spacing = 6.f;
  layout->childAlignment = TextAnchor::MiddleLeft;
  layout->padding = {6.f, 6.f, 0.f, 0.f};
  // The width is not written anywhere: the layout group works out what its icons, gaps and padding
  // need, and the fitter applies that as the content's width, which gives the scroll its range.
  auto* fitter = content->gameObject()->AddComponent<ContentSizeFitter>();
  fitter->horizontalFit = ContentSizeFitter::FitMode::PreferredSize;
  for (const std::string& id : art::ShowcaseItems()) {
    MakeImage(content->gameObject(), id, art::kItemAtlas, "icon_" + id, {0.f, 0.5f}, {}, {110.f, 110.f});
  }
  auto* scroll = view->gameObject()->AddComponent<ScrollRect>();
  scroll->content = content;
  scroll->vertical = false;
  scroll->snapToChildren = true;
}

void Widgets(GameObject* safe) {
  Image* panel = Panel(safe, "WidgetsPanel", -930.f, 470.f);
  GameObject* p = panel->gameObject();
  Caption(p, "Buttons, toggle, slider, text input, fills, grey look");
  MakeButton(p, "PlayButton", "Play", "btn_green", kTopLeft, {30.f, -70.f}, {230.f, 100.f});
  MakeButton(p, "ShopButton", "Shop", "btn_blue", kTopLeft, {280.f, -70.f}, {230.f, 100.f});
  MakeButton(p, "CloseButton", "Close", "btn_red", kTopLeft, {530.f, -70.f}, {230.f, 100.f});
  Button* off =
      MakeButton(p, "DisabledButton", "Locked", "btn_gray", kTopLeft, {780.f, -70.f}, {210.f, 100.f});
  off->interactable = false;

  Image* toggleBack =
      MakeImage(p, "Toggle", art::kInterfaceAtlas, "toggle_off", kTopLeft, {40.f, -200.f}, {120.f, 70.f});
  auto* toggle = toggleBack->gameObject()->AddComponent<Toggle>();
  // The "on" picture is a child covering the "off" picture with the same size, so showing or
  // hiding this one graphic is enough to switch the look.
  toggle->graphic = MakeImage(toggleBack->gameObject(), "On", art::kInterfaceAtlas, "toggle_on", {0.5f, 0.5f},
                              {}, {120.f, 70.f});
  toggle->SetIsOn(true, false);
  toggle->tint = false;

  Image* track =
      MakeImage(p, "Slider", art::kInterfaceAtlas, "bar_bg", kTopLeft, {220.f, -215.f}, {360.f, 40.f});
  track->type = Image::Type::Sliced;
  auto* slider = track->gameObject()->AddComponent<Slider>();
  // The fill is created without a size and handed to the slider as its fillRect. Fill and handle
  // are both assigned before SetValue, so the slider already has them when the 0.6 arrives.
  Image* fill = MakeImage(track->gameObject(), "Fill", art::kInterfaceAtlas, "bar_fill", {0.f, 0.f}, {}, {});
  fill->type = Image::Type::Sliced;
  slider->fillRect = fill->rectTransform();
  slider->handleRect = MakeImage(track->gameObject(), "Handle", art::kInterfaceAtlas, "slider_handle",
                                 {0.f, 0.5f}, {}, {60.f, 60.f})
                           ->rectTransform();
  slider->SetValue(0.6f, false);
  slider->tint = false;

  Image* box =
      MakeImage(p, "NameInput", art::kInterfaceAtlas, "panel_dark", kTopLeft, {650.f, -195.f}, {340.f, 80.f});
  box->type = Image::Type::Sliced;
  auto* input = box->gameObject()->AddComponent<InputField>();
  input->tint = false;
  // The typed text and the placeholder share the same centre and size, so one stands exactly where
  // the other would; 290 units inside a 340 unit box leave 25 on either side.
  input->textComponent =
      MakeText(box->gameObject(), "Text", "", 34.f, {0.5f, 0.5f}, {}, {290.f, 60.f}, Color::White());
  input->textComponent->alignment = TextAnchor::MiddleLeft;
  input->placeholder = MakeText(box->gameObject(), "Placeholder", "Gift code", 34.f, {0.5f, 0.5f}, {},
                                {290.f, 60.f}, Color{1.f, 1.f, 1.f, 0.5f});
  input->placeholder->alignment = TextAnchor::MiddleLeft;

  Image* bar = MakeImage(p, "FillHorizontal", "", "", kTopLeft, {40.f, -340.f}, {360.f, 36.f});
  bar->color = Color::FromRgb(0x6fbf4a);
  bar->type = Image::Type::Filled;
  // The fill origin keeps its default of 0, which is the left edge here, so 0.65 covers the first
  // 234 of the 360 units.
  bar->fillMethod = Image::FillMethod::Horizontal;
  bar->fillAmount = 0.65f;
  Image* vertical =
      MakeImage(p, "FillVertical", art::kItemAtlas, "icon_Energy", kTopLeft, {440.f, -310.f}, {110.f, 110.f});
  vertical->type = Image::Type::Filled;
  vertical->fillMethod = Image::FillMethod::Vertical;
  vertical->fillAmount = 0.5f;
  Image* radial =
      MakeImage(p, "FillRadial", art::kItemAtlas, "icon_gold", kTopLeft, {590.f, -310.f}, {110.f, 110.f});
  radial->type = Image::Type::Filled;
  radial->fillMethod = Image::FillMethod::Radial360;
  // Origin 2 starts the sweep at the top, and the default direction is clockwise: 0.7 of a turn is
  // 252 degrees, so the open part lies at the upper left and reaches slightly below the left
  // edge's middle.
  radial->fillOrigin = 2;
  radial->fillAmount = 0.7f;
  Image* gray =
      MakeImage(p, "GrayIcon", art::kItemAtlas, "icon_Gem", kTopLeft, {740.f, -310.f}, {110.f, 110.f});
  // Gray returns one shared static material, so it must not be deleted or treated as belonging to
  // this image.
  gray->material = Material::Gray();
  MakeImage(p, "Missing", "UI.spriteatlas", "no_such_sprite", kTopLeft, {890.f, -320.f}, {90.f, 90.f});
}

void Texts(GameObject* safe) {
  Image* panel = Panel(safe, "TextPanel", -1420.f, 250.f);
  Caption(panel->gameObject(), "Text: wrapping and colour tags");
  // The tags are part of the string and take no room of their own once parsed; the paragraph wraps
  // within the 960 unit width.
  Text* t = MakeText(
      panel->gameObject(), "Paragraph",
      "Merge two equal items to make the next one. Finish <color=#005ed2>four orders</color> to reach "
      "<color=#BC9072>(Level: 3)</color> and open the <b>restaurant</b>.",
      36.f, kTop, {0.f, -70.f}, {960.f, 170.f}, kBrown);
  t->rectTransform()->SetPivot({0.5f, 1.f});
  t->rectTransform()->SetAnchoredPosition({0.f, -70.f});
}

void Restaurant(GameObject* safe) {
  Image* panel = Panel(safe, "RestaurantPanel", -1680.f, 230.f);
  Caption(panel->gameObject(), "Furniture and characters");
  const char* furniture[] = {"furniture_1_100_1", "furniture_1_101_2", "furniture_1_102_1",
                             "furniture_1_103_3"};
  // Pieces start every 160 units from 40, so the last one covers 520 to 660 and leaves room for
  // the people, who start at 690.
  for (int i = 0; i < 4; ++i) {
    MakeImage(panel->gameObject(), furniture[i], art::kDecorationAtlas, furniture[i], kTopLeft,
              {40.f + i * 160.f, -66.f}, {140.f, 140.f});
  }
  // Sparkles over the plant, from the particle stand-in.
  RectTransform* sparkles = RectTransform::Create("Sparkles", panel->gameObject());
  // An x of 390 falls within the third piece, which spans 360 to 500, so moving the furniture row
  // means moving this emitter too.
  sparkles->Place(kTopLeft, {390.f, -110.f}, {10.f, 10.f});
  auto* particles = sparkles->gameObject()->AddComponent<ParticleSystem>();
  particles->loop = true;
  particles->startSpeed = 60.f;
  particles->emissionRate = 12.f;
  sparkles->gameObject()->AddComponent<ParticleGraphic>()->size = 26.f;
  const char* people[] = {"character_host", "character_customer_1", "character_customer_2"};
  // The last person starts at 690 + 2 * 105 = 900 and ends at 1000, just inside the panel's width
  // of 1020.
  for (int i = 0; i < 3; ++i) {
    MakeImage(panel->gameObject(), people[i], art::kDecorationAtlas, people[i], kTopLeft,
              {690.f + i * 105.f, -66.f}, {100.f, 150.f});
  }
}

void Overlay() {
  Canvas* overlay = MakeCanvas("GalleryOverlay", 10);
  // The hand and the arrow lie over working widgets, so both give up pointer rays and let clicks
  // through to what is beneath.
  MakeImage(overlay->gameObject(), "Hand", art::kInterfaceAtlas, "hand", {0.5f, 0.5f}, {-330.f, -205.f},
            {96.f, 128.f})
      ->raycastTarget = false;
  MakeImage(overlay->gameObject(), "Arrow", art::kInterfaceAtlas, "arrow", {0.5f, 0.5f}, {-370.f, -20.f},
            {64.f, 64.f})
      ->raycastTarget = false;
}

// The Scene argument is unnamed because nothing here needs it; it is kept to match the builder
// signature that RegisterBuiltIn receives.
void Build(Scene&) {
  Canvas* canvas = MakeCanvas("GalleryCanvas");
  GameObject* root = canvas->gameObject();
  MakeFill(root, "Background", Color::FromRgb(0xf6e7cf))->raycastTarget = false;
  // The background hangs on the root and fills the whole canvas, while the panels go under this
  // object and follow the safe area.
  RectTransform* safe = RectTransform::Create("SafeArea", root);
  safe->gameObject()->AddComponent<SafeArea>();
  TopBar(safe->gameObject());
  Board(safe->gameObject());
  GameObject* itemsPage = ItemsPage();
  ItemStrip(safe->gameObject(), itemsPage);
  Widgets(safe->gameObject());
  Texts(safe->gameObject());
  Restaurant(safe->gameObject());
  Overlay();
}

}  // namespace

void RegisterGalleryScene() {
  // The check makes repeated calls harmless, and a scene already registered under this name is
  // kept.
  if (!SceneManager::HasBuiltIn(kGallerySceneName)) SceneManager::RegisterBuiltIn(kGallerySceneName, Build);
}

}  // namespace engine::ui

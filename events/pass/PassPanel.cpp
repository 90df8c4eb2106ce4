/*
 * Builds and redraws the one panel that serves every season pass, whatever its number of tracks or
 * levels. Spawn lays out header, level rows, buy buttons and start layer once from a PassModel,
 * then keeps a copy of the model in the panel. From then on Refresh asks that model for current
 * values and only switches or refills what Spawn made; it runs at opening, on each countdown tick
 * and after a successful claim. Live holds the current panel so that a second opening finds it.
 */
#include "events/pass/PassPanel.h"

#include <fmt/format.h>

#include <algorithm>

#include "core/devtools/CheatAccess.h"
#include "core/store/DataController.h"
#include "events/common/EventCountdownText.h"
#include "events/common/PassTrack.h"
#include "monetization/store/PackController.h"
#include "monetization/store/WexelIAPButton.h"
#include "platform/art/DrawnArt.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/UiFactory.h"
#include "ui/Palette.h"
#include "ui/cell/DisplayItem.h"
#include "ui/hub/UIController.h"
#include "ui/popup/PopupView.h"

namespace mk {

namespace {

namespace ui = engine::ui::factory;
using engine::Color;
using engine::GameObject;
using engine::Vec2;

// Distance from one row's top to the next; the visible plate is lower by kRowGap, 190 - 12 = 178.
constexpr float kRowHeight = 190.f;
constexpr float kRowGap = 12.f;  // between two rows
// The view holds whole rows, so none shows cut in half at rest.
constexpr float kViewHeight = kRowHeight * 5;
constexpr float kPanelWidth = 1000.f;

// The reference can outlive its panel, so readers must allow for a null from Get.
engine::Ref<PassPanel>& Live() {
  static engine::Ref<PassPanel> panel;
  return panel;
}

// Makes a bar with its frame and returns the fill, the part callers change later. It starts at 0
// and takes no raycasts.
engine::ui::Image* Bar(GameObject* parent, const char* name, Vec2 at, Vec2 size) {
  auto* back = ui::MakeImage(parent, name, engine::art::kInterfaceAtlas, "bar_bg", {0.5f, 0.5f}, at, size);
  back->type = engine::ui::Image::Type::Sliced;
  back->raycastTarget = false;
  auto* fill = ui::MakeImage(back->gameObject(), "Fill", engine::art::kInterfaceAtlas, "bar_fill",
                             {0.5f, 0.5f}, {}, size);
  fill->type = engine::ui::Image::Type::Filled;
  fill->fillMethod = engine::ui::Image::FillMethod::Horizontal;
  fill->fillAmount = 0.f;
  fill->raycastTarget = false;
  return fill;
}

// Centre of a track's column. The columns share 700 units that start 250 right of the panel's left
// edge, which leaves room for the level number. Three tracks land at about -133, 100 and 333, two
// tracks at -75 and 275; headings and cells both use this, so they stay aligned.
float TrackX(std::size_t track, std::size_t tracks) {
  const float span = kPanelWidth - 300.f;
  return -kPanelWidth / 2 + 250.f + span * (static_cast<float>(track) + 0.5f) / static_cast<float>(tracks);
}

}  // namespace

PassPanel* PassPanel::Current() { return Live().Get(); }

PassPanel* PassPanel::Spawn(const PassModel& model) {
  // A panel that is still open is returned as it is and the given model is ignored. One that is
  // closing does not count, so a new panel may be built while the old one is on its way out.
  if (auto* open = Current(); open && !open->IsClosing()) return open;
  PopupView view = PopupView::Build(model.name, model.title, {kPanelWidth, 1650.f}, true);
  auto* panel = view.root->AddComponent<PassPanel>();
  panel->model = model;
  Live() = engine::Ref<PassPanel>(panel);
  popup::Bind<PassPanel>(view.close, panel, [](PassPanel& p) { p.OnClickClose(); });
  GameObject* p = view.panel;

  // Header: countdown, level and the progress of the current level.
  panel->txtCountdown = popup::Label(p, "TxtCountdown", "", 40.f, {0.f, 690.f}, {600.f, 60.f});
  panel->txtLevelDecor = popup::Label(p, "TxtLevelDecor", "1", 56.f, {-380.f, 610.f}, {120.f, 90.f});
  panel->txtLevelDecor.Get()->bold = true;
  panel->imgProgressDecor = Bar(p, "ImgProgressDecor", {40.f, 610.f}, {620.f, 56.f});
  panel->txtProgressDecor =
      popup::Label(p, "TxtProgressDecor", "", 38.f, {40.f, 610.f}, {600.f, 56.f}, Color::White());
  auto* ticket = ui::MakeImage(p, "TicketIcon", DisplayItem::kIconAtlas, "icon_MiniTicket", {0.5f, 0.5f},
                               {390.f, 610.f}, {90.f, 90.f});
  ticket->raycastTarget = false;
  // Track names double as object names and as translation key endings, with the name itself as the
  // fallback text.
  for (std::size_t t = 0; t < model.tracks.size(); ++t) {
    auto* heading = popup::Label(p, "Heading" + model.tracks[t],
                                 popup::Tr("txt_track_" + model.tracks[t], model.tracks[t]), 40.f,
                                 {TrackX(t, model.tracks.size()), 530.f}, {240.f, 60.f});
    heading->bold = true;
  }

  // The level rows in a scrolled list.
  auto* viewport = engine::ui::RectTransform::Create("Viewport", p);
  viewport->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
  viewport->SetSizeDelta({kPanelWidth - 60.f, kViewHeight});
  viewport->SetAnchoredPosition({0.f, -20.f});
  viewport->gameObject()->AddComponent<engine::ui::RectMask2D>();
  viewport->gameObject()->AddComponent<engine::ui::Image>()->color = Color{0.f, 0.f, 0.f, 0.05f};
  auto* content = engine::ui::RectTransform::Create("Content", viewport->gameObject());
  content->SetAnchors({0.5f, 1.f}, {0.5f, 1.f});
  content->SetPivot({0.5f, 1.f});
  // Fixes the number of rows for the life of the panel. A model without requirements gives an
  // empty list.
  const auto levels = model.requirements ? model.requirements().size() : 0;
  content->SetSizeDelta({kPanelWidth - 60.f, kRowHeight * static_cast<float>(levels)});
  content->SetAnchoredPosition({});
  auto* scroll = viewport->gameObject()->AddComponent<engine::ui::ScrollRect>();
  scroll->content = content;
  scroll->horizontal = false;
  scroll->movementType = engine::ui::ScrollRect::MovementType::Clamped;

  // Row i is placed at -190 * i - 6 and is 178 high, so neighbouring rows stay 12 apart. Names
  // count from 0, the printed level from 1.
  for (std::size_t i = 0; i < levels; ++i) {
    auto* rowImage = ui::MakeImage(content->gameObject(), "Row_" + std::to_string(i),
                                   engine::art::kInterfaceAtlas, i % 2 ? "cell_alt" : "cell", {0.5f, 1.f},
                                   {0.f, -kRowHeight * static_cast<float>(i) - kRowGap * 0.5f},
                                   {kPanelWidth - 80.f, kRowHeight - kRowGap});
    rowImage->type = engine::ui::Image::Type::Sliced;
    GameObject* row = rowImage->gameObject();
    Row r;
    auto* level = popup::Label(row, "TxtLevel", std::to_string(i + 1), 54.f, {-kPanelWidth / 2 + 110.f, 20.f},
                               {120.f, 80.f});
    level->bold = true;
    r.fill = Bar(row, "ImgFill", {-kPanelWidth / 2 + 110.f, -50.f}, {130.f, 24.f});
    for (std::size_t t = 0; t < model.tracks.size(); ++t) {
      const float x = TrackX(t, model.tracks.size());
      auto* cellImage = ui::MakeImage(row, model.tracks[t], engine::art::kInterfaceAtlas, "panel",
                                      {0.5f, 0.5f}, {x, 0.f}, {220.f, kRowHeight - 30.f});
      cellImage->type = engine::ui::Image::Type::Sliced;
      GameObject* cell = cellImage->gameObject();
      Cell c;
      // The coin is only a starting picture; Refresh replaces it when the cell has a reward.
      c.icon = ui::MakeImage(cell, "Icon", DisplayItem::kIconAtlas, "icon_Coin", {0.5f, 0.5f}, {-40.f, 20.f},
                             {100.f, 100.f});
      c.icon.Get()->preserveAspect = true;
      c.icon.Get()->raycastTarget = false;
      popup::Label(cell, "TxtCount", "", 36.f, {50.f, 20.f}, {100.f, 60.f});
      // Claim button, tick and lock are made at the same place and size, and Refresh decides which
      // one is seen.
      auto* claim = popup::Button(cell, "BtnClaim", popup::Tr("txt_claim", "Claim"), "btn_green",
                                  {0.f, -45.f}, {180.f, 66.f});
      const int track = static_cast<int>(t);
      const int lvl = static_cast<int>(i);
      // The panel redraws only when the model accepts the claim; a refused one leaves it as it
      // was.
      popup::Bind<PassPanel>(claim, panel, [track, lvl](PassPanel& self) {
        if (self.model.claim && self.model.claim(track, lvl)) self.Refresh();
      });
      c.claim = claim->gameObject();
      auto* tick = popup::Label(cell, "Tick", "OK", 40.f, {0.f, -45.f}, {180.f, 66.f}, palette::kTakenInk);
      tick->bold = true;
      c.tick = tick->gameObject();
      auto* lock = ui::MakeImage(cell, "Lock", engine::art::kInterfaceAtlas, "btn_gray", {0.5f, 0.5f},
                                 {0.f, -45.f}, {180.f, 66.f});
      lock->type = engine::ui::Image::Type::Sliced;
      lock->color = Color{1.f, 1.f, 1.f, 0.85f};
      popup::Label(lock->gameObject(), "TxtLock", popup::Tr("txt_locked", "Locked"), 32.f, {}, {170.f, 60.f},
                   Color::White());
      c.lock = lock->gameObject();
      r.cells.push_back(c);
    }
    panel->rows_.push_back(std::move(r));
  }

  // Buy buttons of the paid tracks: store buttons; what a purchase owns is
  // recorded by the purchase grant, and the panel redraws.
  float x = -200.f;
  // Starts at 1 because track 0 is the free one.
  for (std::size_t t = 1; t < model.tracks.size(); ++t) {
    const std::string product = model.product ? model.product(static_cast<int>(t)) : "";
    if (product.empty()) continue;
    // Built inactive: the store button and the pack handler read their
    // product when they wake.
    auto* holder = engine::ui::RectTransform::Create("Buy" + model.tracks[t], p);
    holder->gameObject()->SetActive(false);
    holder->SetAnchoredPosition({model.tracks.size() == 2 ? 0.f : x, -640.f});
    auto* buy = popup::Button(holder->gameObject(), "BtnBuy" + model.tracks[t],
                              popup::Tr("txt_unlock_" + model.tracks[t], "Unlock " + model.tracks[t]),
                              "btn_yellow", {0.f, 0.f}, {380.f, 120.f});
    // What it unlocks above, what it costs below.
    auto* label = buy->gameObject()->FindChild("Label")->GetComponent<engine::ui::Text>();
    label->fontSize = 34.f;
    label->rectTransform()->Stretch(12.f, 56.f, 12.f, 6.f);
    auto* price =
        popup::Label(buy->gameObject(), "TxtPrice", "", 40.f, {0.f, -28.f}, {356.f, 56.f}, Color::White());
    price->bold = true;
    auto* iap = buy->gameObject()->AddComponent<WexelIAPButton>();
    iap->productId = product;
    iap->priceTextTMP = price;
    auto* pack = holder->gameObject()->AddComponent<PackController>();
    pack->packId = product;
    pack->packWhere = model.name;
    holder->gameObject()->SetActive(true);
    // Refresh reads entry b as track b + 1, so the order has to stay that of the tracks, and a
    // track without a product may not come before one that is sold.
    panel->buyButtons_.emplace_back(holder->gameObject());
    x += 400.f;
  }
  // Developer tickets, only on a test device with its cheats switched on.
  if (model.developerTickets && CheatAccess::IsCheatActive()) {
    auto* debug = popup::Button(p, "BtnDebugAddTickets", "+10", "btn_gray", {380.f, -760.f}, {200.f, 80.f});
    // The model can refuse the tickets, for instance at the cap, and then nothing is redrawn.
    popup::Bind<PassPanel>(debug, panel, [](PassPanel& self) {
      if (self.model.developerTickets(10)) self.Refresh();
    });
  }
  // The list opens at the level being played, one row above it.
  const int current = model.level ? model.level() : 0;
  // With 30 levels the content is 5700 high and the view 950, which hides 4750. Level 10 wants an
  // offset of 190 * 9 = 1710, so the position is 1 - 1710 / 4750 = 0.64, where 1 is the top. Level
  // 0 is held at the top and level 29 at the bottom.
  const float hidden = kRowHeight * static_cast<float>(levels) - kViewHeight;
  // Five levels or fewer fit the view; without this test the clamp would get a reversed range or
  // the division a zero.
  if (hidden > 0) {
    const float offset = std::clamp(kRowHeight * static_cast<float>(current - 1), 0.f, hidden);
    scroll->SetNormalizedPosition({0.f, 1.f - offset / hidden});
  }
  // An invisible layer that closes on a tap. It stays inactive until the pass's open function
  // shows it.
  auto* start = ui::MakeFill(p, "StartLayer", Color{0.f, 0.f, 0.f, 0.f});
  popup::Label(start->gameObject(), "TxtStart", popup::Tr("txt_pass_start", "A new season has begun!"), 56.f,
               {0.f, 0.f}, {900.f, 200.f}, Color::White());
  auto* startButton = start->gameObject()->AddComponent<engine::ui::Button>();
  startButton->targetGraphic = start;
  engine::Ref<GameObject> startRef(start->gameObject());
  startButton->onClick.AddListener([startRef] { EventPanelBase::CloseLayer(startRef.Get()); });
  start->gameObject()->SetActive(false);
  panel->startLayer = start->gameObject();

  auto* countdown = view.root->AddComponent<EventCountdownText>();
  countdown->text = panel->txtCountdown;
  countdown->target = model.end;
  engine::Ref<PassPanel> self(panel);
  // Goes through a reference rather than the raw pointer, so a tick that comes after the panel is
  // gone does nothing.
  countdown->onTick = [self] {
    if (auto* live = self.Get()) live->Refresh();
  };
  if (auto* hub = UIController::Current(); hub && hub->GridObject) {
    if (auto* grid = hub->GridObject.Get()) grid->SetActive(false);
  }
  // Filled before it is shown, so no placeholder or overlapping claim, tick and lock appear.
  panel->Refresh();
  panel->OnShow(PanelType::none);
  // Raised here and lowered in OnClickClose; another way of closing the panel has to lower it too.
  if (auto* data = DataController::Existing()) data->showPopup = true;
  return panel;
}

// Redraws everything that depends on progress. Once requirements is set, tickets, level, status,
// owned and hence the whole progress part are called without a test, and calling an empty
// std::function throws, so a model has to provide them. cell and canBuy may be left out.
void PassPanel::Refresh() {
  if (!model.requirements) return;
  const auto r = model.requirements();
  const int tickets = model.tickets();
  const int level = model.level();
  const auto counter = PassTrack::CounterFor(r, tickets, level, model.maxText);
  if (auto* t = txtProgressDecor.Get()) t->text = counter.text;
  if (auto* t = txtLevelDecor.Get()) t->text = std::to_string(counter.levelShown);
  if (auto* f = imgProgressDecor.Get()) f->fillAmount = counter.fill;
  // Stops at the shorter list, so a table that changed its length while the panel is open cannot
  // run past the rows.
  for (std::size_t i = 0; i < rows_.size() && i < r.size(); ++i) {
    auto& row = rows_[i];
    // Requirements are running totals, so a row fills from the previous total to its own. With
    // totals 5 and 15 and 9 tickets, row 0 gives 9 / 5, clamped to 1, and row 1 gives (9 - 5) /
    // (15 - 5) = 0.4. The max keeps two equal totals from dividing by zero.
    const int from = i == 0 ? 0 : r[i - 1];
    const float fill = static_cast<float>(tickets - from) / static_cast<float>(std::max(1, r[i] - from));
    if (auto* f = row.fill.Get()) f->fillAmount = std::clamp(fill, 0.f, 1.f);
    for (std::size_t t = 0; t < row.cells.size(); ++t) {
      auto& c = row.cells[t];
      const int track = static_cast<int>(t);
      const int lvl = static_cast<int>(i);
      const auto rewards = model.cell ? model.cell(track, lvl) : nlohmann::json();
      // Only the first reward of a cell is drawn, though a claim may hold more. An empty cell
      // keeps the picture it had.
      if (auto* icon = c.icon.Get(); icon && rewards.is_array() && !rewards.empty()) {
        icon->SetSprite(DisplayItem::kIconAtlas,
                        "icon_" + rewards[0].value("typeReward", std::string("Coin")));
        if (auto* count = icon->gameObject()->parent()->FindChild("TxtCount")) {
          if (auto* text = count->GetComponent<engine::ui::Text>())
            text->text = "x" + std::to_string(rewards[0].value("number", 0));
        }
      }
      const int status = model.status(track, lvl);
      const bool owned = model.owned(track);
      // For status 0, 1 and 2 exactly one of the three shows. Status 1 gives the claim button when
      // the track is owned and the lock when it is not; status 2 gives the tick either way; status
      // 0 gives the lock.
      if (auto* o = c.claim.Get()) o->SetActive(owned && status == 1);
      if (auto* o = c.tick.Get()) o->SetActive(status == 2);
      if (auto* o = c.lock.Get()) o->SetActive(status != 2 && (!owned || status == 0));
    }
  }
  for (std::size_t b = 0; b < buyButtons_.size(); ++b) {
    if (auto* o = buyButtons_[b].Get()) {
      const int track = static_cast<int>(b) + 1;
      o->SetActive(!model.owned(track));
      // A bought track loses its button altogether; one that cannot be bought now keeps it, greyed
      // out of use. A model without canBuy never enables it.
      if (auto* button = o->GetComponentInChildren<engine::ui::Button>(true))
        button->interactable = model.canBuy && model.canBuy(track);
    }
  }
}

void PassPanel::OnClickClose() {
  ClosePanel();
  if (auto* data = DataController::Existing()) data->showPopup = false;
}

void PassPanel::OnDestroy() {
  EventPanelBase::OnDestroy();
  // Cleared only when it still names this panel, because a newer one may have been spawned while
  // this one was closing.
  if (Live().Get() == this) Live() = {};
}

}  // namespace mk

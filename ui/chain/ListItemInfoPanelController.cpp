/*
 * Shows the merge chain of an item in a popup: where the item comes from, its levels and, for some
 * types, what it drops. Spawn builds the window with empty containers, and OnShow then has
 * SetUpData fill them. SetUpData clears the cells of an earlier item first, so one panel can be
 * filled again. On the way it notes two positions, which OnClick_Find later hands to the hub for
 * the find effect. The hub counts the open chain popups: Spawn raises the count and OnHide lowers
 * it.
 */
#include "ui/chain/ListItemInfoPanelController.h"

#include <algorithm>
#include <set>

#include "core/registry/ResourceHelper.h"
#include "core/services/BoardServices.h"
#include "core/store/DataController.h"
#include "platform/Application.h"
#include "platform/art/DrawnArt.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Layout.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiFactory.h"
#include "ui/cell/DisplayItem.h"
#include "ui/hub/UIController.h"
#include "ui/popup/PopupView.h"

namespace mk {
namespace {

namespace ui = engine::ui::factory;
using engine::Vec2;

constexpr Vec2 kCell{170.f, 170.f};

// Empty pieces are dropped, so "a,,b" and "a,b," both give a and b. The loop also runs with start
// equal to the size, which happens after a trailing comma and is still a valid start for substr.
std::vector<std::string> Split(const std::string& text) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  while (start <= text.size()) {
    const std::size_t comma = text.find(',', start);
    std::string part = text.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
    if (!part.empty()) parts.push_back(part);
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
  return parts;
}

// The level is the number after the last underscore: "7_2_4" gives 4. An id without an underscore,
// or with no number there, counts as 0, since the exception from stoi is caught.
int LevelOf(const std::string& id) {
  const auto last = id.rfind('_');
  try {
    return last == std::string::npos ? 0 : std::stoi(id.substr(last + 1));
  } catch (const std::exception&) {
    return 0;
  }
}

engine::GameObject* Grid(engine::GameObject* parent, const char* name, Vec2 at, Vec2 size, int columns) {
  auto* rt = engine::ui::RectTransform::Create(name, parent);
  rt->Place({0.5f, 1.f}, at, size);
  auto* grid = rt->gameObject()->AddComponent<engine::ui::GridLayoutGroup>();
  // 170 plus room for the arrow and text makes 200 by 210. The holders in SetUpData use the same
  // sum, so change both together.
  grid->cellSize = kCell + Vec2{30.f, 40.f};
  grid->constraint = engine::ui::GridLayoutGroup::Constraint::FixedColumnCount;
  grid->constraintCount = columns;
  grid->childAlignment = engine::ui::TextAnchor::UpperCenter;
  return rt->gameObject();
}

// Destroys at once, so the old cells are gone before new ones join the same layout groups. Objects
// already destroyed elsewhere yield null and are skipped.
void Clear(std::vector<engine::Ref<engine::GameObject>>& list) {
  for (auto& ref : list) {
    if (auto* go = ref.Get()) engine::Application::Current().DestroyImmediate(go);
  }
  list.clear();
}

}  // namespace

// One set of callbacks shared by the panels, created on first use. They may be unset, so test one
// before calling it.
ListItemInfoPanelController::BoardQueries& ListItemInfoPanelController::Board() {
  static BoardQueries queries;
  return queries;
}

void ListItemInfoItemController::SetUpData(const std::string& iid, const std::string& index, bool ShowNext) {
  if (cell) cell->SetUpData("icon_" + iid, iid, index, true);
  if (auto* next = goNext.Get()) next->SetActive(ShowNext);
}

// Used for the item the popup was opened for: the marker can be switched on, and the icon keeps
// the size the cell gave it and not its native one.
void ListItemInfoItemController::SetUpData(const std::string& iid, const std::string& index, bool ShowNext,
                                           bool showSubObject) {
  if (cell) cell->SetUpData("icon_" + iid, iid, index, showSubObject, true, false);
  if (auto* next = goNext.Get()) next->SetActive(ShowNext);
}

ListItemInfoPanelController* ListItemInfoPanelController::Spawn(const std::string& itemID, DisplayItem* dI) {
  PopupView view =
      PopupView::Build(kObjectName, popup::Tr("txt_merge_chain", "Merge chain"), {960.f, 1300.f}, true);
  auto* panel = view.root->AddComponent<ListItemInfoPanelController>();
  panel->Id = itemID;
  panel->displayItem = dI;
  panel->TaskContent = Grid(view.panel, "TaskContent", {0.f, -150.f}, {880.f, 620.f}, kPerRow);
  auto* sourceTitle = popup::Label(view.panel, "SourceTitle", popup::Tr("txt_comes_from", "Comes from"), 40.f,
                                   {0.f, -230.f}, {600.f, 60.f});
  (void)sourceTitle;
  auto* source = engine::ui::RectTransform::Create("Source", view.panel);
  source->Place({0.5f, 0.5f}, {-80.f, -340.f}, {640.f, 200.f});
  auto* row = source->gameObject()->AddComponent<engine::ui::HorizontalLayoutGroup>();
  row->spacing = 20.f;
  row->childAlignment = engine::ui::TextAnchor::MiddleCenter;
  panel->Source = source->gameObject();
  auto* find = popup::Button(view.panel, "BtnFind", popup::Tr("txt_find", "Find"), "btn_yellow",
                             {340.f, -340.f}, {200.f, 110.f});
  panel->goBtnFind = find->gameObject();
  popup::Bind<ListItemInfoPanelController>(find, panel,
                                           [](ListItemInfoPanelController& p) { p.OnClick_Find(); });
  auto* dropParent = engine::ui::RectTransform::Create("Drops", view.panel);
  dropParent->Place({0.5f, 0.f}, {0.f, 20.f}, {880.f, 200.f});
  auto* drops = dropParent->gameObject()->AddComponent<engine::ui::HorizontalLayoutGroup>();
  drops->spacing = 10.f;
  drops->childAlignment = engine::ui::TextAnchor::MiddleCenter;
  panel->TaskContentType6 = dropParent->gameObject();
  popup::Bind<ListItemInfoPanelController>(view.close, panel,
                                           [](ListItemInfoPanelController& p) { p.OnClickClose(); });

  // The hub is optional: without one the popup keeps its normal sorting order and is not counted.
  auto* hub = UIController::Current();
  // Each new chain popup draws above those already open.
  panel->sortingBoost = hub ? hub->countListItem : 0;
  if (auto* canvas = view.root->GetComponent<engine::ui::Canvas>())
    canvas->sortingOrder += panel->sortingBoost;
  // Comes after the containers and the find button are assigned, because SetUpData fills the popup
  // through those fields.
  panel->OnShow(itemID);
  // Counted only after the boost was read, so a popup does not include itself in its own boost.
  if (hub) hub->CountListItem(1);
  // Remembers whether this panel was counted, so that OnHide does not lower a count that was never
  // raised.
  panel->counted_ = hub != nullptr;
  return panel;
}

void ListItemInfoPanelController::OnShow(const std::string& ID) {
  BasePanel::OnShow(PanelType::none);
  // Hidden on each showing; SetUpData turns the row on again for the types that list drops.
  if (auto* drops = TaskContentType6.Get()) drops->SetActive(false);
  gameObject()->SetActive(true);
  SetUpData(ID);
}

void ListItemInfoPanelController::OnHide() {
  // The chain popup does not own the popup flag: it opens over other popups.
  auto* data = DataController::Existing();
  // Read before the base class hides the panel and written back afterwards, so a popup underneath
  // keeps its flag.
  const bool flag = data && data->showPopup;
  BasePanel::OnHide();
  if (data) data->showPopup = flag;
  if (counted_) {
    // Cleared before the hub is told, so a second OnHide does not count down twice.
    counted_ = false;
    if (auto* hub = UIController::Current()) hub->CountListItem(-1);
  }
}

// The positions were set by SetUpData. An open inventory is hidden along with the effect, and
// without a hub the button just closes the popup.
void ListItemInfoPanelController::OnClick_Find() {
  if (auto* hub = UIController::Current()) {
    hub->SpawnFindItemEff(spawnPosition, endPosition);
    auto* data = DataController::Existing();
    if (data && data->inventoryShow) Service<BoardScreenService>::Get().HideInventory();
  }
  Close();
}

// An id with an underscore is an item and shows its icon, marker and level, "Lv. 4" for "7_2_4",
// whatever isHide says. A plain key shows its icon alone, or with isHide an empty cell that still
// takes up its place in the row.
void ListItemInfoPanelController::SpawnSourceItem(const std::string& sourceId, bool isHide) {
  auto* parent = Source.Get();
  if (!parent) return;
  auto* cell = DisplayItem::Create(parent, "SourceItem", kCell, false);
  // Noted so that the next Clear destroys it; the drop cells share this list.
  itemInventoryItemControllers.emplace_back(cell->gameObject());
  if (sourceId.find('_') != std::string::npos) {
    cell->SetUpData("icon_" + sourceId, sourceId, "Lv. " + std::to_string(LevelOf(sourceId)), true, true,
                    false);
  } else if (!isHide) {
    cell->SetUpData("icon_" + sourceId, sourceId, "", false, false, false);
  } else {
    if (cell->image) cell->image->gameObject()->SetActive(false);
    if (cell->txtText) cell->txtText->gameObject()->SetActive(false);
  }
}

void ListItemInfoPanelController::SetUpData(const std::string& ID) {
  Id = ID;
  Clear(itemInfoItemControllers);
  Clear(itemInventoryItemControllers);
  auto* data = DataController::Existing();
  if (!data) return;
  const auto* row = data->GetItemDataBase(ID);
  const KeyValueMaxLevel* chainData = row ? data->GetInfoMaxLevel(row->ItemTypeID) : nullptr;
  if (!row || !chainData) {
    if (auto* find = goBtnFind.Get()) find->SetActive(false);
    return;  // an unknown item opens an empty popup
  }
  const int T = row->ItemTypeID;
  const int K = row->ItemType;
  const auto chain = Split(chainData->Value);
  const auto sources = Split(chainData->Source);
  if (auto* src = Source.Get()) src->SetActive(true);
  auto* hub = UIController::Current();
  const bool mergeScreen = hub && hub->isMergeScreen;
  auto* find = goBtnFind.Get();

  const auto& producers = ResourceHelper::keyValueItemPerMachines;
  // Maps an item type to the type of the machine that produces it. For these items the sources are
  // the machines now on the board, not the list in the chain record.
  if (auto it = producers.find(T); it != producers.end()) {
    if (find) find->SetActive(true);
    // A machine type of 7 gives "7_2_", and the rfind test at position 0 below is a starts-with
    // check.
    const std::string prefix = std::to_string(it->second) + "_2_";
    std::vector<std::string> A, B;
    std::set<std::string> seen;
    // Points into the save record's own list, so that list must not change until the sources are
    // done.
    std::vector<const IngameItemData*> onBoard;
    if (data->gameData) {
      for (const auto& iid : data->gameData->IIDOnBoard) {
        // The set keeps the first piece of each id, so two equal machines on the board show as one
        // source.
        if (iid.ID.rfind(prefix, 0) != 0 || !seen.insert(iid.ID).second) continue;
        onBoard.push_back(&iid);
      }
    }
    // Highest level first; machines of equal level stay in board order.
    std::stable_sort(onBoard.begin(), onBoard.end(),
                     [](const auto* a, const auto* b) { return LevelOf(a->ID) > LevelOf(b->ID); });
    for (const auto* iid : onBoard) {
      A.push_back(iid->ID);
      // Without the callback B stays empty, and the target below falls back to the highest level.
      if (Board().canDropNow && Board().canDropNow(*iid)) B.push_back(iid->ID);
    }
    if (!A.empty()) {
      for (std::size_t i = 0; i < std::min<std::size_t>(A.size(), kMaxSources); ++i)
        SpawnSourceItem(A[i], false);
      // The find effect starts at the cell that opened the popup; if there is none, the chain loop
      // below uses the item's own cell.
      if (auto* asked = displayItem.Get()) spawnPosition = asked->transform().position();
      if (mergeScreen) {
        // Prefers a machine that can drop now. With levels 5 and 3 on the board and only 3 ready,
        // the target is 3; with neither ready it is 5.
        const std::string& target = B.empty() ? A.front() : B.front();
        for (const auto* iid : onBoard) {
          if (iid->ID != target) continue;
          if (Board().viewPosition) {
            // If the board gives no position, endPosition keeps its earlier value.
            if (auto at = Board().viewPosition(iid->InstanceID)) endPosition = *at;
          }
          break;
        }
      } else if (find) {
        // Away from the merge screen there is no board to point at, so the button goes.
        find->SetActive(false);
      }
    } else {
      // No such machine on the board: there is nothing to find, and plain keys from the chain
      // record appear as empty cells.
      if (find) find->SetActive(false);
      for (const auto& s : sources) SpawnSourceItem(s, true);
    }
  } else {
    if (find) find->SetActive(false);
    for (const auto& s : sources) SpawnSourceItem(s, false);
  }

  const int unlocked = data->GetCurrentUnlockItemLevel(T);
  for (std::size_t i = 0; i < chain.size(); ++i) {
    // The place in the list is the level, counted from 1, so the order of the chain text matters.
    const int level = static_cast<int>(i) + 1;
    auto* parent = TaskContent.Get();
    if (!parent) break;
    auto* holder = engine::ui::RectTransform::Create("InfoItem_" + std::to_string(level), parent);
    holder->SetSizeDelta(kCell + Vec2{30.f, 40.f});
    auto* cellController = holder->gameObject()->AddComponent<ListItemInfoItemController>();
    cellController->cell = DisplayItem::Create(holder->gameObject(), "Cell", kCell, false);
    auto* arrow = ui::MakeImage(holder->gameObject(), "Next", engine::art::kInterfaceAtlas, "arrow",
                                {1.f, 0.5f}, {30.f, 0.f}, {44.f, 44.f});
    arrow->raycastTarget = false;
    cellController->goNext = arrow->gameObject();
    itemInfoItemControllers.emplace_back(holder->gameObject());
    const std::string& entry = chain[i];
    const std::string label = ShowIDS ? entry : std::to_string(level);
    // No arrow at the end of a row or of the chain. With rows of 4 and a chain of 6, levels 4 and
    // 6 have none.
    const bool next = level % kPerRow != 0 && i + 1 < chain.size();
    // Tested before the unlock level, so the item asked for is shown and marked even if the player
    // has not unlocked it.
    if (entry == ID) {
      cellController->SetUpData(entry, label, next, true);
      if (!displayItem.Get()) spawnPosition = holder->transform().position();
    } else if (level > unlocked) {
      // Becomes "icon_QuestionMask", the question mark drawing, which also switches the cell to
      // the closed box. The label still tells the level.
      cellController->SetUpData("QuestionMask", label, next);
    } else {
      cellController->SetUpData(entry, label, next);
    }
  }

  // Other types leave the row hidden, as OnShow set it.
  if (K == 5 || K == 6 || K == 7) {
    auto* drops = TaskContentType6.Get();
    if (drops) drops->SetActive(true);
    for (const auto& drop : row->DropItem) {
      if (!drops) break;
      auto* cell = DisplayItem::Create(drops, "DropItem", {120.f, 120.f}, false);
      cell->SetUpData("icon_" + drop.Key, drop.Key, "", false);
      // Cobwebbed drops of type 5 chests show the web over them.
      if (K == 5) {
        auto* web = ui::MakeImage(cell->gameObject(), "Cobweb", engine::art::kInterfaceAtlas, "cobweb",
                                  {0.5f, 0.5f}, {}, {110.f, 110.f});
        web->raycastTarget = false;
      }
      // Kept in the same list as the sources, so both are removed together when the panel is
      // filled again.
      itemInventoryItemControllers.emplace_back(cell->gameObject());
    }
  }
}

}  // namespace mk

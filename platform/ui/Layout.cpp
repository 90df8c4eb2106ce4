/*
 * Places and sizes interface rectangles under the root canvases. RebuildAll compares component
 * settings and three version counters with what the last pass saw, then either places only the
 * moved rectangles or walks each canvas tree with LayoutTree. The walk goes from parent to child,
 * since a child's place and size are worked out from a parent rectangle that must be final first.
 * Groups measure children through LayoutChildren and ChildSize and write results through
 * PlaceChild, while a fitter asks the group or text on its object for a preferred size. A pass
 * that changes its own inputs is followed by another on the next call.
 */
#include "platform/ui/Layout.h"

#include <algorithm>
#include <cmath>

#include "platform/GameObject.h"
#include "platform/ui/Canvas.h"

namespace engine::ui {
namespace {

// Where a block of `content` goes in `available`, for an alignment fraction (0 start, 1 end).
float AlignOffset(float available, float content, float fraction) { return (available - content) * fraction; }

// Relies on TextAnchor counting in rows of three: value 5 gives column 5 % 3 = 2, fraction 1, and
// row 5 / 3 = 1, fraction 0.5.
float ColumnFraction(TextAnchor a) { return static_cast<float>(static_cast<int>(a) % 3) * 0.5f; }
float RowFraction(TextAnchor a) { return static_cast<float>(static_cast<int>(a) / 3) * 0.5f; }

// Created on first use, so a component built during static initialization still finds the list.
// The pointers are not owned: each LayoutSettings adds itself and takes itself out.
std::vector<LayoutSettings*>& AllSettings() {
  static std::vector<LayoutSettings*> all;
  return all;
}

// What the layout's result follows from, besides the components' own settings.
struct LayoutInputs {
  std::uint64_t shape, structure, arrangement;
  bool operator==(const LayoutInputs&) const = default;
};

LayoutInputs CurrentInputs() {
  return {RectTransform::ShapeVersion(), GameObject::StructureVersion(), GameObject::ArrangementVersion()};
}

// The inputs before the last pass, and whether that pass left them as they were.
LayoutInputs gKeptInputs{~std::uint64_t{0}, 0, 0};
// Starts false, so the first RebuildAll makes a full pass whatever the counters say.
bool gSettled = false;
std::uint64_t gFullPasses = 0;
std::vector<GameObject*> gMoved;

// The order matters: the fitter sets this rectangle's size before the group divides it among the
// children, and the children are visited after the group has placed them. A child whose own fitter
// then changes its size was placed with the old one, which the next pass puts right. An inactive
// object ends the walk for its whole subtree.
void LayoutTree(GameObject* go) {
  if (!go->activeInHierarchy()) return;
  auto* fitter = go->GetComponent<ContentSizeFitter>();
  if (fitter && fitter->enabled()) fitter->Fit();
  if (auto* rt = go->GetComponent<RectTransform>()) rt->Apply();
  auto* group = go->GetComponent<LayoutGroup>();
  if (group && group->enabled()) group->Arrange();
  for (int i = 0; i < go->ChildCount(); ++i) LayoutTree(go->Child(i));
}

}  // namespace

LayoutSettings::LayoutSettings() { AllSettings().push_back(this); }

// Without this, AnyChanged would call into a destroyed component.
LayoutSettings::~LayoutSettings() { std::erase(AllSettings(), this); }

bool LayoutSettings::AnyChanged() {
  bool changed = false;
  // The call stands before the ||, so it runs even when a change was already found. Skipping it
  // would leave later components with old kept values and cause a needless pass next time.
  for (LayoutSettings* s : AllSettings()) changed = s->SettingsChanged() || changed;
  return changed;
}

bool LayoutElement::SettingsChanged() {
  // The kept values start zeroed, so a new element with the default width of -1 counts as changed
  // at its first check.
  return Changed(kept_, Kept{enabled(), ignoreLayout, preferredWidth, preferredHeight});
}

bool LayoutGroup::SettingsChanged() {
  return Changed(groupKept_,
                 Kept{enabled(), padding.left, padding.right, padding.top, padding.bottom, childAlignment});
}

bool HorizontalOrVerticalLayoutGroup::SettingsChanged() {
  // Both comparisons run before the ||, so a changed padding does not stop the line settings from
  // being kept too.
  const bool group = LayoutGroup::SettingsChanged();
  const bool line =
      Changed(lineKept_, Kept{spacing, childControlWidth, childControlHeight, childForceExpandWidth,
                              childForceExpandHeight, reverseArrangement});
  return group || line;
}

bool GridLayoutGroup::SettingsChanged() {
  // Evaluated apart from the grid's own settings for the same reason as in the line group: both
  // kept sets must be refreshed.
  const bool group = LayoutGroup::SettingsChanged();
  const bool grid =
      Changed(gridKept_, Kept{cellSize, spacing, startCorner, startAxis, constraint, constraintCount});
  return group || grid;
}

bool ContentSizeFitter::SettingsChanged() {
  // The text fields stay zero when there is no Text on the object, so adding or removing one
  // normally shows up as a difference.
  Kept now{enabled(), horizontalFit, verticalFit, 0.f, 0.f, false, false, false};
  const Text* text = GetComponent<Text>();
  if (text) {
    now.fontSize = text->fontSize;
    now.lineSpacing = text->lineSpacing;
    now.bold = text->bold;
    now.wrap = text->wrap;
    now.richText = text->richText;
  }
  // The string is compared outside Kept and copied only when it differs, which spares a copy at
  // each check. With no Text, a non-empty kept string counts as a change.
  const bool textChanged = text ? text->text != keptText_ : !keptText_.empty();
  if (now == kept_ && !textChanged) return false;
  kept_ = now;
  if (textChanged) keptText_ = text ? text->text : std::string();
  return true;
}

// Leaves out inactive children, those without a RectTransform, and those whose enabled
// LayoutElement asks to be ignored. The reference points at children_, so a second call on the
// same group overwrites the list a caller still holds.
const std::vector<RectTransform*>& LayoutGroup::LayoutChildren() const {
  std::vector<RectTransform*>& children = children_;
  children.clear();
  GameObject* go = gameObject();
  for (int i = 0; i < go->ChildCount(); ++i) {
    GameObject* c = go->Child(i);
    if (!c->activeSelf()) continue;
    auto* rt = c->GetComponent<RectTransform>();
    if (!rt) continue;
    auto* element = c->GetComponent<LayoutElement>();
    if (element && element->enabled() && element->ignoreLayout) continue;
    children.push_back(rt);
  }
  return children;
}

// Each axis is overridden separately, and 0 is a valid preference: a child of 80 by 40 with only
// preferredHeight 60 set counts as 80 by 60.
Vec2 LayoutGroup::ChildSize(RectTransform* child) {
  Vec2 size = child->size();
  if (auto* element = child->GetComponent<LayoutElement>()) {
    if (element->preferredWidth >= 0.f) size.x = element->preferredWidth;
    if (element->preferredHeight >= 0.f) size.y = element->preferredHeight;
  }
  return size;
}

// Both anchors go to the parent's top-left, so sizeDelta is the full size and the position runs
// from that corner to the pivot, negative downwards. For x 10, yFromTop 20, size 100 by 40 and a
// centred pivot, the position is (60, -40).
void LayoutGroup::PlaceChild(RectTransform* child, float x, float yFromTop, Vec2 size) {
  child->SetAnchors({0.f, 1.f}, {0.f, 1.f});
  child->SetSizeDelta(size);
  const Vec2 pivot = child->pivot();
  child->SetAnchoredPosition({x + pivot.x * size.x, -(yFromTop + (1.f - pivot.y) * size.y)});
}

// One routine serves rows and columns: "main" is the axis the children follow, "cross" the other
// one, and vertical_ picks which of x and y each stands for.
void HorizontalOrVerticalLayoutGroup::Arrange() {
  std::vector<RectTransform*>& children = ordered_;
  children = LayoutChildren();
  // Also protects the division by n below.
  if (children.empty()) return;
  if (reverseArrangement) std::reverse(children.begin(), children.end());
  auto* rt = GetComponent<RectTransform>();
  const Vec2 area = rt->size();
  const float innerW = area.x - padding.left - padding.right;
  const float innerH = area.y - padding.top - padding.bottom;
  const float mainAvailable = vertical_ ? innerH : innerW;
  const float crossAvailable = vertical_ ? innerW : innerH;
  const bool controlMain = vertical_ ? childControlHeight : childControlWidth;
  const bool controlCross = vertical_ ? childControlWidth : childControlHeight;
  const bool expandMain = vertical_ ? childForceExpandHeight : childForceExpandWidth;
  const bool expandCross = vertical_ ? childForceExpandWidth : childForceExpandHeight;
  const int n = static_cast<int>(children.size());

  std::vector<Vec2>& sizes = sizes_;
  sizes.clear();
  float total = spacing * static_cast<float>(n - 1);
  for (RectTransform* c : children) {
    Vec2 s = ChildSize(c);
    // Stretching across the line needs both control and expand; with either one off, the child
    // keeps its ChildSize.
    if (controlCross && expandCross) (vertical_ ? s.x : s.y) = crossAvailable;
    sizes.push_back(s);
    total += vertical_ ? s.y : s.x;
  }
  // Children only grow here; when they overflow, they keep their sizes. With 320 available,
  // spacing 10 and children of 50, 70 and 90, the total is 230, so each gets 30 more: 80, 100 and
  // 120.
  if (controlMain && expandMain && total < mainAvailable) {
    // Spread the room left over evenly.
    const float extra = (mainAvailable - total) / static_cast<float>(n);
    for (Vec2& s : sizes) (vertical_ ? s.y : s.x) += extra;
    total = mainAvailable;
  }
  const float mainFraction = vertical_ ? RowFraction(childAlignment) : ColumnFraction(childAlignment);
  const float crossFraction = vertical_ ? ColumnFraction(childAlignment) : RowFraction(childAlignment);
  // The line is aligned as one block, while each child is aligned by itself across it. An
  // overflowing line gives a negative offset unless it is aligned to the start: 300 centred in 200
  // begins at -50.
  float pos = AlignOffset(mainAvailable, total, mainFraction);
  for (int i = 0; i < n; ++i) {
    const Vec2 s = sizes[i];
    const float main = vertical_ ? s.y : s.x;
    const float cross = vertical_ ? s.x : s.y;
    const float crossPos = AlignOffset(crossAvailable, cross, crossFraction);
    if (vertical_) {
      PlaceChild(children[i], padding.left + crossPos, padding.top + pos, s);
    } else {
      PlaceChild(children[i], padding.left + pos, padding.top + crossPos, s);
    }
    pos += main + spacing;
  }
}

// Sums along the line and takes the largest across it. A column of 100 by 30 and 80 by 50 with
// spacing 10 and padding 5 on each side needs 110 by 100.
Vec2 HorizontalOrVerticalLayoutGroup::PreferredSize() {
  const std::vector<RectTransform*>& children = LayoutChildren();
  // The empty case is split off because size() - 1 is unsigned and would wrap around.
  float main = children.empty() ? 0.f : spacing * static_cast<float>(children.size() - 1);
  float cross = 0.f;
  for (RectTransform* c : children) {
    const Vec2 s = ChildSize(c);
    main += vertical_ ? s.y : s.x;
    cross = std::max(cross, vertical_ ? s.x : s.y);
  }
  const Vec2 pad{padding.left + padding.right, padding.top + padding.bottom};
  return vertical_ ? Vec2{cross, main} + pad : Vec2{main, cross} + pad;
}

void GridLayoutGroup::GridShape(int count, int& columns, int& rows) {
  columns = rows = 1;
  if (count <= 0) return;
  // At least 1, so the divisions below cannot be by zero.
  const int k = std::max(1, constraintCount);
  if (constraint == Constraint::FixedColumnCount) {
    columns = k;
    // Rounds up: 7 children in 3 columns take (7 + 2) / 3 = 3 rows.
    rows = (count + k - 1) / k;
  } else if (constraint == Constraint::FixedRowCount) {
    rows = k;
    columns = (count + k - 1) / k;
  } else {
    const float width = GetComponent<RectTransform>()->size().x - padding.left - padding.right;
    // Adding one spacing makes up for the last cell having no gap after it: width 320, cells of
    // 100 and spacing 10 give 330 / 110 = 3. The small constant keeps rounding from losing a
    // column on an exact fit.
    columns =
        std::max(1, static_cast<int>(std::floor((width + spacing.x + 0.001f) / (cellSize.x + spacing.x))));
    // Columns that would stay empty are dropped, so the alignment works on the width really used.
    columns = std::min(columns, count);
    rows = (count + columns - 1) / columns;
  }
}

// Each child is given cellSize, whatever its own or preferred size.
void GridLayoutGroup::Arrange() {
  const std::vector<RectTransform*>& children = LayoutChildren();
  const int n = static_cast<int>(children.size());
  if (n == 0) return;
  int columns = 1, rows = 1;
  GridShape(n, columns, rows);
  const Vec2 area = GetComponent<RectTransform>()->size();
  const float blockW = columns * cellSize.x + (columns - 1) * spacing.x;
  const float blockH = rows * cellSize.y + (rows - 1) * spacing.y;
  const float x0 = padding.left +
                   AlignOffset(area.x - padding.left - padding.right, blockW, ColumnFraction(childAlignment));
  const float y0 =
      padding.top + AlignOffset(area.y - padding.top - padding.bottom, blockH, RowFraction(childAlignment));
  const bool fromRight = startCorner == Corner::UpperRight || startCorner == Corner::LowerRight;
  const bool fromBottom = startCorner == Corner::LowerLeft || startCorner == Corner::LowerRight;
  for (int i = 0; i < n; ++i) {
    // With 3 columns and 2 rows, index 4 lands in column 1, row 1 along the horizontal axis, but
    // in column 2, row 0 along the vertical one.
    int col = startAxis == Axis::Horizontal ? i % columns : i / rows;
    int row = startAxis == Axis::Horizontal ? i / columns : i % rows;
    // Mirrors within the whole grid, so from the right a partly filled last row leaves its gap on
    // the left.
    if (fromRight) col = columns - 1 - col;
    if (fromBottom) row = rows - 1 - row;
    PlaceChild(children[i], x0 + col * (cellSize.x + spacing.x), y0 + row * (cellSize.y + spacing.y),
               cellSize);
  }
}

Vec2 GridLayoutGroup::PreferredSize() {
  const int n = static_cast<int>(LayoutChildren().size());
  int columns = 1, rows = 1;
  GridShape(n, columns, rows);
  // GridShape reports 1 by 1 for no children; zero here leaves just the padding.
  if (n == 0) columns = rows = 0;
  return {padding.left + padding.right + columns * cellSize.x + std::max(0, columns - 1) * spacing.x,
          padding.top + padding.bottom + rows * cellSize.y + std::max(0, rows - 1) * spacing.y};
}

// A layout group takes precedence over a text. Both sizes are read before either is set, so a
// flexible grid's height follows from the width it had before this call.
void ContentSizeFitter::Fit() {
  auto* rt = GetComponent<RectTransform>();
  if (!rt) return;
  Vec2 preferred = rt->size();
  if (auto* group = GetComponent<LayoutGroup>()) {
    preferred = group->PreferredSize();
  } else if (auto* text = GetComponent<Text>()) {
    preferred = {text->preferredWidth(), text->preferredHeight()};
  }
  if (horizontalFit == FitMode::PreferredSize) rt->SetSizeWithCurrentAnchors(Axis::Horizontal, preferred.x);
  if (verticalFit == FitMode::PreferredSize) rt->SetSizeWithCurrentAnchors(Axis::Vertical, preferred.y);
}

void LayoutRebuilder::RebuildAll() {
  // Comes first, so that any shape or hierarchy change it makes counts in the comparison below.
  Canvas::UpdateRootCanvases();
  // Every kept setting is brought up to date, whatever else changed.
  const bool settingsChanged = LayoutSettings::AnyChanged();
  Transform::TakeMoved(gMoved);
  // PlaceMovedOnly stands last because it already places rectangles, which is enough only when the
  // other conditions hold.
  if (!settingsChanged && gSettled && CurrentInputs() == gKeptInputs && PlaceMovedOnly()) return;
  // Read before the walk to detect changes made by the walk itself. If the shape version goes from
  // 10 to 12, the next call makes another pass; if that one stays at 12, later calls can return
  // early.
  const LayoutInputs before = CurrentInputs();
  ++gFullPasses;
  for (Canvas* root : Canvas::RootCanvasesInOrder()) LayoutTree(root->gameObject());
  // A pass that changed a size or the hierarchy may change more in the next one.
  gSettled = CurrentInputs() == before;
  gKeptInputs = before;
  // What the pass itself moved is where it belongs.
  Transform::TakeMoved(gMoved);
}

// Returns false when a full pass is needed. Rectangles placed before that point do no harm, as the
// pass places them again.
bool LayoutRebuilder::PlaceMovedOnly() {
  if (gMoved.empty()) return true;
  const std::vector<Canvas*>& roots = Canvas::RootCanvasesInOrder();
  for (GameObject* go : gMoved) {
    if (!go->activeInHierarchy()) continue;  // a pass does not reach it either
    auto* rt = go->GetComponent<RectTransform>();
    if (!rt) continue;
    // A layout group puts its children back in their places: that takes a pass.
    if (GameObject* parent = go->parent()) {
      auto* group = parent->GetComponent<LayoutGroup>();
      if (group && group->enabled()) return false;
    }
    // A pass reaches only what is under a root canvas.
    GameObject* top = nullptr;
    // Keeps overwriting top on the way up, so a nested canvas gives way to the outermost one.
    for (GameObject* p = go; p; p = p->parent()) {
      if (p->GetComponent<Canvas>()) top = p;
    }
    const bool underRoot =
        top && std::any_of(roots.begin(), roots.end(), [&](Canvas* c) { return c->gameObject() == top; });
    // Its descendants need no work: their positions are relative to it, and a move does not change
    // its size.
    if (underRoot) rt->Apply();
  }
  return true;
}

std::uint64_t LayoutRebuilder::FullPasses() { return gFullPasses; }

// Walks at once without touching gSettled, the kept inputs or the pass count, so RebuildAll still
// judges any change by its counters.
void LayoutRebuilder::ForceRebuildLayoutImmediate(RectTransform* root) {
  if (root) LayoutTree(root->gameObject());
}

}  // namespace engine::ui

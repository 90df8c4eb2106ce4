/*
 * Walks the object tree under each root canvas and lists the enabled graphics back to front, each
 * with the alpha, ray blocking and clip it inherits. Graphics are gathered in batches, one per
 * root canvas or sorting override, and Flatten then joins the batches by order. The walker is
 * shared by all calls and must be reset before each walk.
 */
#include "platform/ui/DrawOrder.h"

#include <algorithm>

#include "platform/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"

namespace engine::ui {
namespace {

// Passed down by value, so what one object changes reaches its subtree but not its siblings.
struct State {
  float alpha = 1.f;
  bool blocks = true;
  bool clipped = false;
  render::ScreenRect clip;
};

struct Batch {
  int order;
  int sequence;
  std::vector<DrawEntry> entries;
};

// Visits the components of `go` that are a T, without collecting them.
template <class T, class F>
void ForEachOf(GameObject* go, F&& f) {
  if (!go->GetComponent<T>()) return;
  for (const auto& c : go->components()) {
    if (c->IsDestroyRequested()) continue;
    if (auto* t = dynamic_cast<T*>(c.get())) f(t);
  }
}

// Keeps its lists between frames, so a steady frame allocates nothing.
class Walker {
 public:
  void Reset() {
    for (Batch& b : batches_) b.entries.clear();
    used_ = 0;
  }

  void Root(Canvas* canvas) {
    const int b = NewBatch(canvas->sortingOrder);
    Visit(canvas->gameObject(), State{}, b, true);
  }

  void Flatten(std::vector<DrawEntry>& out) {
    order_.clear();
    for (int i = 0; i < used_; ++i) order_.push_back(i);
    // Sequences are unique: an in-place sort keeps the order and allocates nothing.
    std::sort(order_.begin(), order_.end(), [this](int a, int b) {
      const Batch& x = batches_[a];
      const Batch& y = batches_[b];
      // If root 0 holds an override at 10 and root 5 follows, the batches are made as 0, 10, 5 and
      // drawn as 0, 5, 10. Equal orders keep the order of the walk.
      return x.order != y.order ? x.order < y.order : x.sequence < y.sequence;
    });
    for (int i : order_) out.insert(out.end(), batches_[i].entries.begin(), batches_[i].entries.end());
  }

 private:
  int NewBatch(int order) {
    if (used_ == static_cast<int>(batches_.size())) batches_.push_back({});
    // Callers get an index rather than a reference, since a later push_back may move the batches.
    Batch& b = batches_[used_];
    b.order = order;
    b.sequence = used_;
    b.entries.clear();
    return used_++;
  }

  void Visit(GameObject* go, State s, int batch, bool isRoot) {
    if (!go->activeInHierarchy()) return;
    if (!isRoot) {
      if (auto* canvas = go->GetComponent<Canvas>(); canvas && canvas->enabled() && canvas->overrideSorting) {
        // Only the batch changes: alpha, ray blocking and clip still come from the parents.
        batch = NewBatch(canvas->sortingOrder);
      }
    }
    ForEachOf<CanvasGroup>(go, [&s](CanvasGroup* group) {
      if (!group->enabled()) return;
      // Under a parent at 0.5, a group at 0.5 gives 0.25; with ignoreParentGroups it gives 0.5.
      if (group->ignoreParentGroups) {
        s.alpha = 1.f;
        s.blocks = true;
      }
      s.alpha *= group->alpha;
      s.blocks = s.blocks && group->blocksRaycasts;
    });
    // Groups and masks are applied before the graphics are listed, so they also affect graphics on
    // their own object.
    if (auto* mask = go->GetComponent<RectMask2D>(); mask && mask->enabled()) {
      if (auto* rt = go->GetComponent<RectTransform>()) {
        const render::ScreenRect r = rt->ScreenBounds();
        s.clip = s.clipped ? s.clip.Intersect(r) : r;
        s.clipped = true;
      }
    }
    ForEachOf<Graphic>(go, [&](Graphic* g) {
      if (!g->enabled()) return;
      DrawEntry e;
      e.graphic = g;
      e.alpha = s.alpha;
      e.blocksRaycasts = s.blocks;
      e.sortingOrder = batches_[batch].order;
      e.clipped = s.clipped;
      e.clip = s.clip;
      batches_[batch].entries.push_back(e);
    });
    // Children come after the object's own graphics and so draw over them.
    for (int i = 0; i < go->ChildCount(); ++i) Visit(go->Child(i), s, batch, false);
  }

  std::vector<Batch> batches_;  // the first used_ are this walk's
  int used_ = 0;
  std::vector<int> order_;
};

}  // namespace

void CollectDrawOrder(std::vector<DrawEntry>& out) {
  out.clear();
  // The walk calls no game code, so one walker serves every call.
  static Walker w;
  w.Reset();
  for (Canvas* root : Canvas::RootCanvasesInOrder()) w.Root(root);
  w.Flatten(out);
}

}  // namespace engine::ui

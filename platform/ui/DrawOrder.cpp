#include "platform/ui/DrawOrder.h"

#include <algorithm>

#include "platform/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"

namespace engine::ui {
namespace {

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

class Walker {
 public:
  void Root(Canvas* canvas) {
    const int b = NewBatch(canvas->sortingOrder);
    Visit(canvas->gameObject(), State{}, b, true);
  }

  void Flatten(std::vector<DrawEntry>& out) {
    std::stable_sort(batches_.begin(), batches_.end(), [](const Batch& a, const Batch& b) {
      return a.order != b.order ? a.order < b.order : a.sequence < b.sequence;
    });
    for (Batch& b : batches_) out.insert(out.end(), b.entries.begin(), b.entries.end());
  }

 private:
  int NewBatch(int order) {
    batches_.push_back({order, static_cast<int>(batches_.size()), {}});
    return static_cast<int>(batches_.size()) - 1;
  }

  void Visit(GameObject* go, State s, int batch, bool isRoot) {
    if (!go->activeInHierarchy()) return;
    if (!isRoot) {
      if (auto* canvas = go->GetComponent<Canvas>(); canvas && canvas->enabled() && canvas->overrideSorting) {
        batch = NewBatch(canvas->sortingOrder);
      }
    }
    for (CanvasGroup* group : go->GetComponents<CanvasGroup>()) {
      if (!group->enabled()) continue;
      if (group->ignoreParentGroups) {
        s.alpha = 1.f;
        s.blocks = true;
      }
      s.alpha *= group->alpha;
      s.blocks = s.blocks && group->blocksRaycasts;
    }
    if (auto* mask = go->GetComponent<RectMask2D>(); mask && mask->enabled()) {
      if (auto* rt = go->GetComponent<RectTransform>()) {
        const render::ScreenRect r = rt->ScreenBounds();
        s.clip = s.clipped ? s.clip.Intersect(r) : r;
        s.clipped = true;
      }
    }
    for (Graphic* g : go->GetComponents<Graphic>()) {
      if (!g->enabled()) continue;
      DrawEntry e;
      e.graphic = g;
      e.alpha = s.alpha;
      e.blocksRaycasts = s.blocks;
      e.sortingOrder = batches_[batch].order;
      e.clipped = s.clipped;
      e.clip = s.clip;
      batches_[batch].entries.push_back(e);
    }
    for (int i = 0; i < go->ChildCount(); ++i) Visit(go->Child(i), s, batch, false);
  }

  std::vector<Batch> batches_;
};

}  // namespace

void CollectDrawOrder(std::vector<DrawEntry>& out) {
  out.clear();
  Walker w;
  for (Canvas* root : Canvas::RootCanvasesInOrder()) w.Root(root);
  w.Flatten(out);
}

}  // namespace engine::ui

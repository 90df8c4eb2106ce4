/*
 * Turns raw pointer downs, moves and ups into handler calls on interface objects. Each pointer has
 * a state, kept between events, that remembers what it is over, what it pressed and what it may
 * drag. A ray through the draw list finds the object hit, and the nearest parent with a fitting
 * handler receives the event. Handlers may destroy, disable or change objects, so targets are held
 * as Ref and read again after calls, and Refresh renews the event data before handlers see it.
 * Tick adds the long press, which depends on time alone.
 */
#include "platform/ui/EventSystem.h"

#include <algorithm>

#include "platform/ui/DrawOrder.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Layout.h"
#include "platform/ui/RectTransform.h"

namespace engine::ui {
namespace {

bool Live(Component* c) {
  return c->enabled() && !c->IsDestroyRequested() && c->gameObject()->activeInHierarchy();
}

// The first object from `go` up its parents with an enabled handler of type H.
template <class H>
GameObject* HandlerObject(GameObject* go) {
  // Only Live and the handler type count here. A control with interactable off is still found, so
  // it absorbs the press instead of passing it to a parent.
  for (; go; go = go->parent()) {
    for (const auto& c : go->components()) {
      if (Live(c.get()) && dynamic_cast<H*>(c.get())) return go;
    }
  }
  return nullptr;
}

// Calls `fn` on every enabled handler of type H on `go`; true when there was one.
template <class H, class F>
bool Execute(GameObject* go, F&& fn) {
  if (!go) return false;
  // Copy first: a handler may add or remove components.
  std::vector<Ref<Component>> handlers;
  for (const auto& c : go->components()) {
    if (Live(c.get()) && dynamic_cast<H*>(c.get())) handlers.emplace_back(c.get());
  }
  for (auto& h : handlers) {
    // Checked a second time, because an earlier handler in this loop may have disabled or
    // destroyed this one.
    if (Component* c = h.Get(); c && Live(c)) fn(*dynamic_cast<H*>(c));
  }
  return !handlers.empty();
}

template <class H, class F>
GameObject* ExecuteHierarchy(GameObject* start, F&& fn) {
  // Only the nearest object with a handler is called; the event does not travel further up.
  GameObject* target = HandlerObject<H>(start);
  if (target) Execute<H>(target, fn);
  return target;
}

GameObject* RootOf(GameObject* go) {
  while (go->parent()) go = go->parent();
  return go;
}

std::vector<GameObject*> Chain(GameObject* go) {
  std::vector<GameObject*> chain;
  for (; go; go = go->parent()) chain.push_back(go);
  return chain;
}

}  // namespace

EventSystem& EventSystem::Current() {
  static EventSystem system;
  return system;
}

void EventSystem::Reset() {
  pointers_.clear();
  selected_ = nullptr;
  enabled = true;
}

std::vector<GameObject*> EventSystem::RaycastAll(Vec2 screen) {
  std::vector<DrawEntry> entries;
  CollectDrawOrder(entries);
  std::vector<GameObject*> hits;
  // The draw list runs back to front, so reading it backwards puts the top-most hit first, which
  // is the one Raycast returns.
  for (auto it = entries.rbegin(); it != entries.rend(); ++it) {
    if (!it->graphic->raycastTarget || !it->blocksRaycasts) continue;
    if (it->clipped && !it->clip.Contains(screen)) continue;
    if (!it->graphic->HitTest(screen)) continue;
    hits.push_back(it->graphic->gameObject());
  }
  return hits;
}

GameObject* EventSystem::Raycast(Vec2 screen) {
  const std::vector<GameObject*> hits = RaycastAll(screen);
  return hits.empty() ? nullptr : hits.front();
}

bool EventSystem::IsPointerOverGameObject(int pointerId) {
  for (auto& [id, s] : pointers_) {
    if (pointerId != -1 && id != pointerId) continue;
    if (s.enter.Get()) return true;
  }
  return false;
}

const PointerEventData* EventSystem::Pointer(int pointerId) const {
  auto it = pointers_.find(pointerId);
  return it == pointers_.end() ? nullptr : &it->second.data;
}

// Copies the tracked references into the plain pointers that handlers read, and clears the used
// mark left by the previous event.
void EventSystem::Refresh(PointerState& s) {
  s.data.pointerEnter = s.enter.Get();
  s.data.pointerPress = s.press.Get();
  s.data.rawPointerPress = s.rawPress.Get();
  s.data.pointerDrag = s.drag.Get();
  s.data.used = false;
}

void EventSystem::UpdateHover(PointerState& s, GameObject* hit) {
  GameObject* old = s.enter.Get();
  if (old == hit) return;
  const std::vector<GameObject*> oldChain = Chain(old);
  const std::vector<GameObject*> newChain = Chain(hit);
  GameObject* common = nullptr;
  // The nearest shared parent bounds both walks. Moving from C to D, both children of B, exits C
  // and enters D, while B hears nothing. With no shared parent, both chains are walked to the top.
  for (GameObject* g : newChain) {
    if (std::find(oldChain.begin(), oldChain.end(), g) != oldChain.end()) {
      common = g;
      break;
    }
  }
  // Stored before the handlers run, so they already see the new object as the one under the
  // pointer.
  s.enter = hit;
  Refresh(s);
  std::vector<Ref<GameObject>> exits(oldChain.begin(), oldChain.end());
  for (auto& ref : exits) {
    GameObject* g = ref.Get();
    if (!g) continue;
    if (g == common) break;
    Execute<IPointerExitHandler>(g, [&](IPointerExitHandler& h) { h.OnPointerExit(s.data); });
  }
  std::vector<Ref<GameObject>> enters(newChain.begin(), newChain.end());
  for (auto& ref : enters) {
    GameObject* g = ref.Get();
    if (!g) continue;
    if (g == common) break;
    Execute<IPointerEnterHandler>(g, [&](IPointerEnterHandler& h) { h.OnPointerEnter(s.data); });
  }
}

void EventSystem::PointerDown(int pointerId, Vec2 screen, double now) {
  PointerState& s = pointers_[pointerId];
  s.data.pointerId = pointerId;
  s.data.delta = screen - s.data.position;
  s.data.position = screen;
  // The position is recorded even while input is off, so the next delta starts from the right
  // place.
  if (!enabled) return;
  GameObject* hit = Raycast(screen);
  UpdateHover(s, hit);
  s.pressed = true;
  s.longPressFired = false;
  s.data.pressPosition = screen;
  s.data.pressTime = static_cast<float>(now);
  s.pressedAt = now;
  s.data.eligibleForClick = true;
  s.data.dragging = false;
  s.data.delta = {};
  s.rawPress = hit;
  s.press = nullptr;
  // The drag target is looked up apart from the press target: on a button inside a draggable list,
  // the button takes the press and the list the drag.
  s.drag = HandlerObject<IDragHandler>(hit);
  s.longPress = HandlerObject<ILongPressHandler>(hit);
  Refresh(s);
  // The press goes to the down handler, else to the object that would take the click.
  GameObject* press =
      ExecuteHierarchy<IPointerDownHandler>(hit, [&](IPointerDownHandler& h) { h.OnPointerDown(s.data); });
  if (!press) press = HandlerObject<IPointerClickHandler>(hit);
  s.press = press;
  Refresh(s);
  if (GameObject* drag = s.drag.Get()) {
    Execute<IInitializePotentialDragHandler>(
        drag, [&](IInitializePotentialDragHandler& h) { h.OnInitializePotentialDrag(s.data); });
  }
  // A press on anything that is not the selected object takes the selection away.
  if (GameObject* sel = selected_.Get()) {
    bool inside = false;
    // A hit on the selected object or anything below it keeps the selection. This runs after the
    // down handler, so a selection made there is tested too.
    for (GameObject* g = hit; g; g = g->parent()) inside = inside || g == sel;
    if (!inside) selected_ = nullptr;
  }
}

void EventSystem::PointerMove(int pointerId, Vec2 screen) {
  PointerState& s = pointers_[pointerId];
  s.data.pointerId = pointerId;
  s.data.delta = screen - s.data.position;
  s.data.position = screen;
  if (!enabled) return;
  UpdateHover(s, Raycast(screen));
  if (!s.pressed) return;
  // Measured from the press point, not the last move, so a slow drag adds up: from (100, 100) to
  // (106, 108) is exactly 10 and counts.
  const bool beyond = Vec2::Distance(screen, s.data.pressPosition) >= kDragThreshold;
  if (beyond) s.longPress = nullptr;
  if (GameObject* drag = s.drag.Get(); drag && !s.data.dragging && beyond) {
    Refresh(s);
    Execute<IBeginDragHandler>(drag, [&](IBeginDragHandler& h) { h.OnBeginDrag(s.data); });
    // Set after the begin handlers, which therefore still see dragging as false. The same move
    // then goes on to send the first drag below.
    s.data.dragging = true;
    s.data.eligibleForClick = false;
    // When the drag belongs to another object, the pressed one gets its up now and is forgotten.
    // When both are the same, as on a slider, it keeps the press until release.
    if (s.press.Get() != s.drag.Get()) {
      Refresh(s);
      Execute<IPointerUpHandler>(s.press.Get(), [&](IPointerUpHandler& h) { h.OnPointerUp(s.data); });
      s.press = nullptr;
      s.rawPress = nullptr;
    }
  }
  if (s.data.dragging) {
    Refresh(s);
    Execute<IDragHandler>(s.drag.Get(), [&](IDragHandler& h) { h.OnDrag(s.data); });
  }
}

void EventSystem::PointerUp(int pointerId, Vec2 screen) {
  PointerState& s = pointers_[pointerId];
  s.data.pointerId = pointerId;
  s.data.delta = screen - s.data.position;
  s.data.position = screen;
  // A release without a recorded press, such as one that began while input was off, sends nothing.
  if (!s.pressed) return;
  if (!enabled) {
    // Input was switched off mid-press: the drag still ends, with no drop or click.
    if (s.data.dragging) {
      Refresh(s);
      Execute<IEndDragHandler>(s.drag.Get(), [&](IEndDragHandler& h) { h.OnEndDrag(s.data); });
    }
    s.pressed = false;
    s.data.dragging = false;
    s.press = s.rawPress = s.drag = s.longPress = nullptr;
    return;
  }
  GameObject* hit = Raycast(screen);
  UpdateHover(s, hit);
  Refresh(s);
  Execute<IPointerUpHandler>(s.press.Get(), [&](IPointerUpHandler& h) { h.OnPointerUp(s.data); });
  // Compared by handler object rather than by hit: pressing a button's label and releasing on its
  // icon still finds the same button.
  GameObject* clickTarget = HandlerObject<IPointerClickHandler>(hit);
  // A finger that lifts where it pressed taps what it pressed, even when that moved or grew under it
  // meanwhile (a popup scaling in): the same canvas is still under the finger, nothing opened over it.
  if (GameObject* pressed = s.press.Get(); pressed && clickTarget != pressed && !s.data.dragging && hit &&
                                           RootOf(hit) == RootOf(pressed) &&
                                           Vec2::Distance(screen, s.data.pressPosition) < kDragThreshold) {
    // Gives back the pressed object only if it takes clicks itself; otherwise the comparison below
    // fails and no click is sent.
    clickTarget = HandlerObject<IPointerClickHandler>(pressed);
  }
  // The press is read again, since the up handler may have destroyed it. A drag or a long press
  // that fired rules out the click.
  if (s.press.Get() && clickTarget == s.press.Get() && s.data.eligibleForClick && !s.longPressFired) {
    ++s.data.clickCount;
    Refresh(s);
    Execute<IPointerClickHandler>(clickTarget, [&](IPointerClickHandler& h) { h.OnPointerClick(s.data); });
  }
  if (s.data.dragging) {
    // The drop target hears of the release before the dragged object does.
    Refresh(s);
    if (hit) ExecuteHierarchy<IDropHandler>(hit, [&](IDropHandler& h) { h.OnDrop(s.data); });
    Refresh(s);
    Execute<IEndDragHandler>(s.drag.Get(), [&](IEndDragHandler& h) { h.OnEndDrag(s.data); });
  }
  s.pressed = false;
  s.data.dragging = false;
  s.data.eligibleForClick = false;
  s.press = nullptr;
  s.rawPress = nullptr;
  s.drag = nullptr;
  s.longPress = nullptr;
  // A finger that lifts is no longer over anything; the mouse still is.
  if (pointerId >= 0) {
    // Exits are sent before the state is erased, because the handlers receive its data. A touch
    // that comes back under the same id starts afresh.
    UpdateHover(s, nullptr);
    pointers_.erase(pointerId);
  } else {
    Refresh(s);
  }
}

void EventSystem::Tick(double now) {
  if (!enabled) return;
  // The ids are copied and looked up again because a long-press handler may change the map.
  std::vector<int> ids;
  for (auto& [id, s] : pointers_) ids.push_back(id);
  for (int id : ids) {
    auto it = pointers_.find(id);
    if (it == pointers_.end()) continue;
    PointerState& s = it->second;
    if (!s.pressed || s.longPressFired || s.data.dragging) continue;
    GameObject* target = s.longPress.Get();
    // A press at 12.0 fires on the first tick at 12.5 or later. A move beyond the drag threshold
    // has already cleared the target.
    if (!target || now - s.pressedAt < kLongPressSeconds) continue;
    // Set before the call, so it fires once per press and PointerUp skips the click.
    s.longPressFired = true;
    Refresh(s);
    Execute<ILongPressHandler>(target, [&](ILongPressHandler& h) { h.OnLongPress(s.data); });
  }
}

std::optional<Vec2> EventSystem::ScreenCentre(GameObject* object) {
  if (!object) return std::nullopt;
  LayoutRebuilder::RebuildAll();
  if (auto* rt = object->GetComponent<RectTransform>()) return rt->WorldCenter();
  return object->transform().position();
}

}  // namespace engine::ui

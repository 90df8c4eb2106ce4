/*
 * Collects raw input as queued events and turns them, once per ProcessQueue call, into the state
 * that the getters report for that frame. Injection functions only append to the queue under a
 * mutex; ProcessQueue clears the per-frame values, takes the whole queue, applies the events in
 * order and then ticks the EventSystem. Pointer events go to the EventSystem first and to the
 * polled state second. Only the queue is locked, so the getters belong on the thread that runs
 * ProcessQueue.
 */
#include "platform/ui/Input.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <mutex>
#include <set>

#include "platform/Time.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Screen.h"

namespace engine::ui {
namespace {

struct Event {
  enum Kind { Down, Move, Up, WheelEvent, KeyPress, KeyRelease, Text } kind = Down;
  // Negative ids stand for the mouse and update the mouse fields; ids from 0 up are fingers and go
  // to the touch list.
  int pointerId = 0;
  Vec2 position;
  float value = 0.f;
  KeyCode key = KeyCode::Escape;
  std::string text;
};

struct State {
  std::mutex queueMutex;  // backends may inject from an event thread
  std::deque<Event> queue;
  std::deque<Event> applying;  // the frame's events, kept so a frame allocates none

  std::set<KeyCode> held, downThisFrame, upThisFrame;
  std::vector<Touch> touches;
  bool mouseHeld = false, mouseDown = false, mouseUp = false;
  Vec2 mouse;
  float wheel = 0.f;
  std::string text;
};

State& S() {
  static State s;
  return s;
}

Event Make(Event::Kind kind, int pointerId = 0, Vec2 position = {}) {
  Event e;
  e.kind = kind;
  e.pointerId = pointerId;
  e.position = position;
  return e;
}

void Push(Event e) {
  std::lock_guard lock(S().queueMutex);
  S().queue.push_back(std::move(e));
}

Touch* FindTouch(int id) {
  for (Touch& t : S().touches) {
    if (t.fingerId == id) return &t;
  }
  return nullptr;
}

void Apply(const Event& e) {
  State& s = S();
  EventSystem& es = EventSystem::Current();
  switch (e.kind) {
    case Event::Down: {
      es.PointerDown(e.pointerId, e.position, Time::unscaledTime());
      // The ray is cast after PointerDown has been delivered, so overGui reflects the interface as
      // its handlers left it.
      const bool overGui = es.Raycast(e.position) != nullptr;
      if (e.pointerId < 0) {
        s.mouseHeld = s.mouseDown = true;
        s.mouse = e.position;
      } else if (!FindTouch(e.pointerId)) {
        s.touches.push_back({e.pointerId, e.position, {}, e.position, TouchPhase::Began, overGui});
      }
      break;
    }
    case Event::Move:
      es.PointerMove(e.pointerId, e.position);
      if (e.pointerId < 0) {
        s.mouse = e.position;
      } else if (Touch* t = FindTouch(e.pointerId)) {
        t->deltaPosition += e.position - t->position;
        t->position = e.position;
        // A finger that lands and moves within one frame still reports Began, so the start of a
        // touch is not lost to the later move.
        if (t->phase != TouchPhase::Began) t->phase = TouchPhase::Moved;
      }
      break;
    case Event::Up:
      es.PointerUp(e.pointerId, e.position);
      if (e.pointerId < 0) {
        s.mouseHeld = false;
        s.mouseUp = true;
        s.mouse = e.position;
      } else if (Touch* t = FindTouch(e.pointerId)) {
        t->deltaPosition += e.position - t->position;
        t->position = e.position;
        // The touch stays in the list as Ended until the next ProcessQueue, which gives callers
        // one frame to see it.
        t->phase = TouchPhase::Ended;
      }
      break;
    case Event::WheelEvent:
      s.wheel += e.value;
      s.mouse = e.position;
      break;
    case Event::KeyPress:
      // Repeated presses of a key that is still held, such as keyboard auto-repeat, do not count
      // as new presses.
      if (!s.held.count(e.key)) s.downThisFrame.insert(e.key);
      s.held.insert(e.key);
      break;
    case Event::KeyRelease:
      s.held.erase(e.key);
      s.upThisFrame.insert(e.key);
      break;
    case Event::Text:
      s.text += e.text;
      break;
  }
}

}  // namespace

void Input::PointerDown(int id, Vec2 p) { Push(Make(Event::Down, id, p)); }
void Input::PointerMove(int id, Vec2 p) { Push(Make(Event::Move, id, p)); }
void Input::PointerUp(int id, Vec2 p) { Push(Make(Event::Up, id, p)); }

// Both events usually land in the same frame, in which case the mouse getters report down and up
// together.
void Input::Tap(Vec2 p, int id) {
  PointerDown(id, p);
  PointerUp(id, p);
}

void Input::Wheel(float notches, Vec2 p) {
  Event e = Make(Event::WheelEvent, -1, p);
  e.value = notches;
  Push(std::move(e));
}

void Input::BackButton() {
  KeyDown(KeyCode::Escape);
  KeyUp(KeyCode::Escape);
}

void Input::KeyDown(KeyCode key) {
  Event e = Make(Event::KeyPress);
  e.key = key;
  Push(std::move(e));
}

void Input::KeyUp(KeyCode key) {
  Event e = Make(Event::KeyRelease);
  e.key = key;
  Push(std::move(e));
}

void Input::TextInput(std::string utf8) {
  Event e = Make(Event::Text);
  e.text = std::move(utf8);
  Push(std::move(e));
}

// Flips y from a top-down window to the bottom-up screen: with a height of 1920, a y of 100
// becomes 1820.
Vec2 Input::Window(float x, float y) { return {x, static_cast<float>(Screen::height()) - y}; }

bool Input::GetKeyDown(KeyCode key) { return S().downThisFrame.count(key) > 0; }
// The second test covers a key pressed and released within one frame, which has already left the
// held set.
bool Input::GetKey(KeyCode key) { return S().held.count(key) > 0 || S().downThisFrame.count(key) > 0; }
bool Input::GetKeyUp(KeyCode key) { return S().upThisFrame.count(key) > 0; }
int Input::touchCount() { return static_cast<int>(S().touches.size()); }
Touch Input::GetTouch(int index) {
  const auto& t = S().touches;
  // An index out of range yields a default Touch instead of reading past the list.
  return index >= 0 && index < static_cast<int>(t.size()) ? t[index] : Touch{};
}
const std::vector<Touch>& Input::touches() { return S().touches; }
bool Input::GetMouseButton(int button) { return button == 0 && (S().mouseHeld || S().mouseDown); }
bool Input::GetMouseButtonDown(int button) { return button == 0 && S().mouseDown; }
bool Input::GetMouseButtonUp(int button) { return button == 0 && S().mouseUp; }
Vec2 Input::mousePosition() { return S().mouse; }
float Input::mouseScrollDelta() { return S().wheel; }
const std::string& Input::textThisFrame() { return S().text; }

float Input::PinchScale() {
  const State& s = S();
  float scale = 1.f;
  if (s.touches.size() >= 2) {
    const Touch& a = s.touches[0];
    const Touch& b = s.touches[1];
    const float now = Vec2::Distance(a.position, b.position);
    // Subtracting each delta gives the positions at the start of the frame: fingers 100 apart that
    // are now 150 apart give a scale of 1.5. A zero distance leaves the scale at 1.
    const float before = Vec2::Distance(a.position - a.deltaPosition, b.position - b.deltaPosition);
    if (before > 0.f && now > 0.f) scale = now / before;
  }
  // Each notch multiplies by 1.1, so two notches give 1.21 and two the other way undo that.
  if (s.wheel != 0.f) scale *= std::pow(1.1f, s.wheel);
  return scale;
}

float Input::PinchRatio() {
  const float scale = PinchScale();
  return scale > 0.f ? 1.f / scale : 1.f;
}

bool Input::HasQueuedEvents() {
  std::lock_guard lock(S().queueMutex);
  return !S().queue.empty();
}

void Input::ProcessQueue() {
  State& s = S();
  // Last frame's ended touches leave; the rest start the frame still.
  s.touches.erase(std::remove_if(s.touches.begin(), s.touches.end(),
                                 [](const Touch& t) { return t.phase == TouchPhase::Ended; }),
                  s.touches.end());
  // This happens before the new events are applied, so a finger without events this frame reads as
  // still, with no movement left over.
  for (Touch& t : s.touches) {
    t.phase = TouchPhase::Stationary;
    t.deltaPosition = {};
  }
  s.downThisFrame.clear();
  s.upThisFrame.clear();
  s.mouseDown = s.mouseUp = false;
  s.wheel = 0.f;
  s.text.clear();

  {
    std::lock_guard lock(s.queueMutex);
    // The swap keeps the lock short and lets Apply run without it, so a handler may inject input
    // without deadlocking; such events wait for the next call.
    s.applying.swap(s.queue);
  }
  for (const Event& e : s.applying) Apply(e);
  s.applying.clear();
  EventSystem::Current().Tick(Time::unscaledTime());
}

// Drops queued events as well as current state, so nothing injected earlier shows up after a
// reset, and clears the EventSystem along with it.
void Input::Reset() {
  State& s = S();
  {
    std::lock_guard lock(s.queueMutex);
    s.queue.clear();
  }
  s.held.clear();
  s.downThisFrame.clear();
  s.upThisFrame.clear();
  s.touches.clear();
  s.mouseHeld = s.mouseDown = s.mouseUp = false;
  s.mouse = {};
  s.wheel = 0.f;
  s.text.clear();
  EventSystem::Current().Reset();
}

}  // namespace engine::ui

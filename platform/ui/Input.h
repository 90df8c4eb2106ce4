#pragma once

#include <string>
#include <vector>

#include "platform/Math.h"

namespace engine::ui {

enum class KeyCode { Escape, Backspace, Return, Delete, Left, Right, Home, End, Tab, Space };

enum class TouchPhase { Began, Moved, Stationary, Ended };

struct Touch {
  int fingerId = 0;
  Vec2 position;
  Vec2 deltaPosition;  // since the previous frame
  Vec2 startPosition;
  TouchPhase phase = TouchPhase::Began;
  bool startedOverGui = false;  // the press hit an interface object
};

// Device input. Backends, tests and the script driver feed events through the
// injection calls; they are queued and applied in order at the start of the
// next frame (the Input phase), where pointer events are routed to the
// interface. Game code reads the frame's state (keys, touches, wheel).
//
// Pointer ids: touches are 0, 1, …; the mouse is -1. Positions are screen
// pixels, origin bottom-left, y up (Window() converts window coordinates).
class Input {
 public:
  static void PointerDown(int pointerId, Vec2 screen);
  static void PointerMove(int pointerId, Vec2 screen);
  static void PointerUp(int pointerId, Vec2 screen);
  // A press and release at one point (one frame).
  static void Tap(Vec2 screen, int pointerId = 0);
  // Wheel notches; positive zooms in, as two fingers spreading apart.
  static void Wheel(float notches, Vec2 screen);
  // The phone's back button (Escape on a desktop).
  static void BackButton();
  static void KeyDown(KeyCode key);
  static void KeyUp(KeyCode key);
  static void TextInput(std::string utf8);
  // From window coordinates (origin top-left, y down) to screen pixels.
  static Vec2 Window(float x, float y);

  // The frame's state.
  static bool GetKeyDown(KeyCode key);
  static bool GetKey(KeyCode key);
  static bool GetKeyUp(KeyCode key);
  static int touchCount();
  static Touch GetTouch(int index);
  static const std::vector<Touch>& touches();
  static bool GetMouseButton(int button = 0);
  static bool GetMouseButtonDown(int button = 0);
  static bool GetMouseButtonUp(int button = 0);
  static Vec2 mousePosition();
  static float mouseScrollDelta();
  static const std::string& textThisFrame();
  // This frame's two-finger pinch: current over previous finger distance
  // (above 1 when they spread). The wheel pinches too: 1.1 per notch.
  static float PinchScale();
  // The inverse: previous over current distance.
  static float PinchRatio();

  // Applies the queued events (the toolkit's frame hook calls it).
  static void ProcessQueue();
  static bool HasQueuedEvents();
  static void Reset();
};

}  // namespace engine::ui

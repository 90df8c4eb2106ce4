#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace mk {

// The game scenes ("Decoration", "Merge") are put together from parts that
// the folders above the core add once at boot: the interface shell its hub
// and top bar, the board its grid, the orders their cards. Each part builds
// its own root objects in the scene being loaded; parts run by ascending
// `order`, then in the order they were added. A scene with no parts shows a
// labelled stand-in screen.
class GameSceneParts {
 public:
  using Build = std::function<void()>;

  // Suggested orders, so parts stack predictably.
  static constexpr int kBackground = 0;
  static constexpr int kScreen = 100;   // board, restaurant room
  static constexpr int kOverlay = 200;  // order cards, bars over the screen
  static constexpr int kHud = 300;      // hub and top bar

  static void Add(std::string_view scene, int order, Build build);
  // What a part cannot go without (the hub, the top bar, a side panel): when
  // `found` is null the scene stops building and the start ends with an error
  // naming `what`, as a missing service does.
  template <class T>
  static T& Need(T* found, std::string_view what) {
    if (!found) ThrowMissing(what);
    return *found;
  }
  [[noreturn]] static void ThrowMissing(std::string_view what);
  // The error that stopped a scene's start; empty while none did.
  static const std::string& StartFailure();
  static bool Has(std::string_view scene);
  // Runs every part of `scene`; false when it has none. A part that misses
  // what it needs ends the walk, records the start failure and asks the
  // application to quit.
  static bool BuildScene(std::string_view scene);
  // Forgets every part and the start failure (tests that register their own).
  static void Clear();
};

}  // namespace mk

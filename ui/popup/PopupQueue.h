#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Singleton.h"

namespace mk {

// The popups the game opens by itself (introductions, the daily calendar, the
// shop and the starter offer of a visit, the skin chooser of a level-up, the
// remove-ads offer after an interstitial) take turns here: one opens only
// while no panel is on the stack and no scene is changing, so each waits for
// the one before it to close and the one showing is always the stack's top.
// Panels the player opens with a tap do not come here; they open at once.
class PopupQueue final : public engine::Singleton<PopupQueue> {
 public:
  // Runs `open` now when it is free, else when its turn comes, in the order of
  // the requests. A name that already waits is not added again. A request
  // belongs to the scene it was made in and is dropped when another scene has
  // loaded, unless `keepAcrossScenes`.
  static void Request(std::string name, std::function<void()> open, bool keepAcrossScenes = false);
  static bool IsWaiting(std::string_view name);
  // The names waiting, in turn order.
  static std::vector<std::string> Waiting();
  static void Clear();

 protected:
  void OnRegistration() override;
  void Update() override;

 private:
  struct Entry {
    std::string name;
    std::function<void()> open;
    bool keep = false;
    int transition = 0;  // the scene changes completed when it was asked for
  };
  void Pump();

  std::deque<Entry> entries_;
  // One opening a frame: what the last one opened reaches the stack before the next is weighed.
  std::int64_t openedFrame_ = -1;
};

}  // namespace mk

#pragma once

// Checks of one drawn frame, read from the script driver's `tree`: texts that
// leave their boxes or are cut by a mask, buttons that lie under other buttons,
// off the screen or under the banner, and buttons that cost something without
// saying what. Each check returns one line per fault (empty when the frame is
// sound), so a test can print every fault of a screen at once.

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

namespace mk::testing {

struct Box {
  float x = 0, y = 0, w = 0, h = 0;

  static Box FromJson(const nlohmann::json& rect);  // [x, y, width, height]
  // Overlapping by more than `slack` pixels each way.
  bool Overlaps(const Box& o, float slack = 1.f) const;
  // Within `outer`, allowing `slack` pixels past each edge.
  bool Inside(const Box& outer, float slack = 1.f) const;
  std::optional<Box> Intersect(const Box& o) const;
  bool Empty() const { return w <= 0 || h <= 0; }
  std::string Text() const;
};

// One object of the tree, with what the driver tells about it.
struct Widget {
  std::string scene;
  std::string path;  // from its scene root, as `tap` takes it
  int parent = -1;   // index of the parent in the list, -1 for a root
  std::optional<Box> rect;
  std::optional<Box> textRect;  // the laid-out lines of a non-empty text
  std::optional<Box> clip;      // the masks above it, intersected
  std::optional<std::string> text;
  std::optional<std::string> sprite;
  std::optional<std::string> product;  // a store button's product
  bool button = false;                 // it takes taps (a selectable)
  bool interactable = false;
  // Set when a tap at its centre lands on another object (its path; "" for none).
  std::optional<std::string> tapReaches;
  std::vector<int> children;

  // What of it can be seen: its rectangle cut by the masks above it.
  std::optional<Box> Visible() const;
};

class Screen {
 public:
  // The active objects of a `tree` line ({"scenes": [...]}); inactive subtrees are left out.
  explicit Screen(const nlohmann::json& treeLine);

  const std::vector<Widget>& Widgets() const { return widgets_; }
  // The first active object whose path ends with `suffix` (null when none).
  const Widget* Find(const std::string& suffix) const;
  // Every text of the widget's subtree, itself included.
  std::vector<const Widget*> Subtree(const Widget& w) const;
  bool IsInside(const Widget& inner, const Widget& outer) const;

  // Enabled buttons a tap at their centre reaches: what a player can press in this frame.
  std::vector<const Widget*> LiveButtons() const;

  // A text's lines run past its box (by more than `slack` pixels).
  std::vector<std::string> TextsOutsideTheirBoxes(float slack = 2.f) const;
  // A text partly hidden by a mask above it, cut through the height of its lines.
  std::vector<std::string> TextsCutByMasks(float slack = 2.f) const;
  // A live button's centre reaching another button of its layer (a popup with a dim covers the
  // screen below by design, and so does a layer that closes at a tap anywhere: a button over
  // half the screen), or two live buttons overlapping.
  std::vector<std::string> ButtonsUnderButtons() const;
  // A live button whose visible part leaves `screen`.
  std::vector<std::string> ButtonsOffScreen(const Box& screen) const;
  // A live button that the banner (the object at `bannerSuffix`, when shown) covers.
  std::vector<std::string> ButtonsUnderBanner(const std::string& bannerSuffix) const;
  // A store button without its price in money on it; a button that asks to
  // buy, unlock or refresh without a price on it; a button with a price (an
  // amount to pay, or a label that is only a number) that names no currency:
  // no money sign, currency word or icon on it.
  std::vector<std::string> ButtonsWithoutPrice() const;
  // Active full-screen dims and tutorial masks, by path.
  std::vector<std::string> Masks() const;

 private:
  const Widget& RootOf(const Widget& w) const;
  bool HasMask(const Widget& root) const;
  bool IsOverlay(const Widget& w) const;
  void Add(const nlohmann::json& node, const std::string& scene, const std::string& parentPath, int parent);

  std::vector<Widget> widgets_;
};

// All of a screen's faults, one per line, for a test's failure message.
std::string Faults(const std::vector<std::vector<std::string>>& lists);

}  // namespace mk::testing

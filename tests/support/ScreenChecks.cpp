/*
 * Turns a JSON dump of the interface tree into a flat list of widgets and checks its layout for
 * faults a player would notice. The Screen constructor walks the scenes and Add stores the active
 * nodes parent first, linked by index. The checks then read that list without changing it, sharing
 * Subtree, IsInside, RootOf and LiveButtons. They report problems as lines of text, an empty list
 * meaning none found, and Faults joins several such lists into one message.
 */
#include "support/ScreenChecks.h"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>
#include <regex>

namespace mk::testing {

// The array holds x, y, width and height in that order; at() throws if an element is missing.
Box Box::FromJson(const nlohmann::json& rect) {
  return {rect.at(0).get<float>(), rect.at(1).get<float>(), rect.at(2).get<float>(), rect.at(3).get<float>()};
}

// Slack is how deep the boxes must cut into one another on both axes before it counts. Spans 0 to
// 10 and 8 to 18 share 2 units: with slack 0 they overlap, with slack 2 they don't, and edges that
// merely touch never do at slack 0.
bool Box::Overlaps(const Box& o, float slack) const {
  return x + slack < o.x + o.w && o.x + slack < x + w && y + slack < o.y + o.h && o.y + slack < y + h;
}

// Here slack is lenient the other way: the outer box is grown by it on all four sides.
bool Box::Inside(const Box& outer, float slack) const {
  return x >= outer.x - slack && y >= outer.y - slack && x + w <= outer.x + outer.w + slack &&
         y + h <= outer.y + outer.h + slack;
}

std::optional<Box> Box::Intersect(const Box& o) const {
  const float x0 = std::max(x, o.x), y0 = std::max(y, o.y);
  const float x1 = std::min(x + w, o.x + o.w), y1 = std::min(y + h, o.y + o.h);
  // Touching edges count as no intersection, so a returned box has a positive width and height.
  if (x1 <= x0 || y1 <= y0) return std::nullopt;
  return Box{x0, y0, x1 - x0, y1 - y0};
}

std::string Box::Text() const { return fmt::format("[{:.0f},{:.0f} {:.0f}x{:.0f}]", x, y, w, h); }

// Empty when the widget has no rect or its clip hides it entirely; callers must test the result
// before using it.
std::optional<Box> Widget::Visible() const {
  if (!rect) return std::nullopt;
  if (!clip) return rect;
  return rect->Intersect(*clip);
}

Screen::Screen(const nlohmann::json& treeLine) {
  for (const auto& scene : treeLine.at("scenes"))
    for (const auto& root : scene.at("roots")) Add(root, scene.value("scene", ""), "", -1);
}

// An inactive node drops out with its whole subtree, even when its children are marked active. A
// parent of -1 marks a root.
void Screen::Add(const nlohmann::json& node, const std::string& scene, const std::string& parentPath,
                 int parent) {
  if (!node.value("active", false)) return;
  Widget w;
  w.scene = scene;
  // Built before the push_back below because parentPath refers to a string held inside widgets_,
  // and growing the list may move it.
  w.path = parentPath.empty() ? node.value("name", "") : parentPath + "/" + node.value("name", "");
  w.parent = parent;
  if (node.contains("rect")) w.rect = Box::FromJson(node["rect"]);
  if (node.contains("textRect")) w.textRect = Box::FromJson(node["textRect"]);
  if (node.contains("clip")) w.clip = Box::FromJson(node["clip"]);
  if (node.contains("text") && node["text"].is_string()) w.text = node["text"].get<std::string>();
  if (node.contains("sprite")) w.sprite = node["sprite"].get<std::string>();
  if (node.contains("product")) w.product = node["product"].get<std::string>();
  if (node.contains("interactable")) {
    w.button = true;
    w.interactable = node["interactable"].get<bool>();
  }
  // Three cases: an absent field leaves tapReaches unset, which LiveButtons requires; a string
  // names the path that gets the tap instead; any other value becomes an empty string, which keeps
  // the button out of LiveButtons and gives ButtonsUnderButtons no path to compare.
  if (node.contains("tapReaches"))
    w.tapReaches = node["tapReaches"].is_string() ? node["tapReaches"].get<std::string>() : "";
  // Kept as an index, since the recursion below adds to widgets_ and a reference to this widget
  // might not survive that.
  const int index = static_cast<int>(widgets_.size());
  widgets_.push_back(std::move(w));
  if (parent >= 0) widgets_[parent].children.push_back(index);
  if (node.contains("children"))
    for (const auto& child : node["children"]) Add(child, scene, widgets_[index].path, index);
}

// Matches whole path segments: "Buttons/Ok" finds "Menu/Buttons/Ok" but not "Menu/MyButtons/Ok".
// With several matches the first in tree order wins; null when there is none.
const Widget* Screen::Find(const std::string& suffix) const {
  for (const auto& w : widgets_) {
    if (w.path == suffix) return &w;
    if (w.path.size() > suffix.size() && w.path.ends_with(suffix) &&
        w.path[w.path.size() - suffix.size() - 1] == '/')
      return &w;
  }
  return nullptr;
}

std::vector<const Widget*> Screen::Subtree(const Widget& w) const {
  std::vector<const Widget*> out{&w};
  // The list grows while it is walked, so the loop goes by index; w itself comes first, then its
  // descendants level by level.
  for (std::size_t i = 0; i < out.size(); ++i)
    for (int c : out[i]->children) out.push_back(&widgets_[c]);
  return out;
}

// A widget counts as inside itself. The test compares addresses, so both must come from this
// Screen.
bool Screen::IsInside(const Widget& inner, const Widget& outer) const {
  for (const Widget* p = &inner; p; p = p->parent >= 0 ? &widgets_[p->parent] : nullptr)
    if (p == &outer) return true;
  return false;
}

std::vector<const Widget*> Screen::LiveButtons() const {
  std::vector<const Widget*> out;
  for (const auto& w : widgets_) {
    if (!w.button || !w.interactable || w.tapReaches) continue;
    const auto visible = w.Visible();
    if (visible && !visible->Empty()) out.push_back(&w);
  }
  return out;
}

std::vector<std::string> Screen::TextsOutsideTheirBoxes(float slack) const {
  std::vector<std::string> faults;
  for (const auto& w : widgets_) {
    if (!w.textRect || !w.rect || w.textRect->Empty()) continue;
    if (!w.textRect->Inside(*w.rect, slack)) {
      faults.push_back(fmt::format("text \"{}\" at {} runs out of its box {} ({})", *w.text,
                                   w.textRect->Text(), w.rect->Text(), w.path));
    }
  }
  return faults;
}

std::vector<std::string> Screen::TextsCutByMasks(float slack) const {
  std::vector<std::string> faults;
  for (const auto& w : widgets_) {
    if (!w.textRect || !w.clip || w.textRect->Empty()) continue;
    // Wholly hidden (scrolled away) is fine, and so is a line running on past the side of a
    // strip that scrolls sideways; a line cut through its height cannot be read.
    const Box& t = *w.textRect;
    const Box& c = *w.clip;
    // With a mask from y 100 to 200 and slack 2, a text at 190 of height 20 ends at 210, past 202,
    // and is cut. The same text at 210 no longer meets the mask and is left out as hidden.
    const bool cutAcross = t.y < c.y - slack || t.y + t.h > c.y + c.h + slack;
    if (t.Intersect(c) && cutAcross) {
      faults.push_back(fmt::format("text \"{}\" at {} is cut by the mask {} ({})", *w.text,
                                   w.textRect->Text(), w.clip->Text(), w.path));
    }
  }
  return faults;
}

const Widget& Screen::RootOf(const Widget& w) const {
  const Widget* p = &w;
  while (p->parent >= 0) p = &widgets_[p->parent];
  return *p;
}

bool Screen::HasMask(const Widget& root) const {
  for (const Widget* part : Subtree(root)) {
    // For a root, whose path has no slash, rfind gives npos and adding 1 wraps to 0, so the whole
    // path is the name.
    const std::string name = part->path.substr(part->path.rfind('/') + 1);
    if (name == "Dim" || name == "Mask") return true;
  }
  return false;
}

bool Screen::IsOverlay(const Widget& w) const {
  const Widget& root = RootOf(w);
  if (!w.rect || !root.rect) return false;
  // Half the root's area or more makes an overlay: in a 1000x2000 root, a 1000x1000 button just
  // qualifies. ButtonsUnderButtons doesn't report taps that land on one.
  return w.rect->w * w.rect->h >= 0.5f * root.rect->w * root.rect->h;
}

std::vector<std::string> Screen::ButtonsUnderButtons() const {
  std::vector<std::string> faults;
  std::vector<const Widget*> enabled;
  for (const auto& w : widgets_)
    if (w.button && w.interactable) enabled.push_back(&w);
  for (const Widget* w : enabled) {
    if (!w->tapReaches || w->tapReaches->empty()) continue;
    for (const Widget* other : enabled) {
      const std::string& hit = *w->tapReaches;
      // A hit on a part of the other button counts as a hit on it. The added slash keeps "Menu/Ok"
      // from matching "Menu/OkBig".
      const bool hitsOther = hit == other->path || hit.starts_with(other->path + "/");
      // A popup over the screen takes its taps by design; a button of the same layer, or of a layer
      // without a dim, drawn over this one is a fault.
      const bool sameLayer = &RootOf(*w) == &RootOf(*other) || !HasMask(RootOf(*other));
      if (other != w && hitsOther && sameLayer && !IsInside(*w, *other) && !IsOverlay(*other)) {
        faults.push_back(fmt::format("a tap on {} lands on {}", w->path, other->path));
        break;
      }
    }
  }
  // The second pass compares geometry among buttons without tapReaches. The first pass reports
  // only those that have it, so the same button is not reported as covered by both. Starting j
  // after i takes each pair once.
  const auto live = LiveButtons();
  for (std::size_t i = 0; i < live.size(); ++i) {
    for (std::size_t j = i + 1; j < live.size(); ++j) {
      const Widget& a = *live[i];
      const Widget& b = *live[j];
      if (IsInside(a, b) || IsInside(b, a)) continue;
      if (a.Visible()->Overlaps(*b.Visible())) {
        faults.push_back(
            fmt::format("{} {} overlaps {} {}", a.path, a.Visible()->Text(), b.path, b.Visible()->Text()));
      }
    }
  }
  return faults;
}

std::vector<std::string> Screen::ButtonsOffScreen(const Box& screen) const {
  std::vector<std::string> faults;
  for (const Widget* w : LiveButtons()) {
    // Measures the part left after clipping, so what a mask hides beyond the edge is no fault.
    // LiveButtons has already ensured that Visible() holds a value.
    if (!w->Visible()->Inside(screen))
      faults.push_back(fmt::format("{} {} leaves the screen", w->path, w->Visible()->Text()));
  }
  return faults;
}

std::vector<std::string> Screen::ButtonsUnderBanner(const std::string& bannerSuffix) const {
  std::vector<std::string> faults;
  const Widget* banner = Find(bannerSuffix);
  // A banner that isn't shown can't cover anything, so the result is empty.
  if (!banner || !banner->rect) return faults;
  for (const Widget* w : LiveButtons()) {
    if (IsInside(*w, *banner)) continue;
    if (w->Visible()->Overlaps(*banner->rect))
      faults.push_back(fmt::format("{} {} lies under the banner", w->path, w->Visible()->Text()));
  }
  return faults;
}

namespace {

bool AsksToPay(const std::string& text) {
  // The word boundaries keep "Unlocked" or "Buyer" from counting as a request to pay; case doesn't
  // matter.
  static const std::regex words(R"(\b(buy|unlock|refresh|purchase)\b)", std::regex::icase);
  return std::regex_search(text, words);
}

bool HasDigit(const std::string& text) {
  // Taken as unsigned char because isdigit is undefined for negative values, which bytes of
  // non-ASCII text can be.
  return std::any_of(text.begin(), text.end(), [](unsigned char c) { return std::isdigit(c); });
}

bool IsMoney(const std::string& text) {
  // Accepts a dollar sign before a digit, as in "$4.99", or a number followed by three capitals,
  // as in "4.99 EUR"; "4.99 eur" doesn't match.
  static const std::regex money(R"((\$\s*\d)|(\d[\d.,]*\s*[A-Z]{3}\b))");
  return std::regex_search(text, money);
}

// "120 gems", "50 coins": the amount names its currency.
bool NamesCurrency(const std::string& text) {
  static const std::regex words(R"(\d\s*(gems?|coins?|gold|energy|tickets?)\b)", std::regex::icase);
  return std::regex_search(text, words);
}

// A label that is nothing but an amount ("120", "2,500"): on a button, a price.
bool IsBareAmount(const std::string& text) {
  static const std::regex amount(R"(^\s*\d[\d.,]*\s*$)");
  return std::regex_match(text, amount);
}

// An icon that tells what the amount beside it is.
bool IsCurrencyIcon(const std::string& sprite) { return sprite.starts_with("icon_"); }

}  // namespace

std::vector<std::string> Screen::ButtonsWithoutPrice() const {
  std::vector<std::string> faults;
  for (const auto& w : widgets_) {
    if (!(w.button && w.interactable) && !w.product) continue;
    bool asks = false, amount = false, money = false, icon = false;
    for (const Widget* part : Subtree(w)) {
      // A button inside this one has its own price.
      if (part != &w && part->button) continue;
      if (part->text && !part->text->empty()) {
        // A number alone as an action button's own label is what pressing it costs (a badge's
        // count sits deeper).
        const bool face =
            w.sprite && w.sprite->starts_with("btn_") && part->parent >= 0 && &widgets_[part->parent] == &w;
        // A "btn_" button with a direct child reading "120" thereby asks to pay and has an amount,
        // but no currency. It is reported unless a part carries an "icon_" sprite or a text such
        // as "120 gems".
        asks = asks || AsksToPay(*part->text) || (face && IsBareAmount(*part->text));
        amount = amount || HasDigit(*part->text);
        money = money || IsMoney(*part->text) || NamesCurrency(*part->text);
      }
      if (part->sprite) icon = icon || IsCurrencyIcon(*part->sprite);
    }
    // A product needs its currency in the text; an icon beside a bare number isn't enough here,
    // though it satisfies the last case.
    if (w.product && !money) {
      faults.push_back(fmt::format("{} sells {} but shows no price", w.path, *w.product));
    } else if (asks && !amount) {
      faults.push_back(fmt::format("{} asks to pay but shows no price", w.path));
    } else if (asks && !money && !icon) {
      faults.push_back(fmt::format("{} shows an amount without its currency", w.path));
    }
  }
  return faults;
}

std::vector<std::string> Screen::Masks() const {
  std::vector<std::string> out;
  for (const auto& w : widgets_) {
    const auto slash = w.path.rfind('/');
    const std::string name = slash == std::string::npos ? w.path : w.path.substr(slash + 1);
    if (name == "Dim" || name == "Mask") out.push_back(w.path);
  }
  return out;
}

// Gives an empty string when no list holds a fault, otherwise one indented line per fault in the
// order given.
std::string Faults(const std::vector<std::vector<std::string>>& lists) {
  std::string text;
  for (const auto& list : lists)
    for (const auto& fault : list) text += "  " + fault + "\n";
  return text;
}

}  // namespace mk::testing

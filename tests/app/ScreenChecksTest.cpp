// The frame checks over a small tree as the driver prints it: each fault is
// found, and a sound screen has none.

#include <gtest/gtest.h>

#include "support/ScreenChecks.h"

namespace mk::testing {
namespace {

// Builds one object of the tree. The name, active flag and children are set after the passed
// fields, so they win over keys of the same name. A leaf still gets an empty children array rather
// than no key at all.
nlohmann::json Node(const std::string& name, nlohmann::json fields,
                    nlohmann::json children = nlohmann::json::array()) {
  fields["name"] = name;
  fields["active"] = true;
  fields["children"] = std::move(children);
  return fields;
}

// Wraps the given nodes in one scene whose single root is a 540 by 960 Canvas. That root is why
// the paths in the expected faults begin with "Canvas/".
nlohmann::json Tree(nlohmann::json children) {
  nlohmann::json scene = {{"scene", "Test"}, {"roots", nlohmann::json::array()}};
  scene["roots"].push_back(Node("Canvas", {{"rect", {0, 0, 540, 960}}}, std::move(children)));
  nlohmann::json tree = {{"scenes", nlohmann::json::array()}};
  tree["scenes"].push_back(std::move(scene));
  return tree;
}

// Makes an interactable node whose text sits on a child Label, not on the button itself. Label box
// and text box are both the button's rect, so a button made here adds no overflowing text to a
// test. Keys in extra, such as product or sprite, stay on the button node.
nlohmann::json Button(const std::string& name, nlohmann::json rect, const std::string& label,
                      nlohmann::json extra = nlohmann::json::object()) {
  extra["rect"] = rect;
  extra["interactable"] = true;
  return Node(name, extra, {Node("Label", {{"rect", rect}, {"text", label}, {"textRect", rect}})});
}

TEST(ScreenChecksTest, ASoundScreenHasNoFaults) {
  // Two of these buttons show amounts and still pass. "Buy $4.99" carries its currency in the
  // text, and "Refresh 2" has a gem icon beside its label.
  const Screen screen(Tree({Button("Play", {390, 10, 140, 70}, "Play"),
                            Button("Buy", {100, 10, 140, 70}, "Buy $4.99", {{"product", "pack"}}),
                            Node("Refresh", {{"rect", {100, 200, 140, 70}}, {"interactable", true}},
                                 {Node("Label", {{"rect", {120, 200, 120, 70}}, {"text", "Refresh 2"}}),
                                  Node("Gem", {{"rect", {100, 200, 20, 20}}, {"sprite", "icon_Gem"}})})}));
  EXPECT_EQ(screen.LiveButtons().size(), 3u);
  EXPECT_TRUE(screen.ButtonsWithoutPrice().empty()) << Faults({screen.ButtonsWithoutPrice()});
  EXPECT_TRUE(screen.TextsOutsideTheirBoxes().empty());
  EXPECT_TRUE(screen.ButtonsUnderButtons().empty());
  EXPECT_TRUE(screen.ButtonsOffScreen({0, 0, 540, 960}).empty());
}

TEST(ScreenChecksTest, EachFaultOfAFrameIsFound) {
  // The text runs from x 0 to 130 while its box runs from 10 to 110, so it sticks out on both
  // sides.
  auto longText =
      Node("Label", {{"rect", {10, 10, 100, 40}}, {"text", "Much too long"}, {"textRect", {0, 10, 130, 40}}});
  // The row covers y 480 to 520 and the mask starts at 490, so 10 units of it are cut. Its text
  // fits its own box, which keeps it out of the overflow count.
  auto clipped = Node("Row", {{"rect", {10, 480, 100, 40}},
                              {"text", "Half a row"},
                              {"textRect", {10, 480, 100, 40}},
                              {"clip", {0, 490, 540, 300}}});
  // Rects are x, y, width and height. The centre of Under, (250, 330), lies inside Over, which
  // spans 220 to 320 by 310 to 370. Level and Gems are the counterexamples for the price check: a
  // bare number on a badge is no price, and "10 gems" names its currency.
  const Screen screen(Tree({
      std::move(longText),
      std::move(clipped),
      Button("Under", {200, 300, 100, 60}, "A", {{"tapReaches", "Canvas/Over/Label"}}),
      Button("Over", {220, 310, 100, 60}, "B"),
      Button("Left", {-30, 600, 100, 60}, "C"),
      Button("Unlock", {200, 700, 200, 60}, "Unlock"),
      Button("Coins", {200, 800, 200, 60}, "Buy 250"),
      Button("Store", {300, 100, 200, 60}, "Buy", {{"product", "pack"}}),
      Button("Bare", {300, 200, 200, 60}, "120", {{"sprite", "btn_green"}}),
      Button("Level", {300, 400, 60, 60}, "7", {{"sprite", "badge"}}),
      Button("Gems", {300, 300, 200, 60}, "10 gems"),
  }));
  EXPECT_EQ(screen.TextsOutsideTheirBoxes().size(), 1u);
  EXPECT_EQ(screen.TextsCutByMasks().size(), 1u);
  const auto covered = screen.ButtonsUnderButtons();
  ASSERT_FALSE(covered.empty());
  EXPECT_NE(covered.front().find("a tap on Canvas/Under lands on Canvas/Over"), std::string::npos);
  // Left starts at x -30, so 30 of its 100 units lie beyond the screen edge.
  const auto off = screen.ButtonsOffScreen({0, 0, 540, 960});
  ASSERT_EQ(off.size(), 1u);
  EXPECT_NE(off.front().find("Canvas/Left"), std::string::npos);
  const auto prices = screen.ButtonsWithoutPrice();
  // The count must hold before the entries are indexed. The faults come in the order the buttons
  // stand in the tree, so moving a button above changes which index it has here.
  ASSERT_EQ(prices.size(), 4u) << Faults({prices});
  EXPECT_NE(prices[0].find("Canvas/Unlock asks to pay but shows no price"), std::string::npos);
  EXPECT_NE(prices[1].find("Canvas/Coins shows an amount without its currency"), std::string::npos);
  EXPECT_NE(prices[2].find("Canvas/Store sells pack but shows no price"), std::string::npos);
  EXPECT_NE(prices[3].find("Canvas/Bare shows an amount without its currency"), std::string::npos);
}

TEST(ScreenChecksTest, TheBannerCoversOnlyWhatLiesUnderIt) {
  // The banner spans y 0 to 90. Low spans 40 to 100 and is partly covered, while High starts at
  // 200 and stays clear.
  const Screen screen(
      Tree({Node("TestBanner", {{"rect", {0, 0, 540, 90}}}), Button("Low", {10, 40, 100, 60}, "Low"),
            Button("High", {10, 200, 100, 60}, "High")}));
  const auto under = screen.ButtonsUnderBanner("TestBanner");
  ASSERT_EQ(under.size(), 1u);
  EXPECT_NE(under.front().find("Canvas/Low"), std::string::npos);
}

}  // namespace
}  // namespace mk::testing

/*
 * Checks how marked-up text becomes coloured spans, how spans are wrapped into lines of runs, and
 * how the Text component applies that layout to its rectangle. Most expected widths are measured
 * with the same font functions at run time, so the tests do not depend on the exact metrics of a
 * font. Small margins are added to those widths to put a line clearly on one side of the wrapping
 * limit.
 */
#include <gtest/gtest.h>

#include "platform/render/Fonts.h"
#include "platform/ui/Text.h"
#include "platform/ui/TextLayout.h"
#include "tests/platform/ui/UiTestSupport.h"

using namespace engine;
using namespace engine::ui;

namespace {

// Joins the runs with nothing between them, so any space seen in the result belongs to a run's own
// text.
std::string LineText(const TextLayoutLine& line) {
  std::string s;
  for (const auto& r : line.runs) s += r.text;
  return s;
}

std::vector<std::string> Lines(const TextLayoutResult& r) {
  std::vector<std::string> out;
  for (const auto& l : r.lines) out.push_back(LineText(l));
  return out;
}

// A width of 0 turns wrapping off, and only newlines then break the text.
TextLayoutResult Wrap(std::string_view text, float width, float size = 40.f) {
  TextLayoutInput in;
  in.text = text;
  in.fontSize = size;
  in.wrapWidth = width;
  return TextLayout::Build(in);
}

TEST(TextLayout, RichTagsSplitTheTextIntoColouredSpans) {
  const Color blue = Color::FromRgb(0x005ed2);
  struct Case {
    const char* text;
    std::vector<std::pair<std::string, std::optional<Color>>> spans;
  };
  // An empty colour means the span sets none of its own. Closing a tag returns to the enclosing
  // colour, so "c" is red again after the green "b". In the four-digit form the last digit is
  // alpha: 8 of 15. The size tag and the stray closing tag vanish from the text without leaving a
  // span.
  const Case cases[] = {
      {"plain", {{"plain", std::nullopt}}},
      {"Go <color=#005ed2>now</color>!", {{"Go ", std::nullopt}, {"now", blue}, {"!", std::nullopt}}},
      {"<color=#005ED2>up</color>", {{"up", blue}}},
      {"<color=red>a<color=#00ff00>b</color>c</color>",
       {{"a", Color{1, 0, 0, 1}}, {"b", Color{0, 1, 0, 1}}, {"c", Color{1, 0, 0, 1}}}},
      {"<color=#fff8>x</color>", {{"x", Color{1, 1, 1, 8 / 15.f}}}},
      // Not a known tag, or a colour that does not parse: stays text.
      {"a <sprite=1> b", {{"a <sprite=1> b", std::nullopt}}},
      {"<color=#zz>x", {{"<color=#zz>x", std::nullopt}}},
      {"1 < 2 > 0", {{"1 < 2 > 0", std::nullopt}}},
      {"<size=30>big</size>", {{"big", std::nullopt}}},
      {"</color>stray", {{"stray", std::nullopt}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const auto spans = TextLayout::Parse(c.text);
    // The count has to match before the loop indexes both lists, and the presence of a colour
    // before either one is dereferenced.
    ASSERT_EQ(spans.size(), c.spans.size());
    for (size_t i = 0; i < spans.size(); ++i) {
      EXPECT_EQ(spans[i].text, c.spans[i].first);
      ASSERT_EQ(spans[i].color.has_value(), c.spans[i].second.has_value());
      if (spans[i].color) {
        EXPECT_NEAR(spans[i].color->r, c.spans[i].second->r, 1e-3f);
        EXPECT_NEAR(spans[i].color->g, c.spans[i].second->g, 1e-3f);
        EXPECT_NEAR(spans[i].color->b, c.spans[i].second->b, 1e-3f);
        EXPECT_NEAR(spans[i].color->a, c.spans[i].second->a, 1e-3f);
      }
    }
  }
  EXPECT_EQ(TextLayout::Parse("<b>bold</b> not").front().bold, true);
  // With false as the second argument the tags are kept as plain text.
  EXPECT_EQ(TextLayout::Parse("<color=#005ed2>x</color>", false).front().text, "<color=#005ed2>x</color>");
}

TEST(TextLayout, WrapsAtSpacesWithinTheWidth) {
  const float both = render::Fonts::MeasureWidth("aaa bbb", 40.f);
  EXPECT_EQ(Lines(Wrap("aaa bbb", both + 0.5f)), (std::vector<std::string>{"aaa bbb"}));
  // One unit too little moves the second word down, and the space at the break belongs to neither
  // line.
  EXPECT_EQ(Lines(Wrap("aaa bbb", both - 1.f)), (std::vector<std::string>{"aaa", "bbb"}));

  const std::string paragraph = "Merge two equal items to make the next item of the chain and finish orders";
  const float width = 300.f;
  const TextLayoutResult r = Wrap(paragraph, width);
  EXPECT_GT(r.lines.size(), 2u);
  std::string joined;
  for (const auto& line : r.lines) {
    EXPECT_LE(line.width, width + 0.01f) << LineText(line);
    EXPECT_NE(LineText(line).front(), ' ') << "wrapped lines start with a word";
    EXPECT_NE(LineText(line).back(), ' ');
    // Putting one space back at each break must rebuild the paragraph, which shows that no word is
    // lost, repeated or split.
    joined += (joined.empty() ? "" : " ") + LineText(line);
  }
  EXPECT_EQ(joined, paragraph);
  EXPECT_FLOAT_EQ(r.height, r.lineHeight * r.lines.size());
}

TEST(TextLayout, LongWordsBreakBetweenCharactersAndNewlinesAlwaysBreak) {
  // The limit fits "abcd" and little more, so ten letters need at least three lines, for example 4
  // + 4 + 2. Letters differ in width, hence a minimum and not an exact count.
  const float w = render::Fonts::MeasureWidth("abcd", 40.f) + 0.5f;
  const auto long_ = Lines(Wrap("abcdefghij", w));
  ASSERT_GE(long_.size(), 3u);
  std::string joined;
  for (const auto& l : long_) joined += l;
  EXPECT_EQ(joined, "abcdefghij");
  EXPECT_EQ(Lines(Wrap("one\ntwo", 0.f)), (std::vector<std::string>{"one", "two"}));
  EXPECT_EQ(Lines(Wrap("one two three", 0.f)).size(), 1u) << "no width: no wrapping";
  // Empty text gives no lines at all, not one blank line.
  EXPECT_TRUE(Wrap("", 100.f).lines.empty());
}

TEST(TextLayout, ColouredRunsKeepTheirColourAcrossAWrap) {
  const Color blue = Color::FromRgb(0x005ed2);
  // The limit is the wider of the two expected lines plus a margin. The assertion below makes sure
  // that a third word does not fit on the first line, so the break falls inside the coloured span.
  const float w = std::max(render::Fonts::MeasureWidth("Finish four", 40.f),
                           render::Fonts::MeasureWidth("orders today", 40.f)) +
                  1.f;
  ASSERT_GT(render::Fonts::MeasureWidth("Finish four orders", 40.f), w);
  TextLayoutInput in;
  in.text = "Finish <color=#005ed2>four orders</color> today";
  // The font size is left at its default, while the widths above are measured at 40, so the two
  // have to agree.
  in.wrapWidth = w;
  in.color = Color::Black();
  const TextLayoutResult r = TextLayout::Build(in);
  ASSERT_EQ(Lines(r), (std::vector<std::string>{"Finish four", "orders today"}));
  // The first line holds "Finish " in the base colour and "four" in blue; the blue span then goes
  // on as the first run of the second line.
  ASSERT_EQ(r.lines[0].runs.size(), 2u);
  EXPECT_EQ(r.lines[0].runs[1].text, "four");
  EXPECT_EQ(r.lines[0].runs[1].color, blue);
  EXPECT_EQ(r.lines[1].runs[0].text, "orders");
  EXPECT_EQ(r.lines[1].runs[0].color, blue);
  EXPECT_EQ(r.lines[1].runs[1].color, Color::Black());
  EXPECT_GT(r.lines[0].runs[1].x, 0.f);
}

TEST(TextLayout, TextComponentWrapsToItsRectangleAndAligns) {
  ui::testing::UiFixture fixture;
  Canvas* canvas = factory::MakeCanvas("C");
  Text* text =
      factory::MakeText(canvas->gameObject(), "T", "aaa bbb ccc", 40.f, {0.5f, 0.5f}, {}, {10.f, 400.f});
  const float wordW = render::Fonts::MeasureWidth("aaa", 40.f);
  text->rectTransform()->SetSizeDelta({wordW + 1.f, 400.f});
  EXPECT_EQ(text->layout().lines.size(), 3u);
  // No frame runs between the change and the next read, so layout() must reflect the new setting
  // at once.
  text->wrap = false;
  EXPECT_EQ(text->layout().lines.size(), 1u);
  EXPECT_NEAR(text->preferredWidth(), render::Fonts::MeasureWidth("aaa bbb ccc", 40.f), 0.5f);

  // Right-aligned runs end at the rectangle's right edge.
  text->wrap = true;
  text->text = "x";
  text->rectTransform()->SetSizeDelta({400.f, 100.f});
  text->alignment = TextAnchor::MiddleRight;
  fixture.Frame();
  render::RenderList list;
  text->Populate(list, 1.f);
  ASSERT_EQ(list.texts().size(), 1u);
  // Adding the width of 400 directly works because a reference unit is one pixel on the fixture's
  // screen.
  const float right = text->rectTransform()->ScreenBounds().x + 400.f;
  EXPECT_NEAR(list.texts()[0].topLeft.x + render::Fonts::MeasureWidth("x", 40.f), right, 0.5f);
}

}  // namespace

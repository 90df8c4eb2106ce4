/*
 * Checks that texts already on screen change with the language, including those whose placeholders
 * were filled in. Each test writes two small language tables to a temporary folder, shows texts on
 * a canvas, switches the language and then calls RetranslateTexts with the language just left.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "UiTestSupport.h"
#include "platform/GameObject.h"
#include "platform/Localization.h"
#include "platform/ui/Text.h"
#include "platform/ui/TextRetranslation.h"
#include "support/TempFolder.h"

namespace engine::ui {
namespace {

class TextRetranslationTest : public ::testing::Test, public testing::UiFixture {
 protected:
  void SetUp() override {
    // The French table has no "go" entry and swaps the two places of "days", so both a missing key
    // and a changed order are covered.
    std::ofstream(folder_.Path() / "en.json")
        << R"({"play": "Play", "level": "Level {0}", "days": "{0} days, {1} left", "go": "Go"})";
    std::ofstream(folder_.Path() / "fr.json")
        << R"({"play": "Jouer", "level": "Niveau {0}", "days": "reste {1} sur {0} jours"})";
    canvas_ = factory::MakeCanvas("C")->gameObject();
  }
  Text* Shown(const std::string& text) {
    return factory::MakeText(canvas_, "T", text, 40.f, {0.5f, 0.5f}, {0.f, 0.f}, {100.f, 100.f});
  }
  // Must be declared before loc_, whose initializer uses its path. Both are built before SetUp
  // writes the tables.
  TempFolder folder_;
  Localization loc_{folder_.Path()};
  GameObject* canvas_ = nullptr;
};

TEST_F(TextRetranslationTest, TextsFromTheTablesFollowTheLanguageAndTheirFilledPlacesStay) {
  Text* play = Shown(loc_.Translate("play", "Play"));
  Text* level = Shown("Level 12");
  Text* days = Shown("3 days, 2h left");
  Text* levelUp = Shown("Level up");             // no number: not the "Level {0}" text
  Text* go = Shown(loc_.Translate("go", "Go"));  // French lacks it: English stays
  Text* name = Shown("Marigold");                // no table's text
  Text* hidden = Shown(loc_.Translate("play", "Play"));
  hidden->gameObject()->SetActive(false);
  loc_.Translate("level", "Level {0}");
  loc_.Translate("days", "");

  ASSERT_TRUE(loc_.SetLanguage("French"));
  // SetLanguage has to come first, since the shown texts are still in the language that
  // PreviousLanguage returns.
  RetranslateTexts(loc_, loc_.PreviousLanguage());
  EXPECT_EQ(play->text, "Jouer");
  EXPECT_EQ(level->text, "Niveau 12");
  // Matching "{0} days, {1} left" gives 3 and 2h, which the French pattern puts back in the
  // opposite order.
  EXPECT_EQ(days->text, "reste 2h sur 3 jours");
  EXPECT_EQ(levelUp->text, "Level up");
  EXPECT_EQ(go->text, "Go");
  EXPECT_EQ(name->text, "Marigold");
  // Texts on inactive objects are translated too.
  EXPECT_EQ(hidden->text, "Jouer");

  ASSERT_TRUE(loc_.SetLanguage("English"));
  RetranslateTexts(loc_, loc_.PreviousLanguage());
  EXPECT_EQ(play->text, "Play");
  // The way back takes the 12 out of "Niveau 12", with French now as the previous language.
  EXPECT_EQ(level->text, "Level 12");
  EXPECT_EQ(days->text, "3 days, 2h left");
}

}  // namespace
}  // namespace engine::ui

/*
 * Checks the localization service against small JSON tables written to a temporary folder, and
 * finally against the game's own tables. The fixture writes one English and one French table; a
 * test then switches language, looks up keys and compares texts, codes, notifications or log
 * lines. Lookups go from the current language to English, then to the caller's default or the key
 * itself. The start tests pass a preference store through successive objects to show which source
 * decides the language.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "platform/Localization.h"
#include "platform/PreferenceStore.h"
#include "support/LogCapture.h"
#include "support/TempFolder.h"

using engine::Localization;
using engine::LogLevel;
using engine::PreferenceStore;

namespace {

// The stream is a temporary, so it is flushed and closed when the statement ends and the file is
// complete for whatever reads it next.
void WriteFile(const std::filesystem::path& file, const std::string& text) { std::ofstream(file) << text; }

}  // namespace

// SetUp runs after the members are constructed, so loc_ exists before its tables do. The tests
// therefore rely on tables being read later than construction.
class LocalizationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    WriteFile(folder_ / "en.json",
              R"({"greeting": "Hello", "only_en": "English only", "blank": "In English"})");
    WriteFile(folder_ / "fr.json", R"({"greeting": "Bonjour", "blank": ""})");
  }
  TempFolder folder_;
  // Must stay declared after folder_, because members are initialised in declaration order and
  // this one takes the folder's path.
  Localization loc_{folder_.Path()};
};

TEST_F(LocalizationTest, TranslatesByKeyFallingBackToEnglishThenToTheKey) {
  struct Case {
    std::string language;
    std::string key;
    std::string text;
  };
  // Fallback cases. French "blank" is present but empty, and an empty text counts as missing, so
  // the English "In English" comes back. The empty key gives an empty text, because an unknown key
  // is returned as it stands.
  const std::vector<Case> cases = {
      {"English", "greeting", "Hello"},
      {"French", "greeting", "Bonjour"},
      {"French", "only_en", "English only"},
      {"French", "blank", "In English"},
      {"French", "missing_key", "missing_key"},
      {"German", "greeting", "Hello"},  // no German table at all
      {"English", "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.language + " / " + c.key);
    ASSERT_TRUE(loc_.SetLanguage(c.language));
    EXPECT_EQ(loc_.Translate(c.key), c.text);
    // No table text here equals its key, so a result equal to the key means nothing was found.
    // French "only_en" still counts as present, since English has it.
    EXPECT_EQ(loc_.HasKey(c.key), c.text != c.key);
    // The two-argument form puts the caller's default where the key would have come back:
    // "missing_key" gives "Default", while "greeting" in French stays "Bonjour".
    EXPECT_EQ(loc_.Translate(c.key, "Default"), c.text == c.key ? "Default" : c.text);
  }
}

TEST_F(LocalizationTest, TheTwelveLanguagesWithTheirCodesAndFonts) {
  const std::vector<std::pair<std::string, std::string>> expected = {
      {"English", "EN"},  {"French", "FR"},  {"Indonesian", "ID"}, {"German", "DE"},
      {"Spanish", "ES"},  {"Italian", "IT"}, {"Chinese", "CN"},    {"Korean", "KR"},
      {"Japanese", "JP"}, {"Russian", "RU"}, {"Portuguese", "PT"}, {"Vietnamese", "VN"},
  };
  // Fatal, because the loop below indexes both lists with the same counter.
  ASSERT_EQ(Localization::Languages().size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    const auto& language = Localization::Languages()[i];
    EXPECT_EQ(language.name, expected[i].first);
    EXPECT_EQ(language.code, expected[i].second);
    ASSERT_TRUE(loc_.SetLanguage(expected[i].first));
    EXPECT_EQ(loc_.CurrentLanguageCode(), expected[i].second);
    const bool cjk = language.name == "Chinese" || language.name == "Korean" || language.name == "Japanese";
    EXPECT_EQ(loc_.CurrentNeedsFallbackFont(), cjk) << language.name;
  }
}

TEST_F(LocalizationTest, ListenersHearRealChangesOnly) {
  std::vector<std::string> heard;
  const auto id =
      loc_.AddLanguageChangedListener([&](const std::string& language) { heard.push_back(language); });
  // Choosing the current language succeeds but notifies nobody, so a true result does not imply
  // that a listener ran.
  EXPECT_TRUE(loc_.SetLanguage("English"));  // already current
  EXPECT_TRUE(loc_.SetLanguage("Korean"));
  EXPECT_FALSE(loc_.SetLanguage("Klingon"));
  EXPECT_FALSE(loc_.SetLanguage("korean")) << "names are exact";
  EXPECT_EQ(loc_.CurrentLanguage(), "Korean");
  loc_.RemoveLanguageChangedListener(id);
  // Comes after the removal, so a "French" entry in heard would show that the id had not detached
  // the listener.
  loc_.SetLanguage("French");
  EXPECT_EQ(heard, std::vector<std::string>{"Korean"});
}

TEST_F(LocalizationTest, AListenerSeesTheNewTexts) {
  std::string seen;
  // The callback looks a text up while the switch is still being announced. It gets "Bonjour" only
  // if the new language is in force before listeners are called.
  loc_.AddLanguageChangedListener([&](const std::string&) { seen = loc_.Translate("greeting"); });
  loc_.SetLanguage("French");
  EXPECT_EQ(seen, "Bonjour");
}

TEST(LocalizationLocale, SystemLocalesMapToTheGameLanguages) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"fr_FR.UTF-8", "French"},
      {"zh_CN.UTF-8", "Chinese"},
      {"zh-Hant", "Chinese"},
      {"pt_BR", "Portuguese"},
      {"ko", "Korean"},
      {"JA_JP", "Japanese"},
      {"vi_VN", "Vietnamese"},
      {"id_ID", "Indonesian"},
      {"en_GB@euro", "English"},
      {"C", ""},
      {"POSIX", ""},
      {"", ""},
      {"nl_NL", ""},
  };
  for (const auto& [locale, name] : cases) {
    const auto* language = Localization::LanguageOfLocale(locale);
    // LanguageOfLocale returns null for a locale without a game language, which is mapped to ""
    // here. The cases show that region, encoding and letter case do not matter: "JA_JP" and "ko"
    // both match by their language part.
    EXPECT_EQ(language ? std::string(language->name) : "", name) << locale;
  }
}

TEST_F(LocalizationTest, StartPrefersTheRememberedChoiceThenTheSystemThenEnglish) {
  const auto file = folder_ / PreferenceStore::kFileName;
  {
    PreferenceStore store(file);
    loc_.Start(&store, "nl_NL.UTF-8");
    EXPECT_EQ(loc_.CurrentLanguage(), "English");
    // Starting again with another locale changes the language, because the earlier fall back to
    // English was not stored as a choice.
    loc_.Start(&store, "de_DE.UTF-8");
    EXPECT_EQ(loc_.CurrentLanguage(), "German");
    EXPECT_FALSE(store.HasKey(Localization::kLanguagePreference)) << "the system's language is not a choice";
    // An explicit switch is written to the store given to Start, which is what the restarted
    // object finds below.
    loc_.SetLanguage("Japanese");
    // loc_ outlives the local store, so it is started without one before the block destroys that
    // store.
    loc_.Start(nullptr, "");
  }
  // A restart: a new store on the same file.
  PreferenceStore store(file);
  Localization restarted(folder_.Path());
  restarted.Start(&store, "de_DE.UTF-8");
  EXPECT_EQ(restarted.CurrentLanguage(), "Japanese");

  // "Elvish" is not a known language name, so Start passes over it and goes on to the system
  // locale, French.
  store.SetString(Localization::kLanguagePreference, "Elvish");
  restarted.Start(&store, "fr_FR");
  EXPECT_EQ(restarted.CurrentLanguage(), "French") << "an unreadable choice counts as none";
}

TEST_F(LocalizationTest, ABrokenTableIsReportedOnceAndEnglishStands) {
  // The text breaks off after a comma, so the table as a whole cannot be parsed and each German
  // lookup falls back to English.
  WriteFile(folder_ / "de.json", R"({"greeting": "Hallo", )");
  // Valid JSON with one value that is not a text. That entry alone is dropped: "greeting" comes
  // from English while "only_en" stays Spanish.
  WriteFile(folder_ / "es.json", R"({"greeting": 7, "only_en": "Sólo inglés"})");
  LogCapture log;
  loc_.SetLanguage("German");
  EXPECT_EQ(loc_.Translate("greeting"), "Hello");
  EXPECT_EQ(loc_.Translate("greeting"), "Hello");
  // Two lookups and one switch leave a single line, so a failed table is not reported again on
  // every use.
  ASSERT_EQ(log.Lines().size(), 1u);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "de.json"));

  loc_.SetLanguage("Spanish");
  EXPECT_EQ(loc_.Translate("greeting"), "Hello");
  EXPECT_EQ(loc_.Translate("only_en"), "Sólo inglés");
  EXPECT_TRUE(log.Contains(LogLevel::Error, "es.json at /greeting"));
}

TEST(LocalizationContent, TheGameTablesAreFlatObjectsOfTexts) {
  const std::filesystem::path folder = std::filesystem::path(MK_SOURCE_DATA_DIR) / "localization";
  ASSERT_TRUE(std::filesystem::exists(folder / "en.json"));
  LogCapture log;
  Localization loc(folder);
  for (const auto& language : Localization::Languages()) {
    loc.SetLanguage(language.name);
    // The key need not exist; a lookup after each switch makes the language's table needed, so
    // that reading it can report errors.
    loc.Translate("any");
  }
  for (const auto& line : log.Lines()) {
    // Log levels compare by severity, so lines below Error are accepted and the offending text is
    // printed otherwise.
    EXPECT_LT(line.level, LogLevel::Error) << line.text;
  }
}

#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class PreferenceStore;

// The interface language and translation by key. Languages are named by their
// English names ("English", "French", ...), which stored codes rely on. Each
// language has a table "<code>.json" (code in lower case) in the
// localisation folder: one flat JSON object of key → text. A key missing (or
// empty) in the current language's table falls back to English, then to the
// key itself.
// Main thread only.
class Localization {
 public:
  struct Language {
    std::string_view name;  // English name
    std::string_view code;  // two letters, upper case
    // Scripts the game's main font lacks; the text renderer switches font.
    bool needsFallbackFont;
  };
  static constexpr std::string_view kEnglish = "English";
  // Where the chosen language is remembered between runs.
  static constexpr std::string_view kLanguagePreference = "localization_language";

  static const std::array<Language, 12>& Languages();
  static const Language* FindLanguage(std::string_view name);
  // The language of a system locale such as "fr_FR.UTF-8" or "zh-Hans", or null.
  static const Language* LanguageOfLocale(std::string_view locale);
  // The locale of this process from LC_ALL, LC_MESSAGES or LANG ("" when unset).
  static std::string SystemLocale();

  // Tables are read from `folder` (default: "localization" in the content folder).
  explicit Localization(std::filesystem::path folder = {});

  // Picks the language at start: the one remembered in `store`, else the
  // system locale's, else English. Later SetLanguage calls are remembered in
  // `store` (which must outlive this object, or be detached with nullptr).
  void Start(PreferenceStore* store, std::string_view systemLocale);

  // Switches to `name` (an English language name). False, and nothing
  // changes, for a name not in the list. Listeners hear only real changes.
  bool SetLanguage(std::string_view name);
  const std::string& CurrentLanguage() const { return current_; }
  std::string_view CurrentLanguageCode() const;
  bool CurrentNeedsFallbackFont() const;

  std::string Translate(std::string_view key) const;
  // The same, with `fallback` in place of the key when no table has a text.
  std::string Translate(std::string_view key, std::string_view fallback) const;
  // True when the current language or English has a text for `key`.
  bool HasKey(std::string_view key) const;
  // The text of `key` in the language `name` (else English, else `fallback`).
  std::string TranslateIn(std::string_view name, std::string_view key, std::string_view fallback) const;
  // Every key a table had a text for when it was translated, with its fallback:
  // the texts on screen that may need translating again after a change.
  const std::map<std::string, std::string, std::less<>>& TranslatedKeys() const { return translated_; }
  // The language before the last change (English before any).
  const std::string& PreviousLanguage() const { return previous_; }

  using Listener = std::function<void(const std::string& language)>;
  std::uint64_t AddLanguageChangedListener(Listener listener);
  void RemoveLanguageChangedListener(std::uint64_t id);

  // Rereads the tables (after the content folder changed).
  void Reload();

  // The application's instance; SetCurrent does not take ownership and
  // nullptr restores the default one.
  static Localization& Current();
  static void SetCurrent(Localization* localization);

 private:
  using Table = std::map<std::string, std::string, std::less<>>;
  const Table& TableFor(std::string_view code) const;
  // The text of `key` in the language of `code`, else in English, else null.
  const std::string* Find(std::string_view code, std::string_view key) const;
  std::filesystem::path Folder() const;

  std::filesystem::path folder_;
  std::string current_{kEnglish};
  std::string previous_{kEnglish};
  mutable std::map<std::string, std::string, std::less<>> translated_;
  PreferenceStore* store_ = nullptr;
  mutable std::map<std::string, Table, std::less<>> tables_;  // by lower-case code, read on first use
  std::vector<std::pair<std::uint64_t, Listener>> listeners_;
  std::uint64_t nextListenerId_ = 1;
};

}  // namespace engine

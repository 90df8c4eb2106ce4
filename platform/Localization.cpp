/*
 * Chooses the interface language and turns keys into texts through JSON tables cached on first
 * use. A translation asks for the current language's table, then the English one, and each is
 * loaded from disk if it is not cached yet. A language change saves the choice, updates the
 * current and previous names, loads the new table and then calls the listeners. The preference
 * store is attached only by Start, so changes made before it are not saved.
 */
#include "platform/Localization.h"

#include <cctype>
#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "platform/ContentFolder.h"
#include "platform/Log.h"
#include "platform/PreferenceStore.h"
#include "platform/render/Fonts.h"

namespace engine {

namespace {

// The code in lower case is also the table's file name, so "FR" reads fr.json. The names are what
// gets saved as the preference, so renaming one loses that remembered choice.
constexpr std::array<Localization::Language, 12> kLanguages = {{
    {"English", "EN", false},
    {"French", "FR", false},
    {"Indonesian", "ID", false},
    {"German", "DE", false},
    {"Spanish", "ES", false},
    {"Italian", "IT", false},
    {"Chinese", "CN", true},
    {"Korean", "KR", true},
    {"Japanese", "JP", true},
    {"Russian", "RU", false},
    {"Portuguese", "PT", false},
    {"Vietnamese", "VN", false},
}};

// ISO 639-1 language of a locale → the game's language name.
constexpr std::array<std::pair<std::string_view, std::string_view>, 12> kIsoLanguages = {{
    {"en", "English"},
    {"fr", "French"},
    {"id", "Indonesian"},
    {"de", "German"},
    {"es", "Spanish"},
    {"it", "Italian"},
    {"zh", "Chinese"},
    {"ko", "Korean"},
    {"ja", "Japanese"},
    {"ru", "Russian"},
    {"pt", "Portuguese"},
    {"vi", "Vietnamese"},
}};

std::string Lower(std::string_view text) {
  std::string out(text);
  // tolower is undefined for negative values other than EOF, so bytes above 127 must pass through
  // unsigned char.
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

Localization* gInstalled = nullptr;

}  // namespace

const std::array<Localization::Language, 12>& Localization::Languages() { return kLanguages; }

const Localization::Language* Localization::FindLanguage(std::string_view name) {
  for (const Language& language : kLanguages) {
    if (language.name == name) return &language;
  }
  return nullptr;
}

const Localization::Language* Localization::LanguageOfLocale(std::string_view locale) {
  // Cuts at the first separator: "fr_FR.UTF-8" gives "fr". Without a separator the whole text is
  // kept, so "C" or an empty locale matches nothing and yields null.
  const std::string iso = Lower(locale.substr(0, locale.find_first_of("_-.@")));
  for (const auto& [code, name] : kIsoLanguages) {
    if (code == iso) return FindLanguage(name);
  }
  return nullptr;
}

std::string Localization::SystemLocale() {
  for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = std::getenv(variable);
    // A variable that is set but empty counts as unset, and the next one is tried.
    if (value && *value) return value;
  }
  return "";
}

Localization::Localization(std::filesystem::path folder) : folder_(std::move(folder)) {}

std::filesystem::path Localization::Folder() const {
  return folder_.empty() ? ContentFolder::File("localization") : folder_;
}

void Localization::Start(PreferenceStore* store, std::string_view systemLocale) {
  store_ = nullptr;  // choosing the start language is not a choice to remember
  const Language* chosen = nullptr;
  if (store) chosen = FindLanguage(store->GetString(kLanguagePreference));
  if (!chosen) chosen = LanguageOfLocale(systemLocale);
  SetLanguage(chosen ? chosen->name : kEnglish);
  store_ = store;
}

bool Localization::SetLanguage(std::string_view name) {
  const Language* language = FindLanguage(name);
  if (!language) {
    Log::Warning("Localization: unknown language \"{}\"", name);
    return false;
  }
  // Saved before the font check: a player who picks Japanese without a suitable font sees English
  // now, but gets Japanese on a later start once a font is present.
  if (store_) {
    store_->SetString(kLanguagePreference, language->name);
    store_->Save();
  }
  if (language->needsFallbackFont && !render::Fonts::HasCjkFont()) {
    // Without a font for its script the language would show as empty boxes.
    Log::Warning("Localization: no font for {} is installed (Debian: fonts-wqy-microhei); showing English",
                 language->name);
    language = FindLanguage("English");
  }
  // Compared after the font fallback, so asking for Korean without a font while English is current
  // succeeds and calls no listener.
  if (current_ == language->name) return true;
  previous_ = std::move(current_);
  current_ = std::string(language->name);
  TableFor(Lower(language->code));
  // A listener may remove itself: walk a copy.
  const auto listeners = listeners_;
  // Because the walk uses a copy, a listener removed during it is still called. If one switches
  // language again, those after it receive the newer name, since current_ is read at each call.
  for (const auto& [id, listener] : listeners) listener(current_);
  return true;
}

// The dereference relies on current_ holding only names from kLanguages; keep that true wherever
// it is assigned.
std::string_view Localization::CurrentLanguageCode() const { return FindLanguage(current_)->code; }

bool Localization::CurrentNeedsFallbackFont() const { return FindLanguage(current_)->needsFallbackFont; }

const Localization::Table& Localization::TableFor(std::string_view code) const {
  if (auto it = tables_.find(code); it != tables_.end()) return it->second;
  // The entry exists before the file is read, so a missing or malformed file leaves an empty table
  // that is not tried again until Reload. Map nodes do not move, so returned references survive
  // the loading of other tables.
  Table& table = tables_[std::string(code)];
  const std::filesystem::path file = Folder() / (std::string(code) + ".json");
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    Log::Info("Localization: no table {}; its texts fall back to English", file.string());
    return table;
  }
  std::stringstream text;
  text << in.rdbuf();
  // With exceptions turned off, malformed text gives a discarded value, which the next check
  // catches.
  nlohmann::json json = nlohmann::json::parse(text.str(), nullptr, false);
  if (json.is_discarded() || !json.is_object()) {
    Log::Error("Localization: {} is not a JSON object of texts; it is ignored", file.string());
    return table;
  }
  for (const auto& [key, value] : json.items()) {
    if (!value.is_string()) {
      Log::Error("Localization: {} at /{}: expected a text", file.string(), key);
      continue;
    }
    table.emplace(key, value.get<std::string>());
  }
  return table;
}

const std::string* Localization::Find(std::string_view languageCode, std::string_view key) const {
  // An empty text counts as missing and moves on to English. The returned pointer refers into
  // tables_ and is valid only until Reload.
  for (std::string_view code : {languageCode, std::string_view("EN")}) {
    const Table& table = TableFor(Lower(code));
    if (auto it = table.find(key); it != table.end() && !it->second.empty()) return &it->second;
  }
  return nullptr;
}

std::string Localization::Translate(std::string_view key) const { return Translate(key, key); }

std::string Localization::Translate(std::string_view key, std::string_view fallback) const {
  const std::string* text = Find(CurrentLanguageCode(), key);
  if (!text) return std::string(fallback);
  // Only keys with a text are recorded, including those found in English, and the first fallback
  // given for a key is kept.
  if (!translated_.contains(key)) translated_.emplace(key, fallback);
  return *text;
}

std::string Localization::TranslateIn(std::string_view name, std::string_view key,
                                      std::string_view fallback) const {
  const Language* language = FindLanguage(name);
  const std::string* text = Find(language ? language->code : std::string_view("EN"), key);
  return text ? *text : std::string(fallback);
}

bool Localization::HasKey(std::string_view key) const { return Find(CurrentLanguageCode(), key) != nullptr; }

std::uint64_t Localization::AddLanguageChangedListener(Listener listener) {
  // Ids count up and are not reused after a removal, so an old id cannot remove a newer listener.
  const std::uint64_t id = nextListenerId_++;
  listeners_.emplace_back(id, std::move(listener));
  return id;
}

void Localization::RemoveLanguageChangedListener(std::uint64_t id) {
  std::erase_if(listeners_, [id](const auto& entry) { return entry.first == id; });
}

// Tables are read again at the next lookup. Listeners are not told, so texts already shown stay as
// they are.
void Localization::Reload() { tables_.clear(); }

Localization& Localization::Current() {
  static Localization defaultInstance;
  return gInstalled ? *gInstalled : defaultInstance;
}

void Localization::SetCurrent(Localization* localization) { gInstalled = localization; }

}  // namespace engine

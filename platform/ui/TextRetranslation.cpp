/*
 * Finds which table entry each Text shows by its string alone and gives it the same entry's
 * wording in the current language. RetranslateTexts renders all translated keys in the old
 * language into an exact-match map and a list of templates, then walks the scenes, trying the map
 * before the templates. Split cuts a template into literal runs and numbered places, Match
 * recovers the values that were filled in, and FillTemplate puts them into the new wording.
 */
#include "platform/ui/TextRetranslation.h"

#include <map>
#include <optional>

#include "platform/GameObject.h"
#include "platform/Localization.h"
#include "platform/Scene.h"
#include "platform/ui/Text.h"

namespace engine::ui {

namespace {

// A piece of a template: a run of plain text, or the place {index}.
struct Piece {
  std::string literal;
  // Negative marks a plain run; otherwise it is the index into the values and `literal` stays
  // empty.
  int place = -1;
};

// The place number of "{n}" at `at`, and its length; nothing when `at` starts no place.
std::optional<std::pair<int, std::size_t>> PlaceAt(std::string_view pattern, std::size_t at) {
  if (pattern[at] != '{') return std::nullopt;
  std::size_t end = at + 1;
  int number = 0;
  // Reads two digits at most: "{12}" is a place, while "{123}" stops at the 3, finds no brace
  // there and stays plain text.
  while (end < pattern.size() && pattern[end] >= '0' && pattern[end] <= '9' && end - at <= 2)
    number = number * 10 + (pattern[end++] - '0');
  if (end == at + 1 || end >= pattern.size() || pattern[end] != '}') return std::nullopt;
  return std::pair{number, end + 1 - at};
}

std::vector<Piece> Split(std::string_view pattern) {
  std::vector<Piece> pieces;
  std::string literal;
  for (std::size_t at = 0; at < pattern.size();) {
    if (auto place = PlaceAt(pattern, at)) {
      if (!literal.empty()) pieces.push_back({std::move(literal), -1});
      // A moved-from string has no specified content, so it is emptied before gathering the next
      // run.
      literal.clear();
      pieces.push_back({"", place->first});
      at += place->second;
    } else {
      literal += pattern[at++];
    }
  }
  if (!literal.empty()) pieces.push_back({std::move(literal), -1});
  return pieces;
}

// Values are stored as the recursion unwinds from a full match, so a failed try leaves none
// behind. The leftmost place is stored last, so when a number occurs twice its first occurrence
// wins.
bool Match(const std::vector<Piece>& pieces, std::size_t piece, std::string_view text,
           std::vector<std::string>& values) {
  if (piece == pieces.size()) return text.empty();
  const Piece& p = pieces[piece];
  if (p.place < 0) {
    return text.starts_with(p.literal) && Match(pieces, piece + 1, text.substr(p.literal.size()), values);
  }
  // A place holds a number (a count, a time): the shortest value with a digit
  // that lets the rest match wins, so "Level {0}" does not take "Level up".
  bool digit = false;
  // With "{0}/{1}" and "12/30", place 0 tries "1", fails on the "2", then takes "12"; place 1
  // tries "3", which leaves "0" over, then takes "30".
  for (std::size_t length = 1; length <= text.size(); ++length) {
    digit = digit || (text[length - 1] >= '0' && text[length - 1] <= '9');
    if (!digit || !Match(pieces, piece + 1, text.substr(length), values)) continue;
    // Numbers the pattern skips get empty strings: "{1}" alone yields two values, the first empty.
    if (values.size() <= static_cast<std::size_t>(p.place)) values.resize(p.place + 1);
    values[p.place] = std::string(text.substr(0, length));
    return true;
  }
  return false;
}

}  // namespace

bool MatchTemplate(std::string_view pattern, std::string_view text, std::vector<std::string>& values) {
  values.clear();
  return Match(Split(pattern), 0, text, values);
}

std::string FillTemplate(std::string_view pattern, const std::vector<std::string>& values) {
  std::string out;
  for (const Piece& piece : Split(pattern)) {
    if (piece.place < 0)
      out += piece.literal;
    else if (static_cast<std::size_t>(piece.place) < values.size())
      out += values[piece.place];
    else
      out += "{" + std::to_string(piece.place) + "}";
  }
  return out;
}

// The entries hold views of keys and fallbacks, so the strings behind TranslatedKeys() must stay
// alive until the walk over the scenes ends.
void RetranslateTexts(const Localization& localization, std::string_view fromLanguage) {
  // The old texts of every key translated so far; the first key of a text wins.
  std::map<std::string, std::pair<std::string_view, std::string_view>, std::less<>> plain;
  std::vector<std::pair<std::string, std::pair<std::string_view, std::string_view>>> templates;
  for (const auto& [key, fallback] : localization.TranslatedKeys()) {
    std::string old = localization.TranslateIn(fromLanguage, key, fallback);
    if (old.empty()) continue;
    const std::pair<std::string_view, std::string_view> entry{key, fallback};
    // A single piece is either all literal or a bare "{0}", which would match any text with a
    // digit, so neither becomes a template. This copies `old`, so it has to come before the move
    // below.
    if (old.find('{') != std::string::npos && Split(old).size() > 1) templates.emplace_back(old, entry);
    plain.emplace(std::move(old), entry);
  }
  std::vector<std::string> values;
  for (Scene* scene : SceneManager::AllScenes()) {
    for (GameObject* root : scene->GetRootGameObjects()) {
      for (Text* text : root->GetComponentsInChildren<Text>(true)) {
        if (text->text.empty()) continue;
        if (auto it = plain.find(text->text); it != plain.end()) {
          text->text = localization.Translate(it->second.first, it->second.second);
          continue;
        }
        // Templates are tried in table order and the first match wins.
        for (const auto& [pattern, entry] : templates) {
          if (!MatchTemplate(pattern, text->text, values)) continue;
          text->text = FillTemplate(localization.Translate(entry.first, entry.second), values);
          break;
        }
      }
    }
  }
}

}  // namespace engine::ui

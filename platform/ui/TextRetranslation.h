#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace engine {
class Localization;
}

namespace engine::ui {

// Puts the texts on screen into the language just chosen: every Text (active
// or not, in every loaded scene and among the kept objects) that shows a
// table's text in `fromLanguage` is given the same key's text in the current
// language. A text made from a template with {0}-style places keeps the
// values it was filled with. Texts no table gave stay as they are.
void RetranslateTexts(const Localization& localization, std::string_view fromLanguage);

// Matches `text` against `pattern`, a text with {0}, {1}... places; on a
// match the values of the places are in `values` (by number). A place's value
// holds a digit: templates carry counts and times, not words.
bool MatchTemplate(std::string_view pattern, std::string_view text, std::vector<std::string>& values);
// `pattern` with each {n} place given values[n]; places without a value stay.
std::string FillTemplate(std::string_view pattern, const std::vector<std::string>& values);

}  // namespace engine::ui

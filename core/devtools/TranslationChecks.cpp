#include <algorithm>
#include <cctype>
#include <string>
#include <string_view>
#include <vector>

#include "core/devtools/ContentCheckContext.h"
#include "platform/Localization.h"

namespace mk::content {

namespace {

// The parts of a text the game fills in at run time: "{...}" and printf
// conversions such as "%d" ("%%" and a "%" before a space are plain percent
// signs), sorted so that a translation may move them.
std::vector<std::string> Placeholders(const std::string& text) {
  std::vector<std::string> found;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '{') {
      const size_t end = text.find('}', i);
      if (end == std::string::npos) break;
      found.push_back(text.substr(i, end - i + 1));
      i = end;
    } else if (text[i] == '%' && i + 1 < text.size()) {
      if (text[i + 1] == '%') {
        ++i;
        continue;
      }
      // "200% more", "200 % de plus": a percent sign in prose, not a conversion.
      if (text[i + 1] == ' ') continue;
      size_t end = i + 1;
      while (end < text.size() && std::string_view("-+ #0123456789.").find(text[end]) != std::string::npos)
        ++end;
      if (end < text.size() && std::isalpha(static_cast<unsigned char>(text[end]))) {
        found.push_back(text.substr(i, end - i + 1));
        i = end;
      }
    }
  }
  std::sort(found.begin(), found.end());
  return found;
}

std::string Listed(const std::vector<std::string>& placeholders) {
  if (placeholders.empty()) return "none";
  std::string text;
  for (const auto& p : placeholders) text += (text.empty() ? "" : " ") + p;
  return text;
}

}  // namespace

// Every language the settings offer must carry each English text, with the
// same placeholders, and no other, or its players meet English (or a broken
// text) mid-game.
void CheckTranslations(ContentCheckContext& ctx) {
  const Json* english = ctx.Localization();
  if (!english) return;
  for (const auto& language : engine::Localization::Languages()) {
    if (language.name == engine::Localization::kEnglish) continue;
    std::string code(language.code);
    std::transform(code.begin(), code.end(), code.begin(), [](unsigned char c) { return std::tolower(c); });
    const std::string table = "localization/" + code;
    const Json* texts = ctx.Translation(code);
    if (!texts) continue;
    for (const auto& [key, value] : english->items()) {
      if (!value.is_string()) continue;
      const std::string path = code + "." + key;
      auto it = texts->find(key);
      if (it == texts->end()) {
        ctx.Report(table, path,
                   "missing text (" + std::string(language.name) + " is offered in the settings)");
        continue;
      }
      if (!it->is_string() || it->get<std::string>().empty()) {
        ctx.Report(table, path, "must be a non-empty text");
        continue;
      }
      const auto want = Placeholders(value.get<std::string>());
      const auto have = Placeholders(it->get<std::string>());
      if (have != want)
        ctx.Report(table, path, "placeholders " + Listed(have) + " differ from the English " + Listed(want));
    }
    // A key English does not have is never looked up: a misspelt key leaves its text unused.
    for (const auto& [key, value] : texts->items()) {
      if (!english->contains(key)) ctx.Report(table, code + "." + key, "not a text of the English table");
    }
  }
}

}  // namespace mk::content

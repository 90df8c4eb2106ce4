#pragma once

// Limits for JSON that comes from outside the program (saves, settings files,
// remote replies, stored SDK values, tables under check). Copying, dumping and
// comparing a parsed value recurse once per level of nesting, so a text nested
// a hundred thousand levels deep would overflow the stack long after parsing;
// such a text is refused before it is parsed, like any other malformed text.

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// Real tables nest fewer than ten levels.
inline constexpr int kJsonMaxDepth = 64;

// True when no array or object in the text lies deeper than `limit` levels.
// Brackets inside texts do not count; the text need not be valid JSON.
bool JsonNestsWithin(std::string_view text, int limit = kJsonMaxDepth);

// Why a text was refused. The kind is safe to log or send anywhere; the
// message may quote the text and the path names its keys.
struct JsonProblem {
  enum class Kind { Syntax, TooDeep, NumberOutOfRange };
  Kind kind = Kind::Syntax;
  std::string path = "$";  // where the problem was found, as in "$.rows[3].Value"
  std::string message;
};
std::string_view ToString(JsonProblem::Kind kind);

// Walks the whole text once without building a value. nullopt when it is
// valid JSON within the nesting limit with every number in range.
std::optional<JsonProblem> FindJsonProblem(std::string_view text, int limit = kJsonMaxDepth);

// Parses outside text. Never throws: a text that does not parse, nests too
// deep or holds a number beyond the range of a double gives a discarded value
// (`is_discarded()`), with the reason in `problem` when given.
template <class Json = nlohmann::json>
Json ParseUntrustedJson(std::string_view text, std::optional<JsonProblem::Kind>* problem = nullptr) {
  auto refuse = [&](JsonProblem::Kind kind) {
    if (problem) *problem = kind;
    return Json(Json::value_t::discarded);
  };
  if (!JsonNestsWithin(text)) return refuse(JsonProblem::Kind::TooDeep);
  try {
    return Json::parse(text.begin(), text.end());
  } catch (const nlohmann::json::out_of_range&) {
    return refuse(JsonProblem::Kind::NumberOutOfRange);
  } catch (const nlohmann::json::exception&) {
    return refuse(JsonProblem::Kind::Syntax);
  }
}

}  // namespace engine

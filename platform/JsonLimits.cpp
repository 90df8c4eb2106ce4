/*
 * Guards against JSON that nests too deep and explains why a text is refused. JsonNestsWithin is a
 * quick scan that only counts brackets, while FindJsonProblem runs the full parser with a handler
 * that tracks the current path and keeps the problem it meets. Neither builds a document, so
 * memory for values is not needed.
 */
#include "platform/JsonLimits.h"

#include <vector>

namespace engine {

// With a limit of 2, "[[1]]" passes and "[[[1]]]" fails at its third bracket. Opening and closing
// kinds are not matched, since the parser does that later.
bool JsonNestsWithin(std::string_view text, int limit) {
  int depth = 0;
  bool inText = false;
  bool escaped = false;
  for (const char c : text) {
    if (inText) {
      // The character after a backslash is skipped, so an escaped quote does not end the text and
      // expose brackets inside it.
      if (escaped) {
        escaped = false;
      } else if (c == '\\') {
        escaped = true;
      } else if (c == '"') {
        inText = false;
      }
      continue;
    }
    switch (c) {
      case '"':
        inText = true;
        break;
      case '[':
      case '{':
        if (++depth > limit) return false;
        break;
      case ']':
      case '}':
        // Stays at zero for stray closing brackets; a negative depth would let later brackets nest
        // beyond the limit.
        if (depth > 0) --depth;
        break;
      default:
        break;
    }
  }
  return true;
}

std::string_view ToString(JsonProblem::Kind kind) {
  switch (kind) {
    case JsonProblem::Kind::Syntax:
      return "not JSON";
    case JsonProblem::Kind::TooDeep:
      return "nested too deep";
    case JsonProblem::Kind::NumberOutOfRange:
      return "number out of range";
  }
  return "?";
}

namespace {

// Follows the path while the parser walks the text; stops at the first level
// past the limit.
class ProblemFinder final : public nlohmann::json_sax<nlohmann::json> {
 public:
  explicit ProblemFinder(int limit) : limit_(limit) {}

  bool null() override { return Value(); }
  bool boolean(bool) override { return Value(); }
  bool number_integer(number_integer_t) override { return Value(); }
  bool number_unsigned(number_unsigned_t) override { return Value(); }
  bool number_float(number_float_t, const string_t&) override { return Value(); }
  bool string(string_t&) override { return Value(); }
  bool binary(binary_t&) override { return Value(); }
  bool start_object(std::size_t) override { return Open(false); }
  // The parser reports a key only inside an open object, so there is a last level to name.
  bool key(string_t& name) override {
    levels_.back().key = name;
    return true;
  }
  bool end_object() override { return Close(); }
  bool start_array(std::size_t) override { return Open(true); }
  bool end_array() override { return Close(); }
  bool parse_error(std::size_t, const std::string&, const nlohmann::json::exception& error) override {
    // 406 is the library's id for a number too large for a double. Returning false ends the parse.
    problem_ = JsonProblem{error.id == 406 ? JsonProblem::Kind::NumberOutOfRange : JsonProblem::Kind::Syntax,
                           Path(), error.what()};
    return false;
  }

  std::optional<JsonProblem> problem_;

 private:
  // An array level uses the index and an object level the key. The key is empty until the first
  // one is read, and Path then adds nothing for that level.
  struct Level {
    bool array = false;
    std::size_t index = 0;
    std::string key;
  };

  // Moves an enclosing array on to its next element once a value is complete. Objects need no
  // step, because the next key replaces the last.
  bool Value() {
    if (!levels_.empty() && levels_.back().array) ++levels_.back().index;
    return true;
  }
  bool Open(bool array) {
    // The levels held are those already open, so with a limit of 64 the 65th is refused, as in
    // JsonNestsWithin.
    if (static_cast<int>(levels_.size()) >= limit_) {
      problem_ = JsonProblem{JsonProblem::Kind::TooDeep, Path(),
                             "nested deeper than " + std::to_string(limit_) + " levels"};
      return false;
    }
    levels_.push_back(Level{array, 0, {}});
    return true;
  }
  bool Close() {
    // The level goes first so that Value counts the closed container as an element of its parent:
    // after the inner array in "[[1], 2]" the outer index is 1.
    levels_.pop_back();
    return Value();
  }
  // The place of the value being read: inside an array the element about to
  // be read (or just read, for a value that failed).
  std::string Path() const {
    std::string path = "$";
    for (const auto& level : levels_) {
      if (level.array) {
        path += '[' + std::to_string(level.index) + ']';
      } else if (!level.key.empty()) {
        path += '.' + level.key;
      }
    }
    return path;
  }

  int limit_;
  std::vector<Level> levels_;
};

}  // namespace

std::optional<JsonProblem> FindJsonProblem(std::string_view text, int limit) {
  ProblemFinder finder(limit);
  const bool ok = nlohmann::json::sax_parse(text.begin(), text.end(), &finder);
  // The finder's report comes first because it carries the path; the plain one below covers a
  // parse that fails without a report.
  if (finder.problem_) return finder.problem_;
  if (!ok) return JsonProblem{JsonProblem::Kind::Syntax, "$", "the text does not parse"};
  return std::nullopt;
}

}  // namespace engine

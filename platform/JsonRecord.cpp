/*
 * Turns text into JSON documents and back, and holds the helpers for writing values straight into
 * a string buffer. Parse converts the library's exceptions to JsonError, so callers handle one
 * type that carries a path and, for faulty text, the kind of problem.
 */
#include "platform/JsonRecord.h"

#include <algorithm>
#include <array>

namespace engine {

JsonError::JsonError(std::string path, const std::string& message,
                     std::optional<JsonProblem::Kind> textProblem)
    : std::runtime_error(path + ": " + message), path_(std::move(path)), textProblem_(textProblem) {}

std::string_view JsonError::Class() const { return textProblem_ ? ToString(*textProblem_) : "wrong shape"; }

namespace json_detail {

void Fail(const std::string& path, const std::string& expected, const In& found) {
  throw JsonError(path, "expected " + expected + ", found " + std::string(found.type_name()));
}

In Parse(std::string_view text) {
  // Runs before the parse so that no deeply nested document is ever built.
  if (!JsonNestsWithin(text)) {
    throw JsonError("$", "nested deeper than " + std::to_string(kJsonMaxDepth) + " levels",
                    JsonProblem::Kind::TooDeep);
  }
  try {
    return In::parse(text.begin(), text.end());
  } catch (const nlohmann::json::out_of_range& e) {
    throw JsonError("$", e.what(), JsonProblem::Kind::NumberOutOfRange);
  } catch (const nlohmann::json::exception& e) {
    throw JsonError("$", e.what(), JsonProblem::Kind::Syntax);
  }
}

std::string Dump(const Out& document, bool pretty) {
  // Invalid UTF-8 in a text is replaced rather than losing the whole document.
  return document.dump(pretty ? 2 : -1, ' ', false, nlohmann::json::error_handler_t::replace);
}

CompactWriter::CompactWriter(std::string& out) : out_(out) {
  // Only the part beyond the text it held last is cleared.
  constexpr std::size_t kFirstSize = 256;
  // The string's size is writing room, not text length: p_ is the next byte to fill and end_ the
  // end of the room.
  out_.resize(std::max(out_.capacity(), kFirstSize));
  p_ = out_.data();
  end_ = p_ + out_.size();
}

void CompactWriter::Grow(std::size_t n) {
  // Resizing may move the buffer, so the position is kept as an offset. With 200 of 256 bytes
  // used, a need for 1000 gives 1200, not 512.
  const auto used = static_cast<std::size_t>(p_ - out_.data());
  out_.resize(std::max(out_.size() * 2, used + n));
  p_ = out_.data() + used;
  end_ = out_.data() + out_.size();
}

void AppendEscapedText(CompactWriter& out, std::string_view text) {
  // Invalid UTF-8 is replaced, as in a dump of the document.
  const std::string dumped =
      Out(std::string(text)).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  out.Put(dumped.data(), dumped.size());
}

// Needs kScalarRoom bytes at the target, adds no terminating zero and returns the position after
// the last byte.
char* PutDouble(char* at, double value) {
  if (!std::isfinite(value)) {
    std::memcpy(at, "null", 4);
    return at + 4;
  }
  return nlohmann::detail::to_chars(at, at + kScalarRoom, value);
}

double FloatForWriting(float value) {
  if (!std::isfinite(value)) return 0.0;
  std::array<char, 32> buffer{};
  auto written = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
  double widened = value;
  // Goes through the shortest text that names the float, so 0.1f becomes 0.1; a plain widening
  // would write 0.10000000149011612.
  std::from_chars(buffer.data(), written.ptr, widened);
  return widened;
}

double DoubleForWriting(double value) { return std::isfinite(value) ? value : 0.0; }

}  // namespace json_detail
}  // namespace engine

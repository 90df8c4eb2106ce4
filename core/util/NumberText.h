#pragma once

#include <string_view>

namespace mk {

// The game's number reader for texts in tables and saves: surrounding blanks
// and a leading '+' are allowed, nothing else. A text that is not a number
// throws std::invalid_argument; one out of range throws std::out_of_range.
class NumberText {
 public:
  static int ParseInt(std::string_view text);
  static float ParseFloat(std::string_view text);
  static double ParseDouble(std::string_view text);
  // The same without throwing: false when the text is not a number in range.
  static bool TryParseInt(std::string_view text, int& value);
};

}  // namespace mk

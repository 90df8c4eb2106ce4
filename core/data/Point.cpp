/*
 * Converts cell names to coordinates and points to readable text.
 */
#include "core/data/Point.h"

#include <fmt/format.h>

#include <stdexcept>

#include "core/util/NumberText.h"

namespace mk {

Point::Point(std::string_view cellName) {
  const auto split = cellName.find('_');
  if (split == std::string_view::npos)
    throw std::invalid_argument("not a cell name: " + std::string(cellName));
  auto rest = cellName.substr(split + 1);
  // Cuts off anything from a second underscore on: "3_5_x" gives X 3 and Y 5.
  rest = rest.substr(0, rest.find('_'));
  X = NumberText::ParseInt(cellName.substr(0, split));
  Y = NumberText::ParseInt(rest);
}

std::string Point::ToString() const { return fmt::format("Point({},{})", X, Y); }

}  // namespace mk

#pragma once

#include <string>
#include <string_view>

#include "platform/JsonRecord.h"

namespace mk {

// A board cell: X is the row, Y the column, both from 0.
struct Point {
  static constexpr int kBoardWidth = 7;
  static constexpr int kMiniBoardWidth = 5;

  int X = 0;
  int Y = 0;

  Point() = default;
  Point(int x, int y) : X(x), Y(y) {}
  // From a cell index of the main board (rows of 7 cells).
  explicit Point(int index) : X(index / kBoardWidth), Y(index % kBoardWidth) {}
  // From a cell name "X_Y"; throws std::invalid_argument when it is not one.
  explicit Point(std::string_view cellName);

  int ToArrayIndex() const { return X * kBoardWidth + Y; }
  int ToArrayIndex_Mini() const { return X * kMiniBoardWidth + Y; }
  std::string ToString() const;

  bool operator==(const Point&) const = default;

  ENGINE_JSON_FIELDS(X, Y)
};

}  // namespace mk

#pragma once

#include <string>
#include <string_view>

namespace engine::render {

// The interface fonts: DejaVu Sans (regular and bold), and a CJK font when the
// system has one. Measuring works without a window, so layout is the same in
// every backend. Without any font file the sizes fall back to a fixed
// per-character estimate (and nothing is drawn).
class Fonts {
 public:
  static float MeasureWidth(std::string_view utf8, float size, bool bold = false);
  // Distance between two baselines.
  static float LineHeight(float size);
  static bool HasTextFont();
  // Whether the Chinese, Korean and Japanese texts can be shown; the caller
  // falls back to English when they cannot.
  static bool HasCjkFont();
  static std::string RegularPath();
  static std::string BoldPath();
  static std::string CjkPath();
  // True when the text has characters of the CJK ranges (full-width forms included).
  static bool NeedsCjk(std::string_view utf8);
};

}  // namespace engine::render

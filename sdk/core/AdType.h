/*
 * Numbers the ad formats explicitly and gives each its text, in a form that also works in constant
 * expressions.
 */
#pragma once

#include <string_view>

namespace vantor {

enum class AdType { Banner = 0, Interstitial = 1, Reward = 2, AppOpen = 3, Native = 4 };

constexpr std::string_view AdTypeName(AdType type) {
  switch (type) {
    case AdType::Banner:
      return "Banner";
    case AdType::Interstitial:
      return "Interstitial";
    case AdType::Reward:
      return "Reward";
    case AdType::AppOpen:
      return "AppOpen";
    case AdType::Native:
      return "Native";
  }
  // Reached only by a number cast to AdType that matches no case, such as 9.
  return "Banner";
}

}  // namespace vantor

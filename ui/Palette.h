#pragma once

#include "platform/Math.h"

// The text colours the interface shares, so every screen draws them alike.
namespace mk::palette {

// Text on the cream panels and cards.
inline constexpr engine::Color kInk = engine::Color::FromRgb(0x5a3a22);
// Text on the board screen's info bar and toasts.
inline constexpr engine::Color kBoardInk = engine::Color::FromRgb(0x6B3F1D);
// The "OK" over a reward already taken.
inline constexpr engine::Color kTakenInk = engine::Color::FromRgb(0x3c8c3c);
// A notice that something cannot be had right now.
inline constexpr engine::Color kNoticeInk = engine::Color::FromRgb(0xb03020);

}  // namespace mk::palette

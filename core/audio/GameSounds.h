#pragma once

#include <string_view>

namespace mk {

// The background music: eight bars that loop seamlessly.
inline constexpr std::string_view kMusicLoop = "music_kitchen_loop";

// Gives the engine's clip synthesizer the game's sounds: designed tones for
// the names the game plays ("sfx_merge_<level>", "sfx_collect_coins"...) and
// the music loop. Done at boot; doing it again changes nothing.
void RegisterGameSounds();

}  // namespace mk

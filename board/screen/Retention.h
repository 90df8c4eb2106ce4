#pragma once

#include <chrono>
#include <functional>
#include <string>
#include <string_view>

namespace engine {
class PreferenceStore;
}

namespace mk {

// The board screens' retention bookkeeping: days since the first start
// ("retent_type"), distinct days played ("days_played") and the player
// segment last reported ("paying_type"). The 5-by-5 board keeps its own
// copies under the prefix "mini_".
namespace Retention {

inline constexpr const char* kMiniPrefix = "mini_";

using SetUserProperty = std::function<void(std::string_view name, std::string_view value)>;

// Day stamps stay the day of the year (1 to 366) as before; a second key
// "<prefix>retent_typedate" holds the whole date (days since 1970-01-01)
// (and "<prefix>days_playeddate" likewise) so that a new year counts the
// real number of days in between.
void Update(engine::PreferenceStore& prefs, std::string_view prefix, std::chrono::sys_days today, int segment,
            const SetUserProperty& setUserProperty);

}  // namespace Retention
}  // namespace mk

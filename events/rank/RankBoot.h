#pragma once

namespace mk {

// The rank event's persistent round and opponent engines, its buttons and panel.
void RegisterRankEvent();

}  // namespace mk

#pragma once

namespace mk {

// The endless offer's restaurant button and its wiring to the store and the
// reward popup.
void RegisterEndlessOffer();

}  // namespace mk

#pragma once

namespace mk {

// Registers the merge screen's tutorials that a screen of its own starts: the
// order's first item, the first recharge, the first energy purchase and the
// daily orders' second word.
void RegisterMergeTutorials();

}  // namespace mk

#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace mk {

// Live-event reward claims paid exactly once. A claim's goods and its key go
// into the save in one write; the claim's own progress (its preference
// keys) follows in one commit, and only then does the key leave the save. A
// stop between the two leaves a key whose progress is missing: the next load
// settles it by storing the progress alone, never granting the goods again.
//
// Keys are "<kind>:<argument>", the argument naming the row, day or prize.
namespace EventClaimJournal {

// Runs one claim: `grant` puts the goods into the game data without saving,
// `record` writes the claim's preference keys. Without a loaded save the
// claim is granted and recorded as before, with nothing journaled.
void Claim(const std::string& key, const std::function<void()>& grant, const std::function<void()>& record);

// Settles every journaled claim of `kind`: `complete(argument)` stores the
// claim's progress where the preferences still offer it (and does nothing
// where they already hold it); then the keys leave the save.
void Settle(std::string_view kind, const std::function<void(const std::string& argument)>& complete);

// True while the save holds `key` (a claim granted and not yet settled).
bool Holds(std::string_view key);

}  // namespace EventClaimJournal

}  // namespace mk

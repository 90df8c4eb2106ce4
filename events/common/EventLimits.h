#pragma once

#include <nlohmann/json.hpp>
#include <string>

namespace mk {

// The limits an event table must keep for the game to read it safely; each
// returns the first breach as a short reason, or an empty text.
namespace EventLimits {

// An event record: an object whose present fields have their types
// (bool `active`, whole `level` and `time`, text dates).
std::string Record(const nlohmann::json& table);
// A pass's level table: 30 levels with rising whole `ticketRequire` and a
// reward in each track cell it has (`withSuper`: the third track too).
std::string PassLevels(const nlohmann::json& table, bool withSuper);
// The endless offers: at most `maxOffers`, each ending with its key count.
std::string EndlessOffers(const nlohmann::json& table, int maxOffers);
// The endless key milestones: exactly three, rising.
std::string EndlessMilestones(const nlohmann::json& table);

}  // namespace EventLimits
}  // namespace mk

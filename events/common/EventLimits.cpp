/*
 * Checks event tables before use, walking each from its outer shape inwards and stopping at the
 * first breach. The result is a sentence fragment such as "level 4 has no itemVip", and an empty
 * string means the table passed. The list checks count positions from 1 in their messages. Each
 * presence and type test comes before the read that depends on it, so the order of the conditions
 * matters.
 */
#include "events/common/EventLimits.h"

#include <charconv>

namespace mk::EventLimits {

namespace {

// A JSON number written with a fraction, even 3.0, is stored as a float and fails here.
bool WholeNumber(const nlohmann::json& value) {
  return value.is_number_integer() || value.is_number_unsigned();
}

// The whole string must parse as an int: "12" and "-5" pass, while "12a", "1.5", "+5", an empty
// string and a number too large for int fail.
bool WholeText(const nlohmann::json& value) {
  if (!value.is_string()) return false;
  const auto& text = value.get_ref<const std::string&>();
  int n = 0;
  const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), n);
  return !text.empty() && ec == std::errc() && ptr == text.data() + text.size();
}

// Rewards written as {"typeReward", "number"}.
std::string Items(const nlohmann::json& items, const std::string& where) {
  if (!items.is_array() || items.empty()) return where + " has no reward";
  for (const auto& item : items) {
    if (!item.is_object() || !item.contains("typeReward") || !item["typeReward"].is_string() ||
        !item.contains("number") || !WholeNumber(item["number"]))
      return where + " has a reward that is not a key with a whole number";
  }
  return {};
}

}  // namespace

// A missing field passes, since only the fields that are present are tested.
std::string Record(const nlohmann::json& table) {
  if (!table.is_object()) return "is not an object";
  if (table.contains("active") && !table["active"].is_boolean())
    return "has an \"active\" that is not true or false";
  for (const char* field : {"level", "time"}) {
    if (table.contains(field) && !WholeNumber(table[field]))
      return std::string("has a \"") + field + "\" that is not a whole number";
  }
  for (const char* field : {"nameEvent", "dayStart", "dayEnd"}) {
    if (table.contains(field) && !table[field].is_string())
      return std::string("has a \"") + field + "\" that is not a text";
  }
  return {};
}

std::string PassLevels(const nlohmann::json& table, bool withSuper) {
  if (!table.is_object() || !table.contains("ItemEventPass") || !table["ItemEventPass"].is_array())
    return "has no level list";
  const auto& levels = table["ItemEventPass"];
  if (levels.size() != 30) return "does not have 30 levels";
  // Starting from 0 makes the first level need at least 1 ticket. Totals of 5, 12, 12 fail at
  // level 3, because an equal value does not count as rising.
  long long previous = 0;
  for (std::size_t i = 0; i < levels.size(); ++i) {
    const auto& level = levels[i];
    const std::string where = "level " + std::to_string(i + 1);
    if (!level.is_object() || !level.contains("ticketRequire") || !WholeNumber(level["ticketRequire"]))
      return where + " has no whole ticketRequire";
    const long long need = level["ticketRequire"].get<long long>();
    if (need <= previous) return where + " does not require more tickets than the one before";
    previous = need;
    for (const char* track : {"itemFree", "itemVip", "itemSuper"}) {
      // Without the third track its cell is not looked at, so a table may leave it out or hold
      // anything there.
      if (std::string(track) == "itemSuper" && !withSuper) continue;
      if (!level.contains(track) || !level[track].is_object() || !level[track].contains("items"))
        return where + " has no " + track;
      // Items returns an empty string when the rewards are fine; only a real reason ends the walk.
      if (auto why = Items(level[track]["items"], where + " " + track); !why.empty()) return why;
    }
  }
  return {};
}

std::string EndlessOffers(const nlohmann::json& table, int maxOffers) {
  if (!table.is_object() || !table.contains("ItemEndlessData") || !table["ItemEndlessData"].is_array())
    return "has no offer list";
  const auto& offers = table["ItemEndlessData"];
  if (offers.empty()) return "has no offer";
  if (static_cast<int>(offers.size()) > maxOffers) return "has more offers than the chain holds";
  for (std::size_t i = 0; i < offers.size(); ++i) {
    const auto& offer = offers[i];
    const std::string where = "offer " + std::to_string(i + 1);
    if (!offer.is_object() || !offer.contains("type") || !WholeNumber(offer["type"]))
      return where + " has no type";
    const int type = offer["type"].get<int>();
    if (type != 0 && type != 1) return where + " is neither free nor bought";
    // The rewards must not be empty, because back() is called on this array after the loop.
    if (!offer.contains("rewards") || !offer["rewards"].is_array() || offer["rewards"].empty())
      return where + " has no rewards";
    for (const auto& reward : offer["rewards"]) {
      // Amounts here are digits inside a string, unlike the pass rewards, which Items wants as
      // JSON numbers.
      if (!reward.is_object() || !reward.contains("Key") || !reward["Key"].is_string() ||
          !reward.contains("Value") || !WholeText(reward["Value"]))
        return where + " has a reward that is not a key with a whole number";
    }
    // The position counts, not just the presence: a KeyEndless entry placed before another reward
    // still fails the offer.
    if (offer["rewards"].back()["Key"] != "KeyEndless") return where + " does not end with its key count";
  }
  return {};
}

std::string EndlessMilestones(const nlohmann::json& table) {
  if (!table.is_object() || !table.contains("KeyEndlessData") || !table["KeyEndlessData"].is_array())
    return "has no milestone list";
  const auto& milestones = table["KeyEndlessData"];
  if (milestones.size() != 3) return "does not have three milestones";
  // As with the pass levels, the first count must be above 0, so 10, 20, 30 passes and 0, 10, 20
  // stops at milestone 1.
  long long previous = 0;
  for (std::size_t i = 0; i < milestones.size(); ++i) {
    const auto& m = milestones[i];
    const std::string where = "milestone " + std::to_string(i + 1);
    if (!m.is_object() || !m.contains("key") || !WholeNumber(m["key"]))
      return where + " has no whole key count";
    if (m["key"].get<long long>() <= previous) return where + " does not rise";
    previous = m["key"].get<long long>();
    // A missing "rewards" becomes a JSON null, which Items refuses as not being an array, so
    // absence and an empty list give the same reason.
    if (auto why = Items(m.value("rewards", nlohmann::json()), where); !why.empty()) return why;
  }
  return {};
}

}  // namespace mk::EventLimits

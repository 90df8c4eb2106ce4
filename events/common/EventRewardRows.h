#pragma once

#include <cstddef>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "core/rewards/RewardGrantHelper.h"
#include "platform/GameObject.h"

namespace mk {

// Tables whose rows are {"Rewards": [{"Key", "Value"}...]} with decimal
// texts as values (the calendar, the wheel).
namespace EventRewardRows {

// The rewards of one row; an entry without a key or with a value that is
// not a positive whole number is left out.
std::vector<RewardEntry> Of(const nlohmann::json& row);
// The rewards of row `index`, empty outside the table.
std::vector<RewardEntry> At(const nlohmann::json& table, int index);
// The first breach of a table of at least `minRows` rows that each hold a
// reward, or an empty text.
std::string Limits(const nlohmann::json& table, std::size_t minRows);
// Grants `rewards` `times` over through the one reward routine (value items
// convert through the value tables, unknown item ids are refused) and
// announces the change; the caller's claim saves it (EventClaimJournal).
void Grant(const std::vector<RewardEntry>& rewards, int times);
// The same rewards as the texts the reward popups show.
std::vector<KeyValue> AsKeyValues(const std::vector<RewardEntry>& rewards, int times);

}  // namespace EventRewardRows

// The reward layer of an event panel: a dimmed full-panel layer with a row
// of reward slots (icon "icon_" + key, "x" + count) and the buttons a caller
// adds; it fades in to 230/255 and its content scales in.
struct EventRewardLayer {
  engine::GameObject* root = nullptr;     // the layer, hidden until shown
  engine::GameObject* content = nullptr;  // "Content": the slots and buttons
  engine::GameObject* slots = nullptr;    // "Content/Slots"

  static EventRewardLayer Build(engine::GameObject* panel, const std::string& title);
  void Show(const std::vector<KeyValue>& rewards) const;
  void Hide() const;
};

}  // namespace mk

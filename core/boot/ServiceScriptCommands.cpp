/*
 * Gives scripts a view of the developer gate, the player segment and the use of the game tables.
 * Each command checks its arguments, asks the service concerned and answers with one JSON object;
 * only the developer command can also change something, namely the cheat switch.
 * RegisterServiceScriptCommands is called from RegisterGameScriptCommands, which completes the
 * command set.
 */
#include <stdexcept>
#include <string>
#include <vector>

#include "core/boot/GameScriptCommands.h"
#include "core/config/FirebaseServiceController.h"
#include "core/devtools/CheatAccess.h"
#include "core/segment/PlayerClassifyController.h"
#include "core/tables/TableRegistry.h"
#include "platform/script/ScriptDriver.h"

namespace mk {

namespace {

using Args = std::vector<std::string>;

// The developer gate as the settings popup's developer panel meets it.
nlohmann::json Developer(const Args& args) {
  // Either no argument or exactly two are taken: "cheats" alone or "cheats yes" ends in the usage
  // error before anything is switched.
  if (!args.empty() && (args.size() != 2 || args[0] != "cheats" || (args[1] != "on" && args[1] != "off"))) {
    throw std::runtime_error("usage: developer [cheats on|off]");
  }
  auto* config = FirebaseServiceController::Existing();
  if (!config) throw std::runtime_error("the remote configuration service is not up yet");
  // IsTestDevice reads the "test_ids" table when the device has an identifier, so this command
  // itself raises that table's count in the "tables" reply.
  nlohmann::json out{{"testDevice", config->IsTestDevice()}};
  if (!args.empty()) out["allowed"] = CheatAccess::SetCheatActive(args[1] == "on");
  // Read after the switch was tried, so the reply shows the state that really holds, even when
  // "allowed" is false.
  out["cheatActive"] = CheatAccess::IsCheatActive();
  return out;
}

nlohmann::json Segment(const Args& args) {
  if (!args.empty()) throw std::runtime_error("usage: segment");
  const auto& table = PlayerClassifyController::Data();
  return {{"segment", PlayerClassifyController::GetPlayerClassifyLevel()},
          {"level", FirebaseServiceController::PlayerLevel()},
          {"LevelThresholds", table.LevelThresholds},
          {"moneyThreshold", table.moneyThreshold}};
}

// How often the configuration reader read each registered table so far.
nlohmann::json Tables(const Args& args) {
  if (!args.empty()) throw std::runtime_error("usage: tables");
  const auto& registry = TableRegistry::Game();
  // Starting from an object makes an empty registry answer {} and not null.
  nlohmann::json reads = nlohmann::json::object();
  for (const auto& registered : registry.Entries()) reads[registered.entry.key] = registered.reads;
  return {{"tables", reads}, {"unread", registry.Unread()}};
}

}  // namespace

void RegisterServiceScriptCommands() {
  engine::ScriptDriver::RegisterCommand("developer", Developer);
  engine::ScriptDriver::RegisterCommand("segment", Segment);
  engine::ScriptDriver::RegisterCommand("tables", Tables);
}

}  // namespace mk

/*
 * Lets a script look at and drive the interface shell, with JSON as the answer. "topbar" and
 * "popups" only read the current state, while "reward" and "settings" change it and open a panel.
 * A command that lacks what it needs throws a runtime_error with a message and returns no JSON.
 */
#include "ui/ShellScriptCommands.h"

#include <stdexcept>

#include "core/data/Pack.h"
#include "core/messaging/MessageManager.h"
#include "core/rewards/RewardGrantHelper.h"
#include "core/store/DataController.h"
#include "platform/GameObject.h"
#include "platform/script/ScriptDriver.h"
#include "platform/ui/Text.h"
#include "ui/popup/BasePanel.h"
#include "ui/popup/PopupQueue.h"
#include "ui/reward/RewardPanelController.h"
#include "ui/settings/SettingPanelController.h"
#include "ui/topbar/TopBarController.h"

namespace mk {
namespace {

using Args = std::vector<std::string>;

// A label that is not wired up reads as an empty text.
std::string TextOf(engine::ui::Text* text) { return text ? text->text : std::string(); }

nlohmann::json TopBar(const Args&) {
  auto* bar = TopBarController::Current();
  if (!bar) throw std::runtime_error("no top bar in the loaded scenes");
  nlohmann::json out;
  out["level"] = TextOf(bar->levelText);
  out["gold"] = TextOf(bar->goldText);
  out["ruby"] = TextOf(bar->rubyText);
  out["energy"] = TextOf(bar->energyText);
  // A hidden countdown is reported as null, which a script can tell apart from a visible label
  // with empty text.
  const bool countdown =
      bar->energyCountDownText && bar->energyCountDownText->gameObject()->activeInHierarchy();
  out["countdown"] = countdown ? nlohmann::json(TextOf(bar->energyCountDownText)) : nlohmann::json(nullptr);
  // The stored values stand beside the shown texts so the two can be compared. Without a loaded
  // record the "save" key is left out.
  if (auto* data = DataController::Existing(); data && data->gameData) {
    out["save"] = {
        {"level", data->Level()}, {"gold", data->Gold()}, {"ruby", data->Gem()}, {"energy", data->Energy()}};
  }
  return {{"topbar", out}};
}

nlohmann::json Popups(const Args&) {
  nlohmann::json stack = nlohmann::json::array();
  for (auto* panel : BasePanel::Stack()) stack.push_back(panel->gameObject()->name());
  auto* data = DataController::Existing();
  return {{"popups", stack}, {"waiting", PopupQueue::Waiting()}, {"showPopup", data && data->showPopup}};
}

nlohmann::json Reward(const Args& args) {
  if (args.size() != 2) throw std::runtime_error("usage: reward KEY AMOUNT");
  auto* data = DataController::Existing();
  if (!data || !data->gameData) throw std::runtime_error("no save record loaded");
  // Parsed before anything is granted, so text without a leading number throws here and changes
  // nothing. Note that stoi stops at the first other character: "12x" counts as 12.
  const int amount = std::stoi(args[1]);
  RewardGrantOptions options;
  options.ValueItems = RewardGrantOptions::Values::ConvertWithUnlimited;
  options.Save = RewardGrantOptions::SaveMode::Save;
  RewardGrantHelper::GrantRewards({RewardEntry(args[0], amount)}, options);
  // Sent after the grant, so a listener that reads the balances finds the new ones.
  if (auto* bus = MessageManager::Instance()) bus->SendMessage(Message(WexelMessageType::OnDataChange));
  Pack pack;
  pack.Items = {KeyValue(args[0], std::to_string(amount))};
  RewardPanelController::Spawn(pack);
  return {{"granted", args[0]}, {"amount", amount}};
}

nlohmann::json Settings(const Args&) {
  SettingPanelController::Spawn();
  return {{"opened", SettingPanelController::kObjectName}};
}

}  // namespace

void RegisterShellScriptCommands() {
  engine::ScriptDriver::RegisterCommand("topbar", TopBar);
  engine::ScriptDriver::RegisterCommand("popups", Popups);
  engine::ScriptDriver::RegisterCommand("reward", Reward);
  engine::ScriptDriver::RegisterCommand("settings", Settings);
}

}  // namespace mk

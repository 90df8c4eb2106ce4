/*
 * Lets a script inspect and steer the running game through functions that take text arguments and
 * answer with JSON. Wrong usage, or a game state that rules the command out, is thrown as
 * std::runtime_error. State, Consent and Save answer at once, while Goto and Reset first wait in
 * FreeSwitcher for a running scene change to end and are therefore registered as waiting commands.
 * RegisterGameScriptCommands ties the functions to their command names and adds the service
 * commands.
 */
#include "core/boot/GameScriptCommands.h"

#include <charconv>
#include <cstdint>
#include <limits>
#include <stdexcept>

#include "core/services/AdsService.h"
#include "core/startup/ConsentService.h"
#include "core/startup/SceneController.h"
#include "core/store/DataController.h"
#include "platform/JsonRecord.h"
#include "platform/Time.h"
#include "platform/script/ScriptDriver.h"

namespace mk {

namespace {

using Args = std::vector<std::string>;

// A store, switcher or consent form that does not exist yet gives false, an empty scene name or 0
// rather than an error; "data" and "energyCap" are left out until a save record is loaded.
nlohmann::json State(const Args&) {
  nlohmann::json out;
  auto* data = DataController::Existing();
  out["loaded"] = data && data->gameData != nullptr;
  if (data && data->gameData) {
    out["data"] = nlohmann::json::parse(engine::JsonRecord::ToJson(*data->gameData));
    out["energyCap"] = data->EnergyCap();
  }
  auto* switcher = SceneController::Existing();
  out["scene"] = switcher ? switcher->currentScene : "";
  out["isLoading"] = switcher && switcher->isLoading;
  out["transitions"] = switcher ? switcher->CompletedTransitions() : 0;
  out["timeScale"] = engine::Time::timeScale();
  auto* form = IConsentService::Default();
  out["consentPopup"] = form && form->FormShowing();
  auto& ads = Service<AdsService>::Get();
  // Null means that mediation is not initialized yet, which a script can tell apart from a consent
  // that was not given (false).
  out["adsConsent"] =
      ads.IsMediationInitialized() ? nlohmann::json(ads.MediationConsentGiven()) : nlohmann::json(nullptr);
  return out;
}

nlohmann::json Consent(const Args& args) {
  if (args.size() != 1 || (args[0] != "accept" && args[0] != "decline")) {
    throw std::runtime_error("usage: consent accept|decline");
  }
  auto* form = IConsentService::Default();
  if (!form || !form->AnswerForm(args[0] == "accept"))
    throw std::runtime_error("no consent popup is showing");
  return {{"consent", args[0]}};
}

nlohmann::json Save(const Args& args) {
  auto* data = DataController::Existing();
  if (!data || !data->gameData) throw std::runtime_error("no save record loaded");
  if (args.size() > 1) throw std::runtime_error("usage: save [COINS]");
  long long coins = 0;
  if (!args.empty()) {
    const std::string& text = args[0];
    // The whole argument must be one number: "12x" parses as 12 but stops before the end and is
    // refused, and so is "+5", because from_chars takes a minus sign but no plus sign.
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), coins);
    if (ec != std::errc() || end != text.data() + text.size()) {
      throw std::runtime_error("save expects a whole number of coins, got '" + text + "'");
    }
  }
  // The coin count is a 32-bit number in the save: refuse what would leave its range.
  const long long total = static_cast<long long>(data->Gold()) + coins;
  if (total < 0 || total > std::numeric_limits<std::int32_t>::max()) {
    throw std::runtime_error("save " + args[0] + " would leave the coins outside 0 to 2147483647");
  }
  data->SetGold(static_cast<int>(total));
  data->SaveData(false);
  // Both values are read back after the save, so a write that failed shows as "saved": false and
  // not as an error.
  return {{"saved", data->LastSaveSucceeded()}, {"coins", data->Gold()}};
}

// The switcher ignores a request while a change is under way; the driver
// lets that change end first, so a script's switch always happens.
constexpr double kLongestSceneChangeSeconds = 30.0;

SceneController& FreeSwitcher(const engine::ScriptDriver::RunUntil& runUntil) {
  auto* switcher = SceneController::Existing();
  if (!switcher) throw std::runtime_error("no scene switcher");
  // Frames pass during the wait, so the condition looks the switcher up anew each time; a switcher
  // that has gone also ends the wait.
  const bool free = runUntil(
      [] {
        auto* s = SceneController::Existing();
        return !s || !s->isLoading;
      },
      kLongestSceneChangeSeconds);
  // The pointer from before the wait may no longer be valid, so it is fetched again before it is
  // used or returned.
  switcher = SceneController::Existing();
  if (!switcher) throw std::runtime_error("no scene switcher");
  if (!free) throw std::runtime_error("the scene change under way did not end within 30 game seconds");
  return *switcher;
}

nlohmann::json Goto(const Args& args, const engine::ScriptDriver::RunUntil& runUntil) {
  if (args.size() != 1) throw std::runtime_error("usage: goto SCENE");
  SceneController& switcher = FreeSwitcher(runUntil);
  switcher.LoadScene(args[0], true, true);
  // FreeSwitcher returned with isLoading false, so a true value here comes from this request.
  return {{"requested", args[0]}, {"accepted", switcher.isLoading}};
}

nlohmann::json Reset(const Args&, const engine::ScriptDriver::RunUntil& runUntil) {
  SceneController& switcher = FreeSwitcher(runUntil);
  switcher.LoadScene("Reset", true, false);
  return {{"requested", "Reset"}, {"accepted", switcher.isLoading}};
}

}  // namespace

void RegisterGameScriptCommands() {
  engine::ScriptDriver::RegisterCommand("state", State);
  engine::ScriptDriver::RegisterCommand("consent", Consent);
  engine::ScriptDriver::RegisterCommand("save", Save);
  engine::ScriptDriver::RegisterWaitingCommand("goto", Goto);
  engine::ScriptDriver::RegisterWaitingCommand("reset", Reset);
  RegisterServiceScriptCommands();
}

}  // namespace mk

#pragma once

#include <functional>
#include <iosfwd>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/Math.h"

namespace engine {

class GameObject;

// What the script driver needs of the running game. The application's runner
// implements it; tests can fake it.
class ScriptEnvironment {
 public:
  virtual ~ScriptEnvironment() = default;
  // One frame of 1/60 s; the local clock moves with it.
  virtual void RunFrame() = 0;
  // Moves the local calendar clock without running frames.
  virtual void MoveClock(double seconds) = 0;
  virtual bool SetClock(const std::string& localDateTime) = 0;
  virtual void Pointer(int phase, Vec2 screenPosition) = 0;  // 0 down, 1 move, 2 up
  virtual std::optional<Vec2> ScreenCentre(GameObject* object) = 0;
  virtual bool Screenshot(const std::string& path, std::string& error) = 0;
  virtual void Pause(bool paused) = 0;
  virtual void Focus(bool focused) = 0;
  virtual void Quit() = 0;
  virtual void Restart() = 0;
  virtual nlohmann::json Preferences() = 0;
};

// Plays the real game from a text script, one command per line ('#' starts a
// comment). Commands that report print exactly one JSON object on a line of
// their own; a failing command prints {"error": "..."} and makes the run fail.
class ScriptDriver {
 public:
  using Handler = std::function<nlohmann::json(const std::vector<std::string>& args)>;
  // Lets the game run frames until `ready` holds, for at most `seconds` of
  // game time; true when it held.
  using RunUntil = std::function<bool(const std::function<bool()>& ready, double seconds)>;
  // A command that may have to let the game run before it can act.
  using WaitingHandler =
      std::function<nlohmann::json(const std::vector<std::string>& args, const RunUntil& runUntil)>;
  // Adds fields (texts, sprite names, interactable…) to an object's description.
  using Describer = std::function<void(GameObject*, nlohmann::json&)>;
  // Turns a stream of events on or off; `emit` prints one event.
  using Watch = std::function<void(bool on, std::function<void(const nlohmann::json&)> emit)>;

  ScriptDriver(ScriptEnvironment& env, std::ostream& out);

  // The folder a shot path's leading "$OUT" stands for; a script that names
  // $OUT fails its shot when none was given.
  void SetOutputFolder(std::string folder) { outputFolder_ = std::move(folder); }

  // Game-specific commands ("state") and watches ("messages", "analytics").
  static void RegisterCommand(std::string name, Handler handler);
  static void RegisterWaitingCommand(std::string name, WaitingHandler handler);
  static void RegisterDescriber(Describer describer);
  static void RegisterWatch(std::string name, Watch watch);
  static void ClearRegistrations();

  // Runs every line; returns false when any command failed.
  bool Run(std::istream& in);
  // One line; false when it failed. Sets Finished() after quit.
  bool Execute(const std::string& line);
  bool Finished() const { return finished_; }

  // Resolves "Root/child/*/leaf" against the loaded scenes: the first active
  // match, else the first match (so `find` can report an inactive object).
  static GameObject* Resolve(const std::string& path, bool activeOnly);
  static std::string PathOf(GameObject* object);
  static nlohmann::json Describe(GameObject* object, bool recursive);

 private:
  void Print(const nlohmann::json& object);
  void RunFrames(long long count);
  bool RunUntilMet(const std::function<bool()>& met, long long limitFrames);
  GameObject* Require(const std::string& path);

  ScriptEnvironment& env_;
  std::ostream& out_;
  bool finished_ = false;
  std::optional<std::string> outputFolder_;
};

// Splits a command line into words; double quotes group words.
std::vector<std::string> SplitCommandLine(const std::string& line);

}  // namespace engine

/*
 * Runs a script of text commands against a game and answers in JSON, one object per line. Run
 * feeds lines to Execute until the input ends or a quit succeeds; Execute cuts the comment, splits
 * the words and carries out one command. A standard exception on the way becomes an error line and
 * a false result, and the script goes on. Durations are turned into frames at 60 per second, which
 * RunFrames and RunUntilMet then step through the environment. Commands, describers and watches
 * added from outside live in one registry shared by the whole process, not in a driver.
 */
#include "platform/script/ScriptDriver.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <istream>
#include <map>
#include <ostream>
#include <stdexcept>
#include <thread>

#include "platform/GameObject.h"
#include "platform/LocalClock.h"
#include "platform/PendingWork.h"
#include "platform/Scene.h"
#include "platform/ui/Input.h"

namespace engine {
namespace {

// A command or watch registered again under the same name replaces the earlier one, while
// describers add up and run in the order they were registered.
struct Registry {
  std::map<std::string, ScriptDriver::WaitingHandler> commands;
  std::vector<ScriptDriver::Describer> describers;
  std::map<std::string, ScriptDriver::Watch> watches;
};

// Built on first use, so a registration made during static initialisation elsewhere already finds
// it.
Registry& Reg() {
  static Registry registry;
  return registry;
}

constexpr double kFrameSeconds = 1.0 / 60.0;
// Bounds that keep every conversion to frames and clock milliseconds exact:
// runs up to about eleven days of game time, clock moves up to a century.
constexpr double kLongestRunSeconds = 1'000'000.0;
constexpr double kLongestClockMoveSeconds = 100.0 * 366 * 24 * 3600;

// A failing command: its message goes into the {"error": ...} line.
struct CommandError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

double ParseSeconds(const std::string& text) {
  std::size_t used = 0;
  double value = 0;
  try {
    value = std::stod(text, &used);
  } catch (const std::exception&) {
    used = 0;
  }
  // stod stops at the first character it cannot use: "1.5s" gives 3 used of 4 and is refused. It
  // also reads "inf" and "nan", which isfinite turns away.
  if (used != text.size() || !std::isfinite(value))
    throw CommandError("expected a number of seconds, got '" + text + "'");
  return value;
}

// Both bounds are allowed values. The message prints them as whole numbers, so a fraction in a
// bound would not show.
double ParseSecondsWithin(const std::string& text, double lowest, double highest, const char* what) {
  const double value = ParseSeconds(text);
  if (value < lowest || value > highest) {
    throw CommandError(std::string(what) + " must be within " +
                       std::to_string(static_cast<long long>(lowest)) + " and " +
                       std::to_string(static_cast<long long>(highest)) + " seconds, got '" + text + "'");
  }
  return value;
}

// Rounds to the nearest frame: 0.5 s is 30 frames, 0.01 s (0.6 of a frame) is 1 and 0.005 s (0.3)
// is none.
long long FramesFor(double seconds) { return std::llround(seconds / kFrameSeconds); }

std::string LocalClockText() {
  using namespace std::chrono;
  const auto now = LocalClock::Current().Now();
  // Flooring, unlike truncating, keeps the rest of the day between 0 and 24 hours for dates before
  // 1970 too.
  const auto day = floor<days>(now);
  const year_month_day date{day};
  const hh_mm_ss<milliseconds> time{now - day};
  char text[40];
  std::snprintf(
      text, sizeof text, "%04d-%02u-%02u %02lld:%02lld:%02lld.%03lld", static_cast<int>(date.year()),
      static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()),
      static_cast<long long>(time.hours().count()), static_cast<long long>(time.minutes().count()),
      static_cast<long long>(time.seconds().count()), static_cast<long long>(time.subseconds().count()));
  return text;
}

// Game time stands still while work the game waits for runs on other threads
// (bounded, in case that work never ends), so a condition is met after the same
// number of frames however fast the network or the machine is.
void WaitForPendingWork() {
  constexpr auto kLongestWait = std::chrono::seconds(60);
  // A steady clock, so a change of the system's time cannot shorten or stretch the wait.
  const auto giveUp = std::chrono::steady_clock::now() + kLongestWait;
  while (PendingWork::InFlight() > 0 && std::chrono::steady_clock::now() < giveUp) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

long long ParseCount(const std::string& text) {
  long long value = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  // from_chars takes neither leading blanks nor a plus sign and reports overflow in ec. An end
  // short of the text means something was left over, so "12x" and "1.5" are refused.
  if (ec != std::errc() || end != text.data() + text.size() || value < 0) {
    throw CommandError("expected a whole number, got '" + text + "'");
  }
  return value;
}

// Empty parts are dropped, so "/A//B/" equals "A/B", and "/" gives no parts at all.
std::vector<std::string> SplitPath(const std::string& path) {
  std::vector<std::string> parts;
  std::string part;
  for (char c : path) {
    if (c == '/') {
      if (!part.empty()) parts.push_back(part);
      part.clear();
    } else {
      part += c;
    }
  }
  if (!part.empty()) parts.push_back(part);
  return parts;
}

void Collect(GameObject* node, const std::vector<std::string>& parts, std::size_t index, bool activeOnly,
             std::vector<GameObject*>& out) {
  if (activeOnly && !node->activeInHierarchy()) return;
  if (parts[index] != "*" && parts[index] != node->name()) return;
  if (index + 1 == parts.size()) {
    out.push_back(node);
    return;
  }
  for (int i = 0; i < node->ChildCount(); ++i) Collect(node->Child(i), parts, index + 1, activeOnly, out);
}

void Expect(const std::vector<std::string>& args, std::size_t count, const char* usage) {
  if (args.size() != count) throw CommandError(std::string("usage: ") + usage);
}

}  // namespace

// Quotes may open in the middle of a word and only switch blanks from separators to text: a"b c"d
// is the single word ab cd. There is no escape, so a word cannot contain a quote itself.
std::vector<std::string> SplitCommandLine(const std::string& line) {
  std::vector<std::string> words;
  std::string word;
  bool quoted = false;
  bool have = false;
  for (char c : line) {
    if (c == '"') {
      quoted = !quoted;
      // Set even if nothing follows, so "" counts as an empty argument and does not vanish.
      have = true;
    } else if (!quoted && (c == ' ' || c == '\t')) {
      if (have) words.push_back(word);
      word.clear();
      have = false;
    } else {
      word += c;
      have = true;
    }
  }
  if (quoted) throw std::invalid_argument("unclosed quote");
  if (have) words.push_back(word);
  return words;
}

ScriptDriver::ScriptDriver(ScriptEnvironment& env, std::ostream& out) : env_(env), out_(out) {}

// Wraps the handler in the waiting form, so Execute has one map to search and one way to call.
// Execute tests its own command names first, so a handler registered under one of those is not
// reached.
void ScriptDriver::RegisterCommand(std::string name, Handler handler) {
  Reg().commands[std::move(name)] = [handler = std::move(handler)](const std::vector<std::string>& args,
                                                                   const RunUntil&) { return handler(args); };
}
// The handler receives a function that steps frames until a condition holds or the given seconds
// have passed, and tells which by its result.
void ScriptDriver::RegisterWaitingCommand(std::string name, WaitingHandler handler) {
  Reg().commands[std::move(name)] = std::move(handler);
}
void ScriptDriver::RegisterDescriber(Describer describer) {
  Reg().describers.push_back(std::move(describer));
}
void ScriptDriver::RegisterWatch(std::string name, Watch watch) {
  Reg().watches[std::move(name)] = std::move(watch);
}
void ScriptDriver::ClearRegistrations() { Reg() = Registry{}; }

// Invalid UTF-8 is replaced because dump would otherwise throw, and Execute also prints from its
// catch blocks, where nothing would catch it. Flushing after each line lets a program at the other
// end react to an answer before sending the next command.
void ScriptDriver::Print(const nlohmann::json& object) {
  out_ << object.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << '\n';
  out_.flush();
}

// True only if every executed line succeeded. Execute stands before ok in the condition, so lines
// after a failed one still run.
bool ScriptDriver::Run(std::istream& in) {
  bool ok = true;
  std::string line;
  while (!finished_ && std::getline(in, line)) ok = Execute(line) && ok;
  return ok;
}

// Steps blindly, without the wait for pending work that RunUntilMet makes before each frame.
void ScriptDriver::RunFrames(long long count) {
  for (long long i = 0; i < count; ++i) env_.RunFrame();
}

// Tests before each frame and once more after the last. A condition that already holds costs no
// frame, a limit of 0 is a single test, and a limit of 2 that is not met makes three tests and two
// frames.
bool ScriptDriver::RunUntilMet(const std::function<bool()>& met, long long limitFrames) {
  for (long long frames = 0; !met(); ++frames) {
    if (frames >= limitFrames) return false;
    WaitForPendingWork();
    env_.RunFrame();
  }
  return true;
}

// Returns the first match in the order of scenes, roots and children, so a path that fits several
// objects gives the earliest. Paths start at a root object; an empty one finds nothing.
GameObject* ScriptDriver::Resolve(const std::string& path, bool activeOnly) {
  const auto parts = SplitPath(path);
  if (parts.empty()) return nullptr;
  std::vector<GameObject*> matches;
  for (Scene* scene : SceneManager::AllScenes()) {
    for (GameObject* root : scene->GetRootGameObjects()) Collect(root, parts, 0, activeOnly, matches);
    // A path may also start with the scene's own name.
    if (parts.size() > 1 && scene->name() == parts[0]) {
      // In a scene called Main, "Main/Menu" is tried first as a root Main with a child Menu, then
      // as a root Menu.
      std::vector<std::string> rest(parts.begin() + 1, parts.end());
      for (GameObject* root : scene->GetRootGameObjects()) Collect(root, rest, 0, activeOnly, matches);
    }
  }
  if (matches.empty()) return nullptr;
  return matches.front();
}

// The result has no scene name. Where siblings share a name, Resolve may give back a different
// object for the same path.
std::string ScriptDriver::PathOf(GameObject* object) {
  std::string path = object->name();
  for (GameObject* p = object->parent(); p; p = p->parent()) path = p->name() + "/" + path;
  return path;
}

nlohmann::json ScriptDriver::Describe(GameObject* object, bool recursive) {
  nlohmann::json node = nlohmann::json::object();
  node["name"] = object->name();
  node["active"] = object->activeInHierarchy();
  // Describers run after name and active are set, so they can add to them or replace them. A
  // "children" key they write is overwritten in a recursive call.
  for (auto& describer : Reg().describers) describer(object, node);
  if (recursive) {
    nlohmann::json children = nlohmann::json::array();
    for (int i = 0; i < object->ChildCount(); ++i) children.push_back(Describe(object->Child(i), true));
    node["children"] = std::move(children);
  }
  return node;
}

GameObject* ScriptDriver::Require(const std::string& path) {
  GameObject* object = Resolve(path, true);
  if (!object) {
    // The second search only picks the message: it tells an inactive object from a missing one.
    GameObject* inactive = Resolve(path, false);
    throw CommandError(inactive ? "'" + path + "' is not active" : "no object at '" + path + "'");
  }
  return object;
}

// Returns false once an error line has been printed. A blank line, or one with nothing but a
// comment, succeeds and prints nothing.
bool ScriptDriver::Execute(const std::string& rawLine) {
  std::string line = rawLine;
  if (auto hash = line.find('#'); hash != std::string::npos) {
    // '#' inside quotes is text, not a comment.
    bool quoted = false;
    for (std::size_t i = 0; i < line.size(); ++i) {
      if (line[i] == '"') quoted = !quoted;
      if (line[i] == '#' && !quoted) {
        line.resize(i);
        break;
      }
    }
  }
  std::vector<std::string> words;
  try {
    words = SplitCommandLine(line);
  } catch (const std::exception& e) {
    Print({{"error", std::string(e.what()) + ": " + rawLine}});
    return false;
  }
  if (words.empty()) return true;
  const std::string command = words[0];
  const std::vector<std::string> args(words.begin() + 1, words.end());
  try {
    if (command == "run") {
      Expect(args, 1, "run SECONDS");
      RunFrames(FramesFor(ParseSecondsWithin(args[0], 0, kLongestRunSeconds, "run")));
    } else if (command == "until") {
      Expect(args, 3, "until scene NAME SECONDS | until found PATH SECONDS");
      const std::string& kind = args[0];
      const std::string& target = args[1];
      // target refers into args, which lives until Execute returns, so the conditions can hold it
      // by reference during the wait.
      std::function<bool()> met;
      if (kind == "scene") {
        // The change to it has finished: it is active and the scene it replaced is gone.
        met = [&target] {
          Scene* active = SceneManager::GetActiveScene();
          return active && active->name() == target && SceneManager::sceneCount() == 1;
        };
      } else if (kind == "found") {
        met = [&target] { return Resolve(target, true) != nullptr; };
      } else {
        throw CommandError("usage: until scene NAME SECONDS | until found PATH SECONDS");
      }
      const long long limit = FramesFor(ParseSecondsWithin(args[2], 0, kLongestRunSeconds, "until"));
      long long frames = 0;
      const bool held = RunUntilMet(
          [&] {
            if (met()) return true;
            // Each failed test is followed by one frame, so on success this equals the frames run:
            // met at the third test means 2 frames.
            ++frames;
            return false;
          },
          limit);
      if (!held) {
        throw CommandError("until " + kind + " " + target + ": not met within " + args[2] + " game seconds");
      }
      Print({{"until", kind + " " + target},
             {"frames", frames},
             {"seconds", static_cast<double>(frames) * kFrameSeconds}});
    } else if (command == "frames") {
      Expect(args, 1, "frames N");
      RunFrames(ParseCount(args[0]));
    } else if (command == "clock") {
      if (args.empty()) {
        Print({{"clock", LocalClockText()}});
      } else if (args.size() == 1 && !args[0].empty() && (args[0][0] == '+' || args[0][0] == '-')) {
        // The sign is what marks a move: "clock +90" goes forward 90 seconds, while "clock 90"
        // ends at the usage message.
        env_.MoveClock(
            ParseSecondsWithin(args[0], -kLongestClockMoveSeconds, kLongestClockMoveSeconds, "clock"));
      } else if (args.size() == 2 && args[0] == "set") {
        if (!env_.SetClock(args[1])) throw CommandError("clock set expects \"YYYY-MM-DD HH:MM:SS\"");
      } else {
        throw CommandError(
            "usage: clock | clock +SECONDS | clock -SECONDS | clock set \"YYYY-MM-DD HH:MM:SS\"");
      }
    } else if (command == "tap" || command == "press") {
      if (command == "tap") Expect(args, 1, "tap PATH");
      if (command == "press") Expect(args, 2, "press PATH SECONDS");
      GameObject* object = Require(args[0]);
      // Read once, so both pointer calls use the same point even if the object moves in the frames
      // between them.
      auto centre = env_.ScreenCentre(object);
      if (!centre) throw CommandError("'" + args[0] + "' has no place on the screen");
      // Parsed before the first pointer call, so a bad duration fails without leaving the input
      // half done. A tap takes 2 frames in all, and "press PATH 0.5" takes 1 + 30 + 1.
      const long long held =
          command == "press" ? FramesFor(ParseSecondsWithin(args[1], 0, kLongestRunSeconds, "press")) : 0;
      env_.Pointer(0, *centre);
      env_.RunFrame();
      RunFrames(held);
      env_.Pointer(2, *centre);
      env_.RunFrame();
    } else if (command == "drag") {
      Expect(args, 2, "drag PATH PATH");
      GameObject* from = Require(args[0]);
      GameObject* to = Require(args[1]);
      // Both ends are read before any input is sent: a missing one fails cleanly, and a target
      // that moves during the drag is not followed.
      auto a = env_.ScreenCentre(from);
      auto b = env_.ScreenCentre(to);
      if (!a || !b) throw CommandError("drag ends must be on the screen");
      env_.Pointer(0, *a);
      env_.RunFrame();
      constexpr int kSteps = 8;
      for (int i = 1; i <= kSteps; ++i) {
        // Starts at 1 because the start point has been sent already, and the eighth step lands
        // exactly on the end. From x 0 to 80 the steps are 10, 20 and so on to 80, and the whole
        // drag takes 10 frames.
        env_.Pointer(1, Vec2::Lerp(*a, *b, static_cast<float>(i) / kSteps));
        env_.RunFrame();
      }
      env_.Pointer(2, *b);
      env_.RunFrame();
    } else if (command == "key") {
      Expect(args, 1, "key escape|back|return|backspace|tab|space");
      static const std::map<std::string, ui::KeyCode> kKeys = {
          {"escape", ui::KeyCode::Escape}, {"back", ui::KeyCode::Escape},
          {"return", ui::KeyCode::Return}, {"backspace", ui::KeyCode::Backspace},
          {"tab", ui::KeyCode::Tab},       {"space", ui::KeyCode::Space}};
      auto key = kKeys.find(args[0]);
      if (key == kKeys.end()) throw CommandError("unknown key '" + args[0] + "'");
      // Pressed and released within one frame, as a phone's back button.
      ui::Input::KeyDown(key->second);
      ui::Input::KeyUp(key->second);
      env_.RunFrame();
    } else if (command == "find") {
      Expect(args, 1, "find PATH");
      GameObject* object = Resolve(args[0], true);
      // An active match is preferred, so an inactive object that comes earlier under the same path
      // does not hide it.
      if (!object) object = Resolve(args[0], false);
      // A missing object is an answer here and not an error: the command succeeds with found false
      // and repeats the path as it was asked.
      nlohmann::json result{{"found", object != nullptr}, {"active", object && object->activeInHierarchy()}};
      result["path"] = object ? PathOf(object) : args[0];
      Print(result);
    } else if (command == "tree") {
      if (args.size() > 1) throw CommandError("usage: tree [PATH]");
      if (args.empty()) {
        nlohmann::json scenes = nlohmann::json::array();
        for (Scene* scene : SceneManager::AllScenes()) {
          nlohmann::json roots = nlohmann::json::array();
          for (GameObject* root : scene->GetRootGameObjects()) roots.push_back(Describe(root, true));
          scenes.push_back({{"scene", scene->name()}, {"roots", roots}});
        }
        Print({{"scenes", scenes}});
      } else {
        GameObject* object = Resolve(args[0], true);
        if (!object) object = Resolve(args[0], false);
        if (!object) throw CommandError("no object at '" + args[0] + "'");
        Print(Describe(object, true));
      }
    } else if (command == "scenes") {
      Expect(args, 0, "scenes");
      nlohmann::json names = nlohmann::json::array();
      for (int i = 0; i < SceneManager::sceneCount(); ++i)
        names.push_back(SceneManager::GetSceneAt(i)->name());
      Scene* active = SceneManager::GetActiveScene();
      Print({{"scenes", names}, {"active", active ? active->name() : ""}});
    } else if (command == "prefs") {
      Expect(args, 0, "prefs");
      Print({{"prefs", env_.Preferences()}});
    } else if (command == "watch") {
      Expect(args, 2, "watch NAME on|off");
      auto it = Reg().watches.find(args[0]);
      if (it == Reg().watches.end()) throw CommandError("nothing to watch called '" + args[0] + "'");
      if (args[1] != "on" && args[1] != "off") throw CommandError("usage: watch NAME on|off");
      // The callback holds a pointer to this driver, so a watch that stores it has to let go of it
      // before the driver is destroyed.
      it->second(args[1] == "on", [this](const nlohmann::json& event) { Print(event); });
    } else if (command == "pause" || command == "resume") {
      Expect(args, 0, "pause | resume");
      env_.Pause(command == "pause");
    } else if (command == "focus") {
      Expect(args, 1, "focus on|off");
      if (args[0] != "on" && args[0] != "off") throw CommandError("usage: focus on|off");
      env_.Focus(args[0] == "on");
    } else if (command == "quit") {
      Expect(args, 0, "quit");
      env_.Quit();
      // Stops the loop in Run after this line, and the lines behind it are not read.
      finished_ = true;
    } else if (command == "restart") {
      Expect(args, 0, "restart");
      env_.Restart();
    } else if (command == "shot") {
      Expect(args, 1, "shot FILE.png");
      std::string path = args[0];
      // The slash in the test keeps a name such as "$OUTER/a.png" as it is. For "$OUT/a.png" and
      // the folder "pics", substr(4) leaves "/a.png" and the path becomes "pics/a.png".
      if (path == "$OUT" || path.starts_with("$OUT/")) {
        if (!outputFolder_) throw CommandError("shot " + path + " needs --output-dir for $OUT");
        path = *outputFolder_ + path.substr(4);
      }
      std::string error;
      if (!env_.Screenshot(path, error)) throw CommandError("screenshot failed: " + error);
    } else if (auto it = Reg().commands.find(command); it != Reg().commands.end()) {
      // Seconds from a handler are clamped, unlike those in the script, which are refused when out
      // of range: -1 becomes 0, a single test without a frame.
      const RunUntil runUntil = [this](const std::function<bool()>& ready, double seconds) {
        return RunUntilMet(ready, FramesFor(std::clamp(seconds, 0.0, kLongestRunSeconds)));
      };
      nlohmann::json result = it->second(args, runUntil);
      // A null result prints nothing, which suits commands that act without an answer.
      if (!result.is_null()) Print(result);
    } else {
      throw CommandError("unknown command '" + command + "'");
    }
  } catch (const std::exception& e) {
    // Errors from registered handlers and from parsing arrive here too, so a failing command costs
    // only its own line.
    Print({{"error", e.what()}});
    return false;
  }
  return true;
}

}  // namespace engine

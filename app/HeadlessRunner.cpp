/*
 * Steps a started session without a window, either for a number of frames or on a script's orders.
 * Both ways end in Frame(), which moves the test clock and then runs one application frame of
 * fixed length, so a run's timing does not depend on the machine's speed. Script commands reach
 * the game through an adapter that holds references to the runner, the session and the clock, so
 * all three must outlive the script run.
 */
#include "app/HeadlessRunner.h"

#include <cmath>
#include <fstream>
#include <iostream>

#include "platform/Log.h"
#include "platform/script/ScriptDriver.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Input.h"

namespace mk::app {

volatile int gStopRequested = 0;

namespace {

constexpr float kFrameSeconds = 1.f / 60.f;

class Environment final : public engine::ScriptEnvironment {
 public:
  Environment(HeadlessRunner& runner, GameSession& session, engine::TestLocalClock& clock)
      : runner_(runner), session_(session), clock_(clock) {}

  // Goes through the runner and not straight to the application, so that scripted frames move the
  // calendar and the frame count too.
  void RunFrame() override { runner_.Frame(); }
  void MoveClock(double seconds) override {
    // The driver keeps `seconds` within a century, so this is exact.
    clock_.Advance(std::chrono::milliseconds{std::llround(seconds * 1000.0)});
  }
  bool SetClock(const std::string& text) override {
    auto local = engine::ParseLocalDateTime(text);
    // Text that does not parse leaves the clock untouched.
    if (!local) return false;
    clock_.SetLocal(*local);
    return true;
  }
  void Pointer(int phase, engine::Vec2 position) override {
    switch (phase) {
      case 0:
        engine::ui::Input::PointerDown(0, position);
        break;
      case 1:
        engine::ui::Input::PointerMove(0, position);
        break;
      default:
        engine::ui::Input::PointerUp(0, position);
        break;
    }
  }
  std::optional<engine::Vec2> ScreenCentre(engine::GameObject* object) override {
    return engine::ui::EventSystem::ScreenCentre(object);
  }
  bool Screenshot(const std::string& path, std::string& error) override {
    // After Quit() or a failed restart the session holds no backend, so this test must come before
    // Backend() is dereferenced.
    if (!session_.Running()) {
      error = "the game is not running";
      return false;
    }
    return session_.Backend().Screenshot(path, &error);
  }
  void Pause(bool paused) override { session_.App().SetPaused(paused); }
  void Focus(bool focused) override { session_.App().SetFocused(focused); }
  void Quit() override { session_.Stop(); }
  // Start() begins with Stop(), so the old run is saved and torn down before the new one opens.
  void Restart() override { session_.Start(); }
  nlohmann::json Preferences() override {
    // Starts as an object so that an empty store gives {} and not null.
    nlohmann::json prefs = nlohmann::json::object();
    for (const auto& entry : session_.Prefs().Entries()) {
      nlohmann::json value;
      switch (entry.Type()) {
        case engine::PreferenceStore::ValueType::Int:
          value = std::get<std::int32_t>(entry.value);
          break;
        case engine::PreferenceStore::ValueType::Float:
          value = std::get<float>(entry.value);
          break;
        case engine::PreferenceStore::ValueType::String:
          value = std::get<std::string>(entry.value);
          break;
      }
      // The type is written beside the value because a JSON number alone may not tell an Int entry
      // from a Float one.
      prefs[entry.key] = {{"type", engine::PreferenceStore::TypeName(entry.Type())}, {"value", value}};
    }
    return prefs;
  }

 private:
  HeadlessRunner& runner_;
  GameSession& session_;
  engine::TestLocalClock& clock_;
};

}  // namespace

void HeadlessRunner::Frame() {
  if (!session_.Running()) return;
  // The local calendar moves with the frames, as it would on a device: frame n
  // ends at n/60 s exactly (rounded down to the clock's millisecond), so 60
  // frames are one second of calendar time, never 1.02.
  const std::int64_t before = framesRun_ * 1000 / 60;
  ++framesRun_;
  // Adding the difference of two rounded totals keeps rounding from building up: the first three
  // frames add 16, 17 and 17 ms, which is 50 ms in all.
  clock_.Advance(std::chrono::milliseconds{framesRun_ * 1000 / 60 - before});
  session_.App().RunFrame(kFrameSeconds);
}

int HeadlessRunner::RunFrames(std::optional<std::int64_t> frames) {
  for (std::int64_t frame = 0; session_.Running() && !session_.App().QuitRequested() && !gStopRequested;
       ++frame) {
    // Tested before the frame runs, so a count of 0 runs none; with no count only the loop's own
    // conditions end the run.
    if (frames && frame >= *frames) break;
    Frame();
  }
  return 0;
}

int HeadlessRunner::RunScript(const std::string& file,
                              const std::optional<std::filesystem::path>& outputDir) {
  Environment env(*this, session_, clock_);
  engine::ScriptDriver driver(env, std::cout);
  if (outputDir) driver.SetOutputFolder(outputDir->string());
  bool ok = false;
  if (file == "-") {
    ok = driver.Run(std::cin);
  } else {
    std::ifstream in(file);
    if (!in) {
      engine::Log::Error("cannot open script '{}'", file);
      // 2 means the script never ran, as against 1 for a script that ran and failed.
      return 2;
    }
    ok = driver.Run(in);
  }
  return ok ? 0 : 1;
}

}  // namespace mk::app

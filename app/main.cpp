// marigold-kitchen: wires the engine layer, the SDK and the game together.

#include <csignal>
#include <iostream>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/boot/GameBoot.h"
#include "core/devtools/ContentChecker.h"
#include "platform/Application.h"
#include "platform/CommandLine.h"
#include "platform/ContentFolder.h"
#include "platform/DataFolder.h"
#include "platform/LoadStages.h"
#include "platform/LocalClock.h"
#include "platform/Log.h"
#include "platform/PreferenceStore.h"
#include "platform/Random.h"
#include "platform/Scene.h"
#include "platform/Settings.h"

namespace {

volatile std::sig_atomic_t gStopSignal = 0;

void OnStopSignal(int) { gStopSignal = 1; }

constexpr float kHeadlessFrame = 1.f / 60.f;

int RunHeadless(engine::Application& app, engine::TestLocalClock& clock, const engine::CommandLine& cl) {
  // The local calendar moves with the frames, as it would on a device.
  app.AddFrameCallback(engine::FramePhase::Input, [&clock] {
    clock.Advance(std::chrono::milliseconds{static_cast<long long>(kHeadlessFrame * 1000.0f + 0.5f)});
  });
  std::int64_t frame = 0;
  while (!app.QuitRequested() && !gStopSignal) {
    if (cl.frames && frame >= *cl.frames) break;
    app.RunFrame(kHeadlessFrame);
    ++frame;
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  engine::CommandLine cl;
  try {
    cl = engine::CommandLine::Parse(std::vector<std::string>(argv + 1, argv + argc));
  } catch (const engine::CommandLineError& e) {
    std::fprintf(stderr, "marigold-kitchen: %s\n", e.what());
    return 2;
  }
  if (cl.help) {
    std::fputs(engine::CommandLine::HelpText().c_str(), stdout);
    return 0;
  }

  if (cl.contentDir) engine::ContentFolder::SetPath(*cl.contentDir);
  if (cl.dataDir) engine::DataFolder::SetPath(*cl.dataDir);
  if (!engine::DataFolder::Ensure()) return 2;

  std::unique_ptr<engine::Settings> settings;
  try {
    settings = std::make_unique<engine::Settings>(engine::Settings::Load(cl.settings));
  } catch (const std::exception& e) {
    std::fprintf(stderr, "marigold-kitchen: %s\n", e.what());
    return 2;
  }
  engine::Settings::SetCurrent(settings.get());

  if (cl.checkTables) {
    const int problems = mk::CheckContent(engine::ContentFolder::Path(), std::cout);
    std::printf("%d problem%s in the tables\n", problems, problems == 1 ? "" : "s");
    return problems == 0 ? 0 : 1;
  }

  if (cl.seed) engine::Random::InitState(*cl.seed);

  engine::PreferenceStore prefs(engine::DataFolder::File(engine::PreferenceStore::kFileName));
  engine::PreferenceStore::SetCurrent(&prefs);

  std::signal(SIGINT, OnStopSignal);
  std::signal(SIGTERM, OnStopSignal);

  auto start = cl.clock ? *cl.clock : engine::LocalClock::Current().Now();
  engine::TestLocalClock testClock(start, engine::LocalClock::Current().UtcOffset());
  if (cl.headless) engine::LocalClock::SetCurrent(&testClock);

  int exitCode = 0;
  {
    engine::Application app;
    mk::RegisterGame();
    engine::LoadStages::Raise(engine::LoadStage::BeforeSplashScreen);
    engine::LoadStages::Raise(engine::LoadStage::BeforeSceneLoad);
    const std::string first = cl.scene ? *cl.scene : mk::FirstSceneName();
    if (!engine::SceneManager::HasBuiltIn(first)) {
      engine::Log::Error("no built-in scene named '{}'", first);
      return 2;
    }
    auto firstLoad = engine::SceneManager::LoadScene(first);
    firstLoad->OnCompleted([](engine::AsyncOperation&) { engine::LoadStages::Raise(engine::LoadStage::AfterSceneLoad); });

    if (cl.headless) {
      exitCode = RunHeadless(app, testClock, cl);
    } else {
      engine::Log::Error("the window backend is not available in this build; run with --headless");
      exitCode = 2;
    }
    app.Quit();
    prefs.Save();
  }
  engine::LocalClock::SetCurrent(nullptr);
  engine::PreferenceStore::SetCurrent(nullptr);
  engine::Settings::SetCurrent(nullptr);
  return exitCode;
}

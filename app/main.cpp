// marigold-kitchen: wires the engine layer, the SDK and the game together.

#include <chrono>
#include <csignal>
#include <cstdio>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "app/GameSession.h"
#include "app/HeadlessRunner.h"
#include "app/WindowRunner.h"
#include "board/BoardBoot.h"
#include "board/BoardTables.h"
#include "core/analytics/VantorSdkBridge.h"
#include "core/art/TitleArt.h"
#include "core/boot/GameBoot.h"
#include "core/boot/ScriptWatches.h"
#include "core/devtools/ContentChecker.h"
#include "core/devtools/TableChecks.h"
#include "core/notifications/LocalNotificationManager.h"
#include "core/services/Service.h"
#include "core/startup/GameSceneParts.h"
#include "core/tables/CoreTables.h"
#include "core/tables/TableRegistry.h"
#include "events/EventTables.h"
#include "events/EventsBoot.h"
#include "monetization/MonetizationBoot.h"
#include "monetization/store/StoreTables.h"
#include "platform/CommandLine.h"
#include "platform/ContentFolder.h"
#include "platform/DataFolder.h"
#include "platform/HttpClient.h"
#include "platform/LocalClock.h"
#include "platform/Log.h"
#include "platform/Random.h"
#include "platform/Settings.h"
#include "platform/ThreadPool.h"
#include "platform/audio/AudioDevice.h"
#include "platform/audio/SdlMixerAudioDevice.h"
#include "platform/render/Backend.h"
#include "platform/script/ScriptDriver.h"
#include "platform/ui/Gallery.h"
#include "platform/ui/WidgetDescription.h"
#include "progression/ProgressionBoot.h"
#include "progression/ProgressionTables.h"
#include "sdk/analytics/PlayTimeCheckService.h"
#include "sdk/analytics/VantorAnalytics.h"
#include "sdk/core/VantorRuntime.h"
#include "ui/UiBoot.h"

namespace {

// How long unfinished uploads may hold up the exit.
constexpr std::chrono::milliseconds kQuitGrace{2000};

// Only sets a flag, since little else is allowed inside a signal handler. The frame loops read it
// between frames, so saving and teardown happen in main's normal flow.
void OnStopSignal(int) { mk::app::gStopRequested = 1; }

// Every folder's table list; the full boot registers them through each folder's Register function.
void RegisterTables() {
  mk::RegisterCoreTables();
  mk::RegisterBoardTables();
  mk::RegisterProgressionTables();
  mk::RegisterStoreTables();
  mk::RegisterEventTables();
}

// Returns 2 so that callers can report and leave in one statement; 1 is kept for runs that worked
// but found table problems or a failed script command.
int Fail(const std::string& message) {
  std::fprintf(stderr, "marigold-kitchen: %s\n", message.c_str());
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  engine::CommandLine cl;
  try {
    cl = engine::CommandLine::Parse(std::vector<std::string>(argv + 1, argv + argc));
  } catch (const engine::CommandLineError& e) {
    return Fail(e.what());
  }
  if (cl.help) {
    std::fputs(engine::CommandLine::HelpText().c_str(), stdout);
    return 0;
  }
  if (cl.version) {
    std::printf("marigold-kitchen %s\n", MK_VERSION);
    return 0;
  }
  // Options that the chosen mode would ignore are refused. The last test needs only --script,
  // because a script without --headless has already been turned away here.
  if (cl.script && !cl.headless) return Fail("--script needs --headless");
  if (cl.frames && !cl.headless) return Fail("--frames needs --headless");
  if (cl.clock && !cl.headless) return Fail("--clock needs --headless");
  if (cl.outputDir && !cl.script) return Fail("--output-dir needs --script");

  if (cl.contentDir) engine::ContentFolder::SetPath(*cl.contentDir);
  // Checking tables ends the program here, before the data folder, the settings or any service is
  // set up, so the tables must be registered by hand.
  if (cl.checkTables) {
    RegisterTables();
    // The developer tools' own checks, then the designer's cross-table checks.
    int problems = mk::RunTableChecks(engine::ContentFolder::Path(), std::cout);
    problems += mk::CheckContent(engine::ContentFolder::Path(), std::cout);
    std::printf("%d problem%s in the tables\n", problems, problems == 1 ? "" : "s");
    return problems == 0 ? 0 : 1;
  }

  // The folder has to be chosen before Ensure() and before anything below reads from or writes to
  // it.
  if (cl.dataDir) engine::DataFolder::SetPath(*cl.dataDir);
  if (!engine::DataFolder::Ensure()) return 2;

  std::unique_ptr<engine::Settings> settings;
  try {
    settings = std::make_unique<engine::Settings>(engine::Settings::Load(cl.settings));
  } catch (const std::exception& e) {
    return Fail(e.what());
  }
  // The current pointer does not own the settings; main does, and clears the pointer before they
  // are destroyed.
  engine::Settings::SetCurrent(settings.get());
  if (settings->GetString("save.key").empty()) return Fail("the setting save.key must not be empty");
  // Seeded before the boots and the first scene, so that their random draws follow the seed as
  // well.
  if (cl.seed) engine::Random::InitState(*cl.seed);

  std::signal(SIGINT, OnStopSignal);
  std::signal(SIGTERM, OnStopSignal);

  // The test clock is built in both modes, but only a headless run makes it current; a windowed
  // run stays on the real clock.
  const auto start = cl.clock ? *cl.clock : engine::LocalClock::Current().Now();
  engine::TestLocalClock testClock(start, engine::LocalClock::Current().UtcOffset());

  // The SDK starts itself from the engine's load stages.
  vantor::InstallRuntime();
  vantor::InstallAnalytics();
  mk::VantorSdkBridge::Install();
  mk::RegisterGame();
  mk::RegisterUi();
  mk::RegisterBoard();
  mk::RegisterProgression();
  mk::RegisterMonetization();
  mk::RegisterEvents();
  engine::ui::RegisterGalleryScene();
  engine::ScriptDriver::RegisterDescriber(engine::ui::DescribeWidgets);
  mk::RegisterScriptWatches();
  try {
    // These checks come after every registration above, so that a gap ends the program with a
    // message before a session starts.
    mk::ServiceRegistry::RequireAll();
    mk::TableRegistry::Game().RequireSound();
  } catch (const std::logic_error& e) {
    return Fail(e.what());
  }

  const std::string firstScene = cl.scene ? *cl.scene : mk::FirstSceneName();
  // A window size of 0 fits the display; a headless screen then has the
  // reference shape at half size.
  const int width = static_cast<int>(settings->GetInt("window.width"));
  const int height = static_cast<int>(settings->GetInt("window.height"));
  // Both sides must be positive: 1080 by 0 counts as no size at all, and a headless run then takes
  // the default screen.
  const bool sized = width > 0 && height > 0;
  int exitCode = 0;
  if (cl.headless) {
    // Made current before the session starts, so the first scene already reads test time.
    engine::LocalClock::SetCurrent(&testClock);
    mk::LocalNotificationManager::SetDefaultPresenter(std::make_shared<mk::SilentNotificationPresenter>());
    // The session keeps this factory and calls it on each start, so a script's restart gets a
    // fresh backend of the same size.
    mk::app::GameSession session(firstScene, [=] {
      return sized ? engine::render::MakeHeadlessBackend(width, height)
                   : engine::render::MakeHeadlessBackend();
    });
    if (!session.Start()) return 2;
    mk::app::HeadlessRunner runner(session, testClock);
    // When both --script and --frames are given, the script wins and the frame count is not used.
    exitCode = cl.script ? runner.RunScript(*cl.script, cl.outputDir) : runner.RunFrames(cl.frames);
    session.Stop();
  } else {
    engine::render::WindowOptions options;
    options.width = width;
    options.height = height;
    options.icon = mk::art::DrawGameIcon(64);
    std::string windowError;
    // Captures by reference, which holds because options and windowError are declared before the
    // session and so outlive it.
    mk::app::GameSession session(firstScene, [&] {
      auto backend = engine::render::MakeWindowBackend(options, &windowError);
      if (!backend)
        Fail("cannot open the game window: " + windowError + "; run with --headless to play without one");
      // A null backend makes Start() undo what it had opened and return false, which becomes exit
      // code 2 below.
      return backend;
    });
    auto audio = engine::audio::SdlMixerAudioDevice::Open();
    // Set before Start(), so the device is in place when the first scene loads.
    engine::audio::AudioDevice::SetCurrent(audio.get());
    if (session.Start()) {
      exitCode = mk::app::RunWindowed(session);
    } else {
      exitCode = 2;
    }
    // Must be explicit: audio is declared after the session and is destroyed first, so leaving
    // this to the session's destructor would shut the game down after its audio device had gone.
    session.Stop();
    engine::audio::AudioDevice::SetCurrent(nullptr);
  }
  // The stop above wrote everything. Uploads still out get a moment to finish
  // while the settings and clock still exist; then they are abandoned, so a
  // slow or silent server never holds up the exit.
  // A scene that could not find a piece it needs stopped the run: say what it missed.
  if (!mk::GameSceneParts::StartFailure().empty()) exitCode = Fail(mk::GameSceneParts::StartFailure());
  // The limit of 2000 ms is set before the wait for sends, so that the wait is bounded by it.
  engine::HttpClient::AbandonTransfersAfter(kQuitGrace);
  vantor::PlayTimeCheckService::WaitForSends();
  engine::ThreadPool::Shared().Shutdown();
  // Cleared last, once the thread pool has shut down, because both pointers refer to locals of
  // main that are about to be destroyed.
  engine::LocalClock::SetCurrent(nullptr);
  engine::Settings::SetCurrent(nullptr);
  return exitCode;
}

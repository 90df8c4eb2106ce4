// marigold-kitchen: wires the engine layer, the SDK and the game together.

#include <csignal>
#include <cstdio>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "app/GameSession.h"
#include "app/HeadlessRunner.h"
#include "core/boot/GameBoot.h"
#include "core/devtools/ContentChecker.h"
#include "platform/CommandLine.h"
#include "platform/ContentFolder.h"
#include "platform/DataFolder.h"
#include "platform/LocalClock.h"
#include "platform/Log.h"
#include "platform/Random.h"
#include "platform/Settings.h"

namespace {

void OnStopSignal(int) { mk::app::gStopRequested = 1; }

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
  if (cl.script && !cl.headless) return Fail("--script needs --headless");

  if (cl.contentDir) engine::ContentFolder::SetPath(*cl.contentDir);
  if (cl.checkTables) {
    const int problems = mk::CheckContent(engine::ContentFolder::Path(), std::cout);
    std::printf("%d problem%s in the tables\n", problems, problems == 1 ? "" : "s");
    return problems == 0 ? 0 : 1;
  }

  if (cl.dataDir) engine::DataFolder::SetPath(*cl.dataDir);
  if (!engine::DataFolder::Ensure()) return 2;

  std::unique_ptr<engine::Settings> settings;
  try {
    settings = std::make_unique<engine::Settings>(engine::Settings::Load(cl.settings));
  } catch (const std::exception& e) {
    return Fail(e.what());
  }
  engine::Settings::SetCurrent(settings.get());
  if (cl.seed) engine::Random::InitState(*cl.seed);

  std::signal(SIGINT, OnStopSignal);
  std::signal(SIGTERM, OnStopSignal);

  const auto start = cl.clock ? *cl.clock : engine::LocalClock::Current().Now();
  engine::TestLocalClock testClock(start, engine::LocalClock::Current().UtcOffset());

  mk::RegisterGame();
  int exitCode = 0;
  {
    mk::app::GameSession session(cl.scene ? *cl.scene : mk::FirstSceneName());
    if (cl.headless) {
      engine::LocalClock::SetCurrent(&testClock);
      if (!session.Start()) return 2;
      mk::app::HeadlessRunner runner(session, testClock);
      exitCode = cl.script ? runner.RunScript(*cl.script) : runner.RunFrames(cl.frames);
    } else {
      engine::Log::Error("the window backend is not available in this build; run with --headless");
      exitCode = 2;
    }
    session.Stop();
  }
  engine::LocalClock::SetCurrent(nullptr);
  engine::Settings::SetCurrent(nullptr);
  return exitCode;
}

/*
 * Connects the SDK core to the engine. The file and device hooks run before the splash screen, the
 * step sequence before the first scene, and the thread and action services after it. Each hook is
 * wrapped by GuardedHook, so one that throws does not disturb the engine.
 */
#include "sdk/core/VantorRuntime.h"

#include <atomic>
#include <memory>

#include "platform/LoadStages.h"
#include "sdk/core/VAction.h"
#include "sdk/core/VDataPool.h"
#include "sdk/core/VDeviceInfoRepo.h"
#include "sdk/core/VFile.h"
#include "sdk/core/VGameObj.h"
#include "sdk/core/VThreadService.h"
#include "sdk/core/VantorAdvertisingId.h"
#include "sdk/core/VantorMain.h"

namespace vantor {
void InstallRuntime() {
  static std::atomic<bool> installed{false};
  // The exchange tests and sets in one operation, so of two simultaneous calls just one goes on to
  // register the hooks.
  if (installed.exchange(true)) return;

  using engine::LoadStage;
  using engine::LoadStages;
  LoadStages::Register(LoadStage::BeforeSplashScreen, GuardedHook(&VFile::OnStart));
  LoadStages::Register(LoadStage::BeforeSplashScreen, GuardedHook(&VDeviceInfoRepo::Init));
  LoadStages::Register(LoadStage::BeforeSceneLoad, GuardedHook(&VantorMain::Init));
  LoadStages::Register(LoadStage::AfterSceneLoad, GuardedHook(&VThreadService::Init));
  LoadStages::Register(LoadStage::AfterSceneLoad, GuardedHook(&VAction::InitVAction));

  // The order number, 200 against the configuration step's 100, decides the position, so it does
  // not matter which of the two is registered first.
  VantorMain::RegisterInitStep("VantorAdvertisingId", VantorMain::kAdvertisingIdStepOrder,
                               [] { return std::make_unique<VantorAdvertisingId>(); });
  VGameObj::RegisterPioneerService("VThreadService", [] { VThreadService::Service().OnPreContinue(); });
  VGameObj::RegisterTerminalService("VDataPool", [] { VDataPool::Instance().OnPostStop(); });
}

}  // namespace vantor

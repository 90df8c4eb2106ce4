#include "core/analytics/VantorSdkBridge.h"

#include <atomic>

#include "platform/LoadStages.h"
#include "platform/Log.h"
#include "sdk/analytics/VantorLogs.h"

namespace mk {
namespace {

vantor::Text NullIfEmpty(const std::string& text) {
  return text.empty() ? vantor::Text() : vantor::Text(text);
}

struct Forwarder {
  void operator()(const VLevelLog& r) const {
    vantor::VLevelLog(r.currentLevel, r.difficulty, r.status,
                      vantor::LogDuration(static_cast<double>(r.durationSeconds)), r.wave)
        .Send();
  }
  void operator()(const VInAppLog& r) const {
    vantor::VInAppLog(r.productId, vantor::Decimal::FromDouble(r.localizedPrice), r.isoCurrencyCode, r.where,
                      r.transactionId, NullIfEmpty(r.purchaseToken), r.currentLevel,
                      r.purchaseMethod ? vantor::Text(*r.purchaseMethod) : vantor::Text())
        .Send();
  }
  void operator()(const VResourceLog& r) const {
    vantor::VResourceLog(r.flowType, r.itemType, r.currency, r.itemId, r.amount, r.currentLevel).Send();
  }
  void operator()(const VAdLog& r) const {
    vantor::VAdLog(r.adType, r.adPlacement, r.precision, r.country, r.revenue, r.network, r.mediation,
                   r.currentLevel, r.lifetimeAdValue)
        .Send();
  }
};

}  // namespace

void VantorSdkBridge::Install() {
  static std::atomic<bool> installed{false};
  if (installed.exchange(true)) return;
  engine::LoadStages::Register(engine::LoadStage::AfterSceneLoad, [] { Connect(); });
}

void VantorSdkBridge::Connect() { VantorRecordQueue::SetReceiver(&VantorSdkBridge::Forward); }

void VantorSdkBridge::Forward(const VantorRecord& record) {
  // The SDK never lets a failure reach the game.
  try {
    std::visit(Forwarder{}, record);
  } catch (const std::exception& e) {
    engine::Log::Debug("Vantor record not handed over: {}", e.what());
  }
}

}  // namespace mk

#include "core/startup/ConsentService.h"

#include "core/startup/ConsentPopup.h"
#include "core/startup/ConsentStore.h"

namespace mk {

namespace {
std::shared_ptr<IConsentService>& Installed() {
  static std::shared_ptr<IConsentService> service;
  return service;
}
}  // namespace

IConsentService& IConsentService::Current() {
  auto& service = Installed();
  if (!service) service = std::make_shared<ConsentPopupService>();
  return *service;
}

void IConsentService::SetCurrent(std::shared_ptr<IConsentService> service) { Installed() = std::move(service); }

void ConsentPopupService::RequestConsentInfoUpdate(const RequestParameters&, Done done) { done(""); }

void ConsentPopupService::LoadAndShowConsentFormIfRequired(Done done) {
  if (ConsentStore::HasAnswer()) {
    done("");
    return;
  }
  ConsentPopup::Spawn([done = std::move(done)](bool accepted) {
    ConsentStore::Store(accepted);
    done("");
  });
}

bool ConsentPopupService::CanRequestAds() const { return ConsentStore::AdsConsentGiven(); }

}  // namespace mk

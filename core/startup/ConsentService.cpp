/*
 * Keeps two shared slots, an installed consent service and a fallback, and chooses between them on
 * each call to Current. Setting the installed one to null gives the fallback its turn again.
 */
#include "core/startup/ConsentService.h"

#include <stdexcept>

namespace mk {

namespace {
std::shared_ptr<IConsentService>& Installed() {
  static std::shared_ptr<IConsentService> service;
  return service;
}
std::shared_ptr<IConsentService>& Fallback() {
  static std::shared_ptr<IConsentService> service;
  return service;
}
}  // namespace

IConsentService& IConsentService::Current() {
  if (auto& service = Installed()) return *service;
  if (auto& service = Fallback()) return *service;
  throw std::logic_error("no consent service registered (the interface shell registers the consent popup)");
}

void IConsentService::SetCurrent(std::shared_ptr<IConsentService> service) {
  Installed() = std::move(service);
}
void IConsentService::SetDefault(std::shared_ptr<IConsentService> service) {
  Fallback() = std::move(service);
}
// Looks at the fallback slot alone and gives null when it is empty, where Current would throw.
IConsentService* IConsentService::Default() { return Fallback().get(); }

}  // namespace mk

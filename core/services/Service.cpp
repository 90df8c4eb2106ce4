/*
 * Turns a missing service into a std::logic_error, either for one service at the moment of use or
 * for the whole list at start. Service::Get calls ThrowServiceMissing when its slot is empty,
 * while RequireAll collects the names through Missing and throws once for all of them.
 * Registration must therefore be complete before RequireAll runs.
 */
#include "core/services/Service.h"

#include <stdexcept>

#include "core/services/AdsService.h"
#include "core/services/BoardServices.h"
#include "core/services/HubServices.h"
#include "core/services/LiveEventService.h"
#include "core/services/NotificationSourceService.h"
#include "core/services/OfferService.h"
#include "core/services/PlayerDataService.h"
#include "core/services/ProgressionServices.h"
#include "core/services/TutorialService.h"

namespace mk {

void ThrowServiceMissing(const char* name) {
  throw std::logic_error(std::string("no implementation registered for ") + name);
}

namespace {

template <class... Interfaces>
std::vector<std::string> MissingOf() {
  // The fold visits the interfaces from left to right, so the names come out in the order of the
  // template arguments.
  std::vector<std::string> missing;
  ((Service<Interfaces>::IsRegistered() ? void() : missing.push_back(Interfaces::kServiceName)), ...);
  return missing;
}

}  // namespace

// Every service core declares is listed here, so a start without its implementation fails.
std::vector<std::string> ServiceRegistry::Missing() {
  return MissingOf<PlayerDataService, ConsentStepService, DiscoveryRewardService, AdsService,
                   LiveEventService, BoardEventService, BoardScreenService, DailyOrdersService,
                   DailyMissionsService, DecorationService, OrderQueueService, TaskListService,
                   OrderCardsService, TutorialService, StarterOfferService, RestaurantIntroductionService,
                   StorePopupService, LevelPanelService, NotificationSourceService>();
}

void ServiceRegistry::RequireAll() {
  const auto missing = Missing();
  if (missing.empty()) return;
  // With A and B missing the text reads "services missing at start: A; B;", so one failed start
  // shows the whole list.
  std::string text = "services missing at start:";
  for (const auto& name : missing) text += " " + name + ";";
  throw std::logic_error(text);
}

}  // namespace mk

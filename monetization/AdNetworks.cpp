/*
 * Builds one child object per ad network and hands the mediation controller its service.
 * AdsController::OnRegistration later collects the networks in child order, so creation order here
 * is their priority.
 */
#include "monetization/AdNetworks.h"

#include "monetization/IronSourceAdsController.h"
#include "monetization/PimAdsController.h"
#include "monetization/TestAdNetwork.h"
#include "platform/GameObject.h"

namespace mk {

void BuildAdNetworks(engine::GameObject* facade) {
  auto* mediation = engine::GameObject::Create("IronSourceAdsController", facade);
  auto* service = mediation->AddComponent<TestAdNetwork>();
  mediation->AddComponent<IronSourceAdsController>()->sdk = service;
  engine::GameObject::Create("PimAdsController", facade)->AddComponent<PimAdsController>();
}

}  // namespace mk

#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace mk {

// The consent-management service as the game uses it: a consent information
// update, then a form shown only when one is required.
class IConsentService {
 public:
  struct RequestParameters {
    bool tagForUnderAgeOfConsent = false;
    bool debugGeographyEea = false;
    std::vector<std::string> testDeviceHashedIds;
  };
  // An empty error text means success.
  using Done = std::function<void(const std::string& error)>;

  virtual ~IConsentService() = default;
  virtual void RequestConsentInfoUpdate(const RequestParameters& parameters, Done done) = 0;
  virtual void LoadAndShowConsentFormIfRequired(Done done) = 0;
  virtual bool CanRequestAds() const = 0;

  // The service in use; the game's own consent popup unless one is installed.
  static IConsentService& Current();
  static void SetCurrent(std::shared_ptr<IConsentService> service);
};

// The game's own consent step: a popup with accept and decline that asks once
// and stores the answer (ConsentStore).
class ConsentPopupService final : public IConsentService {
 public:
  void RequestConsentInfoUpdate(const RequestParameters& parameters, Done done) override;
  void LoadAndShowConsentFormIfRequired(Done done) override;
  bool CanRequestAds() const override;
};

}  // namespace mk

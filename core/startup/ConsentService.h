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
  // Whether the service's own form is on screen, and answering it as the player would.
  virtual bool FormShowing() const { return false; }
  virtual bool AnswerForm(bool /*accepted*/) { return false; }

  // The service in use: the installed one, else the default the interface shell
  // registers at boot (the game's own consent popup). Throws when neither is set.
  static IConsentService& Current();
  static void SetCurrent(std::shared_ptr<IConsentService> service);
  static void SetDefault(std::shared_ptr<IConsentService> service);
  static IConsentService* Default();
};

}  // namespace mk

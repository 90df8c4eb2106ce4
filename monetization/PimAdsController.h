#pragma once

#include <deque>
#include <filesystem>
#include <string>
#include <vector>

#include "monetization/AdsCampaign.h"
#include "monetization/IAdsInterface.h"
#include "platform/Component.h"
#include "platform/Object.h"

namespace mk {

// The house network: the publisher's own cross-promotion creatives, offered
// when the mediation network has nothing ready. 4 seconds of game time after
// it starts it reads its cached campaign list ("ads_inhouse_data.dat"), asks
// the campaign server ("crosspromo.base_url"; empty turns the network off)
// for the running campaigns, and downloads the creatives of new or changed
// ones one after another. Everything from the server is untrusted: unsafe
// file names and links other than http(s) are never fetched or offered, and
// a reply that does not parse keeps the cache as it is. Shows and clicks are
// reported to the server in the background with this install's own id.
class PimAdsController final : public engine::Component, public IAdsInterface {
 public:
  static constexpr const char* kCacheFile = "ads_inhouse_data.dat";
  // Creatives live in a folder of their own, so no creative name can reach the save files.
  static constexpr const char* kCreativeFolder = "ads_inhouse";
  static constexpr const char* kInstallIdKey = "crosspromo_install_id";
  static constexpr double kStartDelaySeconds = 4;
  static constexpr int kOs = 2;  // not Android

  static PimAdsController* instance();
  static std::filesystem::path CreativeFolder();

  // Bounds of what the server can make the game keep: a creative of each kind
  // (its Content-Length checked before the download, its bytes counted during)
  // and the creative folder as a whole.
  static constexpr std::size_t kMaxImageBytes = 4u << 20;
  static constexpr std::size_t kMaxVideoBytes = 24u << 20;
  static constexpr std::size_t kMaxCacheBytes = 64u << 20;

  std::string appKey;
  std::string baseUrl;
  std::size_t maxImageBytes = kMaxImageBytes;
  std::size_t maxVideoBytes = kMaxVideoBytes;
  std::size_t maxCacheBytes = kMaxCacheBytes;
  AdsCampaignCollection campaigns;
  std::string dataPath;
  bool canShowRewardOffline = true;

  // IAdsInterface
  bool IsVideoRewardAdsReady() override;
  void LoadRewardedVideo() override;
  void ShowVideoAds(AdAction onUserEarnedReward, AdAction onAdClosed) override;
  bool IsInterstitialAdsReady() override;
  void LoadInterstitial() override;
  void ShowInterstitial(AdAction onInterstitialClose) override;
  void ShowBanner() override {}
  void HideBanner() override {}
  bool IsBannerShowwed() override { return false; }

  // Offered creatives of one type: with a usable name and a cached file.
  std::vector<AdsElement> GetAdsElementWithType(const std::string& type);
  void UpdateAdsCampaign(const std::string& campId, int act, int type);
  // The server answered the last list request (the house network's "reachable").
  bool IsReachable() const { return reachable_; }
  // True once the start-up fetch and every download have ended.
  bool Idle() const { return started_ && !fetching_ && downloads_.empty() && !downloading_; }

 protected:
  void Awake() override;
  void Update() override;

 private:
  void Begin();
  void LoadCache();
  void SaveCache();
  void OnList(const std::string& body);
  void DownloadNext();
  std::size_t MaxBytesOf(const AdsElement& element) const;
  // True when `bytes` for `element` fit the folder's total, after removing
  // files no known campaign uses.
  bool MakeRoom(const AdsElement& element, std::size_t bytes);
  void Store(const AdsElement& element, const std::string& bytes);
  std::string InstallId();

  bool duplicate_ = false;
  bool started_ = false;
  bool fetching_ = false;
  bool downloading_ = false;
  bool reachable_ = false;
  double createdAt_ = 0;
  std::deque<AdsElement> downloads_;
};

}  // namespace mk

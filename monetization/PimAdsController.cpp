/*
 * Runs a cross-promotion ad source from start-up to display. Awake settles which instance is live,
 * Update waits out the delay, and Begin loads the saved campaigns and asks for a fresh list.
 * OnList replaces and saves that list, then queues creatives, which DownloadNext fetches singly
 * and Store writes to disk. The readiness checks and show calls read the same campaigns through
 * GetAdsElementWithType, so a creative can be offered once its file is stored, with no further
 * signal. Replies are delivered on the main thread, and the shared state has no locks.
 */
#include "monetization/PimAdsController.h"

#include <algorithm>
#include <stdexcept>

#include "monetization/NrbfString.h"
#include "monetization/PimViews.h"
#include "platform/Application.h"
#include "platform/AtomicFile.h"
#include "platform/Crypto.h"
#include "platform/DataFolder.h"
#include "platform/HttpClient.h"
#include "platform/Log.h"
#include "platform/PreferenceStore.h"
#include "platform/Random.h"
#include "platform/Settings.h"
#include "platform/Time.h"

namespace mk {
namespace {

// Written by replace-and-rename: on the list of files the start clears.
const engine::ReplacedFile kListedCache{PimAdsController::kCacheFile},
    kListedCreatives{std::string(PimAdsController::kCreativeFolder) + "/"};

// Set by Awake and read by instance(). It is a function-local static, so it is built on first use.
engine::Ref<PimAdsController>& Live() {
  static engine::Ref<PimAdsController> live;
  return live;
}

// A missing key reads as empty text, which for the base URL means the network stays off.
std::string Setting(const char* key) {
  const auto& settings = engine::Settings::Current();
  return settings.Contains(key) ? settings.GetString(key) : "";
}

// Escapes each byte, not each character: a space becomes %20, and a two-byte UTF-8 letter becomes
// two escapes. The unsigned char keeps std::isalnum defined and c >> 4 within the hex table for
// bytes above 127.
std::string UrlEncode(const std::string& text) {
  static const char* hex = "0123456789ABCDEF";
  std::string out;
  for (unsigned char c : text) {
    if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~') {
      out.push_back(static_cast<char>(c));
    } else {
      out += '%';
      out += hex[c >> 4];
      out += hex[c & 15];
    }
  }
  return out;
}

// std::stoi throws on text without a leading number and on values too large for int; both give 0
// here.
int TypeNumber(const std::string& type) {
  try {
    return std::stoi(type);
  } catch (const std::exception&) {
    return 0;
  }
}

// A uniformly drawn creative of the first types that have any.
std::optional<AdsElement> Pick(std::vector<AdsElement> first, const std::vector<AdsElement>& second) {
  // Both lists are joined before the draw, so one creative in the first and three in the second
  // each have a one in four chance.
  first.insert(first.end(), second.begin(), second.end());
  if (first.empty()) return std::nullopt;
  return first[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(first.size())))];
}

}  // namespace

PimAdsController* PimAdsController::instance() { return Live().Get(); }

std::filesystem::path PimAdsController::CreativeFolder() { return engine::DataFolder::File(kCreativeFolder); }

void PimAdsController::Awake() {
  if (Live() && Live().Get() != this) {
    // Keeps Update from starting a second fetch if it still runs before the destruction takes
    // effect.
    duplicate_ = true;
    engine::Destroy(this);
    return;
  }
  Live() = this;
  appKey = Setting("crosspromo.app_id");
  // Trailing slashes are removed below because the request paths start with their own.
  baseUrl = Setting("crosspromo.base_url");
  while (!baseUrl.empty() && baseUrl.back() == '/') baseUrl.pop_back();
  createdAt_ = engine::Time::time();
}

void PimAdsController::Update() {
  if (duplicate_ || started_ || engine::Time::time() - createdAt_ < kStartDelaySeconds) return;
  // Set before Begin, so an early return there is not tried again on the next frame.
  started_ = true;
  Begin();
}

void PimAdsController::Begin() {
  // Returning here also skips the cache, so campaigns saved by an earlier run stay unread.
  if (baseUrl.empty()) {
    engine::Log::Debug("cross-promotion is off (no crosspromo.base_url)");
    return;
  }
  dataPath = engine::DataFolder::File(kCacheFile).string();
  // Loaded before the request, so that OnList can compare the reply with the previous list and a
  // failed request still leaves the saved campaigns to offer.
  LoadCache();
  fetching_ = true;
  engine::HttpClient::Request request;
  request.url = baseUrl + "/api/camp/get?appId=" + UrlEncode(appKey) + "&os=" + std::to_string(kOs);
  // The reply may come after this component is destroyed, so the callback holds a Ref and checks
  // it instead of using a bare this.
  engine::Ref<PimAdsController> self(this);
  engine::HttpClient::SendAsync(
      std::move(request),
      [self](engine::HttpClient::Response response) {
        auto* pim = self.Get();
        if (!pim) return;
        pim->fetching_ = false;
        // An HTTP error such as 404 still counts as reachable; only a transport failure does not.
        pim->reachable_ = !response.transportFailed;
        if (!response.Ok()) {
          engine::Log::Debug("cross-promotion list: {}", response.transportFailed
                                                             ? response.error
                                                             : "HTTP " + std::to_string(response.status));
          return;
        }
        pim->OnList(response.body);
      },
      engine::HttpClient::Delivery::MainThread);
}

void PimAdsController::LoadCache() {
  // Cleared first, so a missing or unreadable file leaves an empty list. `error` is filled by
  // whichever step fails, the unwrapping or the parsing.
  campaigns = {};
  const auto bytes = engine::ReadFile(dataPath);
  if (!bytes) return;
  std::string error;
  const auto text = NrbfString::Unwrap(*bytes, &error);
  std::optional<AdsCampaignCollection> cached;
  if (text) cached = AdsCampaignCollection::Parse(*text, &error);
  if (!cached) {
    engine::Log::Debug("cross-promotion cache cannot be read: {}", error);
    return;
  }
  campaigns = std::move(*cached);
}

void PimAdsController::SaveCache() {
  // A failed write is only logged; the list in memory stays in use for this run.
  if (!engine::WriteFileAtomically(dataPath, NrbfString::Wrap(campaigns.ToJson()))) {
    engine::Log::Warning("cross-promotion cache could not be saved");
  }
}

void PimAdsController::OnList(const std::string& body) {
  std::string error;
  auto reply = AdsCampaignCollection::Parse(body, &error);
  if (!reply) {
    engine::Log::Debug("cross-promotion list does not parse: {}", error);
    return;
  }
  // A reply without a result leaves the list and the cache as they are, while a present but empty
  // result goes on to replace them.
  if (!reply->result) return;
  std::vector<AdsCampaign> chosen;
  // Must run before the move below, because it compares the reply with the old list. A known
  // campaign is chosen again if it is not cached, so a download that failed earlier gets another
  // try.
  for (const auto& campaign : *reply->result) {
    if (campaigns.IsCampaignNew(campaign) || !campaign.IsCampaignCached()) chosen.push_back(campaign);
  }
  // Replaced before any download starts: MakeRoom uses this list to tell which files are still
  // wanted.
  campaigns = std::move(*reply);
  SaveCache();
  for (const auto& campaign : chosen) {
    for (const auto& element : campaign.arrImages) {
      if (element.IsUsable()) {
        downloads_.push_back(element);
      } else {
        engine::Log::Warning("cross-promotion creative refused (unsafe name or link)");
      }
    }
  }
  DownloadNext();
}

// Keeps one request under way at a time. The reply handler calls this again after success and
// failure alike, so one bad creative does not hold up the queue; a failed one is not put back.
void PimAdsController::DownloadNext() {
  if (downloading_ || downloads_.empty()) return;
  AdsElement element = std::move(downloads_.front());
  downloads_.pop_front();
  downloading_ = true;
  engine::HttpClient::Request request;
  request.url = element.url;
  request.maxBodyBytes = MaxBytesOf(element);
  engine::Ref<PimAdsController> self(this);
  engine::HttpClient::SendAsync(
      std::move(request),
      [self, element](engine::HttpClient::Response response) {
        auto* pim = self.Get();
        if (!pim) return;
        // Cleared before the call to DownloadNext below, which would otherwise return at once and
        // leave the queue standing.
        pim->downloading_ = false;
        if (!response.Ok()) {
          engine::Log::Debug("creative download failed: {}", response.transportFailed
                                                                 ? response.error
                                                                 : "HTTP " + std::to_string(response.status));
        } else {
          pim->Store(element, response.body);
        }
        pim->DownloadNext();
      },
      engine::HttpClient::Delivery::MainThread);
}

std::size_t PimAdsController::MaxBytesOf(const AdsElement& element) const {
  // Types "6" and "7" are videos; every other type is an image.
  return element.type == "6" || element.type == "7" ? maxVideoBytes : maxImageBytes;
}

// Files are deleted only when the new creative would pass the limit. With a 64 MiB limit, 60 MiB
// used and 6 MiB arriving, the files of unlisted campaigns go, and the creative fits if that frees
// at least 2 MiB.
bool PimAdsController::MakeRoom(const AdsElement& element, std::size_t bytes) {
  const auto used = [&element] {
    std::uintmax_t total = 0;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(CreativeFolder(), ec)) {
      // The file this download replaces does not count.
      if (entry.path().filename() == element.name) continue;
      if (entry.is_regular_file(ec)) total += entry.file_size(ec);
    }
    return total;
  };
  if (used() + bytes <= maxCacheBytes) return true;
  std::vector<std::string> known;
  if (campaigns.result) {
    for (const auto& campaign : *campaigns.result) {
      for (const auto& listed : campaign.arrImages) known.push_back(listed.name);
    }
  }
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(CreativeFolder(), ec)) {
    const std::string name = entry.path().filename().string();
    if (std::find(known.begin(), known.end(), name) != known.end()) continue;
    // A file that cannot be removed is passed over; the second measurement still counts it.
    std::error_code removeError;
    std::filesystem::remove(entry.path(), removeError);
  }
  return used() + bytes <= maxCacheBytes;
}

void PimAdsController::Store(const AdsElement& element, const std::string& bytes) {
  // Carries a folder error past the later steps to the final check, which then skips the write and
  // logs the reason.
  std::error_code ec;
  std::filesystem::create_directories(CreativeFolder(), ec);
  // Owner-only whatever the umask, as the data folder itself.
  if (!ec) std::filesystem::permissions(CreativeFolder(), std::filesystem::perms::owner_all, ec);
  if (!ec && !MakeRoom(element, bytes.size())) {
    engine::Log::Warning("cross-promotion creative not kept: the creative cache would pass {} bytes",
                         maxCacheBytes);
    return;
  }
  // Through a temporary file and a rename: a failed write leaves nothing that counts as cached.
  if (ec || !engine::WriteFileAtomically(element.GetAdsPath(), bytes)) {
    engine::Log::Warning("Fail to cache ads{}", ec ? ": " + ec.message() : "");
  }
}

std::vector<AdsElement> PimAdsController::GetAdsElementWithType(const std::string& type) {
  std::vector<AdsElement> offered;
  if (!campaigns.result) return offered;
  for (const auto& campaign : *campaigns.result) {
    for (const auto& element : campaign.arrImages) {
      if (element.type != type || !element.IsAdsAvaiable()) continue;
      // The campaign's link and id go into the copy because the views open links and report clicks
      // from the element alone.
      AdsElement copy = element;
      copy.targetUrl = campaign.targetUrl;
      copy.id = campaign.id;
      offered.push_back(std::move(copy));
    }
  }
  return offered;
}

// Created on first need from 16 random bytes, stored as 32 hex digits, and read back from the
// preferences afterwards.
std::string PimAdsController::InstallId() {
  auto& prefs = engine::PreferenceStore::Current();
  std::string id = prefs.GetString(kInstallIdKey);
  if (id.empty()) {
    id = engine::Crypto::ToHex(engine::Crypto::RandomBytes(16));
    prefs.SetString(kInstallIdKey, id);
  }
  return id;
}

// The show calls send act 1 and a click sends 2. The reply is only logged, so a report that fails
// is not repeated.
void PimAdsController::UpdateAdsCampaign(const std::string& campId, int act, int type) {
  if (baseUrl.empty()) return;
  AdsCampaignStatus status{appKey, InstallId(), campId, kOs, act, type};
  engine::HttpClient::Request request;
  request.method = engine::HttpClient::Method::Post;
  request.url = baseUrl + "/api/camp/update";
  request.SetJsonBody(engine::JsonRecord::ToJson(status));
  engine::HttpClient::SendAsync(
      std::move(request),
      [](engine::HttpClient::Response response) { engine::Log::Debug("Status Code: {}", response.status); },
      engine::HttpClient::Delivery::MainThread);
}

// A cached creative is not enough: the server must have answered, or the offline show must still
// be unspent.
bool PimAdsController::IsVideoRewardAdsReady() {
  if (GetAdsElementWithType("7").empty() && GetAdsElementWithType("6").empty()) return false;
  return reachable_ || canShowRewardOffline;
}

// Must not be called: creatives come from the start-up fetch, and the readiness checks tell what
// can be shown.
void PimAdsController::LoadRewardedVideo() {
  throw std::logic_error("the house network does not load on request");
}

void PimAdsController::LoadInterstitial() {
  throw std::logic_error("the house network does not load on request");
}

// Reachability plays no part here, so cached interstitials can also be shown offline.
bool PimAdsController::IsInterstitialAdsReady() {
  return !GetAdsElementWithType("5").empty() || !GetAdsElementWithType("4").empty();
}

void PimAdsController::ShowVideoAds(AdAction onUserEarnedReward, AdAction onAdClosed) {
  if (!reachable_) {
    if (!canShowRewardOffline) return;
    // Spends the single offline show: the next call without a server returns above.
    canShowRewardOffline = false;
  }
  const auto element = Pick(GetAdsElementWithType("7"), GetAdsElementWithType("6"));
  if (!element) return;
  PimVideoAds::Spawn(*element, std::move(onUserEarnedReward), std::move(onAdClosed));
  UpdateAdsCampaign(element->id, 1, TypeNumber(element->type));
}

void PimAdsController::ShowInterstitial(AdAction onInterstitialClose) {
  const auto element = Pick(GetAdsElementWithType("5"), GetAdsElementWithType("4"));
  if (!element) return;
  PimInterstitialAds::Spawn(*element, std::move(onInterstitialClose));
  UpdateAdsCampaign(element->id, 1, TypeNumber(element->type));
}

}  // namespace mk

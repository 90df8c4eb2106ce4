#pragma once

#include <string>
#include <vector>

#include "core/segment/PlayerClassifyController.h"
#include "core/store/StoreFixture.h"
#include "monetization/AdsController.h"
#include "support/TestServices.h"

namespace mk::testing {

// An ad network whose readiness the test sets; it records the shows and keeps
// the actions so the test decides when they run.
class FakeNetwork final : public engine::Component, public IAdsInterface {
 public:
  bool videoReady = false;
  bool interstitialReady = false;
  bool bannerShown = false;
  int videoShows = 0;
  int interstitialShows = 0;
  AdAction reward, closed, interstitialClose;

  bool IsVideoRewardAdsReady() override { return videoReady; }
  void LoadRewardedVideo() override {}
  void ShowVideoAds(AdAction r, AdAction c) override {
    ++videoShows;
    reward = std::move(r);
    closed = std::move(c);
  }
  bool IsInterstitialAdsReady() override { return interstitialReady; }
  void LoadInterstitial() override {}
  void ShowInterstitial(AdAction c) override {
    ++interstitialShows;
    interstitialClose = std::move(c);
  }
  void ShowBanner() override { bannerShown = true; }
  void HideBanner() override { bannerShown = false; }
  bool IsBannerShowwed() override { return bannerShown; }
};

// A loaded data store (level 1), a small segment table and a facade whose
// networks are fakes.
class AdsFixture : public StoreFixture {
 public:
  AdsFixture() {
    data_ = &Loaded();
    auto& hooks = TestServices::Get();
    hooks.playerLevel = [] { return DataController::Existing()->Level(); };
    PlayerClassifyController::SetData(Table());
    ads_ = AdsController::Instance();
    first_ = engine::GameObject::Create("First")->AddComponent<FakeNetwork>();
    second_ = engine::GameObject::Create("Second")->AddComponent<FakeNetwork>();
    ads_->UseNetworks({first_, second_});
  }
  ~AdsFixture() override {
    PlayerClassifyController::SetData({});
    TestServices::Install();
  }

  // Segment 0 below level 7, 1 from 7, 2 from 15, 3 from 21; 4 to 6 for payers.
  static PlayerClassifyData Table() {
    PlayerClassifyData table;
    AdsSettings settings;
    settings.adsSettings = {{"Ad_Test", 3, 600}, {"Ad_Other", 2, 60}};
    table.adsSettingsCollection.assign(7, settings);
    table.adsFullConditions.assign(7, AdsFullCondition{});
    table.LevelBannerAds = 8;
    return table;
  }

  void SetLevel(int level) { data_->SetLevel(level); }
  void Advance(double seconds) {
    clock_.Advance(std::chrono::milliseconds(static_cast<long long>(seconds * 1000)));
  }

  DataController* data_ = nullptr;
  AdsController* ads_ = nullptr;
  FakeNetwork* first_ = nullptr;
  FakeNetwork* second_ = nullptr;
};

}  // namespace mk::testing

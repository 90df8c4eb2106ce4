/*
 * Tests the house ad network against a small HTTP server run on a thread of the test program, from
 * fetching the campaign list to caching, showing and reporting. A test sets the list, launches the
 * game over a data folder that outlives the launch, settles until the downloads end, and then
 * looks at the files, the server's counters and the ad views. The server's handlers and the test
 * share the lists and counters under one mutex. One test does the same with the real game in two
 * runs, where waiting goes by real time.
 */
#include <gtest/gtest.h>
#include <httplib.h>

#include <chrono>
#include <fstream>
#include <map>
#include <mutex>
#include <optional>
#include <thread>

#include "monetization/AdsFixture.h"
#include "monetization/NrbfString.h"
#include "monetization/PimAdsController.h"
#include "monetization/PimViews.h"
#include "platform/AtomicFile.h"
#include "platform/Scene.h"
#include "platform/Time.h"
#include "platform/UrlOpener.h"
#include "platform/render/PixelImage.h"
#include "support/GameProcess.h"
#include "support/TempFolder.h"

namespace mk {
namespace {

// A campaign server on 127.0.0.1: a list, the reports it was sent, and
// creative files under /files/.
class CampaignServer {
 public:
  CampaignServer() {
    // A connection left open but idle is given up after one second, so that it does not hold up
    // the join in the destructor for long.
    server_.set_keep_alive_timeout(1);
    server_.Get("/api/camp/get", [this](const httplib::Request& req, httplib::Response& res) {
      std::lock_guard lock(mutex_);
      ++requests_["/api/camp/get"];
      // Overwritten by each list request, so Query() tells about the latest one; a parameter that
      // was not sent shows as an empty part beside the bar.
      query_ = req.get_param_value("appId") + "|" + req.get_param_value("os");
      res.status = listStatus_;
      res.set_content(list_, "application/json");
    });
    server_.Post("/api/camp/update", [this](const httplib::Request& req, httplib::Response& res) {
      std::lock_guard lock(mutex_);
      reports_.push_back(req.body);
      res.set_content("{}", "application/json");
    });
    server_.Get(R"(/files/(.*))", [this](const httplib::Request& req, httplib::Response& res) {
      std::lock_guard lock(mutex_);
      const std::string name = req.matches[1];
      // Counted before the lookup, so a request answered with 404 counts too. A count of zero
      // therefore means that nobody asked, not merely that nothing was served.
      ++requests_["/files/" + name];
      auto it = files_.find(name);
      if (it == files_.end()) {
        res.status = 404;
        return;
      }
      res.set_content(it->second, "application/octet-stream");
    });
    // The port is bound before the thread starts, so port_ is set once and can be read without the
    // lock.
    port_ = server_.bind_to_any_port("127.0.0.1");
    // The constructor then waits until the server runs, so that neither a request nor the
    // destructor's stop can come ahead of the start.
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    while (!server_.is_running()) std::this_thread::yield();
  }
  ~CampaignServer() {
    // The order matters: listen_after_bind returns only once the server is stopped, so a join
    // placed first would wait forever.
    server_.stop();
    thread_.join();
  }

  std::string Base() const { return "http://127.0.0.1:" + std::to_string(port_); }
  std::string File(const std::string& name) const { return Base() + "/files/" + name; }
  // The body goes out as given, well formed or not, with the next list request. A game that has
  // already fetched its list sees the change at its next launch.
  void SetList(std::string body, int status = 200) {
    std::lock_guard lock(mutex_);
    list_ = std::move(body);
    listStatus_ = status;
  }
  void SetFile(const std::string& name, std::string bytes) {
    std::lock_guard lock(mutex_);
    files_[name] = std::move(bytes);
  }
  // A path that was not requested gives 0; the lookup adds an entry for it, which leaves the sum
  // in Downloads() unchanged.
  int Requests(const std::string& path) {
    std::lock_guard lock(mutex_);
    return requests_[path];
  }
  // Adds up the requests under /files/, repeats and 404s included: a video and a missing image
  // each asked for twice make 4.
  int Downloads() {
    std::lock_guard lock(mutex_);
    int n = 0;
    for (const auto& [path, count] : requests_) n += path.rfind("/files/", 0) == 0 ? count : 0;
    return n;
  }
  // Returns a copy, so the caller can index it while the server thread goes on appending.
  std::vector<std::string> Reports() {
    std::lock_guard lock(mutex_);
    return reports_;
  }
  std::string Query() {
    std::lock_guard lock(mutex_);
    return query_;
  }

 private:
  httplib::Server server_;
  int port_ = 0;
  std::thread thread_;
  // Guards the members declared below it, which the handlers touch on server threads. The port and
  // the thread above are used by the test's own thread alone.
  std::mutex mutex_;
  std::string list_ = R"({"code":0,"result":[]})";
  int listStatus_ = 200;
  std::map<std::string, std::string> files_;
  std::map<std::string, int> requests_;
  std::vector<std::string> reports_;
  std::string query_;
};

// A real 8 by 4 image, written with the engine's own PNG code and read back as bytes. If saving
// left no file, value() throws here instead of letting an empty creative into the tests.
std::string Png() {
  TempFolder dir;
  engine::render::PixelImage image(8, 4, 0xFF3366CCu);
  image.SavePng((dir / "x.png").string());
  return engine::ReadFile(dir / "x.png").value();
}

// Swaps the base fixture's fake networks for the house network and can start the game again over
// the same folder, which is how the tests tell cached creatives from fetched ones.
class CrossPromotionTest : public testing::AdsFixture {
 public:
  // The first launch happens here, before a test has set its campaigns. That works because
  // fetching waits for the start delay, which passes in Settle: a list set between the two is the
  // one fetched.
  CrossPromotionTest() {
    server_.SetFile("video.mp4", "not really a video");
    server_.SetFile("image.png", Png());
    Launch();
  }

  std::string Campaign(const std::string& id, int time, const std::string& video = "video.mp4",
                       const std::string& image = "image.png") {
    // An ordered_json keeps the keys as written, where plain json would sort them and put
    // arrImages first. The check on the start of the cached text needs this order. Type "7" is the
    // video and "5" the interstitial image; their own targetUrl stays empty, and the campaign's is
    // the one offered.
    nlohmann::ordered_json campaign = {
        {"id", id},
        {"pknId", "com.example." + id},
        {"targetUrl", "https://example.com/" + id},
        {"arrImages",
         {{{"type", "7"}, {"url", server_.File(video)}, {"name", video}, {"targetUrl", ""}, {"id", ""}},
          {{"type", "5"}, {"url", server_.File(image)}, {"name", image}, {"targetUrl", ""}, {"id", ""}}}},
        {"time", time}};
    return campaign.dump();
  }
  void SetCampaigns(const std::vector<std::string>& campaigns) {
    std::string list = R"({"code":0,"result":[)";
    for (std::size_t i = 0; i < campaigns.size(); ++i) list += (i ? "," : "") + campaigns[i];
    server_.SetList(list + "]}");
  }

  // A new run of the game over the same data folder, the house network pointed at the server.
  void Launch(bool serverUp = true) {
    // The old run ends before the new one is loaded. Pointers taken from it, views included, are
    // stale afterwards, so data_, ads_ and pim_ are fetched again, and settings made on pim_ must
    // be made again too.
    app_.reset();
    data_ = &Loaded();
    ads_ = AdsController::Instance();
    pim_ = PimAdsController::instance();
    ASSERT_NE(pim_, nullptr);
    // Port 9 stands for an unreachable server: the campaign server takes a free port from the
    // system and does not listen there.
    pim_->baseUrl = serverUp ? server_.Base() : "http://127.0.0.1:9";
    // With the house network as the only one, whatever the facade shows or reports as ready comes
    // from it.
    ads_->UseNetworks({pim_});
  }
  // Past the start delay and until the fetch and every download have ended.
  void Settle() {
    // The delay has to pass first, because Idle() could also be true before the fetch has begun.
    app_->RunFor(PimAdsController::kStartDelaySeconds + 0.1);
    // Game time moves by frames, but the server answers in real time, so each frame is followed by
    // a short sleep. The limit of 2000 rounds gives at least 4 real seconds and about 33 seconds
    // of game time.
    for (int i = 0; i < 2000 && !pim_->Idle(); ++i) {
      app_->RunFrame(1.f / 60.f);
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    ASSERT_TRUE(pim_->Idle());
  }
  // Gives up quietly after 500 frames, which is at least one real second and about 8 seconds of
  // game time, so callers check the number of reports themselves.
  void WaitForReports(std::size_t count) {
    for (int i = 0; i < 500 && server_.Reports().size() < count; ++i) {
      app_->RunFrame(1.f / 60.f);
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
  }
  std::optional<std::string> Cache() const { return engine::ReadFile(dir_ / PimAdsController::kCacheFile); }

  CampaignServer server_;
  PimAdsController* pim_ = nullptr;
};

TEST_F(CrossPromotionTest, TheFirstLaunchCachesARelaunchDownloadsNothingAndANewTimeDownloadsAgain) {
  SetCampaigns({Campaign("c1", 1)});
  Settle();
  EXPECT_EQ(server_.Query(), "5f3a9c0e7b2d4a1c8e6f0b93|2");
  // One video and one image. The count runs on over the launches below: still 2 when id and time
  // are unchanged, then 4 when time goes from 1 to 2.
  EXPECT_EQ(server_.Downloads(), 2);
  EXPECT_TRUE(std::filesystem::exists(dir_ / "ads_inhouse" / "video.mp4"));
  const auto text = NrbfString::Unwrap(Cache().value());
  ASSERT_TRUE(text);
  // Searching backwards from position 0 can match only at the start, so this asks whether the text
  // begins with the list as the server sent it.
  EXPECT_EQ(text->rfind(R"({"code":0,"result":[{"id":"c1","pknId":"com.example.c1","targetUrl":)", 0), 0u);
  EXPECT_TRUE(ads_->IsRewardVideoAdsReady());
  EXPECT_TRUE(pim_->IsInterstitialAdsReady());
  const auto offered = pim_->GetAdsElementWithType("7");
  ASSERT_EQ(offered.size(), 1u);
  EXPECT_EQ(offered[0].id, "c1");
  EXPECT_EQ(offered[0].targetUrl, "https://example.com/c1");
  EXPECT_TRUE(pim_->GetAdsElementWithType("1").empty());

  Launch();
  Settle();
  EXPECT_EQ(server_.Downloads(), 2) << "same id and time, all files cached";

  SetCampaigns({Campaign("c1", 2)});
  Launch();
  Settle();
  EXPECT_EQ(server_.Downloads(), 4) << "a new time downloads the campaign in full";
}

TEST_F(CrossPromotionTest, AFailedCreativeIsNotOfferedAndItsCampaignIsFetchedInFullNextLaunch) {
  SetCampaigns({Campaign("c1", 1, "video.mp4", "missing.png")});
  Settle();
  EXPECT_TRUE(pim_->IsVideoRewardAdsReady());
  EXPECT_FALSE(pim_->IsInterstitialAdsReady()) << "a 404 leaves nothing that counts as cached";
  EXPECT_FALSE(std::filesystem::exists(dir_ / "ads_inhouse" / "missing.png"));
  Launch();
  Settle();
  // Readiness goes by creative, so the video is offered without its image, but completeness goes
  // by campaign: one failed download makes the next launch ask for both files again, the good one
  // included.
  EXPECT_EQ(server_.Requests("/files/video.mp4"), 2);
  EXPECT_EQ(server_.Requests("/files/missing.png"), 2);
}

TEST_F(CrossPromotionTest, ABadOrEmptyReplyKeepsTheCacheByteForByte) {
  SetCampaigns({Campaign("c1", 1)});
  Settle();
  const auto cached = Cache();
  // One reply for each way to fail: an error status, text that is not JSON, a non-zero code
  // without a result, a result that is null or an object instead of an array, and a time of the
  // wrong type.
  for (const auto& [body, status] :
       std::vector<std::pair<std::string, int>>{{"oops", 500},
                                                {"{not json", 200},
                                                {R"({"code":1})", 200},
                                                {R"({"result":null})", 200},
                                                {R"({"result":{"id":1}})", 200},
                                                {R"({"result":[{"time":"soon"}]})", 200}}) {
    SCOPED_TRACE(body);
    server_.SetList(body, status);
    Launch();
    Settle();
    EXPECT_EQ(Cache(), cached);
    EXPECT_TRUE(pim_->IsInterstitialAdsReady()) << "the cached campaigns stay in use";
  }
  EXPECT_EQ(server_.Downloads(), 2);
}

TEST_F(CrossPromotionTest, CreativesAndTheirFolderStayWithinTheirLimits) {
  const auto creativeBytes = [this] {
    std::uintmax_t total = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir_ / "ads_inhouse"))
      total += entry.file_size();
    return total;
  };
  // Called after each Launch, which fetches pim_ anew, and before Settle, in which the downloads
  // begin.
  const auto limit = [this] {
    pim_->maxImageBytes = 4000;
    pim_->maxVideoBytes = 6000;
    pim_->maxCacheBytes = 10000;
  };
  // Sizes sit on the limits and one byte past them: 4000 and 6000 are accepted, 4001 and 6001
  // refused.
  server_.SetFile("big.png", std::string(4001, 'i'));
  server_.SetFile("small.png", std::string(4000, 'i'));
  server_.SetFile("v1.mp4", std::string(6000, 'v'));
  server_.SetFile("v2.mp4", std::string(6000, 'v'));
  server_.SetFile("huge.mp4", std::string(6001, 'v'));
  SetCampaigns({Campaign("c1", 1, "huge.mp4", "big.png")});
  Launch();
  limit();
  Settle();
  EXPECT_FALSE(std::filesystem::exists(dir_ / "ads_inhouse" / "big.png"));
  EXPECT_FALSE(std::filesystem::exists(dir_ / "ads_inhouse" / "huge.mp4"));
  EXPECT_FALSE(pim_->IsInterstitialAdsReady());
  EXPECT_FALSE(pim_->IsVideoRewardAdsReady());

  // Two campaigns of 10,000 bytes each: the second finds no room.
  SetCampaigns({Campaign("c1", 2, "v1.mp4", "small.png"), Campaign("c2", 2, "v2.mp4", "small.png")});
  // v1.mp4 and small.png come to 6,000 + 4,000 = 10,000, exactly the folder's limit, which is
  // still allowed. Adding v2.mp4 would make 16,000, though the file is within the limit for a
  // single video.
  Launch();
  limit();
  Settle();
  EXPECT_TRUE(std::filesystem::exists(dir_ / "ads_inhouse" / "v1.mp4"));
  EXPECT_FALSE(std::filesystem::exists(dir_ / "ads_inhouse" / "v2.mp4"));
  EXPECT_LE(creativeBytes(), 10000u);

  // Once c1 is gone from the list, its files make room for the new one.
  SetCampaigns({Campaign("c2", 3, "v2.mp4", "small.png")});
  // The folder is full when this launch starts, so v2.mp4 fits only if the 6,000 bytes of v1.mp4
  // no longer count when it is weighed. The new total is 10,000 again.
  Launch();
  limit();
  Settle();
  EXPECT_FALSE(std::filesystem::exists(dir_ / "ads_inhouse" / "v1.mp4"));
  EXPECT_TRUE(std::filesystem::exists(dir_ / "ads_inhouse" / "v2.mp4"));
  EXPECT_TRUE(pim_->IsVideoRewardAdsReady());
  EXPECT_LE(creativeBytes(), 10000u);
}

TEST_F(CrossPromotionTest, UnsafeNamesAndLinksAreNeverFetchedOrOffered) {
  std::string list =
      R"({"code":0,"result":[{"id":"bad","targetUrl":"https://example.com","time":1,"arrImages":[)";
  // Pairs of name and link. The first six have a harmless link and a name that is empty, a dot
  // entry or holds a separator; the last two have a plain name and a scheme other than HTTP.
  const std::vector<std::pair<std::string, std::string>> elements = {
      {"../x", server_.File("x")},      {"a/b", server_.File("x")},      {"..", server_.File("x")},
      {"a\\b", server_.File("x")},      {"", server_.File("x")},         {".", server_.File("x")},
      {"ok.png", "file:///etc/passwd"}, {"ok2.png", "ftp://127.0.0.1/x"}};
  for (std::size_t i = 0; i < elements.size(); ++i) {
    list += (i ? "," : "") +
            nlohmann::json{{"type", "5"}, {"url", elements[i].second}, {"name", elements[i].first}}.dump();
  }
  server_.SetFile("x", "x");
  server_.SetList(list + "]}]}");
  // This is where "../x" leads from the creative folder. The file exists, so a mere check for
  // existence would take the creative as cached, and a download under that name would replace the
  // text with the server's "x".
  std::ofstream(dir_ / "x") << "already here";
  Settle();
  EXPECT_EQ(server_.Downloads(), 0);
  EXPECT_FALSE(pim_->IsInterstitialAdsReady()) << "a file outside the creative folder is never offered";
  EXPECT_EQ(engine::ReadFile(dir_ / "x"), "already here");
}

// The real game over two launches: a campaign that also lists a creative it
// can never fetch is cached by the first and downloaded no more by the second.
TEST(CrossPromotionPlay, ACampaignWithACreativeThatCannotBeFetchedIsDownloadedOnce) {
  CampaignServer server;
  server.SetFile("video.mp4", "not really a video");
  server.SetFile("x", "x");
  const nlohmann::ordered_json campaign = {
      {"id", "c1"},
      {"pknId", "com.example.c1"},
      {"targetUrl", "https://example.com/c1"},
      {"arrImages",
       {{{"type", "7"}, {"url", server.File("video.mp4")}, {"name", "video.mp4"}},
        {{"type", "5"}, {"url", server.File("x")}, {"name", "../x"}}}},
      {"time", 1}};
  server.SetList(R"({"code":0,"result":[)" + campaign.dump() + "]}");
  TempFolder dir;
  const std::vector<std::string> args = {"--headless",
                                         "--data-dir",
                                         dir.Path().string(),
                                         "--clock",
                                         "2027-03-01 10:00:00",
                                         "--seed",
                                         "1",
                                         "--set",
                                         "crosspromo.base_url=" + server.Base(),
                                         "--script",
                                         "-"};
  const std::string poll = "run 0.25\nscenes\n";
  const auto cached = dir / "ads_inhouse" / "video.mp4";
  // Quitting waits for the video to appear on disk, since the download takes real time that a
  // fixed stretch of game time need not cover.
  GameRun first = RunGameInSteps(args, {{nullptr, "run 4\nconsent accept\nrun 5\n", ""},
                                        {[&] { return std::filesystem::exists(cached); }, "quit\n", poll}});
  ASSERT_EQ(first.exitCode, 0) << first.err;
  ASSERT_EQ(server.Downloads(), 1) << "the safe creative is fetched, the other never";

  // The second launch: once its list has come, it has half a second to ask for anything more.
  std::optional<std::chrono::steady_clock::time_point> listed;
  GameRun second = RunGameInSteps(args, {{nullptr, "run 5\n", ""},
                                         {[&] {
                                            // The first launch made request 1, so a count of 2
                                            // means this launch has its list. The moment is noted
                                            // once, and later polls return true when more than 500
                                            // real milliseconds have gone by, time enough for an
                                            // unwanted download to show up in the counters.
                                            if (!listed && server.Requests("/api/camp/get") == 2)
                                              listed = std::chrono::steady_clock::now();
                                            return listed && std::chrono::steady_clock::now() - *listed >
                                                                 std::chrono::milliseconds(500);
                                          },
                                          "quit\n", poll}});
  ASSERT_EQ(second.exitCode, 0) << second.err;
  EXPECT_EQ(server.Requests("/api/camp/get"), 2);
  // A creative turned down for its name does not keep its campaign from counting as complete,
  // unlike one whose download failed, which brings a full fetch at the next launch.
  EXPECT_EQ(server.Downloads(), 1) << "the campaign counts as cached";
  EXPECT_EQ(server.Requests("/files/x"), 0);
}

TEST_F(CrossPromotionTest, ShowsAndClicksAreReportedWithTheInstallsOwnId) {
  SetCampaigns({Campaign("c1", 1)});
  Settle();
  std::vector<std::string> opened;
  engine::UrlOpener::SetOpener([&](const std::string& url) { opened.push_back(url); });
  int rewards = 0, closes = 0;
  ads_->ShowVideoReward([&] { ++rewards; }, [&] { ++closes; }, "Ad_Test");
  auto* view = engine::SceneManager::FindObjectOfType<PimVideoAds>();
  ASSERT_NE(view, nullptr);
  WaitForReports(1);
  const std::string installId = prefs_->GetString(PimAdsController::kInstallIdKey);
  EXPECT_EQ(installId.size(), 32u);
  ASSERT_EQ(server_.Reports().size(), 1u);
  // The whole body is compared, key order included. act is 1 for a show and 2 for a click, and
  // type is sent as a number although the list gives it as a string.
  EXPECT_EQ(server_.Reports()[0], R"({"appId":"5f3a9c0e7b2d4a1c8e6f0b93","deviceId":")" + installId +
                                      R"(","campId":"c1","os":2,"act":1,"type":7})");

  view->OnClickAds();
  EXPECT_EQ(opened, std::vector<std::string>{"https://example.com/c1"});
  // Each pause and resume plays a trip out of the game and back. The second pair follows no click,
  // so it must not send another report; the half second after the wait gives a stray one time to
  // arrive.
  app_->SetPaused(true);
  app_->SetPaused(false);
  app_->SetPaused(true);
  app_->SetPaused(false);
  WaitForReports(2);
  app_->RunFor(0.5);
  ASSERT_EQ(server_.Reports().size(), 2u) << "one click report for one trip to the store";
  EXPECT_NE(server_.Reports()[1].find(R"("act":2,"type":7})"), std::string::npos);
  engine::UrlOpener::SetOpener(nullptr);
}

// The click target comes from the campaign server: only links that cannot be
// read or changed on the way reach the browser.
TEST_F(CrossPromotionTest, AClickOpensOnlyHttpsOrStoreLinks) {
  const struct {
    const char* target;
    bool opens;
  } cases[] = {
      {"https://example.com/c1", true}, {"market://details?id=com.example.c1", true},
      {"http://example.com/c1", false}, {"http://127.0.0.1/c1", false},
      {"HTTP://example.com/c1", false}, {"file:///etc/passwd", false},
      {"javascript:alert(1)", false},
  };
  std::vector<std::string> opened;
  engine::UrlOpener::SetOpener([&](const std::string& url) { opened.push_back(url); });
  // A new time for each case makes the campaign count as changed, so the launch takes up the new
  // target instead of keeping the one cached for the same id.
  int time = 1;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.target);
    std::string campaign = Campaign("c1", time++);
    const std::string https = R"("targetUrl":"https://example.com/c1")";
    // The search text matches the campaign's own link alone, because the creatives' targetUrl is
    // empty. It also needs dump() to write no spaces after the colons.
    campaign.replace(campaign.find(https), https.size(), std::string(R"("targetUrl":")") + c.target + "\"");
    SetCampaigns({campaign});
    Launch();
    Settle();
    opened.clear();
    ads_->ShowVideoReward([] {}, [] {}, "Ad_Test");
    auto* view = engine::SceneManager::FindObjectOfType<PimVideoAds>();
    ASSERT_NE(view, nullptr);
    view->OnClickAds();
    EXPECT_EQ(opened, c.opens ? std::vector<std::string>{c.target} : std::vector<std::string>{});
  }
  engine::UrlOpener::SetOpener(nullptr);
}

TEST_F(CrossPromotionTest, TheVideoPaysAfterTenSecondsAndTheImagePausesTheGameUntilClosed) {
  SetCampaigns({Campaign("c1", 1)});
  Settle();
  int rewards = 0, closes = 0;
  pim_->ShowVideoAds([&] { ++rewards; }, [&] { ++closes; });
  auto* video = engine::SceneManager::FindObjectOfType<PimVideoAds>();
  ASSERT_NE(video, nullptr);
  EXPECT_FALSE(video->closeBtn->activeSelf());
  // Whole seconds count: 10.05 makes 10, which brings the close button and the reward, while the
  // 9.5 of the second show makes 9 and runs the closed action instead.
  app_->RunFor(10.05);
  EXPECT_TRUE(video->closeBtn->activeSelf());
  video->OnClickClose();
  EXPECT_EQ(rewards, 1);
  EXPECT_EQ(closes, 0) << "only one of the two actions runs";
  pim_->ShowVideoAds([&] { ++rewards; }, [&] { ++closes; });
  app_->RunFor(9.5);
  engine::SceneManager::FindObjectOfType<PimVideoAds>()->OnClickClose();
  EXPECT_EQ(rewards, 1) << "9 counted seconds: only closed";
  EXPECT_EQ(closes, 1);

  // Set to something other than 1 to tell restoring from resetting: closing the image leaves the
  // scale at 1, not at the 0.5 found here.
  engine::Time::SetTimeScale(0.5f);
  int imageCloses = 0;
  pim_->ShowInterstitial([&] { ++imageCloses; });
  auto* image = engine::SceneManager::FindObjectOfType<PimInterstitialAds>();
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(engine::Time::timeScale(), 0.f);
  // The time scale is 0 now, yet the button appears between 2.5 and 3.5 seconds, so its delay must
  // run on unscaled time.
  app_->RunFor(2.5);
  EXPECT_FALSE(image->closeBtn->activeSelf());
  app_->RunFor(1);
  EXPECT_TRUE(image->closeBtn->activeSelf());
  image->OnClickClose();
  EXPECT_EQ(imageCloses, 1);
  EXPECT_EQ(engine::Time::timeScale(), 1.f);
}

TEST_F(CrossPromotionTest, TheMenuIconShowsAboveLevelSixWhileTheServerIsReachable) {
  std::string list =
      R"({"code":0,"result":[{"id":"c9","targetUrl":"https://example.com/c9","time":1,"arrImages":[)";
  list +=
      nlohmann::json{{"type", "1"}, {"url", server_.File("image.png")}, {"name", "icon.png"}}.dump() + "]}]}";
  server_.SetList(list);
  // The level is set before the icon is spawned, and one frame runs before the caller looks at
  // whether it is active.
  auto icon = [&](int level) {
    SetLevel(level);
    auto* menu = engine::GameObject::Create("Menu");
    auto* view = PimAdsIcon::Spawn(menu, {0.5f, 0.5f}, {0.f, 0.f});
    app_->RunFrames(1);
    return view;
  };
  Settle();
  EXPECT_FALSE(icon(6)->gameObject()->activeSelf());
  auto* shown = icon(7);
  EXPECT_TRUE(shown->gameObject()->activeSelf());
  EXPECT_FALSE(shown->frame->activeSelf());
  // The icon is active from the start, but its frame stays hidden until about ten seconds have
  // passed.
  app_->RunFor(10.1);
  EXPECT_TRUE(shown->frame->activeSelf());
  EXPECT_EQ(shown->adsData.id, "c9");
  WaitForReports(1);
  ASSERT_EQ(server_.Reports().size(), 1u);
  EXPECT_NE(server_.Reports()[0].find(R"("campId":"c9","os":2,"act":1,"type":1})"), std::string::npos);

  // The icon file is still cached and level 7 is enough, so reachability is the one condition that
  // has changed.
  Launch(false);
  Settle();
  EXPECT_FALSE(icon(7)->gameObject()->activeSelf()) << "no network, no icon";
}

TEST_F(CrossPromotionTest, OfflineOneCachedVideoPerRun) {
  SetCampaigns({Campaign("c1", 1)});
  Settle();
  Launch(false);
  Settle();
  EXPECT_FALSE(pim_->IsReachable());
  ASSERT_TRUE(pim_->IsVideoRewardAdsReady());
  pim_->ShowVideoAds([] {}, [] {});
  EXPECT_NE(engine::SceneManager::FindObjectOfType<PimVideoAds>(), nullptr);
  // Showing the video uses up the allowance, not closing it: the view is still open here.
  EXPECT_FALSE(pim_->IsVideoRewardAdsReady());
  EXPECT_TRUE(pim_->IsInterstitialAdsReady()) << "the offline rule is for videos only";
}

}  // namespace
}  // namespace mk

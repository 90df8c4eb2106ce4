/*
 * Runs HttpRemoteConfig against a real HTTP server on the loopback address and checks which
 * replies become values and which fail the fetch. RemoteServer listens on its own thread for the
 * length of a test, with one path per kind of reply, and Client builds a client with short
 * timeouts for one address. A good fetch only holds its reply back until Activate is called. Each
 * test declares the server before its clients, so it is still listening while they work.
 */
#include <gtest/gtest.h>
#include <httplib.h>

#include <future>
#include <thread>

#include "core/config/HttpRemoteConfig.h"

namespace mk {
namespace {

// A local server with one route per kind of reply.
class RemoteServer {
 public:
  RemoteServer() {
    // Mixes strings, an array and a null, and echoes the Cache-Control header of the request as
    // "cache", which lets a test see what the client sent.
    server_.Get("/good", [](const httplib::Request& request, httplib::Response& response) {
      response.set_content(
          R"({"task_data":"[{\"TaskID\":\"0_1_1\"}]","EnableGiftCodeIOS":"1","Item_Data":[{"ID":"101_1_1"}],"gone":null,"cache":")" +
              request.get_header_value("Cache-Control") + "\"}",
          "application/json");
    });
    server_.Get("/broken", [](const httplib::Request&, httplib::Response& response) {
      response.set_content(R"({"task_data":"[)", "application/json");
    });
    // 1e400 is correct JSON grammar but lies beyond the largest double, about 1.8e308.
    server_.Get("/huge", [](const httplib::Request&, httplib::Response& response) {
      response.set_content(R"({"x":1e400})", "application/json");
    });
    // The 200000 brackets are balanced, so depth alone is the reason to reject this text.
    server_.Get("/deep", [](const httplib::Request&, httplib::Response& response) {
      response.set_content(R"({"x":)" + std::string(200000, '[') + std::string(200000, ']') + "}",
                           "application/json");
    });
    server_.Get("/array", [](const httplib::Request&, httplib::Response& response) {
      response.set_content("[1,2]", "application/json");
    });
    server_.Get("/error", [](const httplib::Request&, httplib::Response& response) {
      response.status = 500;
      response.set_content("{}", "application/json");
    });
    server_.Get("/slow", [this](const httplib::Request&, httplib::Response& response) {
      std::unique_lock lock(mutex_);
      // Holds the reply until the destructor releases it, 5 seconds at most, while the client
      // gives up after 300 ms. The predicate covers spurious wake-ups and a release that comes
      // before the wait.
      release_.wait_for(lock, std::chrono::seconds(5), [this] { return released_; });
      response.set_content("{}", "application/json");
    });
    server_.set_keep_alive_max_count(1);  // no idle connection holds up stop()
    // The port is bound before the thread starts, so Url() is right as soon as the constructor
    // returns.
    port_ = server_.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_.listen_after_bind(); });
  }
  ~RemoteServer() {
    {
      // Set under the mutex that the slow route waits with, so the wake-up cannot be missed. It
      // has to come before stop() and join(), or an unfinished slow reply would hold up the
      // destructor.
      std::lock_guard lock(mutex_);
      released_ = true;
    }
    release_.notify_all();
    server_.stop();
    thread_.join();
  }

  std::string Url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
  }

 private:
  httplib::Server server_;
  int port_ = 0;
  std::thread thread_;
  std::mutex mutex_;
  std::condition_variable release_;
  bool released_ = false;
};

HttpRemoteConfig Client(const std::string& url) {
  HttpRemoteConfig::Options options;
  options.url = url;
  options.connectTimeout = std::chrono::milliseconds(2000);
  // The limit that the slow route runs into; connecting alone may take longer.
  options.totalTimeout = std::chrono::milliseconds(300);
  return HttpRemoteConfig(options);
}

TEST(HttpRemoteConfigTest, AGoodReplyBecomesTheValuesOnActivation) {
  RemoteServer server;
  auto client = Client(server.Url("/good"));
  const auto result = client.FetchNow(std::chrono::seconds{0});
  ASSERT_TRUE(result.succeeded) << result.error;
  EXPECT_FALSE(client.GetValue("task_data"));  // not active yet
  client.Activate();
  EXPECT_EQ(client.GetValue("task_data"), R"([{"TaskID":"0_1_1"}])");
  EXPECT_EQ(client.GetValue("EnableGiftCodeIOS"), "1");
  // A value that is not a string comes back as its compact JSON text, while strings such as
  // task_data above lose their quotes and escapes.
  EXPECT_EQ(client.GetValue("Item_Data"), R"([{"ID":"101_1_1"}])");
  EXPECT_EQ(client.GetValue("cache"), "max-age=0");
  // A null in the reply counts as no value, just like a key that is not there.
  EXPECT_FALSE(client.GetValue("gone"));
  EXPECT_FALSE(client.GetValue("missing"));
}

TEST(HttpRemoteConfigTest, BadRepliesFailTheFetchAndKeepTheActiveValues) {
  RemoteServer server;
  struct Case {
    std::string url;
    std::string errorPart;
  };
  // An empty errorPart is found in any text, so those rows check the failure alone and leave the
  // wording open.
  const Case cases[] = {
      {server.Url("/broken"), "not JSON"},
      {server.Url("/array"), "not a JSON object"},
      {server.Url("/huge"), "number out of range"},
      {server.Url("/deep"), "nested too deep"},
      {server.Url("/error"), "500"},
      {server.Url("/slow"), ""},
      {server.Url("/nowhere"), "404"},
      {"", "no remote configuration address"},
      {"http://192.0.2.1/config", ""},  // plain http to a non-loopback host is refused
  };
  for (const auto& c : cases) {
    auto client = Client(c.url);
    const auto result = client.FetchNow(std::chrono::seconds{0});
    EXPECT_FALSE(result.succeeded) << c.url;
    EXPECT_NE(result.error.find(c.errorPart), std::string::npos) << c.url << ": " << result.error;
    // Activating after a failed fetch must not bring up part of a bad reply, such as the task_data
    // key in the broken one.
    client.Activate();
    EXPECT_FALSE(client.GetValue("task_data")) << c.url;
  }
}

TEST(HttpRemoteConfigTest, FetchReportsThroughItsCallback) {
  RemoteServer server;
  for (const auto& [path, succeeds] : {std::pair{"/good", true}, std::pair{"/broken", false},
                                       std::pair{"/huge", false}, std::pair{"/deep", false}}) {
    auto client = Client(server.Url(path));
    std::promise<IRemoteConfigService::FetchResult> done;
    client.Fetch(std::chrono::seconds{0},
                 [&done](IRemoteConfigService::FetchResult r) { done.set_value(r); });
    // Waits on the future, so the check does not depend on which thread runs the callback.
    EXPECT_EQ(done.get_future().get().succeeded, succeeds) << path;
  }
  auto unset = Client("");
  // A plain flag without waiting: with no address set, the failure has to be reported before Fetch
  // returns.
  bool failed = false;
  unset.Fetch(std::chrono::seconds{0},
              [&failed](IRemoteConfigService::FetchResult r) { failed = !r.succeeded; });
  EXPECT_TRUE(failed);
}

}  // namespace
}  // namespace mk

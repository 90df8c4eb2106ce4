/*
 * Sends real requests through HttpClient to servers running inside the test process, so sockets,
 * time-outs and TLS are exercised without outside hosts. The plain HTTP tests share one server
 * whose handlers run on its own threads, and they meet the test thread through atomics and a
 * condition variable. The tests separate HTTP statuses, which are ordinary replies, from transport
 * failures, which carry an error text. A fixture of its own creates a certificate and serves HTTPS
 * to check the peer and its name.
 */
#include <gtest/gtest.h>
#include <httplib.h>

#include <atomic>
#include <condition_variable>
#include <cstdlib>
#include <future>
#include <thread>

#include "platform/HttpClient.h"
#include "platform/MainThreadJobQueue.h"
#include "support/TempFolder.h"

namespace engine {
namespace {

// A local server on 127.0.0.1 with a free port.
class LocalServer {
 public:
  LocalServer() {
    // Keeps the stop at the end short while a client still holds a kept-alive connection.
    server_.set_keep_alive_timeout(1);
    // Binding here, before the thread starts, makes the port known to Url. The system picks a free
    // one, so parallel runs do not collide.
    port_ = server_.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    while (!server_.is_running()) std::this_thread::yield();
  }
  ~LocalServer() {
    // Must come before the stop: a handler still waiting on the slow route would otherwise hold up
    // the shutdown for as long as 10 seconds.
    ReleaseSlow();
    server_.stop();
    thread_.join();
  }
  httplib::Server& server() { return server_; }
  std::string Url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
  }

  // The slow route waits until the test is done with it.
  void WaitUntilReleased() {
    std::unique_lock lock(mutex_);
    // The condition is checked before waiting, so a release that came earlier is not missed. The
    // time limit keeps a failed test from hanging the server.
    released_.wait_for(lock, std::chrono::seconds(10), [this] { return slowReleased_; });
  }
  void ReleaseSlow() {
    {
      std::lock_guard lock(mutex_);
      slowReleased_ = true;
    }
    // Sent after the lock is given up, so a woken handler does not run straight into it.
    released_.notify_all();
  }

 private:
  httplib::Server server_;
  int port_ = 0;
  std::thread thread_;
  std::mutex mutex_;
  std::condition_variable released_;
  // Stays true once set, so any later call to the slow route is answered without delay.
  bool slowReleased_ = false;
};

// One server for the suite: its routes are fixed and each test uses its own.
class HttpClientTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    server_ = new LocalServer();
    auto& s = server_->server();
    s.Get("/hello", [](const httplib::Request& req, httplib::Response& res) {
      res.set_header("X-Reply", "yes");
      res.set_content("hi " + req.get_header_value("X-Name"), "text/plain");
    });
    s.Post("/echo", [](const httplib::Request& req, httplib::Response& res) {
      // Joins the content type and the body, so one comparison on the client side covers both.
      res.set_content(req.get_header_value("Content-Type") + "|" + req.body, "text/plain");
    });
    s.Get("/status/(\\d+)", [](const httplib::Request& req, httplib::Response& res) {
      res.status = std::stoi(req.matches[1]);
      // Status 204 means a reply without a body, so none is set.
      if (res.status != 204) res.set_content("code body", "text/plain");
    });
    s.Get("/port", [](const httplib::Request& req, httplib::Response& res) {
      // The client's port identifies its connection: two calls that see the same port came over
      // the same socket.
      res.set_content(std::to_string(req.remote_port), "text/plain");
    });
    s.Get("/slow", [](const httplib::Request&, httplib::Response& res) {
      server_->WaitUntilReleased();
      res.set_content("late", "text/plain");
    });
    // N bytes, with a Content-Length ("sized") or in chunks without one; the
    // bytes the server managed to hand out are counted.
    s.Get("/bytes/(sized|chunked)/(\\d+)", [](const httplib::Request& req, httplib::Response& res) {
      const std::size_t total = std::stoul(req.matches[2]);
      // Starts again with each request, so a test reads the count of its own transfer.
      bytesSent_ = 0;
      const auto provide = [total](std::size_t offset, httplib::DataSink& sink) {
        // The last piece is whatever is left: 102401 bytes go out as 65536 and then 36865.
        const std::string piece(std::min<std::size_t>(64 * 1024, total - offset), 'x');
        // A write fails once the client has hung up. Returning false ends the transfer, and the
        // piece is not counted.
        if (!sink.write(piece.data(), piece.size())) return false;
        bytesSent_ += piece.size();
        return true;
      };
      if (req.matches[1] == "sized") {
        res.set_content_provider(total, "application/octet-stream",
                                 [provide](std::size_t offset, std::size_t, httplib::DataSink& sink) {
                                   return provide(offset, sink);
                                 });
      } else {
        res.set_chunked_content_provider("application/octet-stream",
                                         [provide, total](std::size_t offset, httplib::DataSink& sink) {
                                           // Without a length the end has to be announced. For a
                                           // total of 0 this is true on the first call, which
                                           // gives an empty body.
                                           if (offset == total) {
                                             sink.done();
                                             return true;
                                           }
                                           return provide(offset, sink);
                                         });
      }
    });
    // Answers only after the test lets it (or after 10 s).
    s.Get("/held", [](const httplib::Request&, httplib::Response& res) {
      // Tells the test that its request has reached the server and is truly under way.
      heldArrived_ = true;
      for (int i = 0; i < 200 && !heldReleased_; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
      res.set_content("late", "text/plain");
    });
  }

  static void TearDownTestSuite() {
    delete server_;
    server_ = nullptr;
  }

  static HttpClient::Request Get(const std::string& path) {
    HttpClient::Request request;
    request.url = server_->Url(path);
    return request;
  }

  static LocalServer* server_;
  // These are written on one side and read on the other, server threads and test thread, hence
  // atomic.
  static inline std::atomic<bool> heldArrived_{false};
  static inline std::atomic<bool> heldReleased_{false};
  static inline std::atomic<std::size_t> bytesSent_{0};
};

LocalServer* HttpClientTest::server_ = nullptr;

TEST_F(HttpClientTest, GetSendsHeadersAndReturnsBodyAndReplyHeaders) {
  auto request = Get("/hello");
  request.headers["X-Name"] = "ada";
  auto response = HttpClient::Send(request);
  EXPECT_FALSE(response.transportFailed) << response.error;
  EXPECT_TRUE(response.Ok());
  EXPECT_EQ(response.status, 200);
  EXPECT_EQ(response.body, "hi ada");
  // Found under a lower-case name although the server sends "X-Reply", as header names do not
  // depend on case.
  EXPECT_EQ(response.headers["x-reply"], "yes");
}

TEST_F(HttpClientTest, PostCarriesAJsonBody) {
  HttpClient::Request request;
  request.method = HttpClient::Method::Post;
  request.url = server_->Url("/echo");
  request.SetJsonBody(R"({"a":1})");
  auto response = HttpClient::Send(request);
  ASSERT_TRUE(response.Ok()) << response.error;
  EXPECT_EQ(response.body, R"(application/json; charset=utf-8|{"a":1})");
}

TEST_F(HttpClientTest, HttpStatusesAreNotTransportFailures) {
  for (int code : {201, 204, 400, 404, 500, 503}) {
    auto response = HttpClient::Send(Get("/status/" + std::to_string(code)));
    SCOPED_TRACE(code);
    EXPECT_FALSE(response.transportFailed) << response.error;
    EXPECT_EQ(response.status, code);
    // For the codes used here, only 201 and 204 count as success. An error status still delivers
    // its body.
    EXPECT_EQ(response.Ok(), code < 300);
    if (code != 204) {
      EXPECT_EQ(response.body, "code body");
    }
  }
}

// The limit itself is allowed: 102400 bytes pass and 102401 fail, with or without a declared
// length. A refused body is not handed over in part, so the caller sees an empty one.
TEST_F(HttpClientTest, ABodyOverTheLimitFailsTheCall) {
  constexpr std::size_t kLimit = 100 * 1024;
  const struct {
    const char* form;
    std::size_t size;
    bool ok;
  } cases[] = {
      {"sized", kLimit, true},        {"sized", kLimit + 1, false}, {"chunked", kLimit, true},
      {"chunked", kLimit + 1, false}, {"chunked", 0, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.form) + " " + std::to_string(c.size));
    auto request = Get("/bytes/" + std::string(c.form) + "/" + std::to_string(c.size));
    request.maxBodyBytes = kLimit;
    auto response = HttpClient::Send(request);
    EXPECT_EQ(response.Ok(), c.ok) << response.error;
    EXPECT_EQ(response.body.size(), c.ok ? c.size : 0u);
    if (!c.ok) {
      EXPECT_TRUE(response.transportFailed);
      EXPECT_NE(response.error.find("larger than"), std::string::npos) << response.error;
    }
  }
}

TEST_F(HttpClientTest, AHugeBodyIsStoppedLongBeforeItsEnd) {
  constexpr std::size_t kHuge = 32 * 1024 * 1024;
  for (const char* form : {"sized", "chunked"}) {
    SCOPED_TRACE(form);
    auto request = Get("/bytes/" + std::string(form) + "/" + std::to_string(kHuge));
    request.maxBodyBytes = 64 * 1024;
    auto response = HttpClient::Send(request);
    EXPECT_TRUE(response.transportFailed);
    // The server also counts bytes that only reached socket buffers, so the bound is loose: 16 MiB
    // against a limit of 64 KiB.
    EXPECT_LT(bytesSent_.load(), kHuge / 2) << "the whole body was read before the limit applied";
  }
}

TEST_F(HttpClientTest, SlowReplyHitsTheTimeOut) {
  auto request = Get("/slow");
  // Far shorter than the 10 seconds the route may wait, so the reply cannot arrive first.
  request.totalTimeout = std::chrono::milliseconds(200);
  auto response = HttpClient::Send(request);
  server_->ReleaseSlow();
  EXPECT_TRUE(response.transportFailed);
  // Status 0 stands for no reply at all.
  EXPECT_EQ(response.status, 0);
  EXPECT_FALSE(response.error.empty());
}

TEST_F(HttpClientTest, AtQuitTransfersStillRunningAreAbandonedAndLaterCallsFailAtOnce) {
  // Send blocks until it has a result, so it runs on another thread. The loop after it waits for
  // the request to arrive, as giving up earlier would not test a running transfer.
  auto pending = std::async(std::launch::async, [] { return HttpClient::Send(Get("/held")); });
  while (!heldArrived_) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  const auto quit = std::chrono::steady_clock::now();
  HttpClient::AbandonTransfersAfter(std::chrono::milliseconds(100));
  const auto held = pending.get();
  // The held route can stay silent for about 10 seconds, so an answer within 3 means the client
  // cut the transfer itself.
  EXPECT_LT(std::chrono::steady_clock::now() - quit, std::chrono::seconds(3));
  EXPECT_TRUE(held.transportFailed);
  EXPECT_NE(held.error.find("abandoned"), std::string::npos) << held.error;

  const auto later = HttpClient::Send(Get("/hello"));
  EXPECT_TRUE(later.transportFailed);
  // Giving up applies to the client as a whole, not to one call. Without this reset the tests that
  // follow would fail at once.
  HttpClient::ResetForTesting();
  EXPECT_TRUE(HttpClient::Send(Get("/hello")).Ok());
  // Lets the handler finish, or the server's shutdown would have to wait for it.
  heldReleased_ = true;
}

TEST_F(HttpClientTest, CallsOnOneThreadReuseTheConnection) {
  auto first = HttpClient::Send(Get("/port"));
  auto second = HttpClient::Send(Get("/port"));
  ASSERT_TRUE(first.Ok() && second.Ok());
  EXPECT_EQ(first.body, second.body);
}

TEST_F(HttpClientTest, RefusedConnectionIsATransportFailure) {
  HttpClient::Request request;
  request.url = "http://127.0.0.1:1/";  // nothing listens on port 1
  auto response = HttpClient::Send(request);
  EXPECT_TRUE(response.transportFailed);
  EXPECT_FALSE(response.error.empty());
}

TEST(HttpClientPolicyTest, PlainHttpIsRefusedForNonLoopbackHosts) {
  for (const char* url : {"http://10.0.0.1/x", "http://example.com/", "http://128.0.0.1/", "http://[::2]/",
                          "ftp://127.0.0.1/", "file:///etc/passwd", "not a url"}) {
    SCOPED_TRACE(url);
    HttpClient::Request request;
    request.url = url;
    request.connectTimeout = std::chrono::milliseconds(100);
    auto response = HttpClient::Send(request);
    EXPECT_TRUE(response.transportFailed);
    EXPECT_EQ(response.status, 0);
    EXPECT_TRUE(response.error.find("refused") != std::string::npos ||
                response.error.find("invalid address") != std::string::npos)
        << response.error;
  }
}

TEST(HttpClientPolicyTest, LoopbackHosts) {
  const std::pair<const char*, bool> cases[] = {
      {"127.0.0.1", true},
      {"127.255.0.9", true},
      {"localhost", true},
      {"LocalHost", true},
      {"[::1]", true},
      {"::1", true},
      {"128.0.0.1", false},
      {"10.0.0.1", false},
      {"example.com", false},
      {"localhost.example.com", false},
      {"127.0.0.1.nip.io", false},
      {"", false},
  };
  for (const auto& [host, loopback] : cases) EXPECT_EQ(HttpClient::IsLoopbackHost(host), loopback) << host;
}

TEST_F(HttpClientTest, AsyncDeliversOnTheWorkerOrTheMainThread) {
  std::promise<std::pair<std::thread::id, std::string>> onWorker;
  HttpClient::SendAsync(
      Get("/hello"),
      [&](HttpClient::Response r) {
        onWorker.set_value({std::this_thread::get_id(), r.body});
      },
      HttpClient::Delivery::Worker);
  // Waits for the callback, which writes to locals of this test by reference and so must run
  // before they go.
  auto [workerThread, workerBody] = onWorker.get_future().get();
  EXPECT_NE(workerThread, std::this_thread::get_id());
  EXPECT_EQ(workerBody, "hi ");

  auto& queue = MainThreadJobQueue::Instance();
  // Removes jobs that earlier code may have left behind, so the loop below runs only what this
  // call delivers.
  queue.Clear();
  std::thread::id deliveredOn;
  std::string body;
  // A plain bool is enough because the callback runs inside RunPending on this very thread.
  bool delivered = false;
  HttpClient::SendAsync(
      Get("/status/404"),
      [&](HttpClient::Response r) {
        deliveredOn = std::this_thread::get_id();
        body = r.body;
        delivered = true;
      },
      HttpClient::Delivery::MainThread);
  // Pump as the frame loop would until the reply has been handed over.
  for (int frame = 0; frame < 10'000 && !delivered; ++frame) {
    queue.RunPending();
    // At 1 ms a round the loop gives up after roughly 10 seconds, so a lost reply fails the test
    // instead of hanging it.
    if (!delivered) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ASSERT_TRUE(delivered);
  EXPECT_EQ(deliveredOn, std::this_thread::get_id());
  EXPECT_EQ(body, "code body");
}

}  // namespace
}  // namespace engine

namespace engine {
namespace {

// A TLS server with a self-signed certificate for the name "localhost" only.
class HttpsClientTest : public ::testing::Test {
 protected:
  // Needs the openssl program on the machine. The key is written without a passphrase so the
  // server can load it unattended, and both files vanish with the temporary folder.
  void SetUp() override {
    const std::string command =
        "openssl req -x509 -newkey rsa:2048 -nodes -days 1 -subj /CN=localhost"
        " -addext subjectAltName=DNS:localhost -keyout " +
        (folder_ / "key.pem").string() + " -out " + (folder_ / "cert.pem").string() + " >/dev/null 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0);
    server_ =
        std::make_unique<httplib::SSLServer>((folder_ / "cert.pem").c_str(), (folder_ / "key.pem").c_str());
    ASSERT_TRUE(server_->is_valid());
    server_->set_keep_alive_timeout(1);
    server_->Get("/", [](const httplib::Request&, httplib::Response& res) {
      res.set_content("secure", "text/plain");
    });
    port_ = server_->bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_->listen_after_bind(); });
    while (!server_->is_running()) std::this_thread::yield();
  }
  void TearDown() override {
    // TearDown also runs when an assertion ended SetUp early. The server may then not exist, or it
    // may exist with no thread started, which is why the thread is tested as well.
    if (!server_) return;
    server_->stop();
    if (thread_.joinable()) thread_.join();
  }
  HttpClient::Request To(const std::string& host, bool trustTheCertificate) {
    HttpClient::Request request;
    request.url = "https://" + host + ":" + std::to_string(port_) + "/";
    // A self-signed certificate is its own issuer, so naming it as the CA file is enough to make
    // it trusted for this request.
    if (trustTheCertificate) request.caFile = (folder_ / "cert.pem").string();
    return request;
  }

  TempFolder folder_;
  std::unique_ptr<httplib::SSLServer> server_;
  std::thread thread_;
  int port_ = 0;
};

TEST_F(HttpsClientTest, VerifiesThePeerAndTheHostName) {
  auto untrusted = HttpClient::Send(To("localhost", false));
  EXPECT_TRUE(untrusted.transportFailed);  // self-signed: not trusted by the system

  // The same server and the same certificate as in the good case below. Only the name in the
  // address differs, so the failure comes from the host name check.
  auto wrongName = HttpClient::Send(To("127.0.0.1", true));
  EXPECT_TRUE(wrongName.transportFailed);  // trusted, but issued for another name

  auto good = HttpClient::Send(To("localhost", true));
  EXPECT_FALSE(good.transportFailed) << good.error;
  EXPECT_EQ(good.body, "secure");
}

}  // namespace
}  // namespace engine

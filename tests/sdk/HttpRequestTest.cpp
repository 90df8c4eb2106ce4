/*
 * Checks how HttpRequest builds, sends and judges a request. The fixture runs one local httplib
 * server on its own thread for the whole suite, and its echo route returns the received headers
 * and body as text, so a test can compare what really went over the wire. Tests fill in a request,
 * invoke it and then read Done, Result and Exception. The time limits and status names are tested
 * without the server.
 */
#include <gtest/gtest.h>
#include <httplib.h>

#include <thread>

#include "sdk/core/HttpRequest.h"

namespace vantor {
namespace {

// One local server for the suite; each route answers with what it received.
class HttpRequestTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    server_ = new httplib::Server();
    // Lets an idle kept-alive connection go after one second, so it does not hold up the shutdown
    // for long.
    server_->set_keep_alive_timeout(1);
    server_->Post("/echo", [](const httplib::Request& req, httplib::Response& res) {
      // The placeholder separates a missing header from one that is present but empty.
      const std::string type =
          req.has_header("Content-Type") ? req.get_header_value("Content-Type") : "<none>";
      res.set_content(type + "|" + req.get_header_value("Connection") + "|" + req.get_header_value("X-Game") +
                          "|" + req.body,
                      "text/plain");
    });
    server_->Get("/missing", [](const httplib::Request&, httplib::Response& res) {
      res.status = 404;
      res.set_content("no such thing", "text/plain");
    });
    // The system picks a free port. Binding happens before the thread starts, so port_ is set
    // before a test builds a URL.
    port_ = server_->bind_to_any_port("127.0.0.1");
    thread_ = new std::thread([] { server_->listen_after_bind(); });
    while (!server_->is_running()) std::this_thread::yield();
  }
  static void TearDownTestSuite() {
    // Stopping makes the listening call return, which lets join finish. The server is deleted last
    // because the thread uses it until then.
    server_->stop();
    thread_->join();
    delete thread_;
    delete server_;
  }
  static std::string Url(const std::string& path) {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
  }

  static httplib::Server* server_;
  static std::thread* thread_;
  static int port_;
};

httplib::Server* HttpRequestTest::server_ = nullptr;
std::thread* HttpRequestTest::thread_ = nullptr;
int HttpRequestTest::port_ = 0;

TEST_F(HttpRequestTest, PostsAJsonBodyWithKeepAliveAndExtraHeaders) {
  HttpRequest request;
  request.RequestType = HttpRequest::Method::Post;
  request.URL = Url("/echo");
  request.JsonBody = R"({"level":3})";
  request.Headers = std::map<std::string, std::string>{{"X-Game", "mk"}};
  EXPECT_EQ(request.InvokeAndGet(), R"(application/json; charset=utf-8|keep-alive|mk|{"level":3})");
  EXPECT_TRUE(request.Done());
  EXPECT_FALSE(request.Exception());
}

TEST_F(HttpRequestTest, ABlankBodySendsNoBodyAndNoContentType) {
  // Covers a body that was never set and one of whitespace alone. The expected echo ends in two
  // bars because both X-Game and the body are empty.
  for (std::optional<std::string> body :
       {std::optional<std::string>(), std::optional<std::string>("  \n ")}) {
    HttpRequest request;
    request.RequestType = HttpRequest::Method::Post;
    request.URL = Url("/echo");
    request.JsonBody = body;
    EXPECT_EQ(request.InvokeAndGet(), "<none>|keep-alive||");
  }
}

TEST_F(HttpRequestTest, AnErrorStatusFailsWithItsNameAndTheBody) {
  // RequestType is left at its default. The route answers GET alone, so receiving its text also
  // shows what that default is.
  HttpRequest request;
  request.URL = Url("/missing");
  request.Invoke();
  EXPECT_FALSE(request.Done());
  EXPECT_EQ(request.Result(), std::nullopt);
  ASSERT_TRUE(request.Exception());
  try {
    std::rethrow_exception(request.Exception());
  } catch (const std::exception& e) {
    // The message is the status name followed directly by the response body, with no separator.
    EXPECT_STREQ(e.what(), "NotFoundno such thing");
  }
}

TEST_F(HttpRequestTest, TransportFailuresAndRefusedAddressesFail) {
  // Three ways to fail without a response: a local port where no server is expected, plain HTTP to
  // a host other than this machine, and text that is no URL. The short timeout limits the wait.
  for (const char* url : {"http://127.0.0.1:1/", "http://203.0.113.5/plain-http-elsewhere", "not a url"}) {
    SCOPED_TRACE(url);
    HttpRequest request;
    request.URL = url;
    request.Timeout = std::chrono::milliseconds(500);
    request.Invoke();
    EXPECT_FALSE(request.Done());
    EXPECT_TRUE(request.Exception());
    EXPECT_EQ(request.Result(), std::nullopt);
  }
}

TEST(HttpRequestBuildTest, AConnectionIsWaitedForTenSecondsAtMostWhateverTheTimeOut) {
  HttpRequest request;
  // The connect limit is the smaller of ten seconds and the whole timeout: 100 gives 10, while 3
  // stays 3. The total keeps the full 100.
  request.Timeout = std::chrono::seconds(100);
  EXPECT_EQ(request.BuildRequest().connectTimeout, std::chrono::seconds(10));
  EXPECT_EQ(request.BuildRequest().totalTimeout, std::chrono::seconds(100));
  request.Timeout = std::chrono::seconds(3);
  EXPECT_EQ(request.BuildRequest().connectTimeout, std::chrono::seconds(3));
}

TEST(HttpRequestStatusTest, StatusNames) {
  // A code without a known name, such as 599, comes back as its digits. 203 shows that names are
  // not limited to errors.
  const std::pair<long, const char*> cases[] = {{400, "BadRequest"},
                                                {404, "NotFound"},
                                                {429, "TooManyRequests"},
                                                {500, "InternalServerError"},
                                                {503, "ServiceUnavailable"},
                                                {203, "NonAuthoritativeInformation"},
                                                {599, "599"}};
  for (const auto& [code, name] : cases) EXPECT_EQ(HttpRequest::StatusName(code), name);
}

}  // namespace
}  // namespace vantor

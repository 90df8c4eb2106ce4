#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <map>
#include <optional>
#include <string>

namespace engine {

// HTTP over libcurl. HTTPS always verifies the peer's certificate and host
// name; plain http:// is sent only to loopback hosts (127.0.0.0/8, localhost,
// [::1]) and refused for anything else, as is every other scheme. Redirects
// are not followed. Each thread keeps its own handle, so connections are
// reused (keep-alive) across calls made on the same thread.
class HttpClient {
 public:
  enum class Method { Get, Post, Put, Delete };
  enum class Version { Http1_0, Http1_1, Http2 };

  struct Request {
    Method method = Method::Get;
    std::string url;
    std::map<std::string, std::string> headers;
    // Sent when set; the caller names its content type in `headers`
    // (SetJsonBody does both).
    std::optional<std::string> body;
    std::chrono::milliseconds connectTimeout{10'000};
    std::chrono::milliseconds totalTimeout{100'000};
    Version version = Version::Http1_1;
    // Certificates to trust instead of the system's (a pinned authority, tests).
    std::string caFile;
    // A reply body larger than this fails the call (0: no limit). A larger
    // Content-Length is refused before the body moves; without one the bytes
    // are counted as they arrive.
    std::size_t maxBodyBytes = 0;

    void SetJsonBody(std::string json);
  };

  struct Response {
    // True when no HTTP reply arrived (refused address, connection failure,
    // time-out, TLS failure); `error` says why and `status` is 0.
    bool transportFailed = false;
    long status = 0;
    std::string body;
    std::string error;
    std::map<std::string, std::string> headers;  // names in lower case

    bool Ok() const { return !transportFailed && status >= 200 && status < 300; }
  };

  enum class Delivery {
    MainThread,  // through MainThreadJobQueue, at the next frame
    Worker,      // on the pool thread that made the call
  };
  using Callback = std::function<void(Response)>;

  // Blocks the calling thread until the reply, a failure or the time-out.
  static Response Send(const Request& request);
  // Runs Send on the shared thread pool and hands the result to `callback`
  // where `delivery` says.
  static void SendAsync(Request request, Callback callback, Delivery delivery);

  // True when plain http:// may be sent to this host name (as it appears in a URL).
  static bool IsLoopbackHost(const std::string& host);

  // At quit: transfers still running `grace` from now are abandoned (they fail
  // within about a second of it), and every call made after it fails at once,
  // so no slow or silent server holds up the exit.
  static void AbandonTransfersAfter(std::chrono::milliseconds grace);
  // Lets calls run again after AbandonTransfersAfter (tests).
  static void ResetForTesting();
};

}  // namespace engine

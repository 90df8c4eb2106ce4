/*
 * Carries out blocking HTTP calls through libcurl and reports transfer failures in the returned
 * response. Send checks the address, then the quit deadline, then takes the calling thread's curl
 * handle, sets it up afresh and runs the transfer, during which curl calls back with header lines,
 * body pieces and progress. SendAsync runs Send as a pool task and passes the result on to the
 * main thread or leaves it on the worker. The quit deadline is shared between threads, so it is
 * atomic.
 */
#include "platform/HttpClient.h"

#include <arpa/inet.h>
#include <curl/curl.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <limits>
#include <memory>
#include <mutex>

#include "platform/MainThreadJobQueue.h"
#include "platform/ThreadPool.h"

namespace engine {
namespace {

// The clock never reaches this value, so "no deadline" needs no separate flag in Abandoned.
constexpr std::int64_t kNoDeadline = std::numeric_limits<std::int64_t>::max();
// Steady-clock nanoseconds after which transfers are abandoned (quit).
std::atomic<std::int64_t> gAbandonAt{kNoDeadline};

std::int64_t SteadyNanos() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

bool Abandoned() { return SteadyNanos() >= gAbandonAt.load(); }

// curl calls it often while data moves and about once a second while it waits.
int OnProgress(void*, curl_off_t, curl_off_t, curl_off_t, curl_off_t) { return Abandoned() ? 1 : 0; }

// Global setup must finish before other curl calls and must not race with itself, so concurrent
// first callers wait here for one of them to complete it.
void GlobalInitOnce() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// One easy handle per thread: curl keeps its connection and DNS caches in the
// handle, so calls on the same thread reuse connections.
struct ThreadHandle {
  CURL* handle = nullptr;
  ThreadHandle() {
    GlobalInitOnce();
    handle = curl_easy_init();
  }
  ~ThreadHandle() {
    if (handle) curl_easy_cleanup(handle);
  }
};

CURL* HandleForThisThread() {
  // The reset clears the options of the thread's previous call but keeps its open connections. The
  // result is null when curl could not create a handle, and Send checks for that.
  thread_local ThreadHandle local;
  if (local.handle) curl_easy_reset(local.handle);
  return local.handle;
}

using UrlHandle = std::unique_ptr<CURLU, decltype(&curl_url_cleanup)>;
using HeaderList = std::unique_ptr<curl_slist, decltype(&curl_slist_free_all)>;

std::string ToLower(std::string text) {
  // The unsigned char parameter matters: std::tolower is undefined for negative values, which
  // bytes above 127 would be as a signed char.
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
  return text;
}

// Copies one part of a parsed address and frees curl's own string. A missing part gives an empty
// string, so an address without a scheme fails the scheme check in Send.
std::string UrlPart(CURLU* url, CURLUPart part) {
  char* value = nullptr;
  if (curl_url_get(url, part, &value, 0) != CURLUE_OK || !value) return {};
  std::string out(value);
  curl_free(value);
  return out;
}

// Starts from a fresh response, so headers or body bytes gathered before a failure are dropped.
HttpClient::Response Failure(std::string error) {
  HttpClient::Response response;
  response.transportFailed = true;
  response.error = std::move(error);
  return response;
}

struct Collector {
  HttpClient::Response* response;
  std::size_t maxBodyBytes = 0;
  bool tooLarge = false;
};

size_t OnBody(char* data, size_t size, size_t count, void* user) {
  auto* collector = static_cast<Collector*>(user);
  // The body never grows past the limit, so the subtraction cannot wrap, while adding the sizes
  // could. With a limit of 100 and 90 bytes held, a piece of 10 is taken and one of 11 stops the
  // transfer.
  if (collector->maxBodyBytes && size * count > collector->maxBodyBytes - collector->response->body.size()) {
    collector->tooLarge = true;
    collector->response->body.clear();
    return 0;  // stops the transfer
  }
  collector->response->body.append(data, size * count);
  return size * count;
}

// Gets one header line at a time, without a terminating zero, so the length is taken from the
// arguments. "Content-Type: text/html\r\n" is stored as "content-type" with "text/html". A
// repeated name keeps its last value, and the blank line that ends the headers has no colon and is
// skipped.
size_t OnHeader(char* data, size_t size, size_t count, void* user) {
  auto* collector = static_cast<Collector*>(user);
  std::string line(data, size * count);
  if (line.rfind("HTTP/", 0) == 0) {
    collector->response->headers.clear();  // a new response (after 100 Continue)
  } else if (auto colon = line.find(':'); colon != std::string::npos) {
    std::string name = ToLower(line.substr(0, colon));
    std::string value = line.substr(colon + 1);
    auto first = value.find_first_not_of(" \t");
    auto last = value.find_last_not_of(" \t\r\n");
    value = first == std::string::npos ? std::string() : value.substr(first, last - first + 1);
    collector->response->headers[name] = value;
  }
  // Any other count would make curl abort the transfer.
  return size * count;
}

long CurlVersion(HttpClient::Version version) {
  switch (version) {
    case HttpClient::Version::Http1_0:
      return CURL_HTTP_VERSION_1_0;
    case HttpClient::Version::Http1_1:
      return CURL_HTTP_VERSION_1_1;
    case HttpClient::Version::Http2:
      // HTTP/2 is negotiated during the TLS handshake, so plain http to a loopback host stays on
      // HTTP/1.1.
      return CURL_HTTP_VERSION_2TLS;
  }
  return CURL_HTTP_VERSION_1_1;
}

}  // namespace

void HttpClient::Request::SetJsonBody(std::string json) {
  body = std::move(json);
  headers["Content-Type"] = "application/json; charset=utf-8";
}

bool HttpClient::IsLoopbackHost(const std::string& rawHost) {
  std::string host = ToLower(rawHost);
  if (host == "localhost" || host == "localhost.") return true;
  if (host == "[::1]" || host == "::1") return true;
  in_addr v4{};
  if (inet_pton(AF_INET, host.c_str(), &v4) == 1) {
    return (ntohl(v4.s_addr) >> 24) == 127;
  }
  return false;
}

// Both the scheme and the host are checked before a handle is touched, so a refused address causes
// no network traffic.
HttpClient::Response HttpClient::Send(const Request& request) {
  GlobalInitOnce();
  UrlHandle url(curl_url(), &curl_url_cleanup);
  if (!url || curl_url_set(url.get(), CURLUPART_URL, request.url.c_str(), 0) != CURLUE_OK) {
    return Failure("invalid address: " + request.url);
  }
  const std::string scheme = ToLower(UrlPart(url.get(), CURLUPART_SCHEME));
  const std::string host = UrlPart(url.get(), CURLUPART_HOST);
  const bool plain = scheme == "http";
  if (scheme != "https" && !plain) return Failure("refused: unsupported scheme \"" + scheme + "\"");
  if (plain && !IsLoopbackHost(host)) {
    return Failure("refused: plain http is allowed only to loopback hosts, not \"" + host + "\"");
  }

  if (Abandoned()) return Failure("abandoned: the application is quitting");
  CURL* curl = HandleForThisThread();
  if (!curl) return Failure("could not create an HTTP handle");

  Response response;
  Collector collector{&response, request.maxBodyBytes};
  char errorBuffer[CURL_ERROR_SIZE] = {};
  // The transfer uses the very address parsed and checked above, so curl cannot read the text
  // differently from the checks.
  curl_easy_setopt(curl, CURLOPT_CURLU, url.get());
  curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
  // A redirect could lead to a host that the checks above never saw, so the caller gets the 3xx
  // reply itself.
  curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 0L);
  // Keeps curl from using signals for time-outs, which would disturb a program with several
  // threads.
  curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
  if (!request.caFile.empty()) curl_easy_setopt(curl, CURLOPT_CAINFO, request.caFile.c_str());
  // Loopback traffic never goes through a proxy named in the environment.
  if (plain) curl_easy_setopt(curl, CURLOPT_NOPROXY, "*");
  // To curl a zero here means its default connection time-out, and a zero total time-out means no
  // limit.
  curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(request.connectTimeout.count()));
  curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, static_cast<long>(request.totalTimeout.count()));
  curl_easy_setopt(curl, CURLOPT_HTTP_VERSION, CurlVersion(request.version));
  curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errorBuffer);
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &OnBody);
  curl_easy_setopt(curl, CURLOPT_WRITEDATA, &collector);
  curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, &OnHeader);
  curl_easy_setopt(curl, CURLOPT_HEADERDATA, &collector);
  if (request.maxBodyBytes) {
    curl_easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(request.maxBodyBytes));
  }
  curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, &OnProgress);
  // curl leaves progress reports off by default; without this OnProgress would not run and a quit
  // could not stop a transfer.
  curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);

  switch (request.method) {
    case Method::Get:
      curl_easy_setopt(curl, CURLOPT_HTTPGET, 1L);
      break;
    case Method::Post:
      curl_easy_setopt(curl, CURLOPT_POST, 1L);
      break;
    case Method::Put:
      // This changes only the method word, so a body set below is still sent with it.
      curl_easy_setopt(curl, CURLOPT_CUSTOMREQUEST, "PUT");
      break;
    case Method::Delete:
      curl_easy_setopt(curl, CURLOPT_CUSTOMREQUEST, "DELETE");
      break;
  }
  if (request.body) {
    // The size goes first because curl copies that many bytes in the next call. Without it the
    // copy would end at the first zero byte.
    curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.body->size()));
    curl_easy_setopt(curl, CURLOPT_COPYPOSTFIELDS, request.body->c_str());
  } else if (request.method == Method::Post) {
    // Declares an empty body; otherwise curl would try to read one through its read callback.
    curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE, 0L);
  }

  // A name followed by a bare colon tells curl to leave out its own header of that name, which is
  // how the additions below work. Names are compared in lower case, so the caller's spelling does
  // not matter.
  curl_slist* rawHeaders = nullptr;
  bool namedContentType = false;
  bool namedAccept = false;
  for (const auto& [name, value] : request.headers) {
    rawHeaders = curl_slist_append(rawHeaders, (name + ": " + value).c_str());
    namedContentType = namedContentType || ToLower(name) == "content-type";
    namedAccept = namedAccept || ToLower(name) == "accept";
  }
  // curl would otherwise label every POST as a form.
  if (!namedContentType) rawHeaders = curl_slist_append(rawHeaders, "Content-Type:");
  // Only the headers the caller names go out, not curl's default "Accept: */*".
  if (!namedAccept) rawHeaders = curl_slist_append(rawHeaders, "Accept:");
  // Without this curl waits for a 100 Continue before sending larger bodies.
  rawHeaders = curl_slist_append(rawHeaders, "Expect:");
  // curl keeps only a pointer to the list, so the list must live until the transfer ends.
  HeaderList headers(rawHeaders, &curl_slist_free_all);
  curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers.get());

  const CURLcode code = curl_easy_perform(curl);
  // The handle outlives the URL and header objects; drop its pointers to them.
  curl_easy_setopt(curl, CURLOPT_CURLU, nullptr);
  curl_easy_setopt(curl, CURLOPT_HTTPHEADER, nullptr);
  // The buffer is a local array, and the handle lives on after this call returns.
  curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, nullptr);
  if (code == CURLE_ABORTED_BY_CALLBACK) return Failure("abandoned: the application is quitting");
  // A declared length over the limit gives curl's own code. When OnBody stops the transfer curl
  // reports a write error instead, so the flag tells the two apart.
  if (code == CURLE_FILESIZE_EXCEEDED || collector.tooLarge) {
    return Failure("refused: the reply is larger than " + std::to_string(request.maxBodyBytes) + " bytes");
  }
  if (code != CURLE_OK) {
    std::string detail = errorBuffer[0] ? std::string(errorBuffer) : std::string(curl_easy_strerror(code));
    return Failure(detail);
  }
  // Any complete reply counts as a successful transfer: a 404 has status 404 and transportFailed
  // false, and Ok tells them apart.
  curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &response.status);
  return response;
}

void HttpClient::AbandonTransfersAfter(std::chrono::milliseconds grace) {
  const std::int64_t at = SteadyNanos() + std::chrono::duration_cast<std::chrono::nanoseconds>(grace).count();
  // An earlier deadline stays.
  std::int64_t current = gAbandonAt.load();
  // A failed exchange reloads the current deadline, so the loop ends once this one is stored or an
  // earlier one is found. With a deadline 2 seconds away, a call asking for 5 changes nothing.
  while (at < current && !gAbandonAt.compare_exchange_weak(current, at)) {
  }
}

void HttpClient::ResetForTesting() { gAbandonAt = kNoDeadline; }

void HttpClient::SendAsync(Request request, Callback callback, Delivery delivery) {
  // Moves the callback out when it runs, so it can be used once. With an empty callback the
  // request is still sent and its result dropped.
  auto deliver = [callback = std::move(callback), delivery](Response response) mutable {
    if (!callback) return;
    if (delivery == Delivery::MainThread) {
      MainThreadJobQueue::Instance().Enqueue(
          [callback = std::move(callback), response = std::move(response)]() mutable {
            callback(std::move(response));
          });
    } else {
      callback(std::move(response));
    }
  };
  // Shared because the pool task takes one reference while this function keeps another for the
  // case where the pool refuses the task.
  auto shared = std::make_shared<decltype(deliver)>(std::move(deliver));
  const bool posted = ThreadPool::Shared().Post(
      [request = std::move(request), shared]() mutable { (*shared)(Send(request)); });
  // With Worker delivery the callback then runs on the calling thread, before SendAsync returns.
  if (!posted) (*shared)(Failure("the thread pool has shut down"));
}

}  // namespace engine

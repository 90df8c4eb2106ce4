/*
 * Turns a request's public fields into one blocking exchange and keeps its outcome for later
 * reading. Invoke calls BuildRequest, sends the result on the calling thread and stores either the
 * body or an exception; InvokeAndGet adds the read of the body. The stored body and exception
 * share one mutex, so other threads may read them while an exchange runs. The public fields are
 * read without that lock and must be set before Invoke starts.
 */
#include "sdk/core/HttpRequest.h"

#include <algorithm>
#include <cctype>
#include <stdexcept>

namespace vantor {
namespace {

bool IsBlank(const std::string& text) {
  // An empty text counts as blank, since all_of holds for an empty range. The unsigned char
  // parameter keeps bytes above 127 from reaching isspace as negative values, which is undefined.
  return std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isspace(c); });
}

}  // namespace

std::string HttpRequest::StatusName(long status) {
  static const std::pair<long, const char*> kNames[] = {
      {100, "Continue"},
      {101, "SwitchingProtocols"},
      {200, "OK"},
      {201, "Created"},
      {202, "Accepted"},
      {203, "NonAuthoritativeInformation"},
      {204, "NoContent"},
      {205, "ResetContent"},
      {206, "PartialContent"},
      {300, "MultipleChoices"},
      {301, "MovedPermanently"},
      {302, "Found"},
      {303, "SeeOther"},
      {304, "NotModified"},
      {305, "UseProxy"},
      {307, "TemporaryRedirect"},
      {308, "PermanentRedirect"},
      {400, "BadRequest"},
      {401, "Unauthorized"},
      {402, "PaymentRequired"},
      {403, "Forbidden"},
      {404, "NotFound"},
      {405, "MethodNotAllowed"},
      {406, "NotAcceptable"},
      {407, "ProxyAuthenticationRequired"},
      {408, "RequestTimeout"},
      {409, "Conflict"},
      {410, "Gone"},
      {411, "LengthRequired"},
      {412, "PreconditionFailed"},
      {413, "RequestEntityTooLarge"},
      {414, "RequestUriTooLong"},
      {415, "UnsupportedMediaType"},
      {416, "RequestedRangeNotSatisfiable"},
      {417, "ExpectationFailed"},
      {421, "MisdirectedRequest"},
      {422, "UnprocessableEntity"},
      {423, "Locked"},
      {424, "FailedDependency"},
      {426, "UpgradeRequired"},
      {428, "PreconditionRequired"},
      {429, "TooManyRequests"},
      {431, "RequestHeaderFieldsTooLarge"},
      {451, "UnavailableForLegalReasons"},
      {500, "InternalServerError"},
      {501, "NotImplemented"},
      {502, "BadGateway"},
      {503, "ServiceUnavailable"},
      {504, "GatewayTimeout"},
      {505, "HttpVersionNotSupported"},
      {506, "VariantAlsoNegotiates"},
      {507, "InsufficientStorage"},
      {508, "LoopDetected"},
      {510, "NotExtended"},
      {511, "NetworkAuthenticationRequired"},
  };
  for (const auto& [code, name] : kNames) {
    if (code == status) return name;
  }
  return std::to_string(status);
}

engine::HttpClient::Request HttpRequest::BuildRequest() const {
  engine::HttpClient::Request request;
  request.method = RequestType;
  request.url = URL;
  request.version = HttpVersion;
  // A server that takes long to answer may be busy; one that takes this long to accept is not there.
  request.connectTimeout = std::min(Timeout, kConnectTimeout);
  // With the default of 100,000 ms, connecting may take up to 10,000 ms; with a Timeout of 3,000
  // ms both limits are 3,000 ms.
  request.totalTimeout = Timeout;
  request.headers["Connection"] = "keep-alive";
  if (JsonBody && !IsBlank(*JsonBody)) request.SetJsonBody(*JsonBody);
  if (Headers) {
    // Copied last, so a caller's "Connection" entry replaces the keep-alive set above.
    for (const auto& [name, value] : *Headers) request.headers[name] = value;
  }
  return request;
}

void HttpRequest::Invoke() {
  try {
    // Sent before the mutex is taken, so Result and Exception do not block for the length of the
    // exchange.
    const auto response = engine::HttpClient::Send(BuildRequest());
    std::lock_guard guard(mutex_);
    if (response.transportFailed) {
      exception_ = std::make_exception_ptr(std::runtime_error(response.error));
    } else if (response.status >= 200 && response.status < 300) {
      result_ = response.body;
      // Set after the body is stored, so a thread that sees Done() as true finds Result() filled.
      isDone_ = true;
    } else {
      exception_ = std::make_exception_ptr(std::runtime_error(StatusName(response.status) + response.body));
    }
  } catch (...) {
    // Unwinding has already released the guard taken inside the try block, so locking again here
    // cannot deadlock.
    std::lock_guard guard(mutex_);
    exception_ = std::current_exception();
  }
}

std::optional<std::string> HttpRequest::InvokeAndGet() {
  Invoke();
  return Result();
}

std::exception_ptr HttpRequest::Exception() const {
  std::lock_guard guard(mutex_);
  return exception_;
}

std::optional<std::string> HttpRequest::Result() const {
  std::lock_guard guard(mutex_);
  return result_;
}

}  // namespace vantor

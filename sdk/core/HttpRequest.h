#pragma once

#include <atomic>
#include <chrono>
#include <map>
#include <mutex>
#include <optional>
#include <string>

#include "platform/HttpClient.h"
#include "sdk/core/VAction.h"

namespace vantor {

// One blocking HTTP exchange on the calling thread, through the engine's
// client (connections kept alive and reused). A 2xx reply's body becomes
// Result; any other status fails with the status name directly followed by
// the body (as NotFound<body>); a transport failure fails with its reason.
class HttpRequest : public StartAction {
 public:
  using Method = engine::HttpClient::Method;
  using Version = engine::HttpClient::Version;
  // The wait for a connection, whatever the request's time-out.
  static constexpr std::chrono::milliseconds kConnectTimeout{10'000};

  std::optional<std::map<std::string, std::string>> Headers;
  std::optional<std::string> JsonBody;
  Method RequestType = Method::Get;
  std::chrono::milliseconds Timeout{100'000};
  std::string URL;
  Version HttpVersion = Version::Http1_1;

  void Invoke() override;
  std::optional<std::string> InvokeAndGet();

  bool Done() const override { return isDone_.load(); }
  std::exception_ptr Exception() const override;
  // The reply body; nothing until a 2xx reply arrived.
  std::optional<std::string> Result() const;

  // The request the engine client is given (headers, body and time-outs applied).
  engine::HttpClient::Request BuildRequest() const;
  // The status code's name, as BadRequest for 400; the number for unknown codes.
  static std::string StatusName(long status);

 private:
  mutable std::mutex mutex_;
  std::exception_ptr exception_;
  std::optional<std::string> result_;
  std::atomic<bool> isDone_{false};
};

}  // namespace vantor

/*
 * Wraps analytics records in upload envelopes, posts them and checks the replies. Send leads to
 * TrySend, which takes the text from Body, posts it to the subclass's URL, strips the reply and
 * hands it to ValidateResponse. A failed post throws, while a reply that reports a rejection is
 * only logged. A batch nests the JSON texts of its envelopes as strings in one array.
 */
#include "sdk/analytics/LogWrapper.h"

#include <chrono>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "platform/Log.h"
#include "sdk/analytics/AnalyticConfig.h"
#include "sdk/analytics/BaseVantorLog.h"
#include "sdk/analytics/LogValue.h"
#include "sdk/core/HttpRequest.h"
#include "sdk/core/VDeviceInfoRepo.h"

namespace vantor {

std::string LogWrapper::StripControl(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  // The loop variable is unsigned so that UTF-8 bytes from 0x80 up pass the comparison; as signed
  // chars they would be negative and be dropped. Line ends go too, so "ok\r\n" becomes "ok" and
  // the exact comparison with kSuccessReply is not upset by them.
  for (unsigned char c : text) {
    if (c >= 0x20 && c != 0x7f) out.push_back(static_cast<char>(c));
  }
  return out;
}

void LogWrapper::Send() const {
  if (AnalyticConfigs::Instance()->vCoreAnalyticShouldNotSendLogToServer) return;
  TrySend();
}

std::string LogWrapper::Post(const std::string& body) const {
  const std::string url = URL();
  if (url.empty()) throw std::runtime_error("no upload address (offline)");
  HttpRequest request;
  request.RequestType = HttpRequest::Method::Post;
  request.URL = url;
  request.JsonBody = body;
  request.Timeout = std::chrono::seconds(60);
  request.HttpVersion = AnalyticConfigs::Instance()->vCoreAnalyticTestHttpV2 ? HttpRequest::Version::Http2
                                                                             : HttpRequest::Version::Http1_1;
  request.Invoke();
  // A stored error is rethrown before the reply is looked at, so the caller sees the real cause
  // and not the empty-reply error.
  if (auto error = request.Exception()) std::rethrow_exception(error);
  const auto reply = request.Result();
  // An empty success reply proves nothing was taken.
  if (!reply || reply->empty()) throw std::runtime_error("empty reply from " + url);
  return *reply;
}

void LogWrapper::TrySend() const { ValidateResponse(StripControl(Post(Body()))); }

DataWrapper::DataWrapper(std::string dataIn, std::int64_t clientSendTimeIn, std::string eventIn)
    : clientSendTime(clientSendTimeIn), event(std::move(eventIn)) {
  data = std::move(dataIn);
  const auto device = VDeviceInfoRepo::Get();
  packageName = device.PackageName;
  platform = device.Platform;
}

DataWrapper::DataWrapper(const IDataLog& log)
    : DataWrapper(ToJsonText(log.ToDictionary()), log.CreatedTime(), log.Event()) {}

std::string DataWrapper::URL() const { return AnalyticSetting("sdk.single_url"); }

std::string DataWrapper::ToJson() const {
  std::string out;
  out.reserve(data.size() + data.size() / 8 + 160);
  out += "{\"clientSendTime\":" + std::to_string(clientSendTime) + ",\"event\":";
  AppendJsonString(out, event);
  out += ",\"packageName\":";
  AppendJsonString(out, packageName);
  out += ",\"platform\":";
  AppendJsonString(out, platform);
  out += ",\"data\":";
  // The payload goes in as a string, not as a nested object: {"a":1} is written as "{\"a\":1}".
  AppendJsonString(out, data);
  out += ",\"URL\":";
  AppendJsonString(out, URL());
  out += '}';
  return out;
}

void DataWrapper::ValidateResponse(const std::string& response) const {
  if (response != kSuccessReply) {
    engine::Log::Error("{} has been sent failed with the response of: {}", event, response);
  }
}

std::string TestWrapper::URL() const { return AnalyticConfigs::Instance()->vCoreAnalyticTestingSingleUrl; }

template <class W>
void BatchWrapper::Join(const std::vector<W>& wrappers) {
  data = "[";
  // An empty list gives "[]"; two envelopes give two quoted strings with one comma between them.
  for (std::size_t i = 0; i < wrappers.size(); ++i) {
    if (i > 0) data += ',';
    AppendJsonString(data, wrappers[i].ToJson());
  }
  data += ']';
}

BatchWrapper::BatchWrapper(const std::vector<DataWrapper>& wrappers) { Join(wrappers); }
BatchWrapper::BatchWrapper(const std::vector<TestWrapper>& wrappers) { Join(wrappers); }

std::string BatchWrapper::URL() const { return AnalyticSetting("sdk.batch_url"); }

void BatchWrapper::ValidateResponse(const std::string& response) const {
  // With exceptions off, malformed text parses to a discarded value, which is not an object, so
  // such a reply logs nothing.
  const auto json = nlohmann::json::parse(response, nullptr, false);
  if (!json.is_object()) return;
  const auto errors = json.find("errors");
  if (errors == json.end() || !errors->is_array()) return;
  for (const auto& entry : *errors) {
    if (!entry.is_object()) continue;
    const auto text = [&entry](const char* key) {
      // A missing or non-string member yields an empty text, since get on another type would
      // throw.
      auto it = entry.find(key);
      return it != entry.end() && it->is_string() ? it->get<std::string>() : std::string();
    };
    engine::Log::Error("{} has been sent failed with the response of: {}", text("data"), text("exception"));
  }
}

std::string BatchTestWrapper::URL() const {
  return AnalyticConfigs::Instance()->vCoreAnalyticTestingBatchUrl;
}

}  // namespace vantor

/*
 * Fetches the A/B assignment for this launch and serves the typed blocks built from it.
 * VConfigInit schedules UpdateFromWeb as an action and waits frame by frame. The fetch builds a
 * JSON body from device, player and stored reply data, posts it, checks the answer, saves it
 * through VConfigRepo and clears the block cache, then raises the update event on the main thread.
 * Any failure ends in the Failed state with the stored reply still in use. Where gLocker and the
 * repository's mutex are both held, gLocker is taken first; keep that order to avoid a deadlock.
 */
#include "sdk/core/VantorConfig.h"

#include <atomic>
#include <nlohmann/json.hpp>
#include <variant>

#include "platform/Settings.h"
#include "sdk/core/Decimal.h"
#include "sdk/core/HttpRequest.h"
#include "sdk/core/VAction.h"
#include "sdk/core/VDeviceInfoRepo.h"
#include "sdk/core/VPlayerInfoRepo.h"
#include "sdk/core/VTime.h"
#include "sdk/core/VantorMain.h"

namespace vantor {
namespace {

using OrderedJson = nlohmann::ordered_json;

std::mutex gLocker;  // fetch state, reply save with cache clearing, the A/B text
ExecState gUpdateFromNet = ExecState::NotStarted;
std::optional<std::string> gAbTestString;

void SetState(ExecState state) {
  std::lock_guard guard(gLocker);
  gUpdateFromNet = state;
}

// Goes through text because the two JSON types differ; from here on members keep the order in
// which the dump wrote them.
OrderedJson ToOrdered(const Json& json) { return OrderedJson::parse(json.dump()); }

// The body's numbers are written as the records write theirs: doubles in their
// shortest form with a point or an exponent (2E-05), decimals with their own digits.
void WriteWire(std::string& out, const OrderedJson& json) {
  const auto text = [](const OrderedJson& j) {
    // The replace handler swaps invalid UTF-8 for the replacement character. The default handler
    // would throw, and one bad device name would then fail the whole fetch.
    return j.dump(-1, ' ', false, OrderedJson::error_handler_t::replace);
  };
  // Integers are not floats here, so they fall through to the last branch and are written without
  // a point.
  if (json.is_number_float()) {
    out += FormatDouble(json.get<double>());
  } else if (json.is_object()) {
    out += '{';
    bool first = true;
    for (const auto& [key, value] : json.items()) {
      if (!first) out += ',';
      first = false;
      // Wrapping the key in a JSON value gives it quotes and escapes.
      out += text(OrderedJson(key)) + ':';
      WriteWire(out, value);
    }
    out += '}';
  } else if (json.is_array()) {
    out += '[';
    for (std::size_t i = 0; i < json.size(); ++i) {
      if (i > 0) out += ',';
      WriteWire(out, json[i]);
    }
    out += ']';
  } else {
    out += text(json);
  }
}

// The request's "properties": members in order, a later one of the same name replacing the value.
class Properties {
 public:
  // A replaced member keeps its first position: setting a, b, then a again writes a before b, with
  // the new value for a. The search is linear, which suits the few dozen members a request has.
  void Set(const std::string& key, std::variant<OrderedJson, Decimal> value) {
    for (auto& member : members_) {
      if (member.first == key) {
        member.second = std::move(value);
        return;
      }
    }
    members_.emplace_back(key, std::move(value));
  }
  void Write(std::string& out) const {
    out += '{';
    for (std::size_t i = 0; i < members_.size(); ++i) {
      if (i > 0) out += ',';
      WriteWire(out, OrderedJson(members_[i].first));
      out += ':';
      // A Decimal is written straight from its own text, because passing it through a JSON double
      // could change its digits.
      if (const auto* decimal = std::get_if<Decimal>(&members_[i].second)) {
        out += decimal->ToString();
      } else {
        WriteWire(out, std::get<OrderedJson>(members_[i].second));
      }
    }
    out += '}';
  }

 private:
  std::vector<std::pair<std::string, std::variant<OrderedJson, Decimal>>> members_;
};

// The request body: the stored reply's assignment and the install's facts.
std::string BuildRequestBody() {
  const auto device = VDeviceInfoRepo::Get();
  // One snapshot serves the whole body, so the test name, test values and campaign data belong to
  // the same reply even if another is saved meanwhile.
  const auto response = VConfigRepo::Response();
  const std::int64_t firstLogin = VPlayerInfoRepo::FirstLogInMillis();
  const InAppData ltv = VPlayerInfoRepo::InApp::InAppLtv();

  OrderedJson testing = OrderedJson::object();
  for (const auto& [key, value] : response->TestingConfigs()) testing[key] = ToOrdered(value);

  Properties properties;
  properties.Set("platform", device.Platform);
  properties.Set("appversion", device.AppVersion);
  properties.Set("deviceId", device.DeviceId);
  properties.Set("deviceName", device.DeviceName);
  properties.Set("deviceOs", device.DeviceOs);
  properties.Set("firstLogin", firstLogin);
  properties.Set("installVersion", VPlayerInfoRepo::InstallVersion());
  properties.Set("accountId", VPlayerInfoRepo::AccountID());
  properties.Set("level", VPlayerInfoRepo::MaxPassedLevel());
  const auto adLtv = VPlayerInfoRepo::Ad::AdLtv();
  // An unknown value is sent as an explicit null, so the member is present either way.
  properties.Set("adLtv", adLtv ? OrderedJson(*adLtv) : OrderedJson(nullptr));
  properties.Set("interAdCount", VPlayerInfoRepo::Ad::AdCountOf(AdType::Interstitial));
  properties.Set("rewardAdCount", VPlayerInfoRepo::Ad::AdCountOf(AdType::Reward));
  properties.Set("inAppCount", VPlayerInfoRepo::InApp::InAppCount());
  properties.Set("inAppMax", ltv.max);
  properties.Set("inAppTotal", ltv.total);
  properties.Set("inAppCurrency", ltv.isoCurrencyCode);
  // Counts UTC day boundaries crossed, not full 24-hour spans. A first login at millisecond
  // 86399999 is on day 0, so one millisecond later, on day 1, the result is already 1.
  properties.Set("retentionDay",
                 VTime::DateSinceEpoch(VTime::CurrentTimeMillis()) - VTime::DateSinceEpoch(firstLogin));
  const Json selfDefined = VPlayerInfoRepo::SelfDefine::Properties();
  // These come last on purpose: a self-defined property with the name of a member above replaces
  // that member's value in place.
  for (const auto& [key, value] : selfDefined.items()) properties.Set(key, ToOrdered(value));

  // The outer object is joined by hand because Properties can hold Decimals, which a JSON tree has
  // no type for.
  std::string body = "{\"runningAbTesting\":";
  WriteWire(body,
            response->runningAbTesting ? OrderedJson(*response->runningAbTesting) : OrderedJson(nullptr));
  body += ",\"packageName\":";
  WriteWire(body, OrderedJson(device.PackageName));
  body += ",\"abTestingConfigs\":";
  WriteWire(body, testing);
  body += ",\"campaignMeta\":";
  WriteWire(body, ToOrdered(response->CampaignMeta()));
  body += ",\"properties\":";
  properties.Write(body);
  return body + "}";
}

bool IsBlankReply(const std::optional<std::string>& reply) {
  if (!reply) return true;
  // The four characters are JSON's whitespace, so a reply made up of them alone is as blank as a
  // missing one.
  return reply->find_first_not_of(" \t\r\n") == std::string::npos;
}

}  // namespace

VConcurrentDict<std::type_index, std::shared_ptr<const void>>& VantorConfig::Cache() {
  static VConcurrentDict<std::type_index, std::shared_ptr<const void>> cache;
  return cache;
}

// Joins the values under test in the order of the reply's test fields: a = "x" and b = 2 give
// "a:x_b:2". The first result is kept, even an empty one, so a reply stored later does not change
// the text until the next process.
std::string VantorConfig::AbTestingString() {
  std::lock_guard guard(gLocker);
  if (gAbTestString) return *gAbTestString;
  std::string text;
  for (const auto& [key, value] : VConfigRepo::TestingConfigs()) {
    text += key + ":" + (value.is_string() ? value.get<std::string>() : value.dump()) + "_";
  }
  // Drops the last separator. The check matters because pop_back on an empty string is undefined.
  if (!text.empty()) text.pop_back();
  gAbTestString = text;
  return text;
}

ExecState VantorConfig::UpdateFromNet() {
  std::lock_guard guard(gLocker);
  return gUpdateFromNet;
}

VEvent& VantorConfig::OnUpdateFromNet() {
  // Never destroyed: handlers held in other statics remove themselves at exit.
  static auto* event = new VEvent();
  return *event;
}

std::string VantorConfig::RequestUrl() {
  std::string base;
  try {
    base = engine::Settings::Current().GetString("sdk.ab_base_url");
  } catch (const std::exception&) {
    // A setting that cannot be read counts as offline, the same as an empty one.
    return {};
  }
  if (base.empty()) return {};
  while (!base.empty() && base.back() == '/') base.pop_back();
  // Trailing slashes were removed above because kRequestPath begins with its own.
  return base + kRequestPath;
}

void VantorConfig::UpdateFromWeb() {
  try {
    // The body is built inside the try, so an exception from any of the data sources also ends as
    // Failed instead of leaving the state at Processing.
    const std::string body = BuildRequestBody();
    SetState(ExecState::Processing);
    const std::string url = RequestUrl();
    if (url.empty()) throw std::runtime_error("no A/B service address (offline)");

    HttpRequest request;
    request.RequestType = HttpRequest::Method::Post;
    request.URL = url;
    request.JsonBody = body;
    request.Timeout = std::chrono::seconds(100);
    request.Invoke();
    // A transport error is thrown again here so that it meets the other failures in the handlers
    // below.
    if (auto error = request.Exception()) std::rethrow_exception(error);
    const auto reply = request.Result();
    // An empty or null reply would wipe the stored assignment; it counts as a failure.
    if (IsBlankReply(reply)) throw std::runtime_error("empty A/B reply");
    const auto json = JsonUtil::Parse(*reply);
    if (!json || json->is_null()) throw std::runtime_error("the A/B reply is not JSON");
    // The whole reply is checked before anything is stored; a member of the wrong type throws and
    // leaves the previous reply untouched.
    const ConfigResponse response = ConfigResponse::FromJson(*json);

    {
      std::lock_guard guard(gLocker);
      gUpdateFromNet = ExecState::Succeed;
      // Save must come before Clear. The other way round, a block requested in between would be
      // built from the old reply and stay cached. Both run under gLocker, so a caller that reads
      // Succeed from UpdateFromNet finds the new reply in place.
      VConfigRepo::Save(response);
      Cache().Clear();
    }
    // Raised after gLocker is released, since handlers may call UpdateFromNet or AbTestingString,
    // which lock it again.
    std::make_shared<MainThreadAction>([] { OnUpdateFromNet().Raise(); })->Invoke();
  } catch (const std::exception& e) {
    CoreLogger::Warning(e);
    SetState(ExecState::Failed);
  } catch (...) {
    SetState(ExecState::Failed);
  }
}

void VantorConfig::Install() {
  VantorMain::RegisterInitStep("VConfigInit", VantorMain::kConfigStepOrder,
                               [] { return std::make_unique<VConfigInit>(); });
  // The player record gets callbacks instead of values, so the texts are worked out when it asks
  // for them and not at installation.
  VPlayerInfoRepo::SetAbTestingSource([] { return RunningAbTesting(); },
                                      []() -> std::optional<std::string> { return AbTestingString(); });
}

void VantorConfig::ResetForTesting() {
  {
    std::lock_guard guard(gLocker);
    gUpdateFromNet = ExecState::NotStarted;
    gAbTestString.reset();
  }
  Cache().Clear();
  OnUpdateFromNet().Clear();
  VConfigRepo::ResetForTesting();
}

VRoutine VConfigInit::Init() {
  // One fetch per launch: a second run of the step reuses the first outcome.
  if (VantorConfig::UpdateFromNet() != ExecState::NotStarted) co_return;
  // Set before the action is scheduled, so a second run of the step that starts before the action
  // does already sees a fetch under way.
  SetState(ExecState::Processing);
  auto action = std::make_shared<UnitAction>([] { VantorConfig::UpdateFromWeb(); });
  action->Schedule();
  // Done stays false when the action threw; its exception ends the wait too.
  while (!action->Done() && !action->Exception()) co_yield VRoutine::NextFrame{};
}

}  // namespace vantor

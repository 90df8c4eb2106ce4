/*
 * Turns a configuration text into a JSON table and answers typed lookups on it. Loading tries the
 * given text first, then the built-in one, and the lookups read whichever table was kept. A
 * missing or mistyped field gives the fallback, false or an empty list, and so does a lookup made
 * before loading, because the table is then a JSON null.
 */
#include "events/common/EventTableHolder.h"

#include <limits>

#include "core/config/FirebaseServiceController.h"
#include "platform/JsonLimits.h"
#include "platform/Log.h"

namespace mk {

namespace {

// A bare number, string or null is valid JSON but counts as a failure here, because the lookups
// need an object or a list.
bool TryParse(const std::string& text, nlohmann::json& out) {
  out = engine::ParseUntrustedJson(text);
  return !out.is_discarded() && (out.is_object() || out.is_array());
}

}  // namespace

void EventTableHolder::Load() {
  auto* config = FirebaseServiceController::Instance();
  LoadFrom(config->GetText(key_), config->GetBuiltInText(key_));
}

void EventTableHolder::LoadFrom(const std::string& text, const std::string& builtIn) {
  nlohmann::json parsed;
  std::string broken;
  if (!TryParse(text, parsed)) {
    broken = "does not parse";
  } else if (limits_) {
    broken = limits_(parsed);
  }
  if (!broken.empty()) {
    engine::Log::Warning("[{}] table {}; using the built-in text", key_, broken);
    if (!TryParse(builtIn, parsed)) {
      engine::Log::Error("[{}] built-in table does not parse", key_);
      parsed = nlohmann::json::object();
    } else if (limits_) {
      // A built-in table that breaks the limits is logged but still kept, so a caller that depends
      // on the limits must check them again.
      if (const auto why = limits_(parsed); !why.empty())
        engine::Log::Error("[{}] built-in table {}", key_, why);
    }
  }
  table_ = std::move(parsed);
  loaded_ = true;
}

int EventTableHolder::Int(std::string_view field, int fallback) const {
  if (!table_.is_object()) return fallback;
  auto it = table_.find(field);
  if (it == table_.end() || !it->is_number()) return fallback;
  // A number beyond the range of an int (a remote table may hold 1e300) is no count.
  const double value = it->get<double>();
  // Written as a positive range test so that NaN fails it too. A fraction inside the range is cut
  // towards zero: 2.9 gives 2.
  if (!(value >= std::numeric_limits<int>::min() && value <= std::numeric_limits<int>::max()))
    return fallback;
  return it->is_number_float() ? static_cast<int>(value) : it->get<int>();
}

double EventTableHolder::Number(std::string_view field, double fallback) const {
  if (!table_.is_object()) return fallback;
  auto it = table_.find(field);
  return it != table_.end() && it->is_number() ? it->get<double>() : fallback;
}

bool EventTableHolder::Flag(std::string_view field) const {
  if (!table_.is_object()) return false;
  auto it = table_.find(field);
  return it != table_.end() && it->is_boolean() && it->get<bool>();
}

const nlohmann::json& EventTableHolder::List(std::string_view field) const {
  // Static because the method returns a reference, which must outlive the call.
  static const nlohmann::json kEmpty = nlohmann::json::array();
  if (table_.is_array()) return table_;
  if (!table_.is_object()) return kEmpty;
  auto it = table_.find(field);
  return it != table_.end() && it->is_array() ? *it : kEmpty;
}

}  // namespace mk

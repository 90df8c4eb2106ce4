/*
 * Turns event progress into preference values and back. Setters change the preference store, and
 * callers use Save to commit a group of changes together. List edits read the whole list, change
 * it and write it back as one string.
 */
#include "events/common/EventProgressStore.h"

#include <fmt/format.h>

#include <charconv>
#include <cstdlib>

#include "platform/PreferenceStore.h"

namespace mk {

namespace {
engine::PreferenceStore& Prefs() { return engine::PreferenceStore::Current(); }
}  // namespace

int EventProgressStore::GetInt(std::string_view key, int fallback) { return Prefs().GetInt(key, fallback); }
void EventProgressStore::SetInt(std::string_view key, int value) { Prefs().SetInt(key, value); }
std::string EventProgressStore::GetText(std::string_view key) { return Prefs().GetString(key, ""); }
void EventProgressStore::SetText(std::string_view key, std::string_view value) {
  Prefs().SetString(key, value);
}

// Text is tried first and the float is the fallback when the text is empty. Text that does not
// start with a number reads as 0.
double EventProgressStore::GetDouble(std::string_view key) {
  const std::string text = Prefs().GetString(key, "");
  if (text.empty()) return static_cast<double>(Prefs().GetFloat(key, 0.f));
  char* end = nullptr;
  const double value = std::strtod(text.c_str(), &end);
  return end == text.c_str() ? 0.0 : value;
}
// A float near 1.7 billion can only step by 128, too coarse for a time in seconds; the text form
// reads back as the same double.
void EventProgressStore::SetDouble(std::string_view key, double value) {
  Prefs().SetString(key, fmt::format("{}", value));
}

// The length n counts only when nothing is stored; a stored list comes back at its own length, so
// callers must not assume n entries.
std::vector<int> EventProgressStore::GetIntList(std::string_view key, int n) {
  const std::string text = Prefs().GetString(key, "");
  if (text.empty()) return std::vector<int>(static_cast<std::size_t>(std::max(n, 0)), 0);
  std::vector<int> list;
  std::size_t start = 0;
  while (start <= text.size()) {
    const std::size_t comma = std::min(text.find(',', start), text.size());
    // Empty pieces are skipped and unreadable ones become 0: "3,,x,7" gives 3, 0, 7.
    if (comma > start) {
      int value = 0;
      const auto [ptr, ec] = std::from_chars(text.data() + start, text.data() + comma, value);
      list.push_back(ec == std::errc() ? value : 0);
    }
    start = comma + 1;
  }
  return list;
}

void EventProgressStore::SetIntList(std::string_view key, const std::vector<int>& list) {
  std::string text;
  for (std::size_t i = 0; i < list.size(); ++i) {
    if (i) text += ',';
    text += std::to_string(list[i]);
  }
  Prefs().SetString(key, text);
}

// With nothing stored, n of 3, index 4 and value 1 write "0,0,0,0,1". A negative index is ignored.
void EventProgressStore::SetEntry(std::string_view key, int n, int index, int value) {
  if (index < 0) return;
  auto list = GetIntList(key, n);
  if (static_cast<int>(list.size()) <= index) list.resize(static_cast<std::size_t>(index) + 1, 0);
  list[static_cast<std::size_t>(index)] = value;
  SetIntList(key, list);
}

void EventProgressStore::ResetList(std::string_view key, int n) {
  SetIntList(key, std::vector<int>(static_cast<std::size_t>(std::max(n, 0)), 0));
}

bool EventProgressStore::Save() { return Prefs().Save(); }

}  // namespace mk

/*
 * Holds the scheduled, delivered and cancelled notifications in memory and mirrors them to a JSON
 * file. Awake picks the presenter and loads the file, Update moves due entries from scheduled to
 * delivered, and LateUpdate writes the file if something changed. Channels are written as well but
 * not read back, so they have to be registered again in each run.
 */
#include "core/notifications/LocalNotificationManager.h"

#include <fmt/format.h>

#include <algorithm>
#include <chrono>
#include <limits>
#include <nlohmann/json.hpp>
#include <type_traits>

#include "platform/AtomicFile.h"
#include "platform/CommandLine.h"
#include "platform/DataFolder.h"
#include "platform/JsonLimits.h"
#include "platform/LocalClock.h"
#include "platform/Log.h"

namespace mk {
namespace {

// Written by replace-and-rename: on the list of files the start clears.
const engine::ReplacedFile kListed{LocalNotificationManager::kFileName};

using Json = nlohmann::json;
using LocalTime = engine::LocalClock::LocalTime;

// A function-local static exists from its first use, so a presenter can be installed at any point
// of the start. The reference lets both the setter and Awake replace the shared pointer.
std::shared_ptr<INotificationPresenter>& DefaultPresenter() {
  static std::shared_ptr<INotificationPresenter> presenter;
  return presenter;
}

std::string TimeText(LocalTime time) {
  const auto day = std::chrono::floor<std::chrono::days>(time);
  const std::chrono::year_month_day date{day};
  // Fractions of a second are dropped: 09:07:30.250 is stored as 09:07:30, so a delivery time can
  // come back slightly earlier after a restart.
  const std::chrono::hh_mm_ss clock{std::chrono::floor<std::chrono::seconds>(time - day)};
  return fmt::format("{:04}-{:02}-{:02} {:02}:{:02}:{:02}", static_cast<int>(date.year()),
                     static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()),
                     clock.hours().count(), clock.minutes().count(), clock.seconds().count());
}

Json ToJson(const GameNotification& n) {
  Json j = {{"id", n.id},
            {"title", n.title},
            {"body", n.body},
            {"group", n.group},
            {"deliveryTime", TimeText(n.deliveryTime)},
            {"smallIcon", n.smallIcon},
            {"largeIcon", n.largeIcon},
            {"reschedule", n.reschedule}};
  j["badgeNumber"] = n.badgeNumber ? Json(*n.badgeNumber) : Json(nullptr);
  return j;
}

// A field of a stored notification: absent gives the default, another type
// makes the whole entry unreadable.
template <class T>
bool Field(const Json& j, const char* key, T& out) {
  const auto it = j.find(key);
  // An explicit null counts as absent and leaves `out` untouched. badgeNumber needs this, since
  // ToJson writes null for a notification without a badge.
  if (it == j.end() || it->is_null()) return true;
  if constexpr (std::is_same_v<T, std::string>) {
    if (!it->is_string()) return false;
  } else if constexpr (std::is_same_v<T, bool>) {
    if (!it->is_boolean()) return false;
  } else {
    // The range is tested first because get<int> narrows without a check: 4294967297 would turn
    // into 1 and pass for another notification's id.
    if (!it->is_number_integer() || *it < std::numeric_limits<int>::min() ||
        *it > std::numeric_limits<int>::max())
      return false;
  }
  out = it->get<T>();
  return true;
}

std::optional<GameNotification> FromJson(const Json& j) {
  if (!j.is_object()) return std::nullopt;
  std::string when;
  if (!Field(j, "deliveryTime", when)) return std::nullopt;
  auto time = engine::ParseLocalDateTime(when);
  if (!time || !j.contains("id")) return std::nullopt;
  GameNotification n;
  int badge = 0;
  const bool read = Field(j, "id", n.id) && Field(j, "title", n.title) && Field(j, "body", n.body) &&
                    Field(j, "group", n.group) && Field(j, "smallIcon", n.smallIcon) &&
                    Field(j, "largeIcon", n.largeIcon) && Field(j, "reschedule", n.reschedule) &&
                    Field(j, "badgeNumber", badge);
  // Field accepts a null id and would leave it at 0, so the type is tested once more here. The
  // lookup relies on the contains test above, as a const Json must not be indexed with a missing
  // key.
  if (!read || !j["id"].is_number_integer()) return std::nullopt;
  n.deliveryTime = std::chrono::time_point_cast<engine::LocalClock::Milliseconds>(*time);
  // After Field, a badge of 0 may mean a stored 0, a null or no key at all. Looking at the key
  // again keeps the last two as "no badge".
  if (j.contains("badgeNumber") && !j["badgeNumber"].is_null()) n.badgeNumber = badge;
  return n;
}

// The entries of one stored list; each that cannot be read is left out alone.
template <class Read>
void EachEntry(const Json& root, const char* key, Read read) {
  const auto it = root.find(key);
  // A missing list, or a value that is not an array, counts as an empty list and does not spoil
  // the others.
  if (it == root.end() || !it->is_array()) return;
  for (const Json& entry : *it) read(entry);
}

}  // namespace

void LocalNotificationManager::SetDefaultPresenter(std::shared_ptr<INotificationPresenter> presenter) {
  DefaultPresenter() = std::move(presenter);
}

std::filesystem::path LocalNotificationManager::File() { return engine::DataFolder::File(kFileName); }

void LocalNotificationManager::Awake() {
  if (!DefaultPresenter()) DefaultPresenter() = std::make_shared<LibnotifyPresenter>();
  // The manager keeps its own share of the presenter, so a later SetDefaultPresenter affects
  // managers that wake afterwards, not this one.
  presenter_ = DefaultPresenter();
  Load();
}

void LocalNotificationManager::Load() {
  const auto text = engine::ReadFile(File());
  if (!text) return;
  auto schedule = ReadSchedule(*text, engine::LocalClock::Current().Now());
  if (!schedule) {
    engine::Log::Warning("{} cannot be read; starting with an empty schedule", File().string());
    return;
  }
  // Loading does not set dirty_. Entries just moved from scheduled to delivered reach the file
  // with the next change; until then another load would sort them the same way.
  scheduled_ = std::move(schedule->scheduled);
  delivered_ = std::move(schedule->delivered);
  cancelled_ = std::move(schedule->cancelled);
}

std::optional<LocalNotificationManager::StoredSchedule> LocalNotificationManager::ReadSchedule(
    std::string_view text, LocalTime now) {
  const Json root = engine::ParseUntrustedJson<Json>(text);
  if (!root.is_object()) return std::nullopt;
  StoredSchedule schedule;
  int unreadable = 0;
  EachEntry(root, "scheduled", [&](const Json& entry) {
    auto n = FromJson(entry);
    if (!n) {
      ++unreadable;
      return;
    }
    // What fell due while the game was closed is in the tray already.
    (n->deliveryTime <= now ? schedule.delivered : schedule.scheduled).push_back(std::move(*n));
  });
  // Runs after the scheduled list, so notices that fell due while the game was closed stand ahead
  // of the previously delivered ones.
  EachEntry(root, "delivered", [&](const Json& entry) {
    if (auto n = FromJson(entry)) {
      schedule.delivered.push_back(std::move(*n));
    } else {
      ++unreadable;
    }
  });
  // Ids of another type or outside the range of int are skipped without being counted in the
  // warning below.
  EachEntry(root, "cancelled", [&](const Json& id) {
    if (id.is_number_integer() && id >= std::numeric_limits<int>::min() &&
        id <= std::numeric_limits<int>::max())
      schedule.cancelled.push_back(id.get<int>());
  });
  if (unreadable > 0)
    engine::Log::Warning("{} stored notification(s) cannot be read and are left out", unreadable);
  return schedule;
}

void LocalNotificationManager::Store() { dirty_ = true; }

void LocalNotificationManager::LateUpdate() {
  if (dirty_) Flush();
}

void LocalNotificationManager::OnApplicationQuit() {
  if (dirty_) Flush();
}

// Catches a change made after the last LateUpdate. If quitting has already flushed it, dirty_ is
// false and nothing is written twice.
void LocalNotificationManager::OnDestroy() {
  if (dirty_) Flush();
}

void LocalNotificationManager::Flush() {
  dirty_ = false;
  // The file is rebuilt whole from memory, so a stored entry that could not be read at load
  // disappears from disk with the first write.
  Json root = {{"channels", Json::array()},
               {"scheduled", Json::array()},
               {"delivered", Json::array()},
               {"cancelled", cancelled_}};
  for (const auto& c : channels_) {
    root["channels"].push_back({{"id", c.id},
                                {"name", c.name},
                                {"description", c.description},
                                {"showsBadge", c.showsBadge},
                                {"usesLight", c.usesLight},
                                {"vibrates", c.vibrates},
                                {"vibrationPattern", c.vibrationPattern},
                                {"importance", c.importance},
                                {"visibility", c.visibility},
                                {"style", c.style}});
  }
  for (const auto& n : scheduled_) root["scheduled"].push_back(ToJson(n));
  for (const auto& n : delivered_) root["delivered"].push_back(ToJson(n));
  if (!engine::DataFolder::Ensure()) return;
  // dump throws on text that is not valid UTF-8, so titles, bodies and channel texts must be
  // UTF-8.
  engine::WriteFileAtomically(File(), root.dump(1));
}

void LocalNotificationManager::RegisterChannel(const NotificationChannel& channel) {
  auto it =
      std::find_if(channels_.begin(), channels_.end(), [&](const auto& c) { return c.id == channel.id; });
  if (it != channels_.end()) {
    *it = channel;
  } else {
    channels_.push_back(channel);
  }
  Store();
}

std::optional<GameNotification> LocalNotificationManager::CreateNotification() const {
  if (!canCreateNotifications) return std::nullopt;
  return GameNotification{};
}

void LocalNotificationManager::Schedule(const GameNotification& notification) {
  // Loading does not check for repeated ids, so all matches are removed, not just the first. The
  // new entry goes to the end, which makes notices due in the same frame go out in the order they
  // were scheduled, not by time.
  std::erase_if(scheduled_, [&](const auto& n) { return n.id == notification.id; });
  scheduled_.push_back(notification);
  Store();
}

void LocalNotificationManager::CancelNotification(int id) {
  std::erase_if(scheduled_, [id](const auto& n) { return n.id == id; });
  // A record, not a filter: nothing here consults it, so a cancelled id can be scheduled again,
  // and an id cancelled twice is listed twice. With 50 ids recorded, the next cancel drops the
  // oldest.
  cancelled_.push_back(id);
  if (cancelled_.size() > kCancelledKept) cancelled_.erase(cancelled_.begin());
  Store();
}

void LocalNotificationManager::DismissAllDisplayedNotifications() {
  delivered_.clear();
  Store();
}

const GameNotification* LocalNotificationManager::FindScheduled(int id) const {
  auto it = std::find_if(scheduled_.begin(), scheduled_.end(), [id](const auto& n) { return n.id == id; });
  // The pointer leads into the vector and holds only until scheduled_ next changes, be it through
  // Schedule, CancelNotification or a delivery in Update.
  return it == scheduled_.end() ? nullptr : &*it;
}

void LocalNotificationManager::Update() {
  const LocalTime now = engine::LocalClock::Current().Now();
  // Due entries are taken out of scheduled_ before anything is called. onNotificationDelivered may
  // schedule or cancel, which would invalidate an iterator still walking that list.
  std::vector<GameNotification> due;
  for (auto it = scheduled_.begin(); it != scheduled_.end();) {
    if (it->deliveryTime <= now) {
      due.push_back(std::move(*it));
      it = scheduled_.erase(it);
    } else {
      ++it;
    }
  }
  if (due.empty()) return;
  for (const auto& n : due) {
    if (presenter_) presenter_->Show(n.title, n.body, n.largeIcon);
    // Recorded before the callback, which therefore finds the notice in Delivered(). `n` belongs
    // to the local list, so it stays valid even if the callback clears delivered_.
    delivered_.push_back(n);
    if (onNotificationDelivered) onNotificationDelivered(n);
  }
  Store();
}

}  // namespace mk

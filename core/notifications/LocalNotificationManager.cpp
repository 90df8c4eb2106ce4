#include "core/notifications/LocalNotificationManager.h"

#include <fmt/format.h>

#include <algorithm>
#include <chrono>
#include <nlohmann/json.hpp>

#include "platform/AtomicFile.h"
#include "platform/CommandLine.h"
#include "platform/DataFolder.h"
#include "platform/JsonLimits.h"
#include "platform/LocalClock.h"
#include "platform/Log.h"

namespace mk {
namespace {

using Json = nlohmann::json;
using LocalTime = engine::LocalClock::LocalTime;

std::shared_ptr<INotificationPresenter>& DefaultPresenter() {
  static std::shared_ptr<INotificationPresenter> presenter;
  return presenter;
}

std::string TimeText(LocalTime time) {
  const auto day = std::chrono::floor<std::chrono::days>(time);
  const std::chrono::year_month_day date{day};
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

std::optional<GameNotification> FromJson(const Json& j) {
  if (!j.is_object()) return std::nullopt;
  auto time = engine::ParseLocalDateTime(j.value("deliveryTime", std::string()));
  if (!time || !j.contains("id") || !j["id"].is_number_integer()) return std::nullopt;
  GameNotification n;
  n.id = j["id"].get<int>();
  n.title = j.value("title", std::string());
  n.body = j.value("body", std::string());
  n.group = j.value("group", std::string());
  n.deliveryTime = std::chrono::time_point_cast<engine::LocalClock::Milliseconds>(*time);
  n.smallIcon = j.value("smallIcon", std::string());
  n.largeIcon = j.value("largeIcon", std::string());
  n.reschedule = j.value("reschedule", false);
  if (j.contains("badgeNumber") && j["badgeNumber"].is_number_integer())
    n.badgeNumber = j["badgeNumber"].get<int>();
  return n;
}

}  // namespace

void LocalNotificationManager::SetDefaultPresenter(std::shared_ptr<INotificationPresenter> presenter) {
  DefaultPresenter() = std::move(presenter);
}

std::filesystem::path LocalNotificationManager::File() { return engine::DataFolder::File(kFileName); }

void LocalNotificationManager::Awake() {
  if (!DefaultPresenter()) DefaultPresenter() = std::make_shared<LibnotifyPresenter>();
  presenter_ = DefaultPresenter();
  Load();
}

void LocalNotificationManager::Load() {
  const auto text = engine::ReadFile(File());
  if (!text) return;
  const Json root = engine::ParseUntrustedJson<Json>(*text);
  if (!root.is_object()) {
    engine::Log::Warning("{} cannot be read; starting with an empty schedule", File().string());
    return;
  }
  const LocalTime now = engine::LocalClock::Current().Now();
  for (const Json& entry : root.value("scheduled", Json::array())) {
    auto n = FromJson(entry);
    if (!n) continue;
    // What fell due while the game was closed is in the tray already.
    (n->deliveryTime <= now ? delivered_ : scheduled_).push_back(std::move(*n));
  }
  for (const Json& entry : root.value("delivered", Json::array())) {
    if (auto n = FromJson(entry)) delivered_.push_back(std::move(*n));
  }
  for (const Json& id : root.value("cancelled", Json::array())) {
    if (id.is_number_integer()) cancelled_.push_back(id.get<int>());
  }
}

void LocalNotificationManager::Store() { dirty_ = true; }

void LocalNotificationManager::LateUpdate() {
  if (dirty_) Flush();
}

void LocalNotificationManager::OnApplicationQuit() {
  if (dirty_) Flush();
}

void LocalNotificationManager::OnDestroy() {
  if (dirty_) Flush();
}

void LocalNotificationManager::Flush() {
  dirty_ = false;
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
  std::erase_if(scheduled_, [&](const auto& n) { return n.id == notification.id; });
  scheduled_.push_back(notification);
  Store();
}

void LocalNotificationManager::CancelNotification(int id) {
  std::erase_if(scheduled_, [id](const auto& n) { return n.id == id; });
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
  return it == scheduled_.end() ? nullptr : &*it;
}

void LocalNotificationManager::Update() {
  const LocalTime now = engine::LocalClock::Current().Now();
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
    delivered_.push_back(n);
    if (onNotificationDelivered) onNotificationDelivered(n);
  }
  Store();
}

}  // namespace mk

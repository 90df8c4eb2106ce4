/*
 * Sends notices to the desktop through function pointers looked up in libnotify at run time. The
 * constructor does the whole setup and raises ready_ as its last step, so an early return on any
 * failure leaves Show doing nothing.
 */
#include "core/notifications/NotificationPresenter.h"

#include <dlfcn.h>

#include <cstdlib>

#include "platform/Log.h"

namespace mk {

// The few libnotify and GLib entry points used, declared by hand: the game
// does not compile against their headers.
struct LibnotifyPresenter::Api {
  // Must match GLib's own layout field by field, because Show reads message through a pointer that
  // the library fills.
  struct GError {
    unsigned domain;
    int code;
    char* message;
  };
  using Init = int (*)(const char*);
  using New = void* (*)(const char*, const char*, const char*);
  using ShowFn = int (*)(void*, GError**);
  using Unref = void (*)(void*);
  using ErrorFree = void (*)(GError*);

  Init init = nullptr;
  New create = nullptr;
  ShowFn show = nullptr;
  Unref unref = nullptr;
  ErrorFree errorFree = nullptr;
};

LibnotifyPresenter::LibnotifyPresenter() : api_(std::make_unique<Api>()) {
  const char* bus = std::getenv("DBUS_SESSION_BUS_ADDRESS");
  if (!bus || !*bus) return;
  library_ = dlopen("libnotify.so.4", RTLD_NOW | RTLD_LOCAL);
  if (!library_) {
    engine::Log::Debug("desktop notifications are off: libnotify.so.4 is not installed");
    return;
  }
  api_->init = reinterpret_cast<Api::Init>(dlsym(library_, "notify_init"));
  api_->create = reinterpret_cast<Api::New>(dlsym(library_, "notify_notification_new"));
  api_->show = reinterpret_cast<Api::ShowFn>(dlsym(library_, "notify_notification_show"));
  // This function and the next belong to GLib's libraries; dlsym finds them because it also
  // searches the dependencies of the handle.
  api_->unref = reinterpret_cast<Api::Unref>(dlsym(library_, "g_object_unref"));
  api_->errorFree = reinterpret_cast<Api::ErrorFree>(dlsym(library_, "g_error_free"));
  // errorFree is not required here, since Show tests it before use.
  if (!api_->init || !api_->create || !api_->show || !api_->unref) {
    engine::Log::Warning("desktop notifications are off: libnotify.so.4 lacks the expected functions");
    return;
  }
  ready_ = api_->init("Marigold Kitchen") != 0;
}

// The library stays loaded for the run: GLib's type system cannot be unloaded.
LibnotifyPresenter::~LibnotifyPresenter() = default;

void LibnotifyPresenter::Show(const std::string& title, const std::string& body, const std::string& icon) {
  if (!ready_) return;
  void* notice = api_->create(title.c_str(), body.c_str(), icon.empty() ? nullptr : icon.c_str());
  if (!notice) return;
  // GLib expects the error pointer to be null before the call and sets it only on failure.
  Api::GError* error = nullptr;
  if (!api_->show(notice, &error) && error) {
    engine::Log::Warning("desktop notification not shown: {}", error->message ? error->message : "");
    if (api_->errorFree) api_->errorFree(error);
  }
  // Releases the reference that create returned, whether or not the notice was shown.
  api_->unref(notice);
}

}  // namespace mk

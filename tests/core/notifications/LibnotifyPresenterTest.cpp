#include <dlfcn.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <optional>
#include <string>

#include "core/notifications/NotificationPresenter.h"

namespace mk {
namespace {

// Sets an environment variable for the scope of a test.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const char* value) : name_(name) {
    if (const char* old = getenv(name)) old_ = old;
    if (value) {
      setenv(name, value, 1);
    } else {
      unsetenv(name);
    }
  }
  ~ScopedEnv() {
    if (old_) {
      setenv(name_, old_->c_str(), 1);
    } else {
      unsetenv(name_);
    }
  }

 private:
  const char* name_;
  std::optional<std::string> old_;
};

TEST(LibnotifyPresenter, WithoutASessionBusItShowsNothing) {
  ScopedEnv bus("DBUS_SESSION_BUS_ADDRESS", nullptr);
  LibnotifyPresenter presenter;
  EXPECT_FALSE(presenter.IsAvailable());
  presenter.Show("title", "body", "icon_big");
}

// A bus that cannot be reached makes the show fail cleanly, through the library's own error.
TEST(LibnotifyPresenter, UnreachableBusFailsCleanly) {
  void* probe = dlopen("libnotify.so.4", RTLD_NOW | RTLD_LOCAL);
  if (!probe) GTEST_SKIP() << "libnotify.so.4 is not installed";
  dlclose(probe);
  ScopedEnv bus("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/mk-test-bus");
  LibnotifyPresenter presenter;
  presenter.Show("Marigold", "Let's bake!", "");
  presenter.Show("Marigold", "again", "icon_big");
}

}  // namespace
}  // namespace mk

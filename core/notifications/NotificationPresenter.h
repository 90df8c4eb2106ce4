#pragma once

#include <memory>
#include <string>

namespace mk {

// Shows a notice on the desktop while the game runs.
class INotificationPresenter {
 public:
  virtual ~INotificationPresenter() = default;
  virtual void Show(const std::string& title, const std::string& body, const std::string& icon) = 0;
};

// Shows nothing: the headless backend's presenter.
class SilentNotificationPresenter final : public INotificationPresenter {
 public:
  void Show(const std::string&, const std::string&, const std::string&) override {}
};

// The desktop's notification service through libnotify, loaded at run time
// so the game builds and runs without it. Without the library or a session
// bus it shows nothing.
class LibnotifyPresenter final : public INotificationPresenter {
 public:
  LibnotifyPresenter();
  ~LibnotifyPresenter() override;
  LibnotifyPresenter(const LibnotifyPresenter&) = delete;
  LibnotifyPresenter& operator=(const LibnotifyPresenter&) = delete;

  void Show(const std::string& title, const std::string& body, const std::string& icon) override;
  bool IsAvailable() const { return ready_; }

 private:
  struct Api;
  void* library_ = nullptr;
  std::unique_ptr<Api> api_;
  bool ready_ = false;
};

}  // namespace mk

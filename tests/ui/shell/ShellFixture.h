/*
 * Builds the interface shell over a loaded store, so that tests can act on the hub and top bar and
 * count the resulting effect objects and analytics events. Construction runs from the UI runtime
 * through the message bus to the HUD, then two frames, and only then are the hub and bar looked
 * up.
 */
#pragma once

#include <memory>

#include "core/messaging/MessageManager.h"
#include "core/registry/ResourceHelper.h"
#include "core/store/StoreFixture.h"
#include "platform/ui/UiRuntime.h"
#include "ui/hub/HudScene.h"
#include "ui/hub/UIController.h"
#include "ui/popup/BasePanel.h"
#include "ui/topbar/TopBarController.h"

namespace mk::testing {

// A loaded data store, the message bus and the interface shell of one game
// scene, in an application with the interface toolkit.
class ShellFixture : public StoreFixture {
 public:
  explicit ShellFixture(bool mergeScreen = true) {
    ui_ = std::make_unique<engine::ui::UiRuntime>(*app_);
    BasePanel::ClearStack();
    engine::GameObject::Create("MessageManager")->AddComponent<MessageManager>();
    BuildHud(mergeScreen);
    app_->RunFrames(2);
    hub_ = UIController::Current();
    bar_ = TopBarController::Current();
  }
  ~ShellFixture() override {
    BasePanel::ClearStack();
    app_.reset();
    ui_.reset();
  }

  int Tokens(const char* name) const {
    int n = 0;
    auto* layer = hub_->EffectLayer();
    for (int i = 0; i < layer->ChildCount(); ++i) n += layer->Child(i)->name() == name;
    return n;
  }
  // An event without an item_name adds nothing; one whose item_name is not a string makes std::get
  // throw.
  int Earned(const std::string& source) const {
    int n = 0;
    for (const auto& e : analytics_->events) {
      const auto* item = e.Find("item_name");
      n += e.name == "earn_virtual_currency" && item && std::get<std::string>(*item) == source;
    }
    return n;
  }

  // As a member initializer this loads the data before the constructor body builds any interface.
  DataController& data_ = Loaded();
  std::unique_ptr<engine::ui::UiRuntime> ui_;
  UIController* hub_ = nullptr;
  TopBarController* bar_ = nullptr;
};

}  // namespace mk::testing

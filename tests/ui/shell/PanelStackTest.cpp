/*
 * Exercises the popup stack and closing rules of BasePanel with a bare panel subclass, in a loaded
 * store with a UI runtime. The tests open panels through the fixture, close or hide them directly
 * or by the Escape key, then compare the stack, the showPopup flag and the close counts. The stack
 * is static and so shared between tests, which is why the fixture empties it on both sides of a
 * test. A closed panel leaves the stack at once, but its object goes only after further frames
 * have run.
 */
#include <gtest/gtest.h>

#include "core/store/StoreFixture.h"
#include "platform/ui/Input.h"
#include "platform/ui/UiRuntime.h"
#include "ui/popup/BasePanel.h"

namespace mk {
namespace {

// Counts how often its close button's action ran.
class CountingPanel final : public BasePanel {
 public:
  int closes = 0;
  void OnClickClose() override {
    ++closes;
    Close();
  }
};

class PanelStackTest : public testing::StoreFixture {
 public:
  PanelStackTest() {
    ui_ = std::make_unique<engine::ui::UiRuntime>(*app_);
    BasePanel::ClearStack();
    data_.showPopup = false;
  }
  // The static stack would otherwise carry raw pointers to this test's panels into the next one.
  ~PanelStackTest() override {
    BasePanel::ClearStack();
    ui_.reset();
  }

  // Raises showPopup itself after OnShow, so a later false reading shows that closing cleared it.
  // The pointer returned is good only until the closed panel's object is destroyed.
  CountingPanel* Open(const char* name, PanelType type = PanelType::none) {
    auto* panel = engine::GameObject::Create(name)->AddComponent<CountingPanel>();
    panel->OnShow(type);
    data_.showPopup = true;
    return panel;
  }
  std::vector<BasePanel*> Stack() { return BasePanel::Stack(); }
  // Press and release both come before the single frame, so one call can close one popup at the
  // most.
  void PressEscape() {
    engine::ui::Input::KeyDown(engine::ui::KeyCode::Escape);
    engine::ui::Input::KeyUp(engine::ui::KeyCode::Escape);
    app_->RunFrames(1);
  }

  DataController& data_ = Loaded();
  std::unique_ptr<engine::ui::UiRuntime> ui_;
};

TEST_F(PanelStackTest, ClosingRemovesOnlyThatPanelAndClearsTheOneFlag) {
  auto* first = Open("First", PanelType::setting);
  auto* second = Open("Second", PanelType::RateUsController);
  EXPECT_TRUE(BasePanel::IsShowing(PanelType::RateUsController));
  first->Close();
  EXPECT_EQ(Stack(), std::vector<BasePanel*>{second});
  // One flag, not a count: it is clear although the second popup still shows.
  EXPECT_FALSE(data_.showPopup);
  EXPECT_EQ(BasePanel::GetCurrentBasePanel(), second);
}

TEST_F(PanelStackTest, ATutorialOnTopKeepsItsPlaceAndHidingAnUnshownPanelTakesNothing) {
  auto* below = Open("Below");
  auto* tutorial = Open("Tutorial", PanelType::Tutorial);
  auto* rate = Open("RateUs", PanelType::RateUsController);
  // The rating popup opened over a tutorial is not pushed, so hiding it has nothing to remove.
  EXPECT_EQ(Stack(), (std::vector<BasePanel*>{below, tutorial}));
  rate->OnHide();
  EXPECT_EQ(Stack(), (std::vector<BasePanel*>{below, tutorial}));
  auto* stranger = engine::GameObject::Create("Stranger")->AddComponent<CountingPanel>();
  stranger->OnHide();
  EXPECT_EQ(Stack(), (std::vector<BasePanel*>{below, tutorial}));
  // The back key leaves a tutorial alone.
  PressEscape();
  EXPECT_EQ(Stack().size(), 2u);
  tutorial->OnHide();
  EXPECT_EQ(Stack(), std::vector<BasePanel*>{below});
}

TEST_F(PanelStackTest, APopupClosesOnceAndIsGoneHalfASecondLater) {
  auto* panel = Open("Once");
  // The Ref reads as null once the panel is destroyed, where the raw pointer would dangle. The
  // checks stand at 0.4 s and 0.6 s, either side of the half second.
  engine::Ref<CountingPanel> ref(panel);
  panel->Close();
  panel->Close();
  EXPECT_TRUE(panel->IsClosing());
  app_->RunFor(0.4);
  EXPECT_TRUE(ref.Get());
  app_->RunFor(0.2);
  EXPECT_FALSE(ref.Get());
  EXPECT_TRUE(Stack().empty());
}

TEST_F(PanelStackTest, EscapeClosesTheTopPopupThroughItsCloseButtonOneAFrame) {
  auto* first = Open("First");
  auto* second = Open("Second");
  app_->RunFrames(1);
  PressEscape();
  EXPECT_EQ(second->closes, 1);
  EXPECT_EQ(first->closes, 0);
  EXPECT_EQ(Stack(), std::vector<BasePanel*>{first});
  PressEscape();
  EXPECT_EQ(first->closes, 1);
  EXPECT_TRUE(Stack().empty());
  app_->RunFor(0.6);
  PressEscape();  // nothing open: nothing happens
  EXPECT_TRUE(Stack().empty());
}

}  // namespace
}  // namespace mk

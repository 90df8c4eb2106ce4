// The daily-order info popup and the tutorial its first close leads into.

#include <gtest/gtest.h>

#include "platform/render/Backend.h"
#include "progression/ProgressionFixture.h"
#include "progression/daily/InfoDailyTaskController.h"
#include "progression/tutorial/TutorialCatalogue.h"
#include "ui/popup/BasePanel.h"

namespace mk {
namespace {

class InfoDailyTaskTest : public testing::ProgressionFixture {
 public:
  InfoDailyTaskTest() { backend_ = engine::render::MakeHeadlessBackend(1080, 1920); }
  // The catalogue and the panel stack are static. The test's own entry captures a local counter,
  // so the built-in entries must be put back before another test starts a tutorial.
  ~InfoDailyTaskTest() override {
    TutorialCatalogue::RegisterBuiltIn();
    BasePanel::ClearStack();
  }
  std::unique_ptr<engine::render::Backend> backend_;
};

TEST_F(InfoDailyTaskTest, TheFirstCloseStartsTheFollowUpTutorialOnceAndWithoutATemplateNothingIsRecorded) {
  const char* id = InfoDailyTaskController::kFollowUpTutorial;
  TutorialCatalogue::Register(id, nullptr);  // an id the catalogue knows no template for
  InfoDailyTaskController::Spawn()->OnClickClose();
  app_->RunFrames(20);
  EXPECT_FALSE(data().IsDoneTutorial(id)) << "no template: the tutorial stays for later";
  EXPECT_FALSE(data().showPopup);

  // With the old save gone, the file found at the end can only come from the closes below.
  std::filesystem::remove(DataFile());
  int started = 0;
  TutorialCatalogue::Register(id, [&started] { ++started; });
  // Two popups with two presses each make four presses, yet one start is expected: the second
  // press of a pair is ignored, and the second popup finds the tutorial already recorded.
  for (int i = 0; i < 2; ++i) {
    auto* popup = InfoDailyTaskController::Spawn();
    EXPECT_TRUE(data().showPopup);
    popup->OnClickClose();
    popup->OnClickClose();  // a second press while it closes
    app_->RunFrames(20);
  }
  EXPECT_EQ(started, 1);
  EXPECT_TRUE(data().IsDoneTutorial(id));
  EXPECT_TRUE(std::filesystem::exists(DataFile())) << "the record is saved";
}

}  // namespace
}  // namespace mk

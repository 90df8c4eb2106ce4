// The merge screen drawn by the window backend under Xvfb: the board with its
// markers, the selected-item bar, the incoming queue and the inventory panel.

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "board/BoardBoot.h"
#include "board/BoardController.h"
#include "board/screen/InventoryPanelController.h"
#include "core/messaging/MessageManager.h"
#include "core/registry/ResourceHelper.h"
#include "core/store/StoreFixture.h"
#include "platform/Scene.h"
#include "platform/render/Backend.h"
#include "platform/render/PixelImage.h"
#include "platform/ui/Image.h"
#include "progression/NewTaskUIController.h"
#include "support/WindowChild.h"
#include "ui/hub/HudScene.h"
#include "ui/popup/BasePanel.h"

namespace mk {
namespace {

namespace fs = std::filesystem;
// The parent test passes the output folder to the child process through this variable. Without it
// the child test skips itself, so a run that includes disabled tests does not open a window.
constexpr const char* kOutEnv = "MK_MERGE_SHOT_OUT";

fs::path OutputFolder() { return fs::path(MK_GAME_BINARY).parent_path() / "test-output" / "merge"; }

class MergeWindowChild : public testing::StoreFixture {
 protected:
  // Runs up to the given number of frames, fewer if PumpEvents returns false, then saves what the
  // backend shows and returns how many visible images still carry a placeholder sprite. The step
  // is fixed at 1/60 s, so 10 frames are a sixth of a second of game time and 40 frames two
  // thirds.
  int Shoot(engine::render::Backend& backend, const fs::path& png, int frames) {
    for (int i = 0; i < frames && backend.PumpEvents(); ++i) {
      app_->RunFrame(1.f / 60.f);
      backend.Present();
    }
    std::string error;
    EXPECT_TRUE(backend.Screenshot(png.string(), &error)) << error;
    int placeholders = 0;
    for (auto* image : engine::SceneManager::FindObjectsOfType<engine::ui::Image>()) {
      // Images under an inactive parent are not in the picture, so a placeholder there does not
      // count.
      if (!image->sprite.placeholder || !image->gameObject()->activeInHierarchy()) continue;
      // This failure does not end the loop, so one run names all the visible placeholders and not
      // just the first.
      ADD_FAILURE() << "placeholder sprite on " << image->gameObject()->name();
      ++placeholders;
    }
    return placeholders;
  }
};

// A board that shows every kind of marker: a producer for a new player, an
// empty one refilling, a closed chest, a bubble, a cobweb, cartons and plain items.
void FillBoard(GameData& data, double now) {
  auto item = [](const char* id, int x, int y) { return IngameItemData(id, {x, y}); };
  IngameItemData producer = item("1_2_4", 4, 3);
  producer.CurrentItemCandrop = 5;
  producer.Stack = 1;
  producer.DropItemTimeStamp = now;
  IngameItemData empty = item("4_2_4", 6, 5);
  empty.CurrentItemCandrop = 0;
  empty.Stack = 0;
  // The stamp lies 240 before the now that the producer and the bubble use, so the wait of this
  // item has already begun when the board is drawn.
  empty.DropItemTimeStamp = now - 240;
  IngameItemData bubble = item("1_1_2", 2, 1);
  bubble.ITEM_STATUS = ITEM_STATUS::DOUBLE_BUBBLE;
  bubble.BubbleTimeStamp = now;
  IngameItemData web = item("4_1_1", 2, 5);
  web.ITEM_STATUS = ITEM_STATUS::COBWEBBED;
  IngameItemData carton = item("1_1_1", 0, 0);
  carton.ITEM_STATUS = ITEM_STATUS::SEAL_CARTON;
  // The producer has to stay first in this list, because the child test selects it as
  // IIDOnBoard[0].
  data.IIDOnBoard = {producer,
                     empty,
                     bubble,
                     web,
                     carton,
                     item("101_6_1", 6, 1),
                     item("1_1_1", 3, 2),
                     item("1_1_1", 3, 4),
                     item("1_1_3", 5, 0),
                     item("4_1_2", 7, 3),
                     item("1_1_1", 8, 6)};
  data.ListItemInQueue = {item("1_1_2", 0, 0), item("4_1_1", 0, 0)};
  data.IIDInInventory = {item("1_1_3", 0, 0)};
}

// The DISABLED_ prefix keeps this test out of normal runs; the parent test starts it by its full
// name. The save is filled before the screens are built, so the first frame already has the items
// to draw.
TEST_F(MergeWindowChild, DISABLED_Shots) {
  const char* out = std::getenv(kOutEnv);
  if (!out) GTEST_SKIP() << "runs only under the merge screen screenshot test";
  DataController& data = Loaded();
  data.SetLevel(3);
  FillBoard(*data.gameData, Now());
  std::string error;
  auto backend = engine::render::MakeWindowBackend({}, &error);
  ASSERT_TRUE(backend) << error;
  // The panel stack is static, so it is emptied before the screens are built and again at the end,
  // when the inventory panel has been opened.
  BasePanel::ClearStack();
  RegisterBoard();  // the bar and the hub answer the board
  engine::GameObject::Create("MessageManager")->AddComponent<MessageManager>();
  BuildHud(true);
  BuildBoardScreen();
  NewTaskUIController::Build();
  const fs::path dir(out);
  EXPECT_EQ(Shoot(*backend, dir / "MergeBoard.png", 10), 0);
  // Select the producer: the bar shows it.
  auto* board = ResourceHelper::Existing()->BoardController->GetComponent<BoardController>();
  // The tap goes straight to the model and not through the input of the screen, so the controller
  // is marked dirty by hand to have the selection drawn.
  board->model().Tap(data.gameData->IIDOnBoard[0].InstanceID);
  board->MarkDirty();
  EXPECT_EQ(Shoot(*backend, dir / "MergeSelected.png", 40), 0);
  ASSERT_TRUE(InventoryPanelController::Spawn());
  EXPECT_EQ(Shoot(*backend, dir / "MergeInventory.png", 40), 0);
  BasePanel::ClearStack();
}

TEST(MergeScreenScreenshot, TheBoardBarQueueAndInventoryDrawInAWindowWithoutPlaceholders) {
  if (!mk::testing::HaveXvfb()) GTEST_SKIP() << "xvfb-run is not installed";
  const fs::path dir = OutputFolder();
  fs::create_directories(dir);
  // The drawing happens in a child process, whose failed checks reach this test as a result other
  // than 0. The details are in child.log, which the message points to.
  ASSERT_EQ(mk::testing::RunWindowChild(fmt::format("{}={}", kOutEnv, dir.string()),
                                        "MergeWindowChild.DISABLED_Shots", dir / "child.log"),
            0)
      << "see " << (dir / "child.log");
  for (const char* shot : {"MergeBoard.png", "MergeSelected.png", "MergeInventory.png"}) {
    SCOPED_TRACE(shot);
    engine::render::PixelImage image;
    // Loading the file again proves that a readable picture was written, which the child's own
    // check of Screenshot does not show.
    ASSERT_TRUE(engine::render::PixelImage::LoadPng((dir / shot).string(), image));
    EXPECT_GT(image.width(), 0);
  }
}

}  // namespace
}  // namespace mk

// The shop's three tabs and the test store's purchase dialog drawn by the
// window backend under Xvfb, left in the tests' output folder to look at.

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "core/messaging/MessageManager.h"
#include "core/store/StoreFixture.h"
#include "monetization/shop/ShopPanelController.h"
#include "monetization/store/TestStoreModal.h"
#include "platform/render/Backend.h"
#include "platform/render/PixelImage.h"
#include "platform/ui/Image.h"
#include "support/WindowChild.h"
#include "ui/hub/HudScene.h"
#include "ui/popup/BasePanel.h"

namespace mk {
namespace {

namespace fs = std::filesystem;
// Carries the output folder from the outer test to the child process. Its absence also tells the
// child test to skip itself.
constexpr const char* kOutEnv = "MK_SHOP_SHOT_OUT";
const char* const kShots[] = {"ShopGems.png", "ShopCoins.png", "ShopItems.png", "TestStoreDialog.png"};

fs::path OutputFolder() { return fs::path(MK_GAME_BINARY).parent_path() / "test-output" / "shop"; }

class ShopWindowChild : public testing::StoreFixture {
 public:
  // Runs up to 40 frames of 1/60 s, about two thirds of a second, so that opening animations can
  // move on before the picture is taken. It stops early when the window reports no more events to
  // pump. Afterwards any image still using a placeholder sprite fails the test by name.
  void Shoot(engine::render::Backend& backend, const fs::path& png) {
    for (int i = 0; i < 40 && backend.PumpEvents(); ++i) {
      app_->RunFrame(1.f / 60.f);
      backend.Present();
    }
    std::string error;
    EXPECT_TRUE(backend.Screenshot(png.string(), &error)) << error;
    for (auto* image : engine::SceneManager::FindObjectsOfType<engine::ui::Image>())
      EXPECT_FALSE(image->sprite.placeholder) << "placeholder sprite on " << image->gameObject()->name();
  }
};

// The DISABLED_ prefix keeps this out of ordinary runs, because it needs a window. The outer test
// starts it by name in a process of its own.
TEST_F(ShopWindowChild, DISABLED_Shots) {
  const char* out = std::getenv(kOutEnv);
  if (!out) GTEST_SKIP() << "runs only under the shop screenshot test";
  DataController& data = Loaded();
  data.gameData->Level = 10;
  std::string error;
  auto backend = engine::render::MakeWindowBackend({}, &error);
  ASSERT_TRUE(backend) << error;
  // The panel stack is static, so it is emptied before the shop opens and again at the end.
  BasePanel::ClearStack();
  engine::GameObject::Create("MessageManager")->AddComponent<MessageManager>();
  BuildHud(false);
  const fs::path dir(out);
  auto* shop = ShopPanelController::Spawn("GemsShop", false);
  ASSERT_NE(shop, nullptr);
  // The tab index also picks the file name, so the first three names in kShots must stay in tab
  // order.
  for (int tab = 0; tab < 3; ++tab) {
    shop->OnTabClick(tab);
    Shoot(*backend, dir / kShots[tab]);
  }
  engine::store::Product product{"com.marigold.kitchen.gems1", "A pouch of gems", "50 gems", 0.99};
  ASSERT_NE(TestStoreModal::Open(product), nullptr);
  Shoot(*backend, dir / kShots[3]);
  BasePanel::ClearStack();
}

TEST(ShopScreenshot, TheShopTabsAndTheTestStoreDialogDrawInAWindow) {
  if (!mk::testing::HaveXvfb()) GTEST_SKIP() << "xvfb-run is not installed";
  const fs::path dir = OutputFolder();
  fs::create_directories(dir);
  // Pictures from an earlier run are removed first; otherwise the checks below could pass on old
  // files.
  for (const char* shot : kShots) fs::remove(dir / shot);
  ASSERT_EQ(mk::testing::RunWindowChild(fmt::format("{}={}", kOutEnv, dir.string()),
                                        "ShopWindowChild.DISABLED_Shots", dir / "shop.log"),
            0)
      << "see " << (dir / "shop.log");
  // A zero exit code doesn't prove that pictures were written, since a skipped test also exits
  // with zero. Decoding each file does.
  for (const char* shot : kShots) {
    engine::render::PixelImage image;
    EXPECT_TRUE(engine::render::PixelImage::LoadPng((dir / shot).string(), image)) << shot;
    EXPECT_GT(image.width(), 0) << shot;
  }
}

}  // namespace
}  // namespace mk

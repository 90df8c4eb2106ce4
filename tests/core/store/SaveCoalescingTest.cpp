#include <gtest/gtest.h>

#include <functional>
#include <utility>

#include "core/store/SaveFile.h"
#include "core/store/StoreFixture.h"
#include "platform/AtomicFile.h"

namespace mk {
namespace {

using testing::StoreFixture;

// Runs `body` in the Update of the next frame.
class DuringFrame : public engine::Component {
 public:
  std::function<void()> body;

 protected:
  void Update() override {
    if (body) std::exchange(body, nullptr)();
  }
};

class SaveCoalescingTest : public StoreFixture {
 protected:
  int SavedGold() {
    const GameData data =
        SaveFile::Decode(engine::ReadFile(DataFile()).value(), settings_.GetString("save.key"));
    for (const auto& c : data.collectibles) {
      if (c.id == DataController::COIN_ID) return c.amount;
    }
    return -1;
  }
  void InFrame(std::function<void()> body) {
    engine::GameObject::Create("During")->AddComponent<DuringFrame>()->body = std::move(body);
    app_->RunFrame(1.f / 60.f);
  }
};

TEST_F(SaveCoalescingTest, SavesOfAFrameLandAtItsEndWithItsLastState) {
  auto& data = Loaded();
  data.SetGold(100);
  data.SaveData(false);  // outside a frame: on disk at once
  EXPECT_EQ(SavedGold(), 100);
  InFrame([&] {
    data.SetGold(200);
    data.SaveData(false);
    data.SetGold(300);
    data.SaveData(false);
    EXPECT_EQ(SavedGold(), 100) << "the frame's saves wait for its end";
  });
  EXPECT_EQ(SavedGold(), 300);
}

// An order paid in a frame is saved before the preferences that record its
// event credit, so a kill between the two can never pay it twice.
TEST_F(SaveCoalescingTest, APreferenceCommitAfterASaveFindsTheSaveOnDisk) {
  auto& data = Loaded();
  InFrame([&] {
    data.SetGold(500);
    data.SaveData(false);
    engine::PreferenceStore::Current().SetString("credit", "1");
    engine::PreferenceStore::Current().Save();
    EXPECT_EQ(SavedGold(), 500);
    data.SetGold(600);
    data.SaveData(false);
  });
  EXPECT_EQ(SavedGold(), 600);
}

TEST_F(SaveCoalescingTest, AStoreDestroyedInTheFrameOfASaveStillWritesIt) {
  auto& data = Loaded();
  InFrame([&] {
    data.SetGold(700);
    data.SaveData(false);
    engine::Destroy(data.gameObject());
  });
  EXPECT_EQ(SavedGold(), 700);
}

}  // namespace
}  // namespace mk

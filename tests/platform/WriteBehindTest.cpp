#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Application.h"
#include "platform/AtomicFile.h"
#include "platform/GameObject.h"
#include "platform/PreferenceStore.h"
#include "platform/WriteBehind.h"
#include "support/TempFolder.h"

namespace engine {
namespace {

// Runs `body` in the Update of the next frame.
class DuringFrame : public Component {
 public:
  std::function<void()> body;

 protected:
  void Update() override {
    if (body) std::exchange(body, nullptr)();
  }
};

class WriteBehindTest : public ::testing::Test {
 protected:
  WriteBehindTest() {
    app_.RunFrame(1.f / 60.f);
    id_ = WriteBehind::Register([this] { log_.push_back("save"); });
  }
  ~WriteBehindTest() override { WriteBehind::Unregister(id_); }

  // Asks for the write, the way a store does: deferred, or written at once.
  void Ask() {
    if (!WriteBehind::Defer(id_)) log_.push_back("save");
  }
  void InFrame(std::function<void()> body) {
    GameObject::Create("During")->AddComponent<DuringFrame>()->body = std::move(body);
    app_.RunFrame(1.f / 60.f);
  }

  Application app_;
  std::uint64_t id_ = 0;
  std::vector<std::string> log_;
  TempFolder dir_;
};

TEST_F(WriteBehindTest, AFrameWritesOnceAtItsEndAndOutsideAFrameAtOnce) {
  Ask();
  EXPECT_EQ(log_, std::vector<std::string>{"save"});
  log_.clear();
  InFrame([&] {
    Ask();
    Ask();
    Ask();
    EXPECT_TRUE(log_.empty());
    EXPECT_TRUE(WriteBehind::Waiting(id_));
  });
  EXPECT_EQ(log_, std::vector<std::string>{"save"});
  EXPECT_FALSE(WriteBehind::Waiting(id_));
  app_.RunFrame(1.f / 60.f);
  EXPECT_EQ(log_.size(), 1u) << "a frame that asks for nothing writes nothing";
}

// A later durable write of any kind never lands before a save asked for
// earlier: a kill between the two must not find the later one alone.
TEST_F(WriteBehindTest, AnyOtherDurableWriteFlushesTheWaitingOnesFirst) {
  PreferenceStore prefs(dir_ / "prefs.sqlite3");
  InFrame([&] {
    Ask();
    ASSERT_TRUE(WriteFileAtomically(dir_ / "other.txt", "x"));
    log_.push_back("file");
    Ask();
    prefs.SetInt("k", 1);
    prefs.Save();
    log_.push_back("prefs");
    Ask();
  });
  EXPECT_EQ(log_, (std::vector<std::string>{"save", "file", "save", "prefs", "save"}));
}

TEST_F(WriteBehindTest, ACancelledOrUnregisteredWriteIsNotCarriedOut) {
  InFrame([&] {
    Ask();
    WriteBehind::Cancel(id_);
  });
  EXPECT_TRUE(log_.empty());
  const auto other = WriteBehind::Register([this] { log_.push_back("other"); });
  InFrame([&] {
    EXPECT_TRUE(WriteBehind::Defer(other));
    WriteBehind::Unregister(other);
  });
  EXPECT_TRUE(log_.empty());
}

}  // namespace
}  // namespace engine

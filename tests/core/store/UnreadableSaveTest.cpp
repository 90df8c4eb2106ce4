/*
 * Checks what a start does with a save it cannot read: the old files are kept under stamped names,
 * and the failure is reported without quoting their content. The tests make a save unreadable
 * either by changing the key in the settings or by writing broken JSON scrambled with the right
 * key. Loaded() then plays the restart, and the folder, the log and the recorded analytics are
 * compared. The fixture's fixed clock makes the stamped names predictable.
 */
#include <gtest/gtest.h>

#include <set>

#include "core/store/SaveFile.h"
#include "core/store/StoreFixture.h"
#include "core/util/Utils.h"
#include "platform/AtomicFile.h"
#include "support/LogCapture.h"

namespace mk {
namespace {

using testing::StoreFixture;

class UnreadableSaveTest : public StoreFixture {
 public:
  // The files of the data folder other than the preference store's.
  std::set<std::string> SaveFiles() const {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir_.Path())) {
      const auto name = entry.path().filename().string();
      // The prefix takes in data.dat, dataBackUp.dat and their stamped copies, and leaves out
      // prefs.sqlite3.
      if (name.starts_with("data")) names.insert(name);
    }
    return names;
  }

  // Changes only the settings, so the files on disk stay scrambled with the earlier key until the
  // next Loaded() tries to read them.
  void UseKey(const std::string& key) {
    keyed_ = std::make_unique<engine::Settings>(
        engine::Settings::LoadFrom(std::filesystem::path(MK_SOURCE_DATA_DIR) / "settings.json",
                                   dir_ / "none.json", {"save.key=" + key}));
    engine::Settings::SetCurrent(keyed_.get());
  }

  // Owns the settings beyond UseKey, because SetCurrent is given only a pointer to them.
  std::unique_ptr<engine::Settings> keyed_;
};

TEST_F(UnreadableSaveTest, ADifferentSaveKeyKeepsBothOldFilesAsideAndSaysSo) {
  Loaded();
  Loaded();  // the second start writes the backup
  // Taken before the key changes, so the kept files can be compared byte for byte with what the
  // player had.
  const auto save = engine::ReadFile(DataFile()).value();
  const auto backup = engine::ReadFile(BackUpFile()).value();

  UseKey("AnotherKey1");
  LogCapture log;
  auto& data = Loaded();
  // Neither the save nor its backup reads with the new key, so a new game begins at level 1.
  EXPECT_EQ(data.Level(), 1);
  const std::string stamp = ".unreadable-20270301-100000";
  // The exact set shows that the new game writes its own pair under the usual names while the old
  // pair stays beside it.
  EXPECT_EQ(SaveFiles(), (std::set<std::string>{"data.dat", "dataBackUp.dat", "data.dat" + stamp,
                                                "dataBackUp.dat" + stamp}));
  EXPECT_EQ(engine::ReadFile(dir_ / ("data.dat" + stamp)), save);
  EXPECT_EQ(engine::ReadFile(dir_ / ("dataBackUp.dat" + stamp)), backup);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "save.key"));
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "data.dat" + stamp));
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "dataBackUp.dat" + stamp));

  // The old key reads the kept files again.
  EXPECT_NO_THROW(SaveFile::Decode(save, settings_.GetString("save.key")));

  // A second change at the same second keeps the second pair under new names.
  UseKey("YetAnother2");
  Loaded();
  // The clock has not moved, so the stamp repeats, and the suffix "-2" keeps the first pair from
  // being overwritten.
  EXPECT_TRUE(SaveFiles().contains("data.dat" + stamp + "-2"));
  EXPECT_TRUE(SaveFiles().contains("dataBackUp.dat" + stamp + "-2"));
  EXPECT_EQ(engine::ReadFile(dir_ / ("data.dat" + stamp)), save);
}

TEST_F(UnreadableSaveTest, AnUnreadableSaveWithoutABackupIsKeptAside) {
  // One start leaves no backup yet, so the main save is the only file there is to keep.
  Loaded();
  const auto save = engine::ReadFile(DataFile()).value();
  UseKey("AnotherKey1");
  Loaded();
  EXPECT_EQ(engine::ReadFile(dir_ / "data.dat.unreadable-20270301-100000"), save);
}

TEST_F(UnreadableSaveTest, AReadableSaveIsNeverSetAside) {
  Loaded();
  Loaded();
  // The main save still reads, so damage in the backup alone must not produce a stamped copy of
  // either file.
  engine::WriteFileAtomically(BackUpFile(), "damaged");
  Loaded();
  EXPECT_EQ(SaveFiles(), (std::set<std::string>{"data.dat", "dataBackUp.dat"}));
}

// The parser's message quotes the text where it fails: neither analytics nor
// the log may carry it, only the kind of failure and the length.
TEST_F(UnreadableSaveTest, TheSaveTextNeverReachesAnalyticsOrTheLog) {
  const std::string key = settings_.GetString("save.key");
  // Each text carries the marker word ahead of the point of failure, where a quoting parser
  // message could pick it up. 1e400 exceeds the largest double, about 1.8e308, and "two" is valid
  // JSON but a string where the record has a number.
  struct Case {
    const char* name;
    std::string text;
    const char* failure;
  } cases[] = {
      {"cut short", R"({"Level":2,"userID":"PLAYER-SECRET)", "not JSON"},
      {"number beyond a double", R"({"userID":"PLAYER-SECRET","Level":1e400})", "number out of range"},
      {"nested deep", R"({"userID":"PLAYER-SECRET","x":)" + std::string(100000, '['), "nested too deep"},
      {"wrong kind", R"({"userID":"PLAYER-SECRET","Level":"two"})", "wrong shape"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Earlier cases record an event of the same name, so without clearing, the search below could
    // find one of theirs.
    analytics_->events.clear();
    // Scrambled with the right key, so the text comes out intact and the failure arises in the
    // JSON itself, not from a wrong key.
    engine::WriteFileAtomically(DataFile(), Utils::XOROperator(c.text, key));
    LogCapture log;
    Loaded();
    const FakeAnalytics::Event* event = nullptr;
    for (const auto& e : analytics_->events) {
      if (e.name == "ErrorDeserializeData") event = &e;
    }
    ASSERT_NE(event, nullptr);
    EXPECT_EQ(std::get<std::string>(*event->Find("item_name")), c.failure);
    // The texts are plain ASCII, so characters and bytes count the same; the first case must
    // report 34.
    EXPECT_EQ(std::get<std::int64_t>(*event->Find("value")), static_cast<std::int64_t>(c.text.size()));
    for (const auto& e : analytics_->events) {
      for (const auto& p : e.parameters) {
        // Parameters hold different value types; get_if gives null for the numeric ones, which
        // cannot carry text.
        if (const auto* text = std::get_if<std::string>(&p.value)) {
          EXPECT_EQ(text->find("SECRET"), std::string::npos);
        }
      }
    }
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, c.failure));
    for (const auto& line : log.Lines()) EXPECT_EQ(line.text.find("SECRET"), std::string::npos) << line.text;
  }
}

}  // namespace
}  // namespace mk

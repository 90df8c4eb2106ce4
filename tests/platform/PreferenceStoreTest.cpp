/*
 * Exercises a key-value store kept in an SQLite file, mostly by writing through one store object,
 * destroying it and reading through a second one on the same path. Inner blocks mark those
 * lifetimes, because destruction saves and closes the file. The later tests damage the file or its
 * surroundings and check two different reactions: a file with bad contents is moved aside and
 * replaced, while one that merely cannot be opened now stays untouched. The last test covers the
 * process-wide current store.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cmath>
#include <fstream>
#include <limits>
#include <random>
#include <stdexcept>

#include "platform/AtomicFile.h"
#include "platform/PreferenceStore.h"
#include "support/LogCapture.h"
#include "support/TempFolder.h"

using engine::LogLevel;
using engine::PreferenceStore;

namespace {

class PreferenceStoreTest : public ::testing::Test {
 protected:
  TempFolder folder_;
  // Built from folder_, so it has to be declared after it.
  std::filesystem::path file_ = folder_ / PreferenceStore::kFileName;
};

TEST_F(PreferenceStoreTest, ValuesOfEveryTypeSurviveReopening) {
  const std::string longText(100 * 1024, 'q');
  // The explicit length keeps all three characters; without it the string would end at the
  // embedded zero byte.
  const std::string withNul("a\0b", 3);
  {
    PreferenceStore store(file_);
    EXPECT_TRUE(store.IsPersistent());
    store.SetInt("min", std::numeric_limits<std::int32_t>::min());
    store.SetInt("max", std::numeric_limits<std::int32_t>::max());
    store.SetInt("minus_one", -1);
    store.SetFloat("half", 0.5f);
    store.SetFloat("negative", -1234.75f);
    store.SetFloat("infinite", std::numeric_limits<float>::infinity());
    store.SetFloat("nan", std::numeric_limits<float>::quiet_NaN());
    store.SetString("empty", "");
    store.SetString("json", R"({"TimeStamp":1.5,"Pack":[{"Key":"a","Value":"0"}]})");
    store.SetString("unicode", "Bếp ăn ☕");
    store.SetString("nul", withNul);
    store.SetString("long", longText);
    ASSERT_TRUE(store.Save());
  }
  PreferenceStore store(file_);
  EXPECT_EQ(store.GetInt("min"), std::numeric_limits<std::int32_t>::min());
  EXPECT_EQ(store.GetInt("max"), std::numeric_limits<std::int32_t>::max());
  EXPECT_EQ(store.GetInt("minus_one"), -1);
  EXPECT_EQ(store.GetFloat("half"), 0.5f);
  EXPECT_EQ(store.GetFloat("negative"), -1234.75f);
  EXPECT_EQ(store.GetFloat("infinite"), std::numeric_limits<float>::infinity());
  // NaN is unequal even to itself, so an equality check would fail on a correctly restored value.
  EXPECT_TRUE(std::isnan(store.GetFloat("nan")));
  EXPECT_TRUE(store.HasKey("empty"));
  // The non-empty default tells a stored empty text from a missing key.
  EXPECT_EQ(store.GetString("empty", "default"), "");
  EXPECT_EQ(store.GetString("json"), R"({"TimeStamp":1.5,"Pack":[{"Key":"a","Value":"0"}]})");
  EXPECT_EQ(store.GetString("unicode"), "Bếp ăn ☕");
  EXPECT_EQ(store.GetString("nul"), withNul);
  EXPECT_EQ(store.GetString("long"), longText);
  EXPECT_EQ(store.Entries().size(), 12u);
}

TEST_F(PreferenceStoreTest, MissingKeysAndOtherTypesGiveTheDefault) {
  PreferenceStore store(file_);
  EXPECT_EQ(store.GetInt("absent"), 0);
  EXPECT_EQ(store.GetInt("absent", -1), -1);
  EXPECT_EQ(store.GetFloat("absent"), 0.f);
  EXPECT_EQ(store.GetString("absent", "false"), "false");
  EXPECT_FALSE(store.HasKey("absent"));

  store.SetInt("k", 5);
  // A getter does not convert: the key holds the int 5, but reading it as a float gives the
  // caller's 2.
  EXPECT_EQ(store.GetFloat("k", 2.f), 2.f);
  EXPECT_EQ(store.GetString("k", "d"), "d");
}

TEST_F(PreferenceStoreTest, SettingAnotherTypeReplacesTheValue) {
  {
    PreferenceStore store(file_);
    store.SetInt("k", 5);
    // Saving here puts the int into the file, so the second save has to replace an existing entry
    // rather than write a fresh one.
    ASSERT_TRUE(store.Save());
    store.SetString("k", "five");
    EXPECT_EQ(store.GetInt("k", 7), 7);
    EXPECT_EQ(store.GetString("k"), "five");
    ASSERT_TRUE(store.Save());
  }
  PreferenceStore store(file_);
  std::vector<PreferenceStore::Entry> entries = store.Entries();
  // One key may hold one value, so an int left beside the new text would show up here as a second
  // entry.
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(entries[0].Type(), PreferenceStore::ValueType::String);
  EXPECT_EQ(store.GetInt("k", 7), 7);
  EXPECT_EQ(store.GetString("k"), "five");
}

// Floats are 32-bit: a time stamp of about 851 million seconds moves in steps of 64.
TEST_F(PreferenceStoreTest, FloatsKeepSinglePrecision) {
  struct Case {
    double stored;
    double expected;
  };
  // From 2^29 to 2^30 a float's 24 significant bits leave steps of 2^6 = 64. So 851000031 is 31
  // above a multiple and rounds down, 851000033 is past the halfway mark of 32 and rounds up to
  // 851000064. 16777217 lies exactly between two floats and goes to the even one, 16777216.
  const Case cases[] = {
      {0.0, 0.0},
      {1.5, 1.5},
      {-2.25, -2.25},
      {16777216.0, 16777216.0},  // 2^24: the last run of exact integers
      {16777217.0, 16777216.0},
      {851000000.0, 851000000.0},  // a multiple of 64
      {851000031.0, 851000000.0},
      {851000033.0, 851000064.0},
      {851234567.0, 851234560.0},
      {851234567.9, 851234560.0},
  };
  {
    PreferenceStore store(file_);
    for (size_t i = 0; i < std::size(cases); ++i) {
      store.SetFloat(fmt::format("f{}", i), static_cast<float>(cases[i].stored));
      // Checked here before any save and again below after reopening, so memory and file must
      // agree on the rounded value.
      EXPECT_EQ(static_cast<double>(store.GetFloat(fmt::format("f{}", i))), cases[i].expected)
          << cases[i].stored;
    }
  }
  PreferenceStore store(file_);
  for (size_t i = 0; i < std::size(cases); ++i) {
    double back = store.GetFloat(fmt::format("f{}", i));
    EXPECT_EQ(back, cases[i].expected) << cases[i].stored;
    // 536870912 is 2^29, where the step of 64 begins; smaller cases need not be multiples of it.
    if (std::abs(back) >= 536870912.0) {
      EXPECT_EQ(std::fmod(back, 64.0), 0.0) << back;
    }
  }
}

TEST_F(PreferenceStoreTest, DestructionSavesPendingChanges) {
  { PreferenceStore(file_).SetInt("unsaved", 3); }
  // Both stores here are temporaries, destroyed at the end of their statements. The first must
  // have saved by then without a call to Save.
  EXPECT_EQ(PreferenceStore(file_).GetInt("unsaved"), 3);
}

TEST_F(PreferenceStoreTest, DeletionsSurviveReopening) {
  {
    PreferenceStore store(file_);
    store.SetInt("a", 1);
    store.SetFloat("b", 2.f);
    store.SetString("c", "3");
    ASSERT_TRUE(store.Save());
    // "b" is already in the file, so dropping it from memory is not enough; the next save has to
    // remove it there as well.
    store.DeleteKey("b");
    // Deleting an unknown key is allowed and must not make the save fail.
    store.DeleteKey("never-set");
    EXPECT_FALSE(store.HasKey("b"));
    ASSERT_TRUE(store.Save());
  }
  {
    PreferenceStore store(file_);
    EXPECT_TRUE(store.HasKey("a"));
    EXPECT_FALSE(store.HasKey("b"));
    EXPECT_TRUE(store.HasKey("c"));
    // A key deleted and set again before the save ends up set.
    store.DeleteKey("a");
    store.SetInt("a", 10);
    ASSERT_TRUE(store.Save());
  }
  {
    PreferenceStore store(file_);
    EXPECT_EQ(store.GetInt("a"), 10);
    // Takes effect in memory at once and also covers "a" and "c", which came from the file.
    store.DeleteAll();
    EXPECT_TRUE(store.Entries().empty());
    // Set after DeleteAll in the same save: only this survives.
    store.SetString("d", "kept");
    ASSERT_TRUE(store.Save());
  }
  PreferenceStore store(file_);
  std::vector<PreferenceStore::Entry> entries = store.Entries();
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(entries[0].key, "d");
  EXPECT_EQ(entries[0].ValueText(), "kept");
}

TEST_F(PreferenceStoreTest, EntriesAreOrderedByKeyWithTypeAndText) {
  PreferenceStore store(file_);
  // The keys are set out of order so that the sorted result cannot come from insertion order.
  store.SetString("b_text", "hello");
  store.SetFloat("a_float", 0.1f);
  store.SetInt("c_int", -42);
  // The literal already rounds to 851234560 as a float, and the text is expected in plain digits
  // without an exponent. Likewise 0.1f must print as "0.1", not with the digits of its nearest
  // double.
  store.SetFloat("d_stamp", 851234567.f);
  std::vector<PreferenceStore::Entry> entries = store.Entries();
  ASSERT_EQ(entries.size(), 4u);
  struct Expected {
    const char* key;
    const char* type;
    const char* text;
  };
  const Expected expected[] = {
      {"a_float", "float", "0.1"},
      {"b_text", "string", "hello"},
      {"c_int", "int", "-42"},
      {"d_stamp", "float", "851234560"},
  };
  for (size_t i = 0; i < entries.size(); ++i) {
    EXPECT_EQ(entries[i].key, expected[i].key);
    EXPECT_EQ(PreferenceStore::TypeName(entries[i].Type()), expected[i].type);
    EXPECT_EQ(entries[i].ValueText(), expected[i].text);
  }
}

void WriteBytes(const std::filesystem::path& file, const std::string& bytes) {
  std::ofstream(file, std::ios::binary) << bytes;
}

// Makes a valid SQLite file with a table named preferences but other columns, so the mismatch lies
// in the schema and not in the bytes. The fatal assertions need a function returning void, and
// leave only this helper when they fail.
void MakeForeignDatabase(const std::filesystem::path& file) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(db, "CREATE TABLE preferences (a, b); INSERT INTO preferences VALUES (1, 2);",
                         nullptr, nullptr, nullptr),
            SQLITE_OK);
  sqlite3_close(db);
}

// A real store whose b-tree pages are then overwritten in the middle.
void MakeDamagedStore(const std::filesystem::path& file) {
  {
    PreferenceStore store(file);
    // About 80,000 bytes of values spread the data over far more than the three pages needed
    // below. The enclosing block destroys the store, so all of it is in the file before the bytes
    // are read.
    for (int i = 0; i < 400; ++i) store.SetString(fmt::format("key{:04}", i), std::string(200, 'x'));
  }
  std::string bytes = engine::ReadFile(file).value();
  // Guards the loop below, which writes up to byte 12287.
  ASSERT_GT(bytes.size(), 3 * 4096u);
  // A fixed seed makes the damage the same on every run.
  std::mt19937 rng(7);
  // Starts at 4096 to leave the first page with the file header intact. The file still looks like
  // a database on opening, and the damage lies in the second and third pages.
  for (size_t i = 4096; i < 3 * 4096; ++i) bytes[i] = static_cast<char>(rng());
  WriteBytes(file, bytes);
}

TEST_F(PreferenceStoreTest, AnUnreadableFileIsMovedAsideAndTheStoreStartsEmpty) {
  enum class Damage { Text, HeaderThenJunk, ForeignTable, DamagedPages, Folder };
  const Damage damages[] = {Damage::Text, Damage::HeaderThenJunk, Damage::ForeignTable, Damage::DamagedPages,
                            Damage::Folder};
  for (Damage damage : damages) {
    SCOPED_TRACE(static_cast<int>(damage));
    // A fresh folder for each kind of damage keeps the expected aside name at number 1.
    TempFolder folder;
    std::filesystem::path file = folder / PreferenceStore::kFileName;
    switch (damage) {
      case Damage::Text:
        WriteBytes(file, "this is not a database");
        break;
      case Damage::HeaderThenJunk:
        // The length of 16 includes the zero byte that ends SQLite's file signature, so the
        // signature is right and the junk starts directly after it.
        WriteBytes(file, std::string("SQLite format 3\0", 16) + std::string(8192, '\x5a'));
        break;
      case Damage::ForeignTable:
        MakeForeignDatabase(file);
        break;
      case Damage::DamagedPages:
        MakeDamagedStore(file);
        break;
      case Damage::Folder:
        // A directory in the file's place must be moved aside like a bad file.
        std::filesystem::create_directory(file);
        break;
    }
    // Taken before the store opens the path, for comparison with the moved file afterwards.
    std::optional<std::string> before = engine::ReadFile(file);
    {
      LogCapture log;
      PreferenceStore store(file);
      EXPECT_TRUE(log.Contains(LogLevel::Error, "unreadable"));
      EXPECT_TRUE(log.Contains(LogLevel::Error, "prefs.sqlite3.corrupt-1"));
      EXPECT_TRUE(store.IsPersistent());
      EXPECT_TRUE(store.Entries().empty());
      // Shows that the replacement works fully: the value is saved here and read back by another
      // store at the end of the loop.
      store.SetInt("after", 1);
      EXPECT_TRUE(store.Save());
    }
    std::filesystem::path aside = folder / "prefs.sqlite3.corrupt-1";
    ASSERT_TRUE(std::filesystem::exists(aside));
    // A directory has no bytes to compare, so for that case the existence check has to do.
    if (damage != Damage::Folder) {
      EXPECT_TRUE(engine::ReadFile(aside) == before) << "the moved file differs from the damaged one";
    }
    EXPECT_EQ(PreferenceStore(file).GetInt("after"), 1);
  }
}

TEST_F(PreferenceStoreTest, SecondDamagedFileGetsTheNextAsideName) {
  WriteBytes(file_, "junk one");
  { PreferenceStore store(file_); }
  // Overwrites the sound database that the first store left behind, giving a second unreadable
  // file under the same name.
  WriteBytes(file_, "junk two");
  { PreferenceStore store(file_); }
  // The first aside file keeps its contents, so a taken number is skipped and not overwritten.
  EXPECT_EQ(engine::ReadFile(folder_ / "prefs.sqlite3.corrupt-1"), "junk one");
  EXPECT_EQ(engine::ReadFile(folder_ / "prefs.sqlite3.corrupt-2"), "junk two");
}

TEST_F(PreferenceStoreTest, WithoutAWritableFolderTheStoreKeepsValuesInMemory) {
  LogCapture log;
  PreferenceStore store(folder_ / "missing-folder" / PreferenceStore::kFileName);
  EXPECT_FALSE(store.IsPersistent());
  EXPECT_TRUE(log.Contains(LogLevel::Error, "in memory only"));
  store.SetInt("k", 4);
  EXPECT_EQ(store.GetInt("k"), 4);
  // Reading and writing in memory go on as usual; the failed save is how a caller learns that
  // nothing was kept.
  EXPECT_FALSE(store.Save());
  EXPECT_FALSE(std::filesystem::exists(folder_ / "missing-folder"));
}

// Faults of the surroundings leave a sound store as it is: the next start reads it whole.
TEST_F(PreferenceStoreTest, AStoreThatCannotBeOpenedForNowIsLeftAlone) {
  enum class Fault { NoFileDescriptors, LogPlaceTaken };
  for (Fault fault : {Fault::NoFileDescriptors, Fault::LogPlaceTaken}) {
    SCOPED_TRACE(static_cast<int>(fault));
    TempFolder folder;
    const auto file = folder / PreferenceStore::kFileName;
    {
      PreferenceStore store(file);
      store.SetString("ads_consent", "1");
      ASSERT_TRUE(store.Save());
    }
    // The bytes of the sound store, compared after the failed opening to show that it changed
    // nothing.
    const auto before = engine::ReadFile(file);
    std::vector<int> taken;
    rlimit limit{};
    getrlimit(RLIMIT_NOFILE, &limit);
    if (fault == Fault::NoFileDescriptors) {
      rlimit low = limit;
      // Lowers the soft limit only. The hard limit stays, so the process may raise the soft one
      // again afterwards.
      low.rlim_cur = 64;
      setrlimit(RLIMIT_NOFILE, &low);
      // Duplicates descriptor 0 until the call fails, which leaves none free for opening the
      // database.
      for (int fd; (fd = dup(0)) >= 0;) taken.push_back(fd);
    } else {
      // SQLite keeps its write-ahead log beside the database under the same name with "-wal"
      // added. A directory there prevents that file from being created.
      std::filesystem::create_directory(folder / "prefs.sqlite3-wal");
    }
    {
      LogCapture log;
      PreferenceStore store(file);
      // The descriptors and the limit are given back straight after the constructor, since the
      // reads and stores that follow need files of their own.
      for (int fd : taken) close(fd);
      setrlimit(RLIMIT_NOFILE, &limit);
      // A passing fault leaves the store in memory with an error text, but it must not be judged
      // "unreadable", as that would move good data aside.
      EXPECT_FALSE(store.IsPersistent());
      EXPECT_FALSE(store.OpenError().empty());
      EXPECT_FALSE(store.MovedAside());
      EXPECT_FALSE(log.Contains(LogLevel::Error, "unreadable"));
    }
    // Clears the obstacle before the store is opened again; in the other case the path does not
    // exist and remove simply returns false.
    std::filesystem::remove(folder / "prefs.sqlite3-wal");
    EXPECT_FALSE(std::filesystem::exists(folder / "prefs.sqlite3.corrupt-1"));
    EXPECT_EQ(engine::ReadFile(file), before);
    PreferenceStore again(file);
    EXPECT_EQ(again.GetString("ads_consent"), "1");
    EXPECT_FALSE(again.MovedAside());
  }
}

TEST_F(PreferenceStoreTest, CurrentNeedsAnInstalledStore) {
  // The current store is shared by the whole process, so any store installed earlier is cleared
  // first.
  PreferenceStore::SetCurrent(nullptr);
  {
    LogCapture log;
    EXPECT_THROW(PreferenceStore::Current(), std::logic_error);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "No preference store"));
  }
  PreferenceStore store(file_);
  PreferenceStore::SetCurrent(&store);
  EXPECT_EQ(&PreferenceStore::Current(), &store);
  // The installed pointer does not own the store, so it is reset before the local object goes out
  // of scope.
  PreferenceStore::SetCurrent(nullptr);
}

}  // namespace

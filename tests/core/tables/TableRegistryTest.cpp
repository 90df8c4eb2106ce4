/*
 * Checks the registry that records which data tables exist, which folder owns each and which rule
 * its reads follow. The first two tests examine the game's own registry, one against the JSON
 * files in the source data folder and one against sample entries. The next two fill small local
 * registries, so conflicts and read counts can be provoked without changing the shared one. The
 * assertions at the end settle at compile time which record type a key may be read into.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <concepts>
#include <filesystem>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/config/FirebaseServiceController.h"
#include "core/data/ConfigRecords.h"
#include "core/data/ItemDataBase.h"
#include "core/tables/TableKeys.h"
#include "core/tables/TableRegistry.h"
#include "monetization/store/StoreTableKeys.h"
#include "progression/daily/DailyTableKeys.h"

namespace mk {
namespace {

namespace fs = std::filesystem;

// The test binary registers every folder's tables (tests/support/TestServices.h).
TEST(TableRegistryTest, EveryBuiltInTableHasExactlyOneEntryAndEveryEntryItsFile) {
  const auto& registry = TableRegistry::Game();
  // The streamed message is evaluated only when the expectation fails, so front() is not called on
  // an empty list.
  EXPECT_TRUE(registry.Problems().empty()) << registry.Problems().front();

  std::set<std::string> files;
  for (const auto& file : fs::directory_iterator(MK_SOURCE_DATA_DIR)) {
    // The settings file is not a table.
    if (file.path().extension() == ".json" && file.path().filename() != "settings.json")
      files.insert(file.path().stem().string());
  }
  std::set<std::string> keys;
  for (const auto& registered : registry.Entries()) {
    // insert() reports false in `second` when the key is already in the set, which is how a double
    // entry shows.
    EXPECT_TRUE(keys.insert(registered.entry.key).second) << registered.entry.key << " is listed twice";
    EXPECT_TRUE(fs::exists(fs::path(MK_SOURCE_DATA_DIR) / TableFileName(registered.entry.key)))
        << registered.entry.key << " (" << registered.folder << ") has no built-in file";
  }
  // The loop above goes from entries to files and this one from files to entries; only both
  // together prove a one-to-one match.
  for (const auto& file : files) EXPECT_TRUE(keys.count(file)) << file << ".json has no registry entry";
}

TEST(TableRegistryTest, TheFoldersOwnTheirTablesWithTheReadingRules) {
  const auto& registry = TableRegistry::Game();
  // The samples cover each of the four rules used here at least once. event_pass_data and
  // event_rank2_data share a folder but differ in rule, so the rule belongs to the entry and not
  // to the folder.
  struct Case {
    const char* key;
    const char* folder;
    TableRule rule;
  } cases[] = {
      {TableKeys::Item_Data, "core", TableRule::Remote},
      {TableKeys::test_ids, "core", TableRule::TestIds},
      {TableKeys::First_Board_Data, "board", TableRule::TestMode},
      {TableKeys::Buy_Slot, "board", TableRule::BuiltIn},
      {TableKeys::task_data, "progression", TableRule::TestMode},
      {TableKeys::DailyMissions, "progression", TableRule::BuiltIn},
      {TableKeys::IAP_Config, "monetization", TableRule::BuiltIn},
      {TableKeys::event_pass_data, "events", TableRule::BuiltIn},
      {TableKeys::event_rank2_data, "events", TableRule::TestMode},
  };
  for (const auto& c : cases) {
    const auto* registered = registry.Find(c.key);
    ASSERT_NE(registered, nullptr) << c.key;
    EXPECT_EQ(registered->folder, c.folder) << c.key;
    EXPECT_EQ(registered->entry.rule, c.rule) << c.key;
  }
  // Find answers an unknown key with null, while NoteRead throws for one, so callers of Find have
  // to check the result.
  EXPECT_EQ(registry.Find("not_a_table"), nullptr);
}

TEST(TableRegistryTest, ADuplicateKeyOrAMissingFolderFailsTheStart) {
  static constexpr TableEntry kCore[] = {{TableKeys::Item_Data, TableRule::Remote}};
  static constexpr TableEntry kBoard[] = {{TableKeys::Buy_Slot, TableRule::BuiltIn},
                                          {TableKeys::Item_Data, TableRule::BuiltIn}};
  TableRegistry registry;
  registry.Register("core", kCore);
  registry.Register("core", kCore);  // the same list again: no change
  EXPECT_EQ(registry.Entries().size(), 1u);

  // This list brings one new key and one that core already owns, under a different rule.
  registry.Register("board", kBoard);
  // The first registration keeps the key; the later one is recorded as a problem and does not
  // replace it.
  EXPECT_EQ(registry.Find(TableKeys::Item_Data)->folder, "core");
  const auto problems = registry.Problems();
  EXPECT_NE(
      std::find(problems.begin(), problems.end(), "table Item_Data is registered by core and again by board"),
      problems.end());
  EXPECT_NE(std::find(problems.begin(), problems.end(), "the tables of events are not registered"),
            problems.end());
  // A conflict inside its list does not make board count as missing, so one mistake is not
  // reported as two.
  EXPECT_EQ(std::find(problems.begin(), problems.end(), "the tables of board are not registered"),
            problems.end());
  try {
    registry.RequireSound();
    // Reached only if RequireSound returns normally. The catch below then checks that the
    // exception names the conflict, so a failed start says what to repair.
    ADD_FAILURE() << "an unsound registry must stop the start";
  } catch (const std::logic_error& e) {
    EXPECT_NE(std::string(e.what()).find("registered by core and again by board"), std::string::npos);
  }
}

TEST(TableRegistryTest, ReadsAreCountedPerEntryAndAnUnknownKeyIsRefused) {
  static constexpr TableEntry kCore[] = {{TableKeys::Item_Data, TableRule::Remote},
                                         {TableKeys::test_ids, TableRule::TestIds},
                                         {TableKeys::version_data, TableRule::Remote}};
  TableRegistry registry;
  registry.Register("core", kCore);
  EXPECT_EQ(registry.Unread(), (std::vector<std::string>{"Item_Data", "test_ids", "version_data"}));

  // NoteRead hands back the entry it counted, so a reader learns the rule in the same call. This
  // call counts too, which is why two reads are expected below after just one more.
  EXPECT_EQ(registry.NoteRead(TableKeys::test_ids).entry.rule, TableRule::TestIds);
  registry.NoteRead(TableKeys::test_ids);
  registry.NoteRead(TableKeys::Item_Data);
  EXPECT_EQ(registry.Find(TableKeys::test_ids)->reads, 2);
  EXPECT_EQ(registry.Unread(), (std::vector<std::string>{"version_data"}));

  EXPECT_THROW(registry.NoteRead("item_data"), std::logic_error);  // keys are matched exactly
  // The refused read left no trace: "item_data" neither counted for Item_Data nor became an entry.
  EXPECT_EQ(registry.Unread(), (std::vector<std::string>{"version_data"}));

  registry.NoteRead(TableKeys::Item_Data);
  // The read before the refused one and the read just made. Repeated reads raise the count but do
  // not change the unread list.
  EXPECT_EQ(registry.Find(TableKeys::Item_Data)->reads, 2);
  EXPECT_EQ(registry.Unread(), (std::vector<std::string>{"version_data"}));
}

// A read names the key alone and gets the key's record: a read into another
// record, or a typed read of a table its owner reads as text, does not compile.
template <class Record, class Key>
concept ReadsAs = requires(FirebaseServiceController& config, const Key& key) {
  { config.template Read<Record>(key) } -> std::same_as<Record>;
};
// True when Read(key) compiles without a record type being named. A requires expression is only
// checked and not run, so no controller is needed, and a call that would not compile turns into
// false instead of breaking the build.
template <class Key>
concept Readable = requires(FirebaseServiceController& config, const Key& key) {
  config.Read(key);
};

static_assert(ReadsAs<VersionApp, decltype(TableKeys::version_data)>);
static_assert(ReadsAs<std::vector<ItemDataBase>, decltype(TableKeys::Item_Data)>);
// The two refusals swap the records of the two lines above. They hold because each key constant
// has its own type, which fixes the record; with plain strings as keys the compiler could not tell
// them apart.
static_assert(!ReadsAs<std::vector<ItemDataBase>, decltype(TableKeys::version_data)>);
static_assert(!ReadsAs<VersionApp, decltype(TableKeys::Item_Data)>);
static_assert(Readable<decltype(TableKeys::test_ids)>);
static_assert(!Readable<decltype(TableKeys::event_pass_data)>);

}  // namespace
}  // namespace mk

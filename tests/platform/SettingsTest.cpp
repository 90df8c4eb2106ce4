/*
 * Builds settings from three layers, a JSON file of defaults, an optional user file and key=value
 * assignments, and checks that the later layer wins. The defaults decide which keys exist and what
 * type each has, so the other layers may change a value but not add a key or change its type. The
 * fixture writes the files to a temporary folder and its Load hands them to Settings::LoadFrom.
 * Bad input has to throw SettingsError, while wrong use of loaded settings throws
 * std::logic_error. The last two tests work on process-wide state and put it back when they
 * finish.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "platform/ContentFolder.h"
#include "platform/DataFolder.h"
#include "platform/Settings.h"
#include "support/TempFolder.h"

using engine::Settings;
using engine::SettingsError;

namespace {

class SettingsTest : public ::testing::Test {
 protected:
  // Runs after the members below are initialised, so defaults_ already holds its path. One key of
  // each type is written. No user file is made, so a plain Load also shows that it may be missing.
  SettingsTest() { Write(defaults_, R"({"name": "chef", "count": 3, "enabled": false, "ratio": 0.5})"); }

  static void Write(const std::filesystem::path& file, const std::string& text) {
    std::ofstream(file) << text;
  }

  Settings Load(const std::vector<std::string>& assignments = {}) {
    return Settings::LoadFrom(defaults_, user_, assignments);
  }

  // Must stay first: the two paths below are built from it, and members are initialised in
  // declaration order.
  TempFolder folder_;
  std::filesystem::path defaults_ = folder_ / "defaults.json";
  std::filesystem::path user_ = folder_ / "settings.json";
};

TEST_F(SettingsTest, DefaultsFixEachSettingsType) {
  Settings settings = Load();
  EXPECT_EQ(settings.TypeOf("name"), Settings::Type::String);
  EXPECT_EQ(settings.TypeOf("count"), Settings::Type::Integer);
  EXPECT_EQ(settings.TypeOf("enabled"), Settings::Type::Boolean);
  EXPECT_EQ(settings.TypeOf("ratio"), Settings::Type::Number);
  EXPECT_EQ(settings.TypeOf("absent"), std::nullopt);
  EXPECT_EQ(settings.GetString("name"), "chef");
  EXPECT_EQ(settings.GetInt("count"), 3);
  EXPECT_FALSE(settings.GetBool("enabled"));
  EXPECT_EQ(settings.GetDouble("ratio"), 0.5);
}

TEST_F(SettingsTest, DataFolderFileOverridesDefaultsAndSetOverridesBoth) {
  Write(user_, R"({"name": "cook", "count": 4, "ratio": 2})");
  // "count" is 3 in the defaults, 4 in the file and 5 here, so reading 5 proves the order of the
  // layers; "name" has no assignment and stops at the file's value.
  Settings settings = Load({"count=5", "enabled=true"});
  EXPECT_EQ(settings.GetString("name"), "cook");
  EXPECT_EQ(settings.GetInt("count"), 5);
  EXPECT_TRUE(settings.GetBool("enabled"));
  EXPECT_EQ(settings.GetDouble("ratio"), 2.0);  // an integer is a number too
}

TEST_F(SettingsTest, SetValuesAreParsedToTheSettingsType) {
  struct Case {
    const char* assignment;
    Settings::Value expected;
  };
  // 9000000000 does not fit in 32 bits, so integers have to stay 64-bit from parsing to storage.
  // Text is taken as it stands: spaces are kept, an empty value is allowed and only the first '='
  // splits, so "name=a=b" gives "a=b".
  const Case cases[] = {
      {"count=-12", std::int64_t{-12}},
      {"count=9000000000", std::int64_t{9000000000}},
      {"enabled=false", false},
      {"enabled=true", true},
      {"ratio=2", 2.0},
      {"ratio=-1e-3", -0.001},
      {"name=a=b", std::string("a=b")},
      {"name=", std::string()},
      {"name= spaced ", std::string(" spaced ")},
  };
  for (const Case& c : cases) {
    Settings settings = Load({c.assignment});
    std::string key(std::string_view(c.assignment).substr(0, std::string_view(c.assignment).find('=')));
    EXPECT_EQ(settings.Values().at(key), c.expected) << c.assignment;
  }
}

TEST_F(SettingsTest, BadOverridesNameTheKeyAndTheSource) {
  struct Case {
    const char* userFile;    // nullptr: no file
    const char* assignment;  // nullptr: none
    std::vector<std::string> mustMention;
  };
  // 18446744073709551615 is 2^64 - 1, a valid JSON integer that a signed 64-bit value cannot hold,
  // so it must be refused and not wrap to -1. An empty value is legal for text but is no integer.
  const Case cases[] = {
      {R"({"unknown": 1})", nullptr, {"\"unknown\"", "settings file", "settings.json"}},
      {R"({"count": "4"})", nullptr, {"\"count\"", "settings file", "integer"}},
      {R"({"count": 4.5})", nullptr, {"\"count\"", "settings file"}},
      {R"({"count": 18446744073709551615})", nullptr, {"\"count\"", "settings file"}},
      {R"({"enabled": 1})", nullptr, {"\"enabled\"", "settings file", "boolean"}},
      {R"({"name": 5})", nullptr, {"\"name\"", "settings file", "text"}},
      {R"({"ratio": "0.5"})", nullptr, {"\"ratio\"", "settings file", "number"}},
      {"not json", nullptr, {"settings file", "not valid JSON"}},
      {"[1, 2]", nullptr, {"settings file", "JSON object"}},
      {nullptr, "unknown=1", {"\"unknown\"", "--set"}},
      {nullptr, "count=abc", {"\"count\"", "--set", "integer"}},
      {nullptr, "count=4.5", {"\"count\"", "--set"}},
      {nullptr, "count=", {"\"count\"", "--set"}},
      {nullptr, "count=99999999999999999999", {"\"count\"", "--set"}},
      {nullptr, "enabled=yes", {"\"enabled\"", "--set", "boolean"}},
      {nullptr, "enabled=1", {"\"enabled\"", "--set"}},
      {nullptr, "ratio=fast", {"\"ratio\"", "--set", "number"}},
      {nullptr, "ratio=inf", {"\"ratio\"", "--set"}},
      {nullptr, "ratio=0.5x", {"\"ratio\"", "--set"}},
      {nullptr, "count", {"--set", "key=value"}},
  };
  for (const Case& c : cases) {
    // The cases share one folder. A file left by the previous case would be read again, and its
    // error would hide the one under test.
    std::filesystem::remove(user_);
    if (c.userFile) Write(user_, c.userFile);
    std::vector<std::string> assignments;
    if (c.assignment) assignments.push_back(c.assignment);
    // A case passes only by throwing SettingsError. ADD_FAILURE records an accepted input without
    // leaving the loop, so the remaining cases still run.
    try {
      Load(assignments);
      ADD_FAILURE() << "accepted " << (c.userFile ? c.userFile : c.assignment);
    } catch (const SettingsError& error) {
      for (const std::string& part : c.mustMention) {
        EXPECT_NE(std::string(error.what()).find(part), std::string::npos)
            << error.what() << " lacks " << part;
      }
    }
  }
}

TEST_F(SettingsTest, ValuesOutsideTheirRangeAndDeepFilesAreRefused) {
  // The ranges belong to these key names, as the JSON itself carries no limits, so the fixture's
  // defaults are replaced.
  Write(defaults_, R"({"window.width": 540, "window.height": 960, "safe_area.top": 0})");
  struct Case {
    std::string userFile;  // empty: no file
    const char* assignment;
    std::vector<std::string> mustMention;
  };
  // The large numbers sit at or just past the integer limits: 2147483648 is 2^31 and
  // 9223372036854775808 is 2^63. They must be refused as they are, not after being cut down to a
  // smaller type. 1e400 is too large for a double and already fails as JSON. The 100000 brackets
  // must give an error about depth rather than use up the stack.
  const Case cases[] = {
      {R"({"window.height": 63})", nullptr, {"\"window.height\"", "settings file", "from 64 to 8192"}},
      {R"({"window.height": -1})", nullptr, {"\"window.height\""}},
      {R"({"window.width": 2147483648})", nullptr, {"\"window.width\""}},
      {R"({"window.width": 9223372036854775807})", nullptr, {"\"window.width\""}},
      {R"({"window.width": -9223372036854775808})", nullptr, {"\"window.width\""}},
      {R"({"window.width": 9223372036854775808})", nullptr, {"\"window.width\""}},
      {R"({"window.width": 1e400})", nullptr, {"settings file", "not valid JSON", "number out of range"}},
      {R"({"safe_area.top": -3})", nullptr, {"\"safe_area.top\""}},
      {R"({"window.width": )" + std::string(100000, '[') + "}", nullptr, {"settings file", "nested deeper"}},
      {"", "window.height=-2147483649", {"\"window.height\"", "--set", "from 64 to 8192"}},
      {"", "window.width=1", {"\"window.width\"", "--set"}},
      {"", "window.width=8193", {"\"window.width\"", "--set"}},
  };
  for (const Case& c : cases) {
    std::filesystem::remove(user_);
    if (!c.userFile.empty()) Write(user_, c.userFile);
    std::vector<std::string> assignments;
    if (c.assignment) assignments.push_back(c.assignment);
    try {
      Load(assignments);
      ADD_FAILURE() << "accepted " << (c.assignment ? c.assignment : c.userFile.substr(0, 40));
    } catch (const SettingsError& error) {
      for (const std::string& part : c.mustMention) {
        EXPECT_NE(std::string(error.what()).find(part), std::string::npos)
            << error.what() << " lacks " << part;
      }
    }
  }
  std::filesystem::remove(user_);
  // Both ends of the range are allowed: 64 and 8192 pass here, while 63 and 8193 are refused
  // above.
  const Settings edges = Load({"window.width=64", "window.height=8192", "safe_area.top=0"});
  EXPECT_EQ(edges.GetInt("window.width"), 64);
  EXPECT_EQ(edges.GetInt("window.height"), 8192);
  Write(defaults_, R"({"window.width": 10})");
  EXPECT_THROW(Load(), SettingsError);  // the defaults keep the ranges too
}

TEST_F(SettingsTest, BrokenDefaultsAreErrorsToo) {
  // Unlike the user file, the defaults file has to exist. A list or null is refused below because
  // it matches none of the four setting types.
  EXPECT_THROW(Settings::LoadFrom(folder_ / "none.json", user_, {}), SettingsError);
  Write(defaults_, R"({"list": [1, 2]})");
  EXPECT_THROW(Load(), SettingsError);
  Write(defaults_, R"({"nothing": null})");
  EXPECT_THROW(Load(), SettingsError);
}

TEST_F(SettingsTest, GettersRejectUnknownKeysAndOtherTypes) {
  Settings settings = Load();
  EXPECT_THROW(settings.GetString("absent"), std::logic_error);
  EXPECT_THROW(settings.GetString("count"), std::logic_error);
  EXPECT_THROW(settings.GetInt("ratio"), std::logic_error);
  // "count" is an integer and still cannot be read as a double: a getter goes by the type the
  // defaults fixed and does not convert.
  EXPECT_THROW(settings.GetDouble("count"), std::logic_error);
  EXPECT_THROW(settings.GetBool("name"), std::logic_error);
}

TEST_F(SettingsTest, TheRepositoryDefaultsLoadWithTheirTypes) {
  Settings settings = Settings::LoadFrom(engine::ContentFolder::File(Settings::kFileName), {}, {});
  for (const char* key : {"remote_config.url", "store.page_url", "privacy.url", "feedback.mail",
                          "sdk.ab_base_url", "sdk.single_url", "sdk.batch_url"}) {
    EXPECT_EQ(settings.TypeOf(key), Settings::Type::String) << key;
  }
  EXPECT_EQ(settings.GetString("save.key"), "MKitchen9");
  EXPECT_EQ(settings.GetInt("window.width"), 0) << "0: fit the display";
  EXPECT_EQ(settings.GetInt("window.height"), 0);
  EXPECT_EQ(settings.GetInt("safe_area.top"), 0);
  EXPECT_EQ(settings.GetInt("safe_area.bottom"), 0);
}

TEST_F(SettingsTest, LoadReadsTheContentAndDataFolders) {
  // Both paths are process-wide, so the end of the test resets them; otherwise later tests would
  // look for files in this test's folder. The content file plays the defaults and the data file
  // the user's overrides.
  engine::ContentFolder::SetPath(folder_ / "content");
  engine::DataFolder::SetPath(folder_ / "data");
  std::filesystem::create_directories(folder_ / "content");
  std::filesystem::create_directories(folder_ / "data");
  Write(folder_ / "content" / "settings.json", R"({"a": 1, "b": "x"})");
  Write(folder_ / "data" / "settings.json", R"({"a": 2})");
  Settings settings = Settings::Load({"b=y"});
  EXPECT_EQ(settings.GetInt("a"), 2);
  EXPECT_EQ(settings.GetString("b"), "y");
  engine::ContentFolder::SetPath({});
  engine::DataFolder::SetPath({});
}

TEST_F(SettingsTest, CurrentNeedsInstalledSettings) {
  // The installed pointer outlives a test, so clear it first to start from a known state. It is
  // cleared again at the end because it points to a local object.
  Settings::SetCurrent(nullptr);
  EXPECT_THROW(Settings::Current(), std::logic_error);
  Settings settings = Load();
  Settings::SetCurrent(&settings);
  EXPECT_EQ(Settings::Current().GetString("name"), "chef");
  Settings::SetCurrent(nullptr);
}

}  // namespace

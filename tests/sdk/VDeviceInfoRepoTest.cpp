/*
 * Checks how the device record is put together: an id chosen from ordered sources, and facts that
 * are mostly lower-cased. Sources and facts are functions that the tests replace, so a value, no
 * value and a failure can all be played without a platform. ChooseDeviceId is tested alone as a
 * table; the other tests go through the repository and its store. The sources must be set before
 * the id is first read, because the first choice is kept, even across Restart().
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "SdkRecordsFixture.h"
#include "platform/AtomicFile.h"
#include "sdk/core/VDeviceInfoRepo.h"

namespace vantor {
namespace {

using Source = std::function<std::optional<std::string>()>;

Source Returns(std::optional<std::string> value) {
  return [value] { return value; };
}
// A failure is not the same as no value: when the Android source throws, the advertising id is
// skipped and the engine id comes next, while an empty result moves on to the advertising id.
Source Throws() {
  return []() -> std::optional<std::string> { throw std::runtime_error("no platform"); };
}

// The facts join to "abc", with the empty graphics API adding nothing, so the expected hash is the
// well-known one for that text.
DeviceFacts HashFacts() {
  DeviceFacts f;
  f.deviceModel = "a";
  f.deviceType = "b";
  f.deviceGpu = "c";
  f.graphicsApi = "";
  return f;
}

TEST(DeviceIdChoiceTest, FallsThroughUnusableCandidates) {
  const std::string hash = "a9993e364706816aba3e25717850c26c9cd0d89d";  // SHA-1 of "abc"
  struct Case {
    const char* name;
    Source android, advertising, engine;
    std::string expected;
  };
  // A candidate is refused if it is "unknown" in any letter case or has fewer than four
  // characters: "abc" falls through, "abcd" is taken. A null source counts as giving no value.
  const Case cases[] = {
      {"android id", Returns("a1b2c3d4"), Returns("ad-id-1"), Returns("engine-1"), "a1b2c3d4"},
      {"android unknown", Returns("UnKnown"), Returns("ad-id-1"), Returns("engine-1"), "ad-id-1"},
      {"android too short", Returns("abc"), Returns("ad-id-1"), Returns("engine-1"), "ad-id-1"},
      {"four characters are enough", Returns("abcd"), Returns("ad-id-1"), Returns("engine-1"), "abcd"},
      {"no android, empty ad id", Returns(std::nullopt), Returns(""), Returns("engine-1"), "engine-1"},
      {"android fails: ad id skipped", Throws(), Returns("ad-id-1"), Returns("engine-1"), "engine-1"},
      {"ad id fails", Returns(std::nullopt), Throws(), Returns("engine-1"), "engine-1"},
      {"nothing usable: hardware hash", Returns("x"), Returns("unknown"), Returns(std::nullopt), hash},
      {"engine fails: hardware hash", Returns(std::nullopt), Returns(std::nullopt), Throws(), hash},
      {"no sources at all", nullptr, nullptr, nullptr, hash},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(VDeviceInfoRepo::ChooseDeviceId({c.android, c.advertising, c.engine}, HashFacts()), c.expected);
  }
}

class VDeviceInfoRepoTest : public SdkRecordsFixture {};

TEST_F(VDeviceInfoRepoTest, LinuxDefaultsUseAKeptEngineIdAndNoMachineIdentifier) {
  const auto first = VDeviceInfoRepo::EngineDeviceIdentifier();
  ASSERT_TRUE(first);
  EXPECT_EQ(first->size(), 32u);
  // The second call must return the id kept in the file, not make a new one.
  EXPECT_EQ(VDeviceInfoRepo::EngineDeviceIdentifier(), first);
  const auto file = folder_.Path() / "device_unique_id";
  struct stat st {};
  ASSERT_EQ(stat(file.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  // Not every system has this file, so the check runs only where it can be read.
  if (auto machineId = engine::ReadFile("/etc/machine-id")) {
    EXPECT_EQ(machineId->find(*first), std::string::npos);
  }

  const DeviceRecord record = VDeviceInfoRepo::Get();
  EXPECT_EQ(record.DeviceId, *first);  // Android and advertising ids do not exist here
  EXPECT_EQ(record.IDFV, *first);
  EXPECT_EQ(record.Platform, "android");
  EXPECT_EQ(record.SdkCoreVersion, "3.2.0");
}

TEST_F(VDeviceInfoRepoTest, TextsAreLowerCasedExceptIdfvAndLanguage) {
  VDeviceInfoRepo::SetFactsSource([] {
    DeviceFacts f;
    f.packageName = "Com.Marigold.Kitchen";
    f.appVersion = "1.2.0-RC";
    f.deviceModel = "ThinkPad";
    f.deviceGpu = "Mesa Intel";
    f.language = "English";
    f.screenWidth = 1280;
    return f;
  });
  VDeviceInfoRepo::SetIdSources({Returns(std::nullopt), Returns(std::nullopt), Returns("ENGINE-ID-ABC")});
  const DeviceRecord r = VDeviceInfoRepo::Get();
  EXPECT_EQ(r.PackageName, "com.marigold.kitchen");
  EXPECT_EQ(r.AppVersion, "1.2.0-rc");
  EXPECT_EQ(r.DeviceModel, "thinkpad");
  EXPECT_EQ(r.DeviceGpu, "mesa intel");
  EXPECT_EQ(r.Language, "English");
  EXPECT_EQ(r.IDFV, "ENGINE-ID-ABC");
  // Same source as IDFV above, but the device id is lower-cased while IDFV keeps its case.
  EXPECT_EQ(r.DeviceId, "engine-id-abc");
  EXPECT_EQ(r.ScreenWidth, 1280);
}

TEST_F(VDeviceInfoRepoTest, DeviceIdIsChosenOncePerInstall) {
  VDeviceInfoRepo::SetIdSources({Returns("android-1"), nullptr, nullptr});
  EXPECT_EQ(VDeviceInfoRepo::DeviceId(), "android-1");
  VDeviceInfoRepo::Init();  // a second run finds the stored id
  EXPECT_EQ(VDeviceInfoRepo::DeviceId(), "android-1");

  // An app update in a later launch, with another id on offer.
  Restart();
  VDeviceInfoRepo::SetFactsSource([] {
    DeviceFacts f;
    f.appVersion = "2.0.0";
    return f;
  });
  VDeviceInfoRepo::SetIdSources({Returns("android-2"), nullptr, nullptr});
  // The stored id wins over the new offer, while the app version is not pinned and follows the new
  // facts.
  EXPECT_EQ(VDeviceInfoRepo::DeviceId(), "android-1");
  EXPECT_EQ(VDeviceInfoRepo::AppVersion(), "2.0.0");
}

}  // namespace
}  // namespace vantor

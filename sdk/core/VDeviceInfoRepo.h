#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace vantor {

// What the platform reports about the device and the app.
struct DeviceFacts {
  std::string packageName;
  std::string gameName;
  std::string appVersion;
  std::string deviceName;
  std::string deviceOs;
  std::string deviceModel;
  std::string deviceType;   // input of the hardware hash
  std::string graphicsApi;  // input of the hardware hash
  std::int32_t screenWidth = 0;
  std::int32_t screenHeight = 0;
  std::int32_t ram = 0;  // megabytes
  float screenDpi = 0;
  std::string deviceGpu;
  std::string deviceCpu;
  std::string language;  // the language's English name, as "English"
};

// Where the device id candidates come from, in the order they are tried. A
// source may return nothing or throw.
struct DeviceIdSources {
  std::function<std::optional<std::string>()> androidId;
  std::function<std::optional<std::string>()> advertisingId;
  std::function<std::optional<std::string>()> engineDeviceId;
};

// The device record, read once per process (before the splash screen). Every
// text except IDFV and Language is lower case.
struct DeviceRecord {
  std::string PackageName;
  std::string GameName;
  std::string Platform;
  std::string IDFV;
  std::string AppVersion;
  std::string SdkCoreVersion;
  std::string DeviceName;
  std::string DeviceId;
  std::string DeviceOs;
  std::string DeviceModel;
  std::int32_t ScreenWidth = 0;
  std::int32_t ScreenHeight = 0;
  std::int32_t Ram = 0;
  float ScreenDpi = 0;
  std::string DeviceGpu;
  std::string DeviceCpu;
  std::string Language;
};

class VDeviceInfoRepo {
 public:
  static constexpr const char* kDeviceIdKey = "VDeviceInfoRepo_Device_Id";
  static constexpr const char* kSdkCoreVersion = "3.2.0";
  static constexpr const char* kPlatform = "android";

  // Fills the record and creates the store. Safe to run again: the device id
  // is read back from the store.
  static void Init();
  // The record; runs Init first when it has not run yet. Safe from any thread.
  static DeviceRecord Get();

  // Convenience readers of single fields (each through Get).
  static std::string DeviceId() { return Get().DeviceId; }
  static std::string AppVersion() { return Get().AppVersion; }

  // A candidate id is usable when it is longer than 3 characters and not "unknown" in any case.
  static bool IsUsable(const std::optional<std::string>& candidate);
  // The first usable id of the sources, else the hardware hash of `facts`.
  static std::string ChooseDeviceId(const DeviceIdSources& sources, const DeviceFacts& facts);
  // SHA-1 (lower-case hex) of model, device type, GPU name and graphics API joined.
  static std::string HardwareHash(const DeviceFacts& facts);

  // The platform's facts and id sources. The defaults describe this Linux
  // process: no Android or advertising id, and an engine id that is a random
  // id kept in the persistent data folder.
  static void SetFactsSource(std::function<DeviceFacts()> source);
  static void SetIdSources(DeviceIdSources sources);
  static DeviceFacts DefaultFacts();
  static DeviceIdSources DefaultIdSources();
  // The engine's device identifier: a random id made once and kept in the
  // persistent data folder (never a machine-wide identifier).
  static std::optional<std::string> EngineDeviceIdentifier();
  static constexpr std::string_view kDeviceIdFile = "device_unique_id";

  // Forgets the record and restores the default sources (tests).
  static void ResetForTesting();
};

}  // namespace vantor

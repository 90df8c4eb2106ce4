/*
 * Builds one lower-cased snapshot of device and app facts and serves copies of it to callers.
 * Facts and id candidates come from replaceable sources, with Linux defaults when none are set.
 * The device id is chosen once, from the first usable candidate or a hardware hash, and then kept
 * in VDataPool, so later runs read it back. The sources must be set before the first read, since a
 * built record is not refreshed until Init runs again.
 */
#include "sdk/core/VDeviceInfoRepo.h"

#include <sys/utsname.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <fstream>
#include <mutex>

#include "platform/AtomicFile.h"
#include "platform/Crypto.h"
#include "sdk/core/VDataPool.h"
#include "sdk/core/VFile.h"
#include "sdk/core/VantorLog.h"

namespace vantor {
namespace {

// Written by replace-and-rename: on the list of files the start clears.
const engine::ReplacedFile kListed{VDeviceInfoRepo::kDeviceIdFile};

// Guards the three variables below. It is not recursive, so it must be released before Init is
// called and before any source runs, as a source may call back into this class.
std::mutex gMutex;
std::optional<DeviceRecord> gRecord;
std::function<DeviceFacts()> gFactsSource;
std::optional<DeviceIdSources> gIdSources;

std::string Lower(std::string text) {
  // The unsigned char parameter matters: std::tolower is undefined for negative values, which a
  // plain char can give for non-ASCII bytes.
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
  return text;
}

std::string Trim(const std::string& text) {
  const auto first = text.find_first_not_of(" \t\r\n");
  // Blank text has to leave here, as substr would throw on npos. Otherwise, for "\tabc \n", first
  // is 1 and the last kept index is 3, so 3 - 1 + 1 = 3 characters remain: "abc".
  if (first == std::string::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

std::string ProgramName() {
  std::ifstream comm("/proc/self/comm");
  std::string name;
  std::getline(comm, name);
  return name.empty() ? "marigold-kitchen" : name;
}

std::string CpuName() {
  std::ifstream info("/proc/cpuinfo");
  for (std::string line; std::getline(info, line);) {
    // The file repeats this line for each logical processor; the first one is enough.
    if (line.rfind("model name", 0) == 0) {
      auto colon = line.find(':');
      if (colon != std::string::npos) return Trim(line.substr(colon + 1));
    }
  }
  return "unknown";
}

std::string LanguageName() {
  static const std::pair<const char*, const char*> kNames[] = {
      {"en", "English"},    {"fr", "French"},  {"de", "German"},     {"es", "Spanish"},   {"it", "Italian"},
      {"pt", "Portuguese"}, {"ru", "Russian"}, {"ja", "Japanese"},   {"ko", "Korean"},    {"zh", "Chinese"},
      {"vi", "Vietnamese"}, {"th", "Thai"},    {"id", "Indonesian"}, {"tr", "Turkish"},   {"nl", "Dutch"},
      {"pl", "Polish"},     {"ar", "Arabic"},  {"sv", "Swedish"},    {"uk", "Ukrainian"},
  };
  for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = std::getenv(variable);
    // The first variable that is set and not empty decides alone, even when its code is not in the
    // table: LC_ALL=C with LANG=fr_FR.UTF-8 gives "Unknown", while LANG=fr_FR.UTF-8 on its own
    // gives "French".
    if (!value || !*value) continue;
    const std::string code = Lower(std::string(value).substr(0, 2));
    for (const auto& [prefix, name] : kNames) {
      if (code == prefix) return name;
    }
    return "Unknown";
  }
  return "Unknown";
}

DeviceRecord BuildRecord(const DeviceFacts& facts, const DeviceIdSources& sources) {
  DeviceRecord r;
  r.PackageName = Lower(facts.packageName);
  r.GameName = Lower(facts.gameName);
  r.Platform = VDeviceInfoRepo::kPlatform;
  std::optional<std::string> engineId;
  // A std::exception from the source costs only IDFV, which stays empty; the rest of the record is
  // still built.
  try {
    if (sources.engineDeviceId) engineId = sources.engineDeviceId();
  } catch (const std::exception& e) {
    CoreLogger::Warning(e);
  }
  r.IDFV = engineId.value_or("");
  r.AppVersion = Lower(facts.appVersion);
  r.SdkCoreVersion = VDeviceInfoRepo::kSdkCoreVersion;
  r.DeviceName = Lower(facts.deviceName);
  // The choice runs under the key's lock and only when the key is absent, so threads building
  // records at once end up with the same id, and changing the sources later does not change a
  // stored one. The id is stored as chosen; only the record's copy is lower-cased.
  auto stored = VDataPool::Instance().ComputeIfAbsent<std::string>(
      VDeviceInfoRepo::kDeviceIdKey, [&] { return VDeviceInfoRepo::ChooseDeviceId(sources, facts); });
  r.DeviceId = Lower(stored.second);
  r.DeviceOs = Lower(facts.deviceOs);
  r.DeviceModel = Lower(facts.deviceModel);
  r.ScreenWidth = facts.screenWidth;
  r.ScreenHeight = facts.screenHeight;
  r.Ram = facts.ram;
  r.ScreenDpi = facts.screenDpi;
  r.DeviceGpu = Lower(facts.deviceGpu);
  r.DeviceCpu = Lower(facts.deviceCpu);
  r.Language = facts.language;
  return r;
}

}  // namespace

bool VDeviceInfoRepo::IsUsable(const std::optional<std::string>& candidate) {
  return candidate && candidate->size() > 3 && Lower(*candidate) != "unknown";
}

std::string VDeviceInfoRepo::HardwareHash(const DeviceFacts& facts) {
  // The parts are joined in this order without separators and in their original case, so changing
  // either changes the hash. The default facts give "pcDesktopunknownOpenGLCore", the same input
  // on every machine that uses them.
  return engine::Crypto::Sha1Hex(facts.deviceModel + facts.deviceType + facts.deviceGpu + facts.graphicsApi);
}

std::string VDeviceInfoRepo::ChooseDeviceId(const DeviceIdSources& sources, const DeviceFacts& facts) {
  auto ask = [](const std::function<std::optional<std::string>()>& source) -> std::optional<std::string> {
    // Calling an empty std::function would throw, so an unset source counts as one without an id.
    return source ? source() : std::nullopt;
  };
  // A platform failure while asking for the Android or advertising id goes
  // straight to the engine id.
  try {
    if (auto id = ask(sources.androidId); IsUsable(id)) return *id;
    if (auto id = ask(sources.advertisingId); IsUsable(id)) return *id;
  } catch (const std::exception& e) {
    CoreLogger::Warning(e);
  } catch (...) {
  }
  try {
    if (auto id = ask(sources.engineDeviceId); IsUsable(id)) return *id;
  } catch (const std::exception& e) {
    CoreLogger::Warning(e);
  } catch (...) {
  }
  return HardwareHash(facts);
}

std::optional<std::string> VDeviceInfoRepo::EngineDeviceIdentifier() {
  const auto root = VFile::PersistentDataPath();
  if (root.empty()) return std::nullopt;
  const auto path = root / kDeviceIdFile;
  if (auto existing = engine::ReadFile(path)) {
    std::string id = Trim(*existing);
    // A file whose content is too short or reads "unknown" is treated like a missing one and
    // replaced below.
    if (IsUsable(id)) return id;
  }
  std::error_code ec;
  std::filesystem::create_directories(root, ec);
  // 16 random bytes become 32 hex characters, long enough to pass IsUsable when read back.
  std::string id = engine::Crypto::ToHex(engine::Crypto::RandomBytes(16));
  // An id that could not be saved is not handed out, because the next call would make a different
  // one.
  if (!engine::WriteFileAtomically(path, id, 0600)) return std::nullopt;
  return id;
}

DeviceFacts VDeviceInfoRepo::DefaultFacts() {
  DeviceFacts f;
  f.packageName = ProgramName();
  f.gameName = f.packageName;
  f.appVersion = "0.0.0";
  f.deviceName = "linux desktop";
  utsname uts{};
  f.deviceOs = uname(&uts) == 0 ? std::string(uts.sysname) + " " + uts.release : "Linux";
  f.deviceModel = "pc";
  f.deviceType = "Desktop";
  f.graphicsApi = "OpenGLCore";
  const long pages = sysconf(_SC_PHYS_PAGES);
  const long pageSize = sysconf(_SC_PAGESIZE);
  // sysconf gives -1 for a value it cannot tell; ram then stays 0. The product is taken in long
  // long before dividing: 4194304 pages of 4096 bytes give 16384 megabytes.
  if (pages > 0 && pageSize > 0) {
    f.ram = static_cast<std::int32_t>(static_cast<long long>(pages) * pageSize / (1024 * 1024));
  }
  f.deviceGpu = "unknown";
  f.deviceCpu = CpuName();
  f.language = LanguageName();
  return f;
}

DeviceIdSources VDeviceInfoRepo::DefaultIdSources() {
  DeviceIdSources s;
  // No Android secure settings and no advertising id service on this platform.
  s.androidId = [] { return std::optional<std::string>(); };
  s.advertisingId = [] { return std::optional<std::string>(); };
  s.engineDeviceId = [] { return EngineDeviceIdentifier(); };
  return s;
}

void VDeviceInfoRepo::SetFactsSource(std::function<DeviceFacts()> source) {
  std::lock_guard guard(gMutex);
  gFactsSource = std::move(source);
}

void VDeviceInfoRepo::SetIdSources(DeviceIdSources sources) {
  std::lock_guard guard(gMutex);
  gIdSources = std::move(sources);
}

void VDeviceInfoRepo::Init() {
  std::function<DeviceFacts()> factsSource;
  DeviceIdSources idSources;
  {
    // Copies the sources so that they can run without the lock.
    std::lock_guard guard(gMutex);
    factsSource = gFactsSource;
    idSources = gIdSources.value_or(DefaultIdSources());
  }
  DeviceFacts facts;
  try {
    facts = factsSource ? factsSource() : DefaultFacts();
  } catch (const std::exception& e) {
    CoreLogger::Warning(e);
    facts = DefaultFacts();
  }
  // Done unlocked, since it calls the id sources and takes a lock in the store. The finished
  // record is then swapped in whole, so readers see the previous one or the new one.
  DeviceRecord record = BuildRecord(facts, idSources);
  std::lock_guard guard(gMutex);
  gRecord = std::move(record);
}

DeviceRecord VDeviceInfoRepo::Get() {
  {
    // This scope must end before Init, which takes the same mutex. Two threads may both find no
    // record and both run Init; the later result replaces the earlier, with the device id coming
    // from the store.
    std::lock_guard guard(gMutex);
    if (gRecord) return *gRecord;
  }
  Init();
  std::lock_guard guard(gMutex);
  return *gRecord;
}

void VDeviceInfoRepo::ResetForTesting() {
  // The id kept in VDataPool is not touched, so the next Init still finds it there.
  std::lock_guard guard(gMutex);
  gRecord.reset();
  gFactsSource = nullptr;
  gIdSources.reset();
}

}  // namespace vantor

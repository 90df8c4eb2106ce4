/*
 * Turns text into a self-contained encrypted file and back, and decides where such files live. The
 * AES key travels inside the file and is also held in the object: loading adopts the file's key,
 * and the first write makes one if none was adopted. Both directions change that member, so calls
 * on one object from several threads must be serialised by the caller. The persistent root is
 * shared by the whole process and resolved once.
 */
#include "sdk/core/VFile.h"

#include <sys/stat.h>

#include <cstring>
#include <system_error>

#include "platform/AtomicFile.h"
#include "platform/DataFolder.h"
#include "platform/Log.h"

namespace vantor {
namespace {

// Written by replace-and-rename: on the list of files the start clears.
const engine::ReplacedFile kListed{VFile::kFolder};

std::mutex gPathMutex;
std::optional<std::filesystem::path> gPersistentPath;

constexpr std::size_t kHeaderSize = 4;

// Creates each missing folder of `folder` below `root` owner-only.
void EnsureFolders(const std::filesystem::path& root, const std::filesystem::path& folder) {
  std::error_code ec;
  // Only folders created here get the owner-only mode; existing ones keep theirs.
  std::filesystem::path current = root;
  if (!root.empty() && !std::filesystem::exists(root, ec)) {
    std::filesystem::create_directories(root, ec);
    ::chmod(root.c_str(), 0700);
  }
  // With root "/r" and folder "/r/data/Sdk" the parts are "data" and "Sdk", so "/r/data" is made
  // before "/r/data/Sdk".
  for (const auto& part : std::filesystem::relative(folder, root, ec)) {
    current /= part;
    if (std::filesystem::exists(current, ec)) continue;
    // EEXIST means another thread or process made the folder after the check above, which is as
    // good as making it here.
    if (::mkdir(current.c_str(), 0700) != 0 && errno != EEXIST) {
      engine::Log::Warning("Cannot create {}: {}", current.string(), std::strerror(errno));
      return;
    }
  }
}

}  // namespace

VFile::VFile(std::string fileName) : fileName_(std::move(fileName)) {}

void VFile::OnStart() { PersistentDataPath(); }

std::filesystem::path VFile::PersistentDataPath() {
  std::lock_guard guard(gPathMutex);
  if (!gPersistentPath) gPersistentPath = engine::DataFolder::Path();
  return *gPersistentPath;
}

void VFile::SetPersistentDataPath(std::filesystem::path path) {
  std::lock_guard guard(gPathMutex);
  gPersistentPath = std::move(path);
}

std::filesystem::path VFile::Path() const {
  const std::filesystem::path root = PersistentDataPath();
  std::string name = fileName_;
  // "Sdk/DataNew" becomes "data/Sdk/DataNew.txt" below the root, while "Sdk/Data.txt" keeps its
  // name. The name must be relative: joining an absolute path would discard the root.
  if (!name.ends_with(".txt")) name += ".txt";
  std::filesystem::path path = root / kFolder / name;
  EnsureFolders(root, path.parent_path());
  return path;
}

bool VFile::Save(std::string_view text) {
  const Bytes bytes = Encrypt(text);
  return engine::WriteFileAtomically(
      Path(), std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), 0600);
}

std::optional<std::string> VFile::Load() {
  const auto path = Path();
  auto content = engine::ReadFile(path);
  if (!content) return std::nullopt;
  auto text = Decrypt(engine::AsBytes(*content));
  if (!text)
    engine::Log::Warning("The SDK data file {} is damaged; starting with an empty store", path.string());
  return text;
}

std::optional<std::string> VFile::LoadRaw() const { return engine::ReadFile(Path()); }

bool VFile::Exists() const {
  std::error_code ec;
  return std::filesystem::is_regular_file(Path(), ec);
}

// Unlike Exists, this uses the throwing overload: a missing file is fine, but a failed removal
// raises filesystem_error.
void VFile::Delete() const { std::filesystem::remove(Path()); }

Bytes VFile::Encrypt(std::string_view text) {
  // Saving without loading first makes a new key, which still gives a readable file because the
  // key is written with it.
  if (encryptKey_.empty()) encryptKey_ = AesService::GenerateAesKey();
  const AesEncrypted encrypted = AesService::Encrypt(encryptKey_, engine::AsBytes(text));
  const auto length = static_cast<std::uint32_t>(encryptKey_.size());
  const Bytes body = encrypted.Concat();
  Bytes out;
  out.reserve(kHeaderSize + encryptKey_.size() + body.size());
  // Lowest byte first, whatever the machine's byte order: a length of 32 is written as 20 00 00 00
  // in hex.
  for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<std::uint8_t>(length >> shift));
  out.insert(out.end(), encryptKey_.begin(), encryptKey_.end());
  out.insert(out.end(), body.begin(), body.end());
  return out;
}

std::optional<std::string> VFile::Decrypt(std::span<const std::uint8_t> bytes) {
  if (bytes.size() < kHeaderSize) return std::nullopt;
  const std::uint32_t raw = static_cast<std::uint32_t>(bytes[0]) | static_cast<std::uint32_t>(bytes[1]) << 8 |
                            static_cast<std::uint32_t>(bytes[2]) << 16 |
                            static_cast<std::uint32_t>(bytes[3]) << 24;
  // Read as signed, so FF FF FF FF becomes -1 and is refused.
  const auto keyLength = static_cast<std::int32_t>(raw);
  if (keyLength <= 0 || !engine::Crypto::IsAesKeyLength(static_cast<std::size_t>(keyLength)))
    return std::nullopt;
  const std::size_t n = static_cast<std::size_t>(keyLength);
  // Checked before the key is copied, which would otherwise read past the end. A 16-byte key needs
  // at least 4 + 16 + 16 = 36 bytes.
  if (bytes.size() < kHeaderSize + n + engine::Crypto::kAesBlockSize) return std::nullopt;
  // The key is kept even when the rest turns out damaged: the next write uses it.
  encryptKey_.assign(bytes.begin() + kHeaderSize,
                     bytes.begin() + static_cast<std::ptrdiff_t>(kHeaderSize + n));
  const AesEncrypted encrypted(bytes.subspan(kHeaderSize + n));
  auto plain = AesService::Decrypt(encryptKey_, encrypted);
  if (!plain) return std::nullopt;
  return std::string(plain->begin(), plain->end());
}

}  // namespace vantor

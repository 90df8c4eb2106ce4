#pragma once

#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include "sdk/core/AesService.h"

namespace vantor {

// One encrypted file under <persistent data folder>/data. Layout: key length
// N (int32, little-endian), the N key bytes, a 16-byte IV fresh for every
// write, then the AES-CBC/PKCS7 ciphertext of the text. The key found in the
// file (or made at the first write) is reused for later writes.
//
// Writes replace the file atomically (a crash keeps the old or the new
// content, never a torn one), owner-only (0600, folders 0700).
class VFile {
 public:
  // Every file lives in this folder of the persistent data path ("/" ends it).
  static constexpr std::string_view kFolder = "data/";

  explicit VFile(std::string fileName);

  // Encrypts and writes; false (logged) when the write failed.
  bool Save(std::string_view text);
  // The decrypted text; nullopt when the file is missing or damaged (logged).
  std::optional<std::string> Load();
  // The file as plain text; nullopt when missing.
  std::optional<std::string> LoadRaw() const;
  bool Exists() const;
  void Delete() const;

  // The file's full path; creates its folders when missing.
  std::filesystem::path Path() const;

  Bytes Encrypt(std::string_view text);
  // nullopt when the bytes are not a whole, valid file: a key length other
  // than 16, 24 or 32, fewer bytes than the header claims, or a ciphertext
  // the key does not open.
  std::optional<std::string> Decrypt(std::span<const std::uint8_t> bytes);

  const Bytes& encryptKey() const { return encryptKey_; }

  // The persistent data folder: read from the engine at the first request (or
  // when the before-splash hook calls OnStart) and kept.
  static void OnStart();
  static std::filesystem::path PersistentDataPath();
  // Replaces the kept folder (tests, or an application with its own folder).
  static void SetPersistentDataPath(std::filesystem::path path);

 private:
  std::string fileName_;
  Bytes encryptKey_;
};

}  // namespace vantor

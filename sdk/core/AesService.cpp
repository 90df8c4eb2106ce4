/*
 * Encrypts and decrypts bytes with AES-CBC, keeping each ciphertext together with its IV so that
 * Decrypt needs only the key besides. Concat and the byte constructor undo each other as long as
 * the IV is one full block.
 */
#include "sdk/core/AesService.h"

#include <stdexcept>

namespace vantor {

AesEncrypted::AesEncrypted(std::span<const std::uint8_t> ivThenData) {
  // Input shorter than a block goes wholly into Iv and leaves Data empty; without the minimum the
  // iterators would run past the end.
  const std::size_t split = std::min(ivThenData.size(), engine::Crypto::kAesBlockSize);
  Iv.assign(ivThenData.begin(), ivThenData.begin() + static_cast<std::ptrdiff_t>(split));
  Data.assign(ivThenData.begin() + static_cast<std::ptrdiff_t>(split), ivThenData.end());
}

Bytes AesEncrypted::Concat() const {
  Bytes out = Iv;
  out.insert(out.end(), Data.begin(), Data.end());
  return out;
}

Bytes AesService::GenerateAesKey() { return engine::Crypto::RandomBytes(kKeySize); }

AesEncrypted AesService::Encrypt(std::span<const std::uint8_t> key, std::span<const std::uint8_t> content) {
  Bytes iv = engine::Crypto::RandomBytes(engine::Crypto::kAesBlockSize);
  auto data = engine::Crypto::AesCbcEncrypt(key, iv, content);
  if (!data) throw std::invalid_argument("AES key must be 16, 24 or 32 bytes");
  // Ciphertext first, then IV: the reverse of the order Concat writes. Both are Bytes, so a swap
  // would still compile.
  return AesEncrypted(std::move(*data), std::move(iv));
}

std::optional<Bytes> AesService::Decrypt(std::span<const std::uint8_t> key, const AesEncrypted& encrypted) {
  return engine::Crypto::AesCbcDecrypt(key, encrypted.Iv, encrypted.Data);
}

}  // namespace vantor

#pragma once

#include <optional>

#include "platform/Crypto.h"

namespace vantor {

using engine::Bytes;

// A ciphertext and the IV it was made with. Concat gives IV then ciphertext;
// the byte constructor splits after the first 16 bytes.
struct AesEncrypted {
  Bytes Data;
  Bytes Iv;

  AesEncrypted() = default;
  AesEncrypted(Bytes data, Bytes iv) : Data(std::move(data)), Iv(std::move(iv)) {}
  explicit AesEncrypted(std::span<const std::uint8_t> ivThenData);

  Bytes Concat() const;
};

// AES-CBC with PKCS7 padding and a fresh random IV per encryption.
class AesService {
 public:
  static constexpr std::size_t kKeySize = 32;  // AES-256

  static Bytes GenerateAesKey();
  static AesEncrypted Encrypt(std::span<const std::uint8_t> key, std::span<const std::uint8_t> content);
  // nullopt for a rejected key, a wrong padding or a ciphertext that is not whole blocks.
  static std::optional<Bytes> Decrypt(std::span<const std::uint8_t> key, const AesEncrypted& encrypted);
};

}  // namespace vantor

#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

using Bytes = std::vector<std::uint8_t>;

// Cryptographic primitives over OpenSSL: AES-CBC with PKCS7 padding, SHA-1,
// SHA-256, secure random bytes, random GUIDs and base64.
class Crypto {
 public:
  static constexpr std::size_t kAesBlockSize = 16;

  // AES-CBC/PKCS7. The key length picks AES-128, -192 or -256 (16, 24 or 32
  // bytes); the IV is one block. Returns nullopt for a key or IV of the wrong
  // size, and on decryption for a bad padding or a ciphertext that is not a
  // whole number of blocks.
  static std::optional<Bytes> AesCbcEncrypt(std::span<const std::uint8_t> key,
                                            std::span<const std::uint8_t> iv,
                                            std::span<const std::uint8_t> plain);
  static std::optional<Bytes> AesCbcDecrypt(std::span<const std::uint8_t> key,
                                            std::span<const std::uint8_t> iv,
                                            std::span<const std::uint8_t> cipher);
  static bool IsAesKeyLength(std::size_t length) { return length == 16 || length == 24 || length == 32; }

  static Bytes Sha1(std::span<const std::uint8_t> data);
  static Bytes Sha256(std::span<const std::uint8_t> data);
  // Lower-case hexadecimal digest of the text's bytes.
  static std::string Sha1Hex(std::string_view text);
  static std::string Sha256Hex(std::string_view text);
  static std::string ToHex(std::span<const std::uint8_t> data);

  // Bytes from the secure random source (RAND_bytes unless a test replaced it).
  static Bytes RandomBytes(std::size_t count);
  // A random (version 4) GUID in the text form xxxxxxxx-xxxx-4xxx-yxxx-xxxxxxxxxxxx, lower case.
  static std::string NewGuid();

  static std::string Base64Encode(std::span<const std::uint8_t> data);
  // nullopt when the text is not valid base64.
  static std::optional<Bytes> Base64Decode(std::string_view text);

  // Replaces the random source (tests that need exact bytes); nullptr restores RAND_bytes.
  using RandomSource = std::function<void(std::span<std::uint8_t>)>;
  static void SetRandomSource(RandomSource source);
};

inline std::span<const std::uint8_t> AsBytes(std::string_view text) {
  return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

}  // namespace engine

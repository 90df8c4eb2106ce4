/*
 * Wraps OpenSSL's EVP calls so that callers deal in byte vectors and strings. Both AES directions
 * run through RunCipher and both hashes through Digest, while ToHex builds the text of digests and
 * GUIDs. Bad cipher or base64 input comes back as nullopt, but a failed hash or random call
 * throws. The replaceable random source is the shared state here, and one mutex guards it.
 */
#include "platform/Crypto.h"

#include <openssl/evp.h>
#include <openssl/rand.h>

#include <memory>
#include <mutex>
#include <stdexcept>

namespace engine {
namespace {

std::mutex gRandomMutex;
Crypto::RandomSource gRandomSource;

const EVP_CIPHER* CipherFor(std::size_t keyLength) {
  switch (keyLength) {
    case 16:
      return EVP_aes_128_cbc();
    case 24:
      return EVP_aes_192_cbc();
    case 32:
      return EVP_aes_256_cbc();
    default:
      return nullptr;
  }
}

using CipherContext = std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)>;

std::optional<Bytes> RunCipher(bool encrypt, std::span<const std::uint8_t> key,
                               std::span<const std::uint8_t> iv, std::span<const std::uint8_t> input) {
  const EVP_CIPHER* cipher = CipherFor(key.size());
  if (!cipher || iv.size() != Crypto::kAesBlockSize) return std::nullopt;
  // An empty ciphertext passes this test, since 0 is a multiple of 16, and is then refused by
  // EVP_CipherFinal_ex, which needs a last block to unpad.
  if (!encrypt && input.size() % Crypto::kAesBlockSize != 0) return std::nullopt;
  CipherContext ctx(EVP_CIPHER_CTX_new(), &EVP_CIPHER_CTX_free);
  if (!ctx) return std::nullopt;
  if (EVP_CipherInit_ex(ctx.get(), cipher, nullptr, key.data(), iv.data(), encrypt ? 1 : 0) != 1) {
    return std::nullopt;
  }
  // Padding adds 1 to 16 bytes when encrypting: 16 bytes of input become 32, and so do 20. One
  // spare block covers the worst case.
  Bytes out(input.size() + Crypto::kAesBlockSize);
  int written = 0;
  if (EVP_CipherUpdate(ctx.get(), out.data(), &written, input.data(), static_cast<int>(input.size())) != 1) {
    return std::nullopt;
  }
  int tail = 0;
  // The last block is written, or its padding checked and removed, right behind what the update
  // produced. Bad padding fails here.
  if (EVP_CipherFinal_ex(ctx.get(), out.data() + written, &tail) != 1) return std::nullopt;
  out.resize(static_cast<std::size_t>(written + tail));
  return out;
}

Bytes Digest(const EVP_MD* md, std::span<const std::uint8_t> data) {
  // Sized for the longest digest, then cut to the length OpenSSL reports: 20 bytes for SHA-1, 32
  // for SHA-256.
  Bytes out(EVP_MAX_MD_SIZE);
  unsigned int length = 0;
  if (EVP_Digest(data.data(), data.size(), out.data(), &length, md, nullptr) != 1) {
    throw std::runtime_error("digest failed");
  }
  out.resize(length);
  return out;
}

}  // namespace

std::optional<Bytes> Crypto::AesCbcEncrypt(std::span<const std::uint8_t> key,
                                           std::span<const std::uint8_t> iv,
                                           std::span<const std::uint8_t> plain) {
  return RunCipher(true, key, iv, plain);
}

std::optional<Bytes> Crypto::AesCbcDecrypt(std::span<const std::uint8_t> key,
                                           std::span<const std::uint8_t> iv,
                                           std::span<const std::uint8_t> cipher) {
  return RunCipher(false, key, iv, cipher);
}

Bytes Crypto::Sha1(std::span<const std::uint8_t> data) { return Digest(EVP_sha1(), data); }
Bytes Crypto::Sha256(std::span<const std::uint8_t> data) { return Digest(EVP_sha256(), data); }
std::string Crypto::Sha1Hex(std::string_view text) { return ToHex(Sha1(AsBytes(text))); }
std::string Crypto::Sha256Hex(std::string_view text) { return ToHex(Sha256(AsBytes(text))); }

std::string Crypto::ToHex(std::span<const std::uint8_t> data) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string out;
  out.reserve(data.size() * 2);
  for (std::uint8_t b : data) {
    out.push_back(kDigits[b >> 4]);
    out.push_back(kDigits[b & 0x0f]);
  }
  return out;
}

Bytes Crypto::RandomBytes(std::size_t count) {
  Bytes out(count);
  {
    // The lock is held while a replacement source runs, so that source must not call RandomBytes
    // or SetRandomSource itself: the mutex is not recursive.
    std::lock_guard lock(gRandomMutex);
    if (gRandomSource) {
      gRandomSource(out);
      return out;
    }
  }
  if (count > 0 && RAND_bytes(out.data(), static_cast<int>(count)) != 1) {
    throw std::runtime_error("secure random source failed");
  }
  return out;
}

void Crypto::SetRandomSource(RandomSource source) {
  std::lock_guard lock(gRandomMutex);
  gRandomSource = std::move(source);
}

std::string Crypto::NewGuid() {
  Bytes b = RandomBytes(16);
  // The masks keep the random low bits and overwrite the fixed high ones: 0xab becomes 0x4b here,
  // and 0xff becomes 0xbf in the next step.
  b[6] = static_cast<std::uint8_t>((b[6] & 0x0f) | 0x40);  // version 4
  b[8] = static_cast<std::uint8_t>((b[8] & 0x3f) | 0x80);  // RFC 4122 variant
  std::string hex = ToHex(b);
  return hex.substr(0, 8) + "-" + hex.substr(8, 4) + "-" + hex.substr(12, 4) + "-" + hex.substr(16, 4) + "-" +
         hex.substr(20);
}

std::string Crypto::Base64Encode(std::span<const std::uint8_t> data) {
  // Each started group of three bytes takes four characters, so 4 bytes give 8. EVP_EncodeBlock
  // also writes a closing NUL, which lands on the string's own terminator.
  std::string out(4 * ((data.size() + 2) / 3), '\0');
  int length = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()), data.data(),
                               static_cast<int>(data.size()));
  out.resize(static_cast<std::size_t>(length));
  return out;
}

std::optional<Bytes> Crypto::Base64Decode(std::string_view text) {
  if (text.size() % 4 != 0) return std::nullopt;
  Bytes out(3 * (text.size() / 4));
  int length = EVP_DecodeBlock(out.data(), reinterpret_cast<const unsigned char*>(text.data()),
                               static_cast<int>(text.size()));
  if (length < 0) return std::nullopt;
  // EVP_DecodeBlock counts the padding as zero bytes.
  std::size_t padding = 0;
  // For "TQ==" the decoder reports 3 bytes; two padding characters are counted here, which leaves
  // the single byte 0x4d.
  if (!text.empty() && text.back() == '=') ++padding;
  if (text.size() > 1 && text[text.size() - 2] == '=') ++padding;
  out.resize(static_cast<std::size_t>(length) - padding);
  return out;
}

}  // namespace engine

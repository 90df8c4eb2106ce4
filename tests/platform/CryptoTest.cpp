/*
 * Checks the Crypto helpers against published digests and cipher blocks, then by round trips and
 * by input they must refuse. Calls that can fail return an optional-like value, so the tests
 * assert on it before reading through it. The random source is shared by RandomBytes and NewGuid,
 * which lets the last test fix the output of both with one replacement.
 */
#include <gtest/gtest.h>

#include <regex>
#include <set>

#include "platform/Crypto.h"

namespace engine {
namespace {

// Reads two digits per byte, so "0a1" gives the single byte 0x0a: an odd last digit is dropped.
// Text that is not hexadecimal makes std::stoi throw, which fails the test.
Bytes FromHex(std::string_view hex) {
  Bytes out;
  for (std::size_t i = 0; i + 1 < hex.size(); i += 2) {
    out.push_back(static_cast<std::uint8_t>(std::stoi(std::string(hex.substr(i, 2)), nullptr, 16)));
  }
  return out;
}

TEST(CryptoTest, DigestsMatchKnownVectors) {
  EXPECT_EQ(Crypto::Sha1Hex("abc"), "a9993e364706816aba3e25717850c26c9cd0d89d");
  EXPECT_EQ(Crypto::Sha1Hex(""), "da39a3ee5e6b4b0d3255bfef95601890afd80709");
  EXPECT_EQ(Crypto::Sha256Hex("abc"), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
  EXPECT_EQ(Crypto::Sha256(AsBytes("abc")).size(), 32u);
}

struct AesVector {
  const char* key;
  const char* firstCipherBlock;
};

// First block of the CBC examples of NIST SP 800-38A (same IV and plain block for all three sizes).
TEST(CryptoTest, AesCbcMatchesKnownVectorsAndRoundTrips) {
  const Bytes iv = FromHex("000102030405060708090a0b0c0d0e0f");
  const Bytes plain = FromHex("6bc1bee22e409f96e93d7e117393172a");
  // Keys of 32, 48 and 64 digits give 16, 24 and 32 bytes, so the key length alone selects the AES
  // variant.
  const AesVector vectors[] = {
      {"2b7e151628aed2a6abf7158809cf4f3c", "7649abac8119b246cee98e9b12e9197d"},
      {"8e73b0f7da0e6452c810f32b809079e562f8ead2522c6b7b", "4f021db243bc633d7178183a9fa071e8"},
      {"603deb1015ca71be2b73aef0857d77811f352c073b6108d72d9810a30914dff4",
       "f58c4c04d6e5f1ba779eabfb5f7bfbd6"},
  };
  for (const auto& v : vectors) {
    SCOPED_TRACE(v.key);
    const Bytes key = FromHex(v.key);
    auto cipher = Crypto::AesCbcEncrypt(key, iv, plain);
    ASSERT_TRUE(cipher);
    ASSERT_EQ(cipher->size(), 32u);  // one full block of PKCS7 padding follows a whole block
    // Only the first 16 bytes are compared, as the second block holds nothing but encrypted
    // padding. The decryption below covers that one.
    EXPECT_EQ(Crypto::ToHex(std::span(*cipher).first(16)), v.firstCipherBlock);
    auto back = Crypto::AesCbcDecrypt(key, iv, *cipher);
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, plain);
  }
}

TEST(CryptoTest, AesRejectsBadInput) {
  const Bytes key(32, 7), iv(16, 1);
  auto cipher = Crypto::AesCbcEncrypt(key, iv, AsBytes("hello world"));
  ASSERT_TRUE(cipher);
  // Eleven bytes of text and five of padding make one block.
  EXPECT_EQ(cipher->size(), 16u);
  EXPECT_TRUE(Crypto::AesCbcEncrypt(key, iv, {}));  // empty text: one padding block

  EXPECT_FALSE(Crypto::AesCbcEncrypt(Bytes(20, 1), iv, AsBytes("x")));         // no such key size
  EXPECT_FALSE(Crypto::AesCbcEncrypt(key, Bytes(8, 1), AsBytes("x")));         // short IV
  EXPECT_FALSE(Crypto::AesCbcDecrypt(key, iv, std::span(*cipher).first(15)));  // not whole blocks
  EXPECT_FALSE(Crypto::AesCbcDecrypt(key, iv, {}));
  Bytes otherKey(32, 8);
  // A wrong key almost always breaks the padding; this pair is known to.
  EXPECT_FALSE(Crypto::AesCbcDecrypt(otherKey, iv, *cipher));
}

TEST(CryptoTest, Base64RoundTripsTheStandardCases) {
  const std::pair<const char*, const char*> cases[] = {
      {"", ""}, {"f", "Zg=="}, {"fo", "Zm8="}, {"foo", "Zm9v"}, {"foob", "Zm9vYg=="}, {"foobar", "Zm9vYmFy"}};
  for (const auto& [plain, encoded] : cases) {
    EXPECT_EQ(Crypto::Base64Encode(AsBytes(plain)), encoded);
    auto decoded = Crypto::Base64Decode(encoded);
    ASSERT_TRUE(decoded) << encoded;
    EXPECT_EQ(std::string(decoded->begin(), decoded->end()), plain);
  }
  // Three characters are not a whole group of four. The next case has the right length but a
  // character outside the alphabet.
  EXPECT_FALSE(Crypto::Base64Decode("abc"));
  EXPECT_FALSE(Crypto::Base64Decode("ab!d"));
}

TEST(CryptoTest, GuidsAreVersionFourAndDistinct) {
  // The fixed 4 is the version digit, and [89ab] is a digit whose top two bits are 10, the variant
  // mark.
  const std::regex form("^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$");
  std::set<std::string> seen;
  for (int i = 0; i < 100; ++i) {
    std::string guid = Crypto::NewGuid();
    EXPECT_TRUE(std::regex_match(guid, form)) << guid;
    seen.insert(guid);
  }
  EXPECT_EQ(seen.size(), 100u);
}

TEST(CryptoTest, RandomSourceCanBeReplaced) {
  Crypto::SetRandomSource([](std::span<std::uint8_t> out) {
    for (auto& b : out) b = 0xff;
  });
  EXPECT_EQ(Crypto::RandomBytes(3), Bytes(3, 0xff));
  // Even with all bits set the fixed fields must hold: the version digit becomes 4, and the
  // variant digit goes from f (1111) to b (1011).
  EXPECT_EQ(Crypto::NewGuid(), "ffffffff-ffff-4fff-bfff-ffffffffffff");
  // Null brings the normal source back. The replacement is not tied to this test, so leaving it
  // would make later random bytes constant.
  Crypto::SetRandomSource(nullptr);
  EXPECT_NE(Crypto::RandomBytes(16), Bytes(16, 0xff));
}

}  // namespace
}  // namespace engine

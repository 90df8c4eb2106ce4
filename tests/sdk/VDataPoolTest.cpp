/*
 * Checks the SDK's persistent store against its encrypted file. Values are kept in memory as JSON
 * texts, SaveData writes them all as one file, and a VDataPool built later reads that file again,
 * which is how the tests play a restart. Some tests go below the pool and take the file's bytes
 * apart, or put damaged and old-format files in its place. The last two put it under pressure,
 * with threads sharing one counter and with a writer process that is killed.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <random>
#include <thread>

#include "SdkTestSupport.h"
#include "platform/AtomicFile.h"
#include "sdk/core/VDataPool.h"
#include "support/LogCapture.h"

namespace vantor {
namespace {

// A missing file reads as an empty text, the same as an empty file.
std::string ReadAll(const std::filesystem::path& path) { return engine::ReadFile(path).value_or(""); }

// The parent folders are made first, since an output stream creates a file but not its folder.
void WriteBytes(const std::filesystem::path& path, const std::string& bytes) {
  std::filesystem::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << bytes;
}

// Keeps only the permission bits. If stat fails the zeroed struct gives 0, which matches none of
// the expected modes.
mode_t ModeOf(const std::filesystem::path& path) {
  struct stat st {};
  stat(path.c_str(), &st);
  return st.st_mode & 0777;
}

class VDataPoolTest : public ::testing::Test {
 protected:
  SdkDataFolder folder_;
};

TEST_F(VDataPoolTest, FirstStartIsEmptyAndWritesNothingUntilSaved) {
  VDataPool pool;
  EXPECT_EQ(pool.Count(), 0u);
  EXPECT_FALSE(std::filesystem::exists(folder_.DataFile()));
  pool.Save("k", 1);
  ASSERT_TRUE(pool.SaveData());
  EXPECT_TRUE(std::filesystem::exists(folder_.DataFile()));
  EXPECT_EQ(ModeOf(folder_.DataFile()), 0600u);
  // Each folder on the way to the file must be closed to other users as well, not just the file.
  EXPECT_EQ(ModeOf(folder_.Path() / "data"), 0700u);
  EXPECT_EQ(ModeOf(folder_.Path() / "data" / "Sdk"), 0700u);
}

TEST_F(VDataPoolTest, RoundTripsTypedValuesIncludingNonAsciiText) {
  {
    VDataPool pool;
    pool.Save("number", 3);
    pool.Save("text", std::string("abc"));
    pool.Save("accented", std::string("Zoë – 東京 😀"));
    pool.Save("none", std::optional<int>());
    pool.Save("when",
              UtcDateTime(std::chrono::sys_days(std::chrono::year(2026) / 12 / 27) + std::chrono::hours(9)));
    ASSERT_TRUE(pool.SaveData());
  }
  // The decrypted file is 7-bit text.
  VFile file(VDataPool::DataFilePath);
  auto plain = file.Load();
  ASSERT_TRUE(plain);
  for (char c : *plain) EXPECT_LT(static_cast<unsigned char>(c), 128u);

  VDataPool pool;
  EXPECT_EQ(pool.GetOrDefault("number", 0), 3);
  EXPECT_EQ(pool.GetOrDefault<std::string>("text", ""), "abc");
  EXPECT_EQ(pool.GetOrDefault<std::string>("accented", ""), "Zoë – 東京 😀");
  EXPECT_TRUE(pool.HasKey("none"));
  // A stored null is a value: it wins over the default of 5.
  EXPECT_EQ(pool.GetOrDefault("none", std::optional<int>(5)), std::optional<int>());
  EXPECT_EQ(JsonUtil::ToJson(pool.GetOrDefault("when", UtcDateTime{})), "\"2026-12-27 09:00:00+00:00\"");
}

TEST_F(VDataPoolTest, FileLayoutOpensWithTheOpenSslCommand) {
  {
    VDataPool pool;
    pool.Save("number", 3);
    pool.Save("text", std::string("abc"));
    ASSERT_TRUE(pool.SaveData());
  }
  const std::string bytes = ReadAll(folder_.DataFile());
  // The file is a 4-byte length, a 32-byte key, a 16-byte IV and then the ciphertext, so the IV
  // starts at 36 and the ciphertext at 52.
  ASSERT_GT(bytes.size(), 4u + 32 + 16);
  // The length is 32, lowest byte first. The explicit size of 4 is needed because the zero bytes
  // would otherwise end the string early.
  EXPECT_EQ(bytes.substr(0, 4), std::string("\x20\x00\x00\x00", 4));
  const auto key = engine::Crypto::ToHex(engine::AsBytes(std::string_view(bytes).substr(4, 32)));
  const auto iv = engine::Crypto::ToHex(engine::AsBytes(std::string_view(bytes).substr(36, 16)));
  const auto cipherPath = folder_.Path() / "cipher.bin";
  const auto plainPath = folder_.Path() / "plain.txt";
  WriteBytes(cipherPath, bytes.substr(52));
  const std::string command = "openssl enc -d -aes-256-cbc -K " + key + " -iv " + iv + " -in " +
                              cipherPath.string() + " -out " + plainPath.string();
  ASSERT_EQ(std::system(command.c_str()), 0) << command;
  auto json = JsonUtil::Parse(ReadAll(plainPath));
  ASSERT_TRUE(json);
  // Each value is itself a JSON text inside the outer object, so the number 3 appears as "3" and
  // the text abc carries its own quotes.
  EXPECT_EQ(*json, Json({{"number", "3"}, {"text", "\"abc\""}}));
}

TEST_F(VDataPoolTest, EveryWriteUsesAFreshIvAndTheSameKey) {
  VDataPool pool;
  pool.Save("k", 1);
  ASSERT_TRUE(pool.SaveData());
  const std::string first = ReadAll(folder_.DataFile());
  ASSERT_TRUE(pool.SaveData());
  const std::string second = ReadAll(folder_.DataFile());
  // The first 36 bytes are the length and the key, the next 16 the IV.
  EXPECT_EQ(first.substr(0, 36), second.substr(0, 36));
  EXPECT_NE(first.substr(36, 16), second.substr(36, 16));

  VDataPool reopened;  // the key found in the file is kept for its next write
  ASSERT_TRUE(reopened.SaveData());
  EXPECT_EQ(ReadAll(folder_.DataFile()).substr(0, 36), first.substr(0, 36));
}

// Writes the length lowest byte first: 20 becomes 14 00 00 00 in hex, and -1 becomes four ff
// bytes.
std::string Header(std::int32_t length) {
  const auto u = static_cast<std::uint32_t>(length);
  return {static_cast<char>(u), static_cast<char>(u >> 8), static_cast<char>(u >> 16),
          static_cast<char>(u >> 24)};
}

// Gives the bytes of a well-formed file around any text, so the cases built with it get through
// decryption and fail only at the JSON step. Nothing is written under the scratch name.
std::string EncryptedFile(const std::string& plain) {
  VFile scratch("unused");
  const auto bytes = scratch.Encrypt(plain);
  return std::string(bytes.begin(), bytes.end());
}

TEST_F(VDataPoolTest, DamagedFilesReadAsAnEmptyStore) {
  const std::string key(32, 'k');
  const std::string iv(16, 'i');
  // The cases follow the order of reading: length, key, IV, ciphertext, then JSON. Each must end
  // in an empty pool and a warning, not in an exception or in an allocation of the size the file
  // claims.
  const std::pair<const char*, std::string> cases[] = {
      {"empty", ""},
      {"shorter than the length", "\x20\x00"},
      {"length 20", Header(20) + std::string(20, 'k') + iv + std::string(32, 'c')},
      {"length -1", Header(-1) + key + iv + std::string(32, 'c')},
      {"length 2^30", Header(1 << 30) + key + iv},
      {"length 32, file ends in the key", Header(32) + std::string(10, 'k')},
      {"length 32, no IV", Header(32) + key + std::string(8, 'i')},
      {"ciphertext not whole blocks", Header(32) + key + iv + std::string(15, 'c')},
      {"garbage ciphertext", Header(32) + key + iv + std::string(64, '\x5a')},
      {"not JSON", EncryptedFile("hello")},
      {"JSON but not an object", EncryptedFile("[1,2]")},
  };
  for (const auto& [name, content] : cases) {
    SCOPED_TRACE(name);
    WriteBytes(folder_.DataFile(), content);
    LogCapture capture;
    VDataPool pool;
    EXPECT_EQ(pool.Count(), 0u);
    EXPECT_TRUE(capture.Contains(engine::LogLevel::Warning, "SDK data file"));
    // The next stop replaces the damaged file with a readable one.
    pool.Save("after", 1);
    ASSERT_TRUE(pool.SaveData());
    VDataPool reread;
    EXPECT_EQ(reread.GetOrDefault("after", 0), 1);
  }
}

TEST_F(VDataPoolTest, OldPlainFileIsMigratedAndDeleted) {
  // The old format is the unencrypted object of JSON texts: "4" decodes to the number 4 and the
  // inner quotes belong to the name. An entry that is null is dropped on the way.
  WriteBytes(folder_.OldFile(), R"({"Session_Count":"4","name":"\"Zoë\"","gone":null})");
  {
    VDataPool pool;
    EXPECT_EQ(pool.GetOrDefault("Session_Count", 0), 4);
    EXPECT_EQ(pool.GetOrDefault<std::string>("name", ""), "Zoë");
    EXPECT_FALSE(pool.HasKey("gone"));
  }
  // The test never called SaveData: migration itself leads to the new file, and the old one is
  // gone.
  EXPECT_FALSE(std::filesystem::exists(folder_.OldFile()));
  ASSERT_TRUE(std::filesystem::exists(folder_.DataFile()));
  VDataPool again;
  EXPECT_EQ(again.GetOrDefault<std::string>("name", ""), "Zoë");

  // With a new file present, an old file is never read.
  WriteBytes(folder_.OldFile(), R"({"Session_Count":"9"})");
  VDataPool third;
  EXPECT_EQ(third.GetOrDefault("Session_Count", 0), 4);
}

TEST_F(VDataPoolTest, TypedOperationsOnUndecodableAndNullValues) {
  VDataPool pool;
  pool.Save("n", std::string("not a number"));
  // A value that does not decode as the wanted type gives the default and stays in the store;
  // GetOrSet treats it as absent and writes over it.
  EXPECT_EQ(pool.GetOrDefault("n", 7), 7);
  EXPECT_EQ(pool.GetOrSet("n", 8), 8);  // replaces the undecodable text
  EXPECT_EQ(pool.GetOrDefault("n", 0), 8);
  EXPECT_EQ(pool.GetOrSet("n", 9), 8);

  pool.Save("f", 2.5);
  EXPECT_EQ(pool.GetOrDefault("f", -1), -1);  // a fraction is not an integer

  bool sawExists = false;
  int sawOld = -1;
  pool.Save("bad", std::string("x"));
  // For an undecodable value the callback is told that the key exists but gets the default, 0, as
  // the old value, so the result is 1.
  EXPECT_EQ(pool.Compute<int>("bad",
                              [&](bool exists, int old) {
                                sawExists = exists;
                                sawOld = old;
                                return old + 1;
                              }),
            1);
  EXPECT_TRUE(sawExists);
  EXPECT_EQ(sawOld, 0);

  EXPECT_EQ(
      pool.Compute<std::optional<int>>("bad", [](bool, std::optional<int>) { return std::optional<int>(); }),
      std::optional<int>());
  EXPECT_FALSE(pool.HasKey("bad"));

  pool.Save("word", std::string("w"));
  auto present = pool.ComputeIfPresent<int>("word", [](int v) { return v + 1; });
  // True means that the key was there, not that the callback produced a value.
  EXPECT_TRUE(present.first);
  EXPECT_FALSE(pool.HasKey("word"));  // undecodable: removed
  pool.Save("c", 1);
  // The callback's exception does not reach the caller, and the key is removed. VConcurrentDict's
  // Compute differs: it lets the exception out and keeps the old value.
  auto thrown = pool.ComputeIfPresent<int>("c", [](int) -> int { throw std::runtime_error("x"); });
  EXPECT_TRUE(thrown.first);
  EXPECT_FALSE(pool.HasKey("c"));
  EXPECT_EQ(pool.ComputeIfPresent<int>("absent", [](int v) { return v; }), std::make_pair(false, 0));

  EXPECT_EQ(pool.ComputeIfAbsent<std::string>("id", [] { return std::string("first"); }),
            std::make_pair(true, std::string("first")));
  EXPECT_EQ(pool.ComputeIfAbsent<std::string>("id", [] { return std::string("second"); }),
            std::make_pair(false, std::string("first")));
  pool.Delete("id");
  EXPECT_FALSE(pool.HasKey("id"));
}

TEST_F(VDataPoolTest, ConcurrentComputesOnOneCounterLoseNothing) {
  VDataPool pool;
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([&] {
      for (int i = 0; i < 500; ++i)
        pool.Compute<int>("count", [](bool exists, int old) { return exists ? old + 1 : 1; });
    });
  }
  for (auto& t : threads) t.join();
  EXPECT_EQ(pool.GetOrDefault("count", 0), 2000);
}

// A writer killed at random moments: the file always holds a whole earlier
// state, at least as new as the last write it reported.
TEST_F(VDataPoolTest, KillDuringWriteKeepsTheOldContents) {
  // The fixed seed repeats the same report counts and pauses in each run; where exactly the kill
  // lands still depends on scheduling.
  std::mt19937 rng(20261227);
  for (int round = 0; round < 5; ++round) {
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    pid_t child = fork();
    if (child == 0) {
      close(fds[0]);
      VDataPool pool;
      for (std::int32_t i = 1;; ++i) {
        pool.Save("counter", i);
        // The blob follows from the counter, so a file mixing two states would show: 27 gives
        // 20,027 letters 'b', as 27 % 26 is 1.
        pool.Save("blob", std::string(20'000 + i % 7'000, static_cast<char>('a' + i % 26)));
        if (!pool.SaveData()) _exit(2);
        // Reported only after SaveData has returned, so a number the parent reads stands for a
        // finished write.
        if (write(fds[1], &i, sizeof i) != sizeof i) _exit(3);
      }
    }
    ASSERT_GT(child, 0);
    // With the parent's copy of the write end closed, read returns 0 if the child dies early
    // instead of waiting for ever.
    close(fds[1]);
    std::int32_t last = 0, value = 0;
    const int reports = std::uniform_int_distribution<int>(1, 40)(rng);
    for (int i = 0; i < reports && read(fds[0], &value, sizeof value) == sizeof value; ++i) last = value;
    // A pause of up to 2 ms lets the kill fall at varying points of a later write.
    usleep(std::uniform_int_distribution<useconds_t>(0, 2000)(rng));
    kill(child, SIGKILL);
    // Waits until the child is gone, so nothing writes to the file while it is read below.
    waitpid(child, nullptr, 0);
    close(fds[0]);

    VDataPool pool;
    const int counter = pool.GetOrDefault("counter", 0);
    // The child went on saving after the last report that was read, so a higher counter is fine
    // and a lower one means a lost write.
    EXPECT_GE(counter, last) << "round " << round;
    const std::string blob = pool.GetOrDefault<std::string>("blob", "");
    EXPECT_EQ(blob, std::string(20'000 + counter % 7'000, static_cast<char>('a' + counter % 26)));
  }
}

}  // namespace
}  // namespace vantor

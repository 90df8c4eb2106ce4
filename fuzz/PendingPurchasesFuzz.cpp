// The test store's pending-purchase file: every entry that can be read is
// delivered, and a rewrite after a confirmation keeps every other entry, the
// unreadable ones included. A file that cannot be read at all is kept aside.

#include <unistd.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>

#include "fuzz/FuzzSupport.h"
#include "platform/AtomicFile.h"
#include "platform/JsonLimits.h"
#include "platform/Log.h"
#include "platform/store/TestStore.h"

namespace {

std::filesystem::path& Folder() {
  static std::filesystem::path folder;
  return folder;
}

// Entries of the file's list, or -1 when the file is no pending file at all.
long Entries(const std::filesystem::path& file) {
  const auto text = engine::ReadFile(file);
  if (!text) return -1;
  const auto json = engine::ParseUntrustedJson(*text);
  if (!json.is_object() || !json.contains("transactions") || !json["transactions"].is_array()) return -1;
  return static_cast<long>(json["transactions"].size());
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::InstallFixedClock();
  engine::Log::SetSink([](engine::LogLevel, std::string_view) {});
  Folder() = std::filesystem::current_path() / ("fuzz-pending-" + std::to_string(getpid()));
  std::filesystem::create_directories(Folder());
  std::atexit([] {
    std::error_code ec;
    std::filesystem::remove_all(Folder(), ec);
  });
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(Folder(), ec))
    std::filesystem::remove(entry.path(), ec);
  const auto file = Folder() / engine::store::TestStore::kPendingFileName;
  fuzz::Check(engine::WriteFileAtomically(file, fuzz::AsText(data, size)), "the input is written");
  const long before = Entries(file);

  engine::store::TestStore store(file, engine::store::Policy::Approve, 0);
  store.Initialize({}, nullptr);
  const auto pending = store.PendingTransactions();
  if (before < 0) {
    fuzz::Check(pending.empty(), "an unreadable file delivers nothing");
    fuzz::Check(!std::filesystem::exists(file), "an unreadable file is kept aside");
    return 0;
  }
  fuzz::Check(static_cast<long>(pending.size()) <= before, "no entry is made up");
  if (pending.empty()) return 0;

  long confirmed = 0;
  for (const auto& t : pending) confirmed += t.transactionId == pending.front().transactionId;
  fuzz::Check(store.ConfirmPendingPurchase(pending.front().transactionId), "a confirmation is written");
  fuzz::Check(Entries(file) == before - confirmed, "the rewrite keeps every other entry");
  engine::store::TestStore again(file, engine::store::Policy::Approve, 0);
  again.Initialize({}, nullptr);
  fuzz::Check(again.PendingTransactions().size() == pending.size() - static_cast<std::size_t>(confirmed),
              "every other readable entry is delivered again");
  return 0;
}

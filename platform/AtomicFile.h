#pragma once

#include <sys/types.h>

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// Replaces the file at `path` with `bytes` so that a reader, or a start after a
// crash or power cut, finds either the whole old content or the whole new one.
// Writes a temporary file in the same folder, syncs it, renames it over `path`
// and syncs the folder. The file gets exactly `mode` (the umask does not apply).
// The folder must exist. False, with a logged reason, when anything fails; the
// old file is then untouched.
bool WriteFileAtomically(const std::filesystem::path& path, std::string_view bytes, mode_t mode = 0600);

// Deletes the temporary files that WriteFileAtomically left beside `path` when
// the process died mid-write (each a full copy of some earlier content). Call
// it at start, before anything writes `path`. Returns how many were removed.
int RemoveStaleTemporaryFiles(const std::filesystem::path& path);

// The one list of the data folder's files that WriteFileAtomically replaces,
// by their path inside the folder; a path ending in '/' stands for every file
// under that subfolder. A write of a data folder file that is not listed is
// reported, since a kill mid-write would leave its temporary copy behind for good.
void AddReplacedFile(std::string_view pathInDataFolder);
// Lists a file from the source that writes it: a namespace-scope object there,
// so the list is whole before the start clears it.
struct ReplacedFile {
  explicit ReplacedFile(std::string_view pathInDataFolder) { AddReplacedFile(pathInDataFolder); }
};
// Removes the temporary files that killed writes of every listed file left.
// Call it at start, before anything writes to the data folder. Returns how
// many were removed.
int RemoveStaleReplacedFiles();

// The whole content of a file; nullopt when it is missing or unreadable (the
// latter is logged).
std::optional<std::string> ReadFile(const std::filesystem::path& path);

}  // namespace engine

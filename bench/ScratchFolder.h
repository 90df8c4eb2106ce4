#pragma once

// A fresh folder for one benchmark's files, under build/bench-tmp, so a run
// never meets the files of another run or of the machine's /tmp.

#include <stdlib.h>

#include <filesystem>
#include <string>
#include <system_error>

namespace bench {

inline std::filesystem::path NewScratchFolder() {
  const std::filesystem::path root = MK_BENCH_SCRATCH_DIR;
  std::error_code ec;
  std::filesystem::create_directories(root, ec);
  std::string pattern = (root / "mk-bench-XXXXXX").string();
  if (!mkdtemp(pattern.data())) return {};
  return pattern;
}

}  // namespace bench

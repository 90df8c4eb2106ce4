#pragma once

#include <filesystem>

// The folder where tests leave pictures for people to look at (screenshots,
// contact sheets): build/test-output, created on first use. Nothing reads it back.
inline std::filesystem::path TestOutputFolder() {
  const std::filesystem::path dir = MK_TEST_OUTPUT_DIR;
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  return dir;
}

#pragma once

#include <cstddef>
#include <filesystem>
#include <string_view>

namespace engine {

// An append-only file of text lines that never grows past a size: when the
// next line would pass `maxBytes` the file becomes "<name>.1" (replacing the
// older one) and a new file begins, so at most two files are kept. Files are
// created with mode 0600 whatever the umask, and one found with a wider mode
// is narrowed when opened. The file is opened at the first line.
class CappedLineFile {
 public:
  static constexpr std::size_t kDefaultMaxBytes = 4u << 20;

  explicit CappedLineFile(std::filesystem::path path, std::size_t maxBytes = kDefaultMaxBytes);
  ~CappedLineFile();
  CappedLineFile(const CappedLineFile&) = delete;
  CappedLineFile& operator=(const CappedLineFile&) = delete;

  // Appends `line` and a newline. False, logged once, when it cannot be written.
  bool Append(std::string_view line);

  const std::filesystem::path& Path() const { return path_; }
  std::filesystem::path OldPath() const;

 private:
  bool Open();
  void Close();
  bool Rotate();

  std::filesystem::path path_;
  std::size_t maxBytes_;
  int fd_ = -1;
  std::size_t size_ = 0;
  bool warned_ = false;
};

}  // namespace engine

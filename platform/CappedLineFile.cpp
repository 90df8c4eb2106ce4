/*
 * Appends lines to a file and moves it aside when the next line would pass the limit. Append
 * drives everything: it opens on demand, rotates if needed, then writes, with size_ tracking the
 * file's length between calls.
 */
#include "platform/CappedLineFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "platform/Log.h"

namespace engine {

CappedLineFile::CappedLineFile(std::filesystem::path path, std::size_t maxBytes)
    : path_(std::move(path)), maxBytes_(maxBytes) {}

CappedLineFile::~CappedLineFile() { Close(); }

std::filesystem::path CappedLineFile::OldPath() const {
  std::filesystem::path old = path_;
  old += ".1";
  return old;
}

bool CappedLineFile::Open() {
  fd_ = open(path_.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
  if (fd_ < 0) return false;
  struct stat st {};
  // The mode given to open() passes through the umask, and an older file may be wider.
  if (fstat(fd_, &st) != 0 || ((st.st_mode & 0777) != 0600 && fchmod(fd_, 0600) != 0)) {
    Close();
    return false;
  }
  // Starting from the existing length makes lines from earlier runs count towards the limit.
  size_ = static_cast<std::size_t>(st.st_size);
  return true;
}

void CappedLineFile::Close() {
  if (fd_ >= 0) close(fd_);
  fd_ = -1;
}

bool CappedLineFile::Rotate() {
  Close();
  // If the rename fails the descriptor stays closed, so the next Append reopens the file and tries
  // to rotate again.
  if (std::rename(path_.c_str(), OldPath().c_str()) != 0) return false;
  return Open();
}

bool CappedLineFile::Append(std::string_view line) {
  std::string text(line);
  text += '\n';
  bool ok = fd_ >= 0 || Open();
  // With a limit of 100 and 95 bytes used, a 4-character line plus newline fits exactly, while a
  // 5-character one rotates. An empty file takes a line of any length, since rotating would gain
  // no room.
  if (ok && size_ > 0 && size_ + text.size() > maxBytes_) ok = Rotate();
  std::string_view rest = text;
  while (ok && !rest.empty()) {
    const ssize_t written = write(fd_, rest.data(), rest.size());
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) {
      ok = false;
      break;
    }
    rest.remove_prefix(static_cast<std::size_t>(written));
    size_ += static_cast<std::size_t>(written);
  }
  if (!ok && !warned_) {
    warned_ = true;
    Log::Warning("cannot write {}: {}", path_.string(), std::strerror(errno));
  }
  return ok;
}

}  // namespace engine

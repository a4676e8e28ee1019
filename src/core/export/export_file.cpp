#include "core/export/export_file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

#include "core/base/file_replacement.h"

namespace quendalrix {

namespace {

// Each new attempt means another writer replaced the file in the meantime; this many in a row means
// something keeps replacing it without taking the lock.
constexpr int kOpenAttempts = 1000;

PathKind KindOfMode(mode_t mode) {
  if (S_ISREG(mode)) return PathKind::RegularFile;
  if (S_ISDIR(mode)) return PathKind::Folder;
  if (S_ISFIFO(mode)) return PathKind::Pipe;
  if (S_ISCHR(mode) || S_ISBLK(mode)) return PathKind::Device;
  if (S_ISSOCK(mode)) return PathKind::Socket;
  return PathKind::Other;
}

bool SameFile(const struct stat& a, const struct stat& b) {
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

}  // namespace

PathKind KindOfPath(const std::string& path) {
  struct stat status {};
  if (::stat(path.c_str(), &status) != 0) return PathKind::Missing;
  return KindOfMode(status.st_mode);
}

std::string NotAFileText(PathKind kind) {
  switch (kind) {
    case PathKind::Folder:
      return "It is a folder, not a file.";
    case PathKind::Pipe:
      return "It is a named pipe, not a file.";
    case PathKind::Device:
      return "It is a device, not a file.";
    case PathKind::Socket:
      return "It is a socket, not a file.";
    case PathKind::Other:
      return "It is not a regular file.";
    case PathKind::Missing:
    case PathKind::RegularFile:
      break;
  }
  return "";
}

std::string FailureCauseText(int error) {
  switch (error) {
    case ENOSPC:
    case EDQUOT:
      return "The disk is full.";
    case EROFS:
      return "The disk is read-only.";
    case EACCES:
    case EPERM:
      return "You have no permission to write this file or its folder.";
    case ENOENT:
      return "The folder does not exist.";
    case EFBIG:
      return "The file has grown too large.";
    default:
      break;
  }
  std::string text = std::generic_category().message(error);
  return text.empty() ? "The file could not be written." : text + ".";
}

LockedFile::~LockedFile() { Close(); }

namespace {

// Read-only files are refused by their write bits, not by access() alone, which grants the superuser
// everything: 0 or the errno.
int WriteRefusalOf(const std::string& path, const struct stat& status) {
  if ((status.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) return EACCES;
  if (::access(path.c_str(), W_OK) != 0) return errno;
  return 0;
}

std::string FolderOf(const std::string& path) {
  const auto last = path.find_last_of('/');
  if (last == std::string::npos) return ".";
  return last == 0 ? "/" : path.substr(0, last);
}

}  // namespace

int WriteRefusal(const std::string& path) {
  struct stat status {};
  if (::stat(path.c_str(), &status) != 0) return errno;
  return WriteRefusalOf(path, status);
}

LockedFile::Opened LockedFile::Open(const std::string& path) {
  Close();
  path_ = path;
  for (int attempt = 0; attempt < kOpenAttempts; ++attempt) {
    // Examined before opening: opening a pipe or a device can block or have effects of its own.
    const PathKind kind = KindOfPath(path);
    if (kind != PathKind::Missing && kind != PathKind::RegularFile) return {0, kind};
    missing_ = kind == PathKind::Missing;
    if (missing_) {
      // Writers that would create the file take turns on its folder; whoever comes second finds the file.
      fd_ = ::open(FolderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    } else {
      fd_ = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
      if (fd_ < 0 && errno == ENOENT) continue;  // removed in the meantime
    }
    if (fd_ < 0) return {errno, PathKind::RegularFile};
    struct stat opened {};
    if (::fstat(fd_, &opened) != 0) {
      const int error = errno;
      Close();
      return {error, PathKind::RegularFile};
    }
    if (!missing_ && !S_ISREG(opened.st_mode)) {
      Close();
      return {0, KindOfMode(opened.st_mode)};
    }
    if (!missing_) {
      if (const int refusal = WriteRefusalOf(path, opened); refusal != 0) {
        Close();
        return {refusal, PathKind::RegularFile};
      }
    }
    while (::flock(fd_, LOCK_EX) != 0) {
      if (errno == EINTR) continue;
      const int error = errno;
      Close();
      return {error, PathKind::RegularFile};
    }
    struct stat named {};
    const bool exists = ::stat(path.c_str(), &named) == 0;
    if (missing_ && !exists && errno == ENOENT) return {0, PathKind::Missing};
    if (!missing_ && exists && SameFile(named, opened)) return {};
    Close();  // created, replaced or removed while this one waited for the lock
  }
  return {EBUSY, PathKind::RegularFile};
}

std::uintmax_t LockedFile::Size() const {
  struct stat status {};
  if (fd_ < 0 || missing_ || ::fstat(fd_, &status) != 0) return 0;
  return static_cast<std::uintmax_t>(status.st_size);
}

int LockedFile::ReadAll(std::string& bytes) const {
  bytes.assign(Size(), '\0');
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t got = ::pread(fd_, bytes.data() + done, bytes.size() - done, static_cast<off_t>(done));
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return errno;
    if (got == 0) break;
    done += static_cast<std::size_t>(got);
  }
  bytes.resize(done);
  return 0;
}

int LockedFile::Replace(std::string_view bytes) {
  int error = 0;
  if (!ReplaceFileContents(path_, bytes, nullptr, &error) && error == 0) error = EIO;
  return error;
}

void LockedFile::Close() {
  if (fd_ >= 0) ::close(fd_);  // closing releases the lock
  fd_ = -1;
  missing_ = false;
}

}  // namespace quendalrix

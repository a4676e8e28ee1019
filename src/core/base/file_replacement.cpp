#include "core/base/file_replacement.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <random>
#include <string>
#include <utility>

namespace quendalrix {

namespace {

namespace fs = std::filesystem;

constexpr int kNameAttempts = 16;
constexpr int kMostLinkHops = 40;
// Longest file name (one path component) that the usual file systems take.
constexpr std::size_t kLongestName = 255;
constexpr std::string_view kTemporaryEnd = ".tmp";
constexpr std::size_t kRandomDigits = 8;

std::string Cause(const std::string& subject, int error) { return subject + ": " + std::strerror(error); }

// Closes the descriptor when it goes out of scope.
class Descriptor {
 public:
  explicit Descriptor(int fd = -1) : fd_(fd) {}
  ~Descriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  int Get() const { return fd_; }
  void Swap(Descriptor& other) { std::swap(fd_, other.fd_); }
  // Closes now and tells whether the close succeeded (a late write error shows here).
  bool Close() {
    const int fd = fd_;
    fd_ = -1;
    return ::close(fd) == 0;
  }

 private:
  int fd_;
};

// Follows symbolic links to the file that really holds the contents (which need not exist yet).
bool FinalTarget(const fs::path& path, fs::path& target, std::string& problem) {
  target = path;
  for (int hop = 0; hop < kMostLinkHops; ++hop) {
    std::error_code error;
    if (!fs::is_symlink(fs::symlink_status(target, error))) return true;
    const fs::path next = fs::read_symlink(target, error);
    if (error) {
      problem = Cause(target.string(), error.value());
      return false;
    }
    target = next.is_absolute() ? next : target.parent_path() / next;
  }
  problem = Cause(path.string(), ELOOP);
  return false;
}

// The start of every temporary name for `target`: the name shortened so that the random part and the end
// still fit a file name.
std::string TemporaryStem(const fs::path& target) {
  // Appended, not "." + name: GCC 12 at -O2 and above sees a false overlap (-Wrestrict) in that.
  std::string stem = ".";
  stem += target.filename().string();
  const std::size_t room = kLongestName - 1 - kRandomDigits - kTemporaryEnd.size();
  if (stem.size() > room) {
    stem.resize(room);
    // Cut before a partial UTF-8 sequence rather than through it.
    while (!stem.empty() && (static_cast<unsigned char>(stem.back()) & 0xC0) == 0x80) stem.pop_back();
    if (!stem.empty() && (static_cast<unsigned char>(stem.back()) & 0x80) != 0) stem.pop_back();
  }
  return stem + ".";
}

bool IsTemporaryName(const std::string& name, const std::string& stem) {
  if (name.size() != stem.size() + kRandomDigits + kTemporaryEnd.size()) return false;
  if (name.compare(0, stem.size(), stem) != 0) return false;
  if (name.compare(name.size() - kTemporaryEnd.size(), kTemporaryEnd.size(), kTemporaryEnd) != 0)
    return false;
  for (std::size_t i = stem.size(); i < stem.size() + kRandomDigits; ++i) {
    const char digit = name[i];
    if (!((digit >= '0' && digit <= '9') || (digit >= 'a' && digit <= 'f'))) return false;
  }
  return true;
}

// Removes temporary files of `target` that no running replacement holds (each holds a lock on its own):
// they are what an interrupted save left behind. Names are taken relative to the open folder, so that a
// path near the system's length limit still works.
void RemoveStaleTemporaries(const fs::path& folderPath, int folder, const std::string& stem) {
  std::error_code error;
  for (fs::directory_iterator entry(folderPath, error), end; !error && entry != end; entry.increment(error)) {
    const std::string name = entry->path().filename().string();
    if (!IsTemporaryName(name, stem)) continue;
    Descriptor stale(::openat(folder, name.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC));
    if (stale.Get() < 0 || ::flock(stale.Get(), LOCK_EX | LOCK_NB) != 0) continue;
    ::unlinkat(folder, name.c_str(), 0);
  }
}

std::string TemporaryName(const std::string& stem, std::random_device& random) {
  char digits[kRandomDigits + 1];
  std::snprintf(digits, sizeof digits, "%08x", static_cast<unsigned>(random()));
  return stem + digits + std::string(kTemporaryEnd);
}

// Creates a temporary file of a new name beside the target, locked while this replacement runs.
int CreateTemporary(int folder, const std::string& stem, mode_t mode, std::string& temporary) {
  std::random_device random;
  for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
    temporary = TemporaryName(stem, random);
    const int fd = ::openat(folder, temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
    if (fd >= 0) {
      ::flock(fd, LOCK_EX | LOCK_NB);
      return fd;
    }
    if (errno != EEXIST) return -1;
  }
  errno = EEXIST;
  return -1;
}

// A file of no name in the folder, where the file system offers one: a crash while it is written leaves
// nothing behind. Locked like a named temporary file once it has a name. -1 when there is none.
int CreateAnonymous(int folder, mode_t mode) {
#ifdef O_TMPFILE
  const int fd = ::openat(folder, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, mode);
  if (fd >= 0) ::flock(fd, LOCK_EX | LOCK_NB);
  return fd;
#else
  (void)folder;
  (void)mode;
  return -1;
#endif
}

// Gives the anonymous file `fd` the name `name` in the folder; fails with EEXIST when the name is taken.
bool LinkAnonymous(int fd, int folder, const std::string& name) {
  const std::string self = "/proc/self/fd/" + std::to_string(fd);
  return ::linkat(AT_FDCWD, self.c_str(), folder, name.c_str(), AT_SYMLINK_FOLLOW) == 0;
}

bool WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t written = ::write(fd, bytes.data(), bytes.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
  return true;
}

// Makes the rename itself last: without it a crash soon after can bring back the old entry. Some file
// systems cannot sync a folder; the new contents are in place by then, so that is no failure.
void SyncFolder(int folder) { ::fsync(folder); }

}  // namespace

bool ReplaceFileContents(const std::string& path, std::string_view bytes, std::string* problem,
                         int* errorNumber) {
  std::string cause;
  errno = 0;
  auto fail = [&](std::string text) {
    // The errno of the call that failed; the checks of our own that have none count as a refusal.
    if (errorNumber != nullptr) *errorNumber = errno != 0 ? errno : EACCES;
    if (problem != nullptr) *problem = std::move(text);
    return false;
  };
  fs::path target;
  if (!FinalTarget(path, target, cause)) return fail(cause);
  fs::path folderPath = target.parent_path();
  if (folderPath.empty()) folderPath = ".";
  const std::string name = target.filename().string();
  // Every name below is taken relative to the folder: a temporary name longer than the file's own must
  // not make a path too long for the system.
  Descriptor folder(::open(folderPath.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (folder.Get() < 0) return fail(Cause(folderPath.string(), errno));

  struct stat existing {};
  const bool exists = ::fstatat(folder.Get(), name.c_str(), &existing, 0) == 0;
  if (!exists && errno != ENOENT) return fail(Cause(target.string(), errno));
  if (exists && S_ISDIR(existing.st_mode)) return errno = EISDIR, fail(Cause(target.string(), EISDIR));
  if (exists && !S_ISREG(existing.st_mode)) return errno = 0, fail(target.string() + ": not a plain file");
  // The write bits are checked as well as access(), which grants everything to the superuser.
  if (exists && (existing.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) {
    errno = 0;
    return fail(target.string() + ": the file is read-only");
  }
  if (exists && ::faccessat(folder.Get(), name.c_str(), W_OK, 0) != 0) {
    return fail(target.string() + ": the file is read-only");
  }

  const std::string stem = TemporaryStem(target);
  RemoveStaleTemporaries(folderPath, folder.Get(), stem);
  // A new file gets the usual permissions (the umask applies); an existing one keeps its own, set below
  // before any byte is written, and until then the temporary file is private.
  const mode_t mode = exists ? 0600 : 0666;
  std::string temporary;  // empty while the new contents have no name
  Descriptor fd(CreateAnonymous(folder.Get(), mode));
  if (fd.Get() < 0) {
    Descriptor named(CreateTemporary(folder.Get(), stem, mode, temporary));
    if (named.Get() < 0) return fail(Cause(folderPath.string(), errno));
    fd.Swap(named);
  }
  auto abandon = [&](std::string text) {
    const int code = errno;
    if (!temporary.empty()) ::unlinkat(folder.Get(), temporary.c_str(), 0);
    errno = code;
    return fail(std::move(text));
  };
  if (exists) {
    // The owner can only be kept by a privileged user; the group and mode by anyone who owns the file.
    if (::fchown(fd.Get(), existing.st_uid, existing.st_gid) != 0) {
      [[maybe_unused]] const int group = ::fchown(fd.Get(), static_cast<uid_t>(-1), existing.st_gid);
    }
    if (::fchmod(fd.Get(), existing.st_mode & 07777) != 0) return abandon(Cause(target.string(), errno));
  }
  if (!WriteAll(fd.Get(), bytes) || ::fsync(fd.Get()) != 0) return abandon(Cause(target.string(), errno));

  if (temporary.empty()) {
    // A new file takes its name at once, complete: no moment shows it empty or part written.
    if (!exists && LinkAnonymous(fd.Get(), folder.Get(), name)) {
      SyncFolder(folder.Get());
      return true;
    }
    // Replacing needs a name to rename from; a new file taken by someone else meanwhile is replaced too.
    std::random_device random;
    for (int attempt = 0; attempt < kNameAttempts && temporary.empty(); ++attempt) {
      const std::string candidate = TemporaryName(stem, random);
      if (LinkAnonymous(fd.Get(), folder.Get(), candidate)) {
        temporary = candidate;
      } else if (errno != EEXIST) {
        break;
      }
    }
    if (temporary.empty()) {
      // No way to name it (no /proc): write the contents once more through a named temporary file.
      Descriptor named(CreateTemporary(folder.Get(), stem, mode, temporary));
      if (named.Get() < 0) return fail(Cause(folderPath.string(), errno));
      fd.Swap(named);
      if (exists && ::fchmod(fd.Get(), existing.st_mode & 07777) != 0)
        return abandon(Cause(target.string(), errno));
      if (!WriteAll(fd.Get(), bytes) || ::fsync(fd.Get()) != 0) return abandon(Cause(target.string(), errno));
    }
  }
  if (!fd.Close()) return abandon(Cause(target.string(), errno));
  if (::renameat(folder.Get(), temporary.c_str(), folder.Get(), name.c_str()) != 0)
    return abandon(Cause(target.string(), errno));
  SyncFolder(folder.Get());
  return true;
}

}  // namespace quendalrix

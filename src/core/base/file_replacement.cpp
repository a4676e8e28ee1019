#include "core/base/file_replacement.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <random>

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
// they are what an interrupted save left behind.
void RemoveStaleTemporaries(const fs::path& folder, const std::string& stem) {
  std::error_code error;
  for (fs::directory_iterator entry(folder, error), end; !error && entry != end; entry.increment(error)) {
    const std::string name = entry->path().filename().string();
    if (!IsTemporaryName(name, stem)) continue;
    Descriptor stale(::open(entry->path().c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC));
    if (stale.Get() < 0 || ::flock(stale.Get(), LOCK_EX | LOCK_NB) != 0) continue;
    std::error_code ignored;
    fs::remove(entry->path(), ignored);
  }
}

// Creates a temporary file of a new name beside the target, locked while this replacement runs.
int CreateTemporary(const fs::path& folder, const std::string& stem, mode_t mode, fs::path& temporary,
                    std::string& problem) {
  std::random_device random;
  for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
    char digits[kRandomDigits + 1];
    std::snprintf(digits, sizeof digits, "%08x", static_cast<unsigned>(random()));
    temporary = folder / (stem + digits + std::string(kTemporaryEnd));
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
    if (fd >= 0) {
      ::flock(fd, LOCK_EX | LOCK_NB);
      return fd;
    }
    if (errno != EEXIST) {
      problem = Cause(folder.string(), errno);
      return -1;
    }
  }
  problem = Cause(folder.string(), EEXIST);
  return -1;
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
void SyncFolder(const fs::path& folder) {
  Descriptor fd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (fd.Get() >= 0) ::fsync(fd.Get());
}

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
  fs::path folder = target.parent_path();
  if (folder.empty()) folder = ".";

  struct stat existing {};
  const bool exists = ::stat(target.c_str(), &existing) == 0;
  if (!exists && errno != ENOENT) return fail(Cause(target.string(), errno));
  if (exists && S_ISDIR(existing.st_mode)) return errno = EISDIR, fail(Cause(target.string(), EISDIR));
  if (exists && !S_ISREG(existing.st_mode)) return fail(target.string() + ": not a plain file");
  // The write bits are checked as well as access(), which grants everything to the superuser.
  if (exists &&
      ((existing.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0 || ::access(target.c_str(), W_OK) != 0)) {
    return fail(target.string() + ": the file is read-only");
  }

  const std::string stem = TemporaryStem(target);
  RemoveStaleTemporaries(folder, stem);
  fs::path temporary;
  // A new file gets the usual permissions (the umask applies); an existing one keeps its own, set below
  // before any byte is written, and until then the temporary file is private.
  Descriptor fd(CreateTemporary(folder, stem, exists ? 0600 : 0666, temporary, cause));
  if (fd.Get() < 0) return fail(cause);
  auto abandon = [&](std::string text) {
    const int code = errno;
    std::error_code ignored;
    fs::remove(temporary, ignored);
    errno = code;
    return fail(std::move(text));
  };
  if (exists) {
    // The owner can only be kept by a privileged user; the group and mode by anyone who owns the file.
    if (::fchown(fd.Get(), existing.st_uid, existing.st_gid) != 0) {
      [[maybe_unused]] const int group = ::fchown(fd.Get(), static_cast<uid_t>(-1), existing.st_gid);
    }
    if (::fchmod(fd.Get(), existing.st_mode & 07777) != 0) return abandon(Cause(temporary.string(), errno));
  }
  if (!WriteAll(fd.Get(), bytes) || ::fsync(fd.Get()) != 0) return abandon(Cause(target.string(), errno));
  if (!fd.Close()) return abandon(Cause(target.string(), errno));
  if (::rename(temporary.c_str(), target.c_str()) != 0) return abandon(Cause(target.string(), errno));
  SyncFolder(folder);
  return true;
}

}  // namespace quendalrix

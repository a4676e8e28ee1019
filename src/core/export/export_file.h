#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace quendalrix {

// What stands at the path of an export file. Only a missing path or a regular file can take records.
enum class PathKind { Missing, RegularFile, Folder, Pipe, Device, Socket, Other };

// Follows symbolic links; a path that cannot be examined counts as missing (opening it names the cause).
PathKind KindOfPath(const std::string& path);
// The sentence that says why such a path takes no records, for example "It is a folder, not a file.".
std::string NotAFileText(PathKind kind);
// Why an existing file cannot be written: EACCES for one without write bits (even for the superuser, who
// could write it), else the errno of access(); 0 when it can be written.
int WriteRefusal(const std::string& path);
// The sentence that names the cause of a failed file operation (an errno value), for example
// "The disk is full.".
std::string FailureCauseText(int error);

// The export file, held for one read-modify-write under an exclusive advisory lock, so that additions of
// several processes never interleave and the title is written once. The new contents replace the file
// whole (see ReplaceFileContents), so that it holds all of an addition or none of it, whatever happens.
// An existing file is locked itself; a missing one through its folder, so that nothing is created
// before its first contents are complete. It is opened without blocking (a pipe without a reader cannot
// freeze the program), refused unless it is a regular file, and refused when it is read-only (even for
// the superuser, who could write it).
class LockedFile {
 public:
  struct Opened {
    int error = 0;                          // errno of a failed open, 0 otherwise
    PathKind kind = PathKind::RegularFile;  // what was found when it is not a regular file
    bool Ok() const { return error == 0 && (kind == PathKind::RegularFile || kind == PathKind::Missing); }
  };

  LockedFile() = default;
  ~LockedFile();
  LockedFile(const LockedFile&) = delete;
  LockedFile& operator=(const LockedFile&) = delete;

  // Waits for the lock of the file, or of its folder while the file is missing (kind Missing). A file
  // replaced or created by another writer while this one waited is opened again, so that the lock always
  // covers the file the path names.
  Opened Open(const std::string& path);
  bool Missing() const { return missing_; }
  std::uintmax_t Size() const;
  // The whole content; 0 or the errno of the failed read.
  int ReadAll(std::string& bytes) const;
  // Puts `bytes` in place of the file's contents, or as the new file: all or nothing. 0 or the errno.
  int Replace(std::string_view bytes);
  // Releases the lock and closes the file.
  void Close();

 private:
  std::string path_;
  int fd_ = -1;
  bool missing_ = false;
};

}  // namespace quendalrix

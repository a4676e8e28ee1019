#pragma once

#include <string>

namespace quendalrix {

// The separator of path texts on this platform.
#ifdef _WIN32
inline constexpr char kPathSeparator = '\\';
#else
inline constexpr char kPathSeparator = '/';
#endif

// The folder of the running executable: its path cut after the last separator (kept).
// A path without a separator is used unchanged.
std::string ProgramFolder(const std::string& executablePath);
// The data folder, ending in a separator: the one beside the executable (a build or a folder of its
// own) when it exists, else the one an installation keeps with the architecture-independent files,
// PREFIX/share/quendalrix/SYSTEM for an executable in PREFIX/bin; the one beside the executable when
// neither exists, so that a message names where it was looked for.
std::string SystemFolderOf(const std::string& programFolder);
// The help pages folder, found as the data folder is, ending in a separator.
std::string HelpFolderOf(const std::string& programFolder);

// A folder path that ends in a separator, so that bare file names can be appended.
std::string WithTrailingSeparator(const std::string& folder);
// The file name of a path: the text after the last separator.
std::string FileNameOf(const std::string& path);
bool FileExists(const std::string& path);
// Whether a name read from a file names a file of one folder itself, so that it can safely be put after
// that folder's path: not empty, no folder part, not "." or "..", no control character.
bool IsPlainFileName(const std::string& name);

}  // namespace quendalrix

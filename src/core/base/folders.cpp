#include "core/base/folders.h"

#include <algorithm>
#include <filesystem>

namespace quendalrix {

std::string ProgramFolder(const std::string& executablePath) {
  const auto last = executablePath.find_last_of(kPathSeparator);
  if (last == std::string::npos) return executablePath;
  return executablePath.substr(0, last + 1);
}

namespace {

// Where an installation keeps the program's architecture-independent files, relative to its programs.
constexpr const char* kInstalledShareFolder = "../share/quendalrix/";

std::string InstalledFolderOf(const std::string& programFolder, const std::string& name) {
  const std::string beside = programFolder + name + kPathSeparator;
  std::error_code error;
  if (std::filesystem::is_directory(beside, error)) return beside;
  const std::string installed =
      std::filesystem::path(programFolder + kInstalledShareFolder + name).lexically_normal().string();
  if (std::filesystem::is_directory(installed, error)) return WithTrailingSeparator(installed);
  return beside;
}

}  // namespace

std::string SystemFolderOf(const std::string& programFolder) {
  return InstalledFolderOf(programFolder, "SYSTEM");
}

std::string HelpFolderOf(const std::string& programFolder) {
  return InstalledFolderOf(programFolder, "html");
}

std::string WithTrailingSeparator(const std::string& folder) {
  if (folder.empty() || folder.back() == kPathSeparator) return folder;
  return folder + kPathSeparator;
}

std::string FileNameOf(const std::string& path) {
  const auto last = path.find_last_of(kPathSeparator);
  return last == std::string::npos ? path : path.substr(last + 1);
}

bool FileExists(const std::string& path) {
  std::error_code error;
  return std::filesystem::is_regular_file(path, error);
}

bool IsPlainFileName(const std::string& name) {
  if (name.empty() || name == "." || name == "..") return false;
  return std::none_of(name.begin(), name.end(), [](char c) {
    return c == '/' || c == '\\' || static_cast<unsigned char>(c) < 0x20 || c == 0x7F;
  });
}

}  // namespace quendalrix

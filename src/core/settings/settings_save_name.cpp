#include "core/settings/settings_save_name.h"

#include "core/base/folders.h"
#include "core/base/ignore_case.h"

namespace quendalrix {

std::size_t LastPathSeparator(std::string_view path) {
#ifdef _WIN32
  return path.find_last_of("\\/");
#else
  return path.find_last_of(kPathSeparator);
#endif
}

std::optional<std::string> SettingsFilePath(const std::string& typedName) {
  const std::size_t separator = LastPathSeparator(typedName);
  const std::string fileName = separator == std::string::npos ? typedName : typedName.substr(separator + 1);
  const auto dot = fileName.rfind('.');
  if (dot == std::string::npos) {
    if (fileName.empty()) return std::nullopt;
    return typedName + kSettingsExtension;
  }
  if (dot == 0 || !EqualIgnoringCase(std::string_view(fileName).substr(dot), kSettingsExtension))
    return std::nullopt;
  return typedName;
}

}  // namespace quendalrix

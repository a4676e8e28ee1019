#include "core/settings/settings_save_name.h"

#include "core/app/folders.h"
#include "core/settings/ignore_case.h"

namespace quendalrix {

std::optional<std::string> SettingsFilePath(const std::string& typedName) {
  const std::string fileName = FileNameOf(typedName);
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

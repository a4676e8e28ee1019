#pragma once

#include <optional>
#include <string>

namespace quendalrix {

inline constexpr const char* kSettingsExtension = ".qdx";
inline constexpr const char* kDefaultSettingsFile = "default.qdx";

// The path a name typed for a settings file stands for: the name itself when its file name ends in
// ".qdx" (any case), the name with ".qdx" added when its file name has no extension, nothing when it has
// another extension or no file name at all. The save and load commands of every front-end use it.
std::optional<std::string> SettingsFilePath(const std::string& typedName);

}  // namespace quendalrix

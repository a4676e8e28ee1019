#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace quendalrix {

inline constexpr const char* kSettingsExtension = ".qdx";
inline constexpr const char* kDefaultSettingsFile = "default.qdx";

// The path a name typed for a settings file stands for: the name itself when its file name ends in
// ".qdx" (any case), the name with ".qdx" added when its file name has no extension, nothing when it has
// another extension or no file name at all. The save and load commands of every front-end use it.
std::optional<std::string> SettingsFilePath(const std::string& typedName);

// The position of the last folder separator of a path, or npos. On Windows a file dialog may hand back
// either separator, so both count there.
std::size_t LastPathSeparator(std::string_view path);

}  // namespace quendalrix

#include "core/app/file_name_rules.h"

#include <algorithm>
#include <cctype>

#include "core/base/folders.h"
#include "core/base/ignore_case.h"

namespace quendalrix {

namespace {

std::size_t FileNameStart(std::string_view path) {
  const auto separator = path.find_last_of(std::string_view("/\\", kPathSeparator == '\\' ? 2 : 1));
  return separator == std::string_view::npos ? 0 : separator + 1;
}

}  // namespace

std::vector<FileFilterPair> ParseFileFilter(std::string_view filter) {
  std::vector<FileFilterPair> pairs;
  while (!filter.empty()) {
    const auto descriptionEnd = filter.find('|');
    if (descriptionEnd == std::string_view::npos) break;
    const std::string_view rest = filter.substr(descriptionEnd + 1);
    const auto patternEnd = rest.find('|');
    const std::string_view pattern = rest.substr(0, patternEnd);
    if (!pattern.empty())
      pairs.push_back({std::string(filter.substr(0, descriptionEnd)), std::string(pattern)});
    if (patternEnd == std::string_view::npos) break;
    filter = rest.substr(patternEnd + 1);
  }
  return pairs;
}

std::string ExtensionOf(std::string_view path) {
  const std::string_view name = path.substr(FileNameStart(path));
  const auto dot = name.rfind('.');
  return dot == std::string_view::npos ? std::string() : std::string(name.substr(dot + 1));
}

ChosenFileName ApplyDefaultExtension(std::string_view path, std::string_view defaultExtension) {
  const std::string_view name = path.substr(FileNameStart(path));
  if (name.find('.') == std::string_view::npos) {
    if (defaultExtension.empty() || name.empty()) return {std::string(path), false};
    return {std::string(path) + "." + std::string(defaultExtension), false};
  }
  return {std::string(path), !EqualIgnoringCase(ExtensionOf(path), defaultExtension)};
}

}  // namespace quendalrix

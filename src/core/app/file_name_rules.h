#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace quendalrix {

// One pair of a file dialog filter: what the user reads, and the patterns (separated by ";").
struct FileFilterPair {
  std::string description;
  std::string pattern;
  bool operator==(const FileFilterPair&) const = default;
};

// The pairs of a filter written as "description|pattern|description|pattern|". A description without
// its pattern is dropped.
std::vector<FileFilterPair> ParseFileFilter(std::string_view filter);

// The extension of a path: the text after the last "." of its file name, empty when there is none.
std::string ExtensionOf(std::string_view path);

// A name as the file dialogs hand it back: a name typed without an extension gets the default one; a
// typed extension other than the default one (compared without regard to case) is kept and reported.
struct ChosenFileName {
  std::string path;
  bool extensionDiffers = false;
  bool operator==(const ChosenFileName&) const = default;
};
ChosenFileName ApplyDefaultExtension(std::string_view path, std::string_view defaultExtension);

}  // namespace quendalrix

#pragma once

#include <string>
#include <string_view>

namespace quendalrix {

// Replaces the contents of `path` so that a failure at any moment leaves either the old or the new file:
// the bytes go to a temporary file in the same folder, are flushed to the disk, and are renamed over the
// file, and the folder is flushed too. A symbolic link is followed and its final target replaced; an
// existing file keeps its permissions (a new one gets the usual ones), and a read-only file is refused.
// Temporary files that an earlier, interrupted replacement of the same file left behind are removed.
// False when anything failed; `problem` (when given) then names the cause and `errorNumber` gets its errno,
// and the old file is unchanged.
bool ReplaceFileContents(const std::string& path, std::string_view bytes, std::string* problem = nullptr,
                         int* errorNumber = nullptr);

}  // namespace quendalrix

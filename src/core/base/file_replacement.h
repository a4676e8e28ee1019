#pragma once

#include <string>
#include <string_view>

namespace quendalrix {

// Replaces the contents of `path` so that a failure at any moment leaves either the old or the new file:
// the bytes go to a temporary file in the same folder (one without a name where the file system offers
// it, so that a crash leaves nothing behind), are flushed to the disk, and are renamed over the file, or
// linked as the new file, which so never shows empty or part written; the folder is flushed too. Names
// are taken relative to the folder: only the file's own name, never its whole path, is made longer. A
// symbolic link is followed and its final target replaced; an existing file keeps its permissions (a new
// one gets the usual ones), and a read-only file is refused, for the superuser too. Temporary files that
// an earlier, interrupted replacement of the same file left behind are removed.
// False when anything failed; `problem` (when given) then names the cause and `errorNumber` gets its errno,
// and the old file is unchanged.
bool ReplaceFileContents(const std::string& path, std::string_view bytes, std::string* problem = nullptr,
                         int* errorNumber = nullptr);

}  // namespace quendalrix

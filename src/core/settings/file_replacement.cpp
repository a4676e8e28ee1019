#include "core/settings/file_replacement.h"

#include <cstdio>
#include <filesystem>
#include <random>

namespace quendalrix {

namespace {

constexpr int kNameAttempts = 8;

// Opens a temporary file of a name nobody uses yet; null when none could be created.
std::FILE* CreateTemporaryBeside(const std::string& path, std::string& temporary) {
  std::random_device random;
  for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
    temporary = path + "." + std::to_string(random() % 1000000) + ".tmp";
    // "x": fail rather than overwrite a file that happens to have the name.
    if (std::FILE* file = std::fopen(temporary.c_str(), "wbx")) return file;
  }
  return nullptr;
}

}  // namespace

bool ReplaceFileContents(const std::string& path, std::string_view bytes) {
  std::string temporary;
  std::FILE* file = CreateTemporaryBeside(path, temporary);
  if (file == nullptr) return false;
  const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
  const bool flushed = std::fflush(file) == 0;
  const bool closed = std::fclose(file) == 0;
  std::error_code error;
  if (written && flushed && closed) {
    std::filesystem::rename(temporary, path, error);
    if (!error) return true;
  }
  std::filesystem::remove(temporary, error);
  return false;
}

}  // namespace quendalrix

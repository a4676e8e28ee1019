#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "core/export/log.h"

namespace quendalrix {

class Settings;

// The application's one export writer: made on first use on the default export file, replaced when the
// export file or its format changes.
class ExportWriterOwner {
 public:
  // `mainSettings` finds the main window's settings, which may come into being after the owner.
  explicit ExportWriterOwner(std::function<Settings*()> mainSettings);
  explicit ExportWriterOwner(Settings& settings);

  // The writer, made first on the default export file when there is none. Throws EngineError while no
  // settings exist.
  Log& GetLog();
  // Drops the writer; with a name, makes a new one on that file (its extension adjusted to the format),
  // without one leaves none, so that the next GetLog uses the default export file.
  void SetExportFile(const std::optional<std::string>& fileName);
  bool HasLog() const { return exportLog_ != nullptr; }
  Settings* MainSettings() const { return mainSettings_ ? mainSettings_() : nullptr; }

  // Lets `settings` re-evaluate the export file when its export format is reset or loaded. The owner
  // must outlive those calls (the application object outlives the settings).
  void InstallExportFileReevaluation(Settings& settings);

 private:
  Settings& RequiredSettings() const;

  std::function<Settings*()> mainSettings_;
  std::unique_ptr<Log> exportLog_;
};

}  // namespace quendalrix

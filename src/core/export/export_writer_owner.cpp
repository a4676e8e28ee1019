#include "core/export/export_writer_owner.h"

#include "core/base/engine_error.h"
#include "core/settings/settings.h"

namespace quendalrix {

ExportWriterOwner::ExportWriterOwner(std::function<Settings*()> mainSettings)
    : mainSettings_(std::move(mainSettings)) {}

ExportWriterOwner::ExportWriterOwner(Settings& settings) : mainSettings_([&settings] { return &settings; }) {}

Settings& ExportWriterOwner::RequiredSettings() const {
  Settings* settings = MainSettings();
  if (settings == nullptr) throw EngineError("The export writer needs the main window's settings");
  return *settings;
}

Log& ExportWriterOwner::GetLog() {
  if (exportLog_ == nullptr) exportLog_ = std::make_unique<Log>(RequiredSettings(), std::nullopt);
  return *exportLog_;
}

void ExportWriterOwner::SetExportFile(const std::optional<std::string>& fileName) {
  exportLog_.reset();
  if (fileName.has_value()) exportLog_ = std::make_unique<Log>(RequiredSettings(), fileName);
}

void ExportWriterOwner::InstallExportFileReevaluation(Settings& settings) {
  settings.SetExportFileReevaluation([this] { SetExportFile(std::nullopt); });
}

}  // namespace quendalrix

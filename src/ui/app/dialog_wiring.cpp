#include "ui/app/dialog_wiring.h"

#include <QPointer>

#include "core/export/export_record.h"
#include "core/export/log.h"
#include "core/settings/settings.h"
#include "ui/app/application.h"
#include "ui/app/main_window.h"
#include "ui/calc/dependent_dimension.h"
#include "ui/calc/output_dialog.h"
#include "ui/calc/percentile_dialog.h"
#include "ui/common/qt_front_end.h"
#include "ui/common/registered_messages.h"
#include "ui/common/window_factory.h"
#include "ui/export/clipboard_export.h"
#include "ui/export/export_writing.h"
#include "ui/pictures/t_view_bitmap.h"
#include "ui/settings_ui/settings_sheet.h"

namespace quendalrix::ui {

namespace {

ExportWriterOwner* ApplicationExportWriter() {
  RAvurudEvo* application = RAvurudEvo::Instance();
  return application != nullptr ? &application->ExportWriter() : nullptr;
}

}  // namespace

ResultExport MainWindowExport(TPeopleWin& mainWindow) {
  QPointer<TPeopleWin> main(&mainWindow);
  return [main](QWidget* window, const ExportRecord& record, bool withIllustration) {
    RAvurudEvo* application = RAvurudEvo::Instance();
    if (main == nullptr || application == nullptr) return false;
    const Settings& settings = main->MainSettings();
    TViewBitmap* illustration = withIllustration ? main->Illustration() : nullptr;
    if (!settings.exportOptions.toFile) {
      ClipboardExport::Export(window, settings, record, illustration ? &illustration->Picture() : nullptr,
                              illustration ? &illustration->Triangles() : nullptr);
      return true;
    }
    // The record and its pictures go in as one addition: all of them or none.
    Log& log = application->GetLog();
    ExportBatch batch;
    log.AddRecord(batch, record);
    if (illustration != nullptr) log.AddPicture(batch, illustration->Picture(), &illustration->Triangles());
    // A design record brings its own picture, the plot of its most binding dimensions.
    const auto* design = std::get_if<DesignRecord>(&record);
    if (withIllustration && design != nullptr && design->picture)
      log.AddPicture(batch, *design->picture, nullptr);
    return WriteAsking(log, application->Front(), batch);
  };
}

void ShowChangedSettings(TPeopleWin& mainWindow) {
  if (TViewBitmap* illustration = mainWindow.Illustration()) illustration->RefreshAndRedraw();
  if (OutputDialog* output = mainWindow.OutputWindow()) {
    PostRegisteredMessage(output, MessageRegistry::Register(kUpdateOutputDialog));
  }
  if (QWidget* percentile = mainWindow.PercentileWindow()) {
    PostRegisteredMessage(percentile, MessageRegistry::Register(kUpdatePercentileDialog));
  }
}

void InstallDialogWindows(WindowFactory& windows) {
  windows.mainWindowExport = []() -> ResultExport {
    RAvurudEvo* application = RAvurudEvo::Instance();
    TPeopleWin* main = application != nullptr ? application->MainWindow() : nullptr;
    return main != nullptr ? MainWindowExport(*main) : ResultExport{};
  };
  windows.selectModeHost = []() -> QWidget* {
    RAvurudEvo* application = RAvurudEvo::Instance();
    return application != nullptr ? application->MainWindow() : nullptr;
  };
  windows.runSettingsSheet = [](QWidget* parent, Settings& settings) {
    SettingsSheet sheet(parent, settings, ApplicationExportWriter());
    if (auto* main = qobject_cast<TPeopleWin*>(parent)) {
      QObject::connect(&sheet, &SettingsSheet::SettingsApplied, main, [main] {
        // The caller redraws the illustration itself; the calculation windows learn it here.
        if (OutputDialog* output = main->OutputWindow()) {
          PostRegisteredMessage(output, MessageRegistry::Register(kUpdateOutputDialog));
        }
        if (QWidget* percentile = main->PercentileWindow()) {
          PostRegisteredMessage(percentile, MessageRegistry::Register(kUpdatePercentileDialog));
        }
      });
    }
    return sheet.RunModal() == QDialog::Accepted;
  };
  windows.makePercentileWindow = [](QWidget* parent, Settings& settings) -> QWidget* {
    auto* window = new PercentileDialog(parent, settings, ApplicationExportWriter());
    if (auto* main = qobject_cast<TPeopleWin*>(parent)) {
      window->SetResultExport(MainWindowExport(*main));
      QObject::connect(window, &PercentileDialog::SettingsChanged, main,
                       [main] { ShowChangedSettings(*main); });
    }
    return window;
  };
  windows.runConnectedDimension = [](QWidget* parent, Settings& settings, const std::string& pickedName) {
    DependentDimension window(parent, settings, pickedName, MonteCarloCorrelations(),
                              ApplicationExportWriter());
    if (auto* main = qobject_cast<TPeopleWin*>(parent)) {
      window.SetResultExport(MainWindowExport(*main));
      QObject::connect(&window, &DependentDimension::SettingsChanged, main,
                       [main] { ShowChangedSettings(*main); });
    }
    window.RunModal();
  };
}

}  // namespace quendalrix::ui

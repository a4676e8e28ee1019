#pragma once

#include <QString>

#include "ui/settings/settings_page.h"

class QCheckBox;
class QRadioButton;

namespace quendalrix {
class ExportWriterOwner;
class Settings;
}  // namespace quendalrix

namespace quendalrix::ui {

// "Export / View": what the exports hold, their format and layout, file or clipboard, and the style of
// the illustrations. OK replaces the export options as a whole (it does not mark the settings modified)
// and, when the format changed, has the export-writer owner re-evaluate the export file.
//
// Construction: parent = the sheet; settings = the main window's Settings; exportOwner = the
// application's export-writer owner (null: no re-evaluation).
class ExportPage : public SettingsPage {
  Q_OBJECT

 public:
  ExportPage(QWidget* parent, Settings& settings, ExportWriterOwner* exportOwner);

  void Apply() override;
  QString HelpPageName() const override { return "export.htm"; }

 private:
  void FormatClicked();

  Settings& settings_;
  ExportWriterOwner* exportOwner_;
  QRadioButton* largestOnly_;
  QRadioButton* smallestOnly_;
  QRadioButton* both_;
  QCheckBox* adjustments_;
  QCheckBox* illustrations_;
  QRadioButton* rtf_;
  QRadioButton* txt_;
  QRadioButton* csv_;
  QRadioButton* multiline_;
  QRadioButton* oneLine_;
  QRadioButton* toFile_;
  QRadioButton* toClipboard_;
  QCheckBox* accumulate_;
  QRadioButton* colour_;
  QRadioButton* lineDraw_;
  QRadioButton* maleLineDraw_;
};

}  // namespace quendalrix::ui

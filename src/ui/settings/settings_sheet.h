#pragma once

#include <functional>

#include "ui/common/dialog_base.h"

class QDialogButtonBox;
class QTabWidget;

namespace quendalrix {
class ExportWriterOwner;
class Settings;
}  // namespace quendalrix

namespace quendalrix::ui {

class ClothingPage;
class ExportPage;
class PeoplePage;
class SettingsPage;

// Runs a settings sheet modally over parent on the settings; true when the user pressed OK. The main
// window hands its own runner, which answers the Automatic button of the People pages, to the windows
// that open the sheet.
using SettingsSheetRunner = std::function<bool(QWidget* parent, Settings& settings)>;

// The modal sheet in which the user edits Settings: the People and Adjustments pages of the adult and
// the infant data set (only those of the current data set while Settings::CurrentSideOnly() is set),
// then the Export / View page. OK lets every page write its values; Cancel changes nothing.
//
// Construction: parent = the main window (the sheet is placed over it); settings = the main window's
// Settings; exportOwner = the application's export-writer owner, which the Export page asks to
// re-evaluate the export file when the format changes (may be null: nothing to re-evaluate then);
// startPage = the index of the tab shown first. Run it with RunModal(), which hiding does not end;
// delete it afterwards.
//
// Signals: after OK SettingsApplied(), which the owner connects to what must follow a change of the User
// Groups: the illustration's recomputation and the new figures of the open calculation windows.
// AutomaticPercentilesRequested(infant) when a People page's Automatic button is pressed: the sheet makes
// way (hides) while the receiver runs the Design percentiles window in automatic mode over it, then
// shows again. Unanswered, the button does nothing.
class SettingsSheet : public DialogBase {
  Q_OBJECT

 public:
  SettingsSheet(QWidget* parent, Settings& settings, ExportWriterOwner* exportOwner, int startPage = 0);
  // Makes the sheet, runs it modally and deletes it; true when the user pressed OK.
  static bool Run(QWidget* parent, Settings& settings, ExportWriterOwner* exportOwner, int startPage = 0);

  QTabWidget* Tabs() const { return tabs_; }
  // The pages; null for those the sheet does not hold.
  PeoplePage* AdultPeoplePage() const { return adultPeople_; }
  PeoplePage* InfantPeoplePage() const { return infantPeople_; }
  ClothingPage* AdultClothingPage() const { return adultClothing_; }
  ClothingPage* InfantClothingPage() const { return infantClothing_; }
  ExportPage* GetExportPage() const { return exportPage_; }

  void accept() override;

 signals:
  void SettingsApplied();
  void AutomaticPercentilesRequested(bool infant);

 private:
  void AddPage(SettingsPage* page, const QString& title);
  void OpenHelp();

  Settings& settings_;
  QTabWidget* tabs_;
  QDialogButtonBox* buttons_;
  PeoplePage* adultPeople_ = nullptr;
  PeoplePage* infantPeople_ = nullptr;
  ClothingPage* adultClothing_ = nullptr;
  ClothingPage* infantClothing_ = nullptr;
  ExportPage* exportPage_ = nullptr;
};

}  // namespace quendalrix::ui

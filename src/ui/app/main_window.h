#pragma once

#include <QMainWindow>
#include <QPointer>
#include <memory>
#include <string>

#include "core/settings/settings.h"
#include "ui/calc/measurements_from_window.h"
#include "ui/common/result_export_step.h"
#include "ui/common/select_request.h"
#include "ui/pictures/picture_host.h"

class QAction;
class QLabel;
class QMdiArea;
class QMdiSubWindow;

namespace quendalrix {
class ExportWriterOwner;
class FrontEnd;
class PeopleData;
}  // namespace quendalrix

namespace quendalrix::ui {

class SelectModeCancelWindow;
class IconChooser;
class IntroWindow;
class MapWindow;
class IllustrationWindow;
struct FileDialogData;

// The commands of the main window's menus, each with its keys.
struct MainWindowActions {
  QAction* openExportFile = nullptr;
  QAction* saveExportFileAs = nullptr;
  QAction* changeExportFile = nullptr;
  QAction* exit = nullptr;
  QAction* copyIllustration = nullptr;
  QAction* editSettings = nullptr;
  QAction* loadSettings = nullptr;
  QAction* saveSettings = nullptr;
  QAction* arrange = nullptr;
  QAction* helpIndex = nullptr;
  QAction* about = nullptr;
  QAction* importPopulation = nullptr;
  QAction* ownPopulations = nullptr;
};

// The program's main window: the picture windows in its client area, the two data sets and the one
// Settings object, the menu commands, and the windows it opens for the calculation windows. Select mode
// is a pair of signals with the window that asks for it (see SelectRequest).
class MainWindow : public QMainWindow, public PictureHost {
  Q_OBJECT

 public:
  // Builds the adult and then the infant data set, then the settings (which load the start-up file).
  // Records go out through exportWriter, which outlives the window.
  MainWindow(FrontEnd& frontEnd, ExportWriterOwner& exportWriter, const SettingsEnvironment& environment);
  ~MainWindow() override;

  // Opens the icon chooser and the intro picture.
  void SetUp();
  static bool StartsMaximisedOn(int screenWidth);
  // Gives the window its start size and place on the screen, inside the area that panels leave free.
  void PlaceOn(const QRect& screen, const QRect& available);

  Settings& MainSettings() { return *settings_; }
  PeopleData& AdultData() { return *adultData_; }
  PeopleData& InfantData() { return *infantData_; }

  // ---- commands ----
  const MainWindowActions& Actions() const { return actions_; }
  void UpdateCommandEnabling();
  // The menu commands, as their actions run them (whether enabled or not).
  void OpenExportFile();
  void ChangeExportFile() { ChooseExportFile(true); }
  void SaveExportFileAs();
  void CopyIllustration();
  void LoadSettings();
  // The save-settings operation (with its file dialog); true when the settings were saved.
  bool SaveSettings();
  void EditSettings();
  void Arrange();
  void ShowHelpIndex();
  void About();
  // Where File > Import Population... and File > Own Populations... keep the groups, and the shipped data
  // folder they are built on.
  void SetOwnPopulationsFolders(const QString& populations, const QString& shipped);
  void ManageOwnPopulations(bool importFirst);
  // Shows a note in the status line (as the start-up's note that the settings file moved).
  void ShowNote(const QString& note);

  // Runs the settings sheet modally over parent: true on OK, after the illustration and the open
  // calculation windows show the changed settings. Its People pages' Automatic button runs the Design
  // percentiles window in automatic mode.
  bool RunSettingsSheet(QWidget* parent);
  // The export step of the calculation windows: to the export file through the export writer (the
  // illustration follows the record when one is asked for and open), or to the clipboard with the
  // illustration.
  ResultExport ExportStep();
  ExportWriterOwner& ExportWriter() { return exportWriter_; }
  // A later start of the program handed over: the window comes to the front and loads the settings file
  // it was given, if any, as Load Settings does, after asking whether to save unsaved settings first.
  void ActivateForLaterStart(const QString& settingsFile);

  // ---- the child windows ----
  IllustrationWindow* Illustration() const { return illustration_; }
  MapWindow* Map() const { return map_; }
  IconChooser* Chooser() const { return iconChooser_; }
  IntroWindow* Intro() const { return intro_; }
  MeasurementsFromWindow* OutputWindow() const { return outputWindow_; }
  // Opens the Measurements TO percentiles window (made once), showing the current figures.
  void ShowPercentileWindow();
  QWidget* PercentileWindow() const { return percentileWindow_; }
  SelectModeCancelWindow* CancelWindow() const { return cancelWindow_; }
  bool PictureOpen() const { return pictureOpen_; }
  bool SelectMode() const { return selectMode_; }
  const SelectRequest* CurrentRequest() const { return selectMode_ ? &selectRequest_ : nullptr; }
  QMdiSubWindow* FrameOf(QWidget* picture) const;
  QString PictureTitle() const;

  // ---- PictureHost ----
  QWidget* MessageParent() override { return this; }
  FrontEnd& Front() override { return frontEnd_; }
  void SetPictureName(const std::string& name) override { pictureName_ = name; }
  std::string PictureName() const override { return pictureName_; }
  void OpenIllustration() override;
  void OpenMap() override;
  void ClosePictures() override;
  void CloseIntro() override;
  void CloseCalculationWindows() override;
  void SetFrameTitle(QWidget* picture, const QString& title) override;

  // Wires a window that asks for select mode: its SelectModeRequested to BeginSelectMode, and
  // SelectModeEnded to its EndSelectMode.
  template <typename Requester>
  void AcceptSelectModeRequests(Requester* requester) {
    connect(requester, &Requester::SelectModeRequested, this, &MainWindow::BeginSelectMode);
    connect(this, &MainWindow::SelectModeEnded, requester, &Requester::EndSelectMode);
  }

 signals:
  // Select mode ended: with the picked dimension, or cancelled (picked false, name empty).
  void SelectModeEnded(bool picked, const QString& name);

 public slots:
  // Enters select mode for the request (a copy is kept until select mode ends).
  void BeginSelectMode(const SelectRequest& request);
  // Leaves select mode and answers the requester.
  void EndSelectMode(bool picked, const QString& name);
  // The results of the current dimension, after a pick on the illustration.
  void ShowResults(bool hasData);

 protected:
  void closeEvent(QCloseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void BuildMenus();
  QAction* AddCommand(QMenu* menu, const QString& text, const QString& objectName);
  QMdiSubWindow* AddPictureFrame(QWidget* picture, bool captionBar, bool closable);
  template <typename Picture>
  static Picture* Built(Picture* picture);

  void LeaveSelectMode();
  void ResetIllustration();
  void ShowChangedSettings();
  void RunDesignPercentiles(QWidget* parent, bool infantMode);
  void RunAutomaticPercentiles(QWidget* parent, bool infant);
  void RunConnectedDimension(const QString& pickedName);

  void ChooseExportFile(bool changeForm);
  void LoadSettingsFile(const std::string& name);
  FileDialogData SettingsFileData() const;
  // Asks the question when the settings have unsaved changes, and saves them on Yes; false when the user
  // cancelled or the save did not happen.
  bool SavedIfWanted(const QString& question, const QString& caption);
  void LoadForwardedSettings(const QString& settingsFile);
  // The Measurements FROM percentiles window placed where it leaves the chooser free.
  void PlaceOutputWindow();
  void KeepOutputWindowClearOfChooser();
  // The chooser and the intro kept inside the client area.
  void KeepPicturesInView();

  FrontEnd& frontEnd_;
  ExportWriterOwner& exportWriter_;
  std::unique_ptr<PeopleData> adultData_;
  std::unique_ptr<PeopleData> infantData_;
  std::unique_ptr<Settings> settings_;
  std::string pictureName_;
  QMdiArea* clientArea_;
  QLabel* pictureTitle_;
  IllustrationWindow* illustration_ = nullptr;
  MapWindow* map_ = nullptr;
  IconChooser* iconChooser_ = nullptr;
  IntroWindow* intro_ = nullptr;
  bool pictureOpen_ = false;
  bool selectMode_ = false;
  SelectRequest selectRequest_;
  QPointer<MeasurementsFromWindow> outputWindow_;
  QPointer<QWidget> percentileWindow_;
  SelectModeCancelWindow* cancelWindow_ = nullptr;
  MainWindowActions actions_;
  QString populationsFolder_;
  QString shippedFolder_;
};

}  // namespace quendalrix::ui

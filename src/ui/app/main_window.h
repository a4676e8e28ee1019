#pragma once

#include <QMainWindow>
#include <QPointer>
#include <map>
#include <memory>
#include <string>

#include "core/settings/settings.h"
#include "ui/pictures/picture_host.h"

class QAction;
class QLabel;
class QMdiArea;
class QMdiSubWindow;

namespace quendalrix {
class FrontEnd;
class PeopleData;
}  // namespace quendalrix

namespace quendalrix::ui {

class CancelDialog;
class OutputDialog;
class TChooseIcon;
class TIntroBitmap;
class TMapBitmap;
class TViewBitmap;
struct FileDialogData;
struct SelectRequest;

// Command numbers of the main window's menu and accelerators.
enum Command : int {
  kCmdChangeExportFile = 3,
  kCmdOpenExportFile = 4,
  kCmdCopyIllustration = 11,
  kCmdLoadSettings = 22,
  kCmdSaveSettings = 23,
  kCmdEditSettings = 24,
  kCmdHelpIndex = 30,
  kCmdAbout = 34,
  kCmdExit = 24310,
  kCmdSaveExportFileAs = 51682,
  kCmdArrange = 51683,
};

// The program's main window: the picture windows in its client area, the two data sets and the one
// Settings object, the menu commands, and the hub of the registered messages (select mode, results).
class TPeopleWin : public QMainWindow, public PictureHost {
  Q_OBJECT

 public:
  // Builds the adult and then the infant data set, then the settings (which load the start-up file).
  TPeopleWin(FrontEnd& frontEnd, const SettingsEnvironment& environment);
  ~TPeopleWin() override;

  // Opens the icon chooser and the intro picture.
  void SetUp();
  static bool StartsMaximisedOn(int screenWidth);
  // Gives the window its start size and place on the screen, inside the area that panels leave free.
  void PlaceOn(const QRect& screen, const QRect& available);

  Settings& MainSettings() { return *settings_; }
  PeopleData& AdultData() { return *adultData_; }
  PeopleData& InfantData() { return *infantData_; }

  // ---- commands ----
  QAction* CommandAction(int command) const;
  void RunCommand(int command);
  void UpdateCommandEnabling();
  // The save-settings operation (with its file dialog); true when the settings were saved.
  bool SaveSettings();
  // A later start of the program handed over: the window comes to the front and loads the settings file
  // it was given, if any, as Load Settings does, after asking whether to save unsaved settings first.
  void ActivateForLaterStart(const QString& settingsFile);

  // ---- the child windows ----
  TViewBitmap* Illustration() const { return illustration_; }
  TMapBitmap* Map() const { return map_; }
  TChooseIcon* IconChooser() const { return iconChooser_; }
  TIntroBitmap* Intro() const { return intro_; }
  OutputDialog* OutputWindow() const { return outputWindow_; }
  QWidget* PercentileWindow() const { return percentileWindow_; }
  CancelDialog* CancelWindow() const { return cancelWindow_; }
  bool PictureOpen() const { return pictureOpen_; }
  bool SelectMode() const { return selectMode_; }
  SelectRequest* CurrentRequest() const { return selectRequest_; }
  QMdiSubWindow* FrameOf(QWidget* picture) const;
  QString PictureTitle() const;

  // ---- PictureHost ----
  QObject* MessageTarget() override { return this; }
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

 protected:
  bool event(QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void BuildMenus();
  QAction* AddCommand(QMenu* menu, const QString& text, int command, const QString& objectName);
  QMdiSubWindow* AddPictureFrame(QWidget* picture, bool captionBar, bool closable);
  template <typename Picture>
  static Picture* Built(Picture* picture);

  void BeginSelectMode(SelectRequest* request);
  void EndSelectMode();
  void ShowResults(bool hasData);
  void ShowPercentileWindow();
  void ResetIllustration();

  void OpenExportFile();
  void ChooseExportFile(bool changeForm);
  void SaveExportFileAs();
  void CopyIllustration();
  void LoadSettings();
  void LoadSettingsFile(const std::string& name);
  FileDialogData SettingsFileData() const;
  // Asks the question when the settings have unsaved changes, and saves them on Yes; false when the user
  // cancelled or the save did not happen.
  bool SavedIfWanted(const QString& question, const QString& caption);
  void LoadForwardedSettings(const QString& settingsFile);
  void EditSettings();
  void Arrange();
  // The Measurements FROM percentiles window placed where it leaves the chooser free.
  void PlaceOutputWindow();
  void KeepOutputWindowClearOfChooser();
  // The chooser and the intro kept inside the client area.
  void KeepPicturesInView();
  void About();

  FrontEnd& frontEnd_;
  std::unique_ptr<PeopleData> adultData_;
  std::unique_ptr<PeopleData> infantData_;
  std::unique_ptr<Settings> settings_;
  std::string pictureName_;
  QMdiArea* clientArea_;
  QLabel* pictureTitle_;
  TViewBitmap* illustration_ = nullptr;
  TMapBitmap* map_ = nullptr;
  TChooseIcon* iconChooser_ = nullptr;
  TIntroBitmap* intro_ = nullptr;
  bool pictureOpen_ = false;
  bool selectMode_ = false;
  SelectRequest* selectRequest_ = nullptr;
  OutputDialog* outputWindow_ = nullptr;
  QPointer<QWidget> percentileWindow_;
  CancelDialog* cancelWindow_ = nullptr;
  std::map<int, QAction*> actions_;
};

}  // namespace quendalrix::ui

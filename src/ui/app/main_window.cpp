#include "ui/app/main_window.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QScreen>
#include <QStatusBar>
#include <QStyle>
#include <QTimer>
#include <QWindow>
#include <algorithm>
#include <filesystem>

#include "core/app/dialog_placement.h"
#include "core/app/main_window_rules.h"
#include "core/base/front_end.h"
#include "core/data/monte_carlo_matrix.h"
#include "core/data/people_data.h"
#include "core/export/export_record.h"
#include "core/export/export_writer_owner.h"
#include "core/export/log.h"
#include "core/settings/settings.h"
#include "data_compiler/own_population.h"
#include "ui/app/about_dialog.h"
#include "ui/app/own_populations_dialog.h"
#include "ui/app/select_mode_dialogs.h"
#include "ui/calc/connected_dimension_window.h"
#include "ui/calc/measurements_from_window.h"
#include "ui/calc/measurements_to_window.h"
#include "ui/common/correlation_checks.h"
#include "ui/common/file_dialogs.h"
#include "ui/common/help_page.h"
#include "ui/common/message_box.h"
#include "ui/common/message_dialog.h"
#include "ui/design/design_percentiles_window.h"
#include "ui/export/clipboard_export.h"
#include "ui/export/export_writing.h"
#include "ui/pictures/icon_chooser.h"
#include "ui/pictures/illustration_window.h"
#include "ui/pictures/intro_window.h"
#include "ui/settings/settings_sheet.h"

namespace quendalrix::ui {

namespace {

// The border of a picture frame, which the chooser's place and Arrange allow for on both sides.
constexpr int kBorderWidth = 1;
// Start-up and Arrange put the icon chooser here, just right of a picture (430 pixels and its borders).
constexpr int kChooserX = 432 + 2 * kBorderWidth;

// A settings file handed over by a later start waits this long, again and again, while a dialog runs.
constexpr int kForwardedLoadRetry = 250;
constexpr const char* kForwardedLoadQuestion = QT_TRANSLATE_NOOP(
    "quendalrix::ui::MainWindow",
    "The current Settings have not been saved.\n\n(Settings include User Group definitions, percentiles, "
    "adjustments etc.)\n\nSave them before loading\n");

// A child frame of the client area. The icon chooser's frame refuses to close.
class PictureFrame : public QMdiSubWindow {
 public:
  PictureFrame(QWidget* parent, bool closable) : QMdiSubWindow(parent), closable_(closable) {}

 protected:
  void closeEvent(QCloseEvent* event) override {
    if (closable_) {
      QMdiSubWindow::closeEvent(event);
    } else {
      event->ignore();
    }
  }

 private:
  bool closable_;
};

}  // namespace

MainWindow::MainWindow(FrontEnd& frontEnd, ExportWriterOwner& exportWriter,
                       const SettingsEnvironment& environment)
    : frontEnd_(frontEnd),
      exportWriter_(exportWriter),
      clientArea_(new QMdiArea(this)),
      pictureTitle_(new QLabel(this)) {
  setObjectName("mainWindow");
  setWindowTitle(kProductName);
  if (QScreen* screen = QGuiApplication::primaryScreen())
    PlaceOn(screen->geometry(), screen->availableGeometry());
  const std::string folder = environment.systemFolder;
  try {
    BusyCursor busy(frontEnd_);
    adultData_ = std::make_unique<PeopleData>(folder, false);
    infantData_ = std::make_unique<PeopleData>(folder, true);
  } catch (const FatalDataError& error) {
    // The program cannot run without its data; a script or desktop that started it sees the failure.
    frontEnd_.Show(error.notice());
    frontEnd_.EndProgram(1);
  }
  frontEnd_.Follow(adultData_->Notices());
  frontEnd_.Follow(infantData_->Notices());
  try {
    settings_ = std::make_unique<Settings>(*adultData_, *infantData_, environment);
  } catch (const FatalDataError& error) {
    // A damaged list of factory-default groups.
    frontEnd_.Show(error.notice());
    frontEnd_.EndProgram(1);
  }
  frontEnd_.Follow(settings_->Notices());

  clientArea_->setObjectName("clientArea");
  // Pictures taller than a small screen scroll, rather than push the window's status line off it.
  clientArea_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  clientArea_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  clientArea_->setBackground(palette().dark());
  setCentralWidget(clientArea_);
  clientArea_->viewport()->installEventFilter(this);
  pictureTitle_->setObjectName("pictureTitle");
  statusBar()->addWidget(pictureTitle_, 1);
  BuildMenus();
  UpdateCommandEnabling();
}

MainWindow::~MainWindow() {
  // The windows go before the settings and the data sets they point to.
  delete outputWindow_.data();
  delete percentileWindow_.data();
  delete cancelWindow_;
  cancelWindow_ = nullptr;
  ClosePictures();
  CloseIntro();
  delete clientArea_;
  clientArea_ = nullptr;
  iconChooser_ = nullptr;
  settings_.reset();
  adultData_.reset();
  infantData_.reset();
}

bool MainWindow::StartsMaximisedOn(int screenWidth) { return StartsMaximised(screenWidth); }

void MainWindow::PlaceOn(const QRect& screen, const QRect& available) {
  const WindowGeometry start = InitialMainWindowGeometry(
      screen.width(), screen.height(), style()->pixelMetric(QStyle::PM_MdiSubWindowFrameWidth));
  const WindowGeometry outer =
      FitIntoArea({screen.x() + start.x, screen.y() + start.y, start.width, start.height},
                  {available.x(), available.y(), available.width(), available.height()});
  // The sizes are those of the whole window: the frame that the desktop adds comes off the inside.
  const QMargins frame = windowHandle() != nullptr ? windowHandle()->frameMargins() : QMargins();
  setGeometry(QRect(outer.x, outer.y, outer.width, outer.height).marginsRemoved(frame));
}

// ---------------------------------------------------------------------------------------------------
// Menus and commands

QAction* MainWindow::AddCommand(QMenu* menu, const QString& text, const QString& objectName) {
  auto* action = new QAction(text, this);
  action->setObjectName(objectName);
  menu->addAction(action);
  return action;
}

void MainWindow::BuildMenus() {
  MainWindowActions& a = actions_;
  QMenu* file = menuBar()->addMenu(tr("&File"));
  file->setObjectName("fileMenu");
  a.openExportFile = AddCommand(file, tr("&Open Current Export File..."), "openExportFileAction");
  a.saveExportFileAs = AddCommand(file, tr("Save Current Export File &As..."), "saveExportFileAsAction");
  a.changeExportFile = AddCommand(file, tr("&Change Export File..."), "changeExportFileAction");
  file->addSeparator();
  a.importPopulation = AddCommand(file, tr("&Import Population..."), "importPopulationAction");
  a.ownPopulations = AddCommand(file, tr("Own &Populations..."), "ownPopulationsAction");
  file->addSeparator();
  a.exit = AddCommand(file, tr("E&xit"), "exitAction");
  a.exit->setShortcut(QKeySequence(Qt::ALT | Qt::Key_F4));

  QMenu* edit = menuBar()->addMenu(tr("Edit"));
  edit->setObjectName("editMenu");
  a.copyIllustration = AddCommand(edit, tr("Copy illustration to clipboard"), "copyAction");
  // The first key is the one the menu shows.
  a.copyIllustration->setShortcuts(
      {QKeySequence(Qt::CTRL | Qt::Key_C), QKeySequence(Qt::CTRL | Qt::Key_Insert)});
  a.copyIllustration->setEnabled(false);

  QMenu* settings = menuBar()->addMenu(tr("&Settings"));
  settings->setObjectName("settingsMenu");
  a.editSettings = AddCommand(settings, tr("&Edit..."), "editSettingsAction");
  a.editSettings->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_E));
  settings->addSeparator();
  a.loadSettings = AddCommand(settings, tr("&Load Settings..."), "loadSettingsAction");
  a.loadSettings->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_L));
  a.saveSettings = AddCommand(settings, tr("&Save Settings..."), "saveSettingsAction");
  a.saveSettings->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));

  QMenu* window = menuBar()->addMenu(tr("&Window"));
  window->setObjectName("windowMenu");
  a.arrange = AddCommand(window, tr("&Arrange"), "arrangeAction");

  QMenu* help = menuBar()->addMenu(tr("&Help"));
  help->setObjectName("helpMenu");
  a.helpIndex = AddCommand(help, tr("&Main Index"), "helpIndexAction");
  a.helpIndex->setShortcut(QKeySequence(Qt::Key_F1));
  help->addSeparator();
  a.about = AddCommand(help, tr("&About Quendalrix..."), "aboutAction");

  connect(a.openExportFile, &QAction::triggered, this, &MainWindow::OpenExportFile);
  connect(a.saveExportFileAs, &QAction::triggered, this, &MainWindow::SaveExportFileAs);
  connect(a.changeExportFile, &QAction::triggered, this, &MainWindow::ChangeExportFile);
  connect(a.exit, &QAction::triggered, this, &MainWindow::close);
  connect(a.copyIllustration, &QAction::triggered, this, &MainWindow::CopyIllustration);
  connect(a.editSettings, &QAction::triggered, this, &MainWindow::EditSettings);
  connect(a.loadSettings, &QAction::triggered, this, &MainWindow::LoadSettings);
  connect(a.saveSettings, &QAction::triggered, this, [this] { SaveSettings(); });
  connect(a.arrange, &QAction::triggered, this, &MainWindow::Arrange);
  connect(a.helpIndex, &QAction::triggered, this, &MainWindow::ShowHelpIndex);
  connect(a.about, &QAction::triggered, this, &MainWindow::About);
  connect(a.importPopulation, &QAction::triggered, this, [this] { ManageOwnPopulations(true); });
  connect(a.ownPopulations, &QAction::triggered, this, [this] { ManageOwnPopulations(false); });
}

void MainWindow::SetOwnPopulationsFolders(const QString& populations, const QString& shipped) {
  populationsFolder_ = populations;
  shippedFolder_ = shipped;
}

void MainWindow::ManageOwnPopulations(bool importFirst) {
  const std::string shipped = shippedFolder_.toStdString();
  data_compiler::OwnPopulations own(populationsFolder_.toStdString(), shipped);
  std::vector<std::string> tables;
  for (const name_pair& entry : ReadCorrelationTableList(shipped + kCorrelationListFile))
    tables.push_back(entry.fileName);
  if (importFirst) {
    ImportPopulationWizard wizard(own, tables, this);
    wizard.exec();
  } else {
    OwnPopulationsDialog dialog(own, tables, this);
    dialog.exec();
  }
}

void MainWindow::UpdateCommandEnabling() {
  if (actions_.copyIllustration != nullptr)
    actions_.copyIllustration->setEnabled(pictureOpen_ && illustration_ != nullptr);
}

void MainWindow::ShowHelpIndex() { OpenHelpPage(this, "intro.htm"); }

void MainWindow::ShowNote(const QString& note) { statusBar()->showMessage(note); }

void MainWindow::OpenExportFile() {
  Log& log = exportWriter_.GetLog();
  const QString name = QString::fromStdString(log.FileName());
  if (!QFileInfo::exists(name)) {
    MessageDialog::Run(
        this, kOpenExportFileCaption,
        QString::fromStdString(OpenExportFileFailureText(log.FileName(), false, log.IsRtf(), log.IsCsv())));
    return;
  }
  const QString text =
      QString::fromStdString(OpenExportFileFailureText(log.FileName(), true, log.IsRtf(), log.IsCsv()));
  FileOpener::Current().OpenOrReport(
      name, [window = QPointer<QWidget>(this), text, name](const QString& cause) {
        // The text about the missing program fits only where the desktop knows none.
        MessageDialog::Run(
            window, kOpenExportFileCaption,
            cause.isEmpty() ? text : tr("Unable to open the file \n'%1'\nbecause %2.").arg(name, cause));
      });
}

void MainWindow::ChooseExportFile(bool changeForm) {
  const ExportFileChoice choice = ExportFileDialogData(settings_->exportOptions.format, changeForm);
  FileDialogData data;
  data.filter = QString::fromStdString(choice.filter);
  data.defaultExtension = QString::fromStdString(choice.defaultExtension);
  data.initialFolder = QString::fromStdString(settings_->SettingsFolder());
  data.purpose = "export";
  ExportSaveDialog dialog(this, data, changeForm ? kChangeExportFileTitle : kSaveExportFileTitle);
  if (!dialog.Execute()) return;
  const std::string chosen = data.fileName.toStdString();
  if (changeForm) {
    settings_->exportOptions.format = FormatForChosenExportFile(settings_->exportOptions.format, chosen);
  }
  exportWriter_.SetExportFile(chosen);
  settings_->NoteSettingsFolder(chosen);
}

void MainWindow::SaveExportFileAs() {
  const std::string before = exportWriter_.GetLog().FileName();
  ChooseExportFile(false);
  const std::string after = exportWriter_.GetLog().FileName();
  if (after == before) return;
  std::error_code error;
  // Nothing exported yet is no fault: the new, empty file is active all the same.
  std::filesystem::copy_file(before, after, std::filesystem::copy_options::overwrite_existing, error);
}

void MainWindow::CopyIllustration() {
  if (pictureOpen_ && illustration_ != nullptr) {
    const QImage image = illustration_->CopiedImage();
    if (image.isNull()) {
      MessageBox::Show(
          this,
          tr("Not enough memory to create the Clipboard bitmap\nTry closing some applications,\nor "
             "exit then restart your computer"),
          tr("Cannot do the Clipboard copy:"), MessageIcon::Error, MessageButtons::Ok);
      return;
    }
    CopyImageToClipboard(image);
    RunExplanationDialog(MakeCopyClipDialog(this));
    return;
  }
  MessageBox::Show(this, kNoIllustrationToCopyText, kCopyToClipboardCaption, MessageIcon::Warning,
                   MessageButtons::Ok);
}

void MainWindow::LoadSettingsFile(const std::string& name) {
  // The name rules, the load and their "Load settings:" messages belong to the settings.
  if (settings_->LoadChosenFile(name) && illustration_ != nullptr) illustration_->RefreshAndRedraw();
}

void MainWindow::ActivateForLaterStart(const QString& settingsFile) {
  // The last active pop-up window, or the main window itself, comes to the front.
  QWidget* front = QApplication::activeModalWidget();
  if (front == nullptr) front = this;
  if (front->isMinimized()) front->showNormal();
  front->raise();
  front->activateWindow();
  if (!settingsFile.isEmpty()) LoadForwardedSettings(settingsFile);
}

void MainWindow::LoadForwardedSettings(const QString& settingsFile) {
  // While a dialog runs, Load Settings is out of reach from the menu too: the file waits for it to close.
  if (QApplication::activeModalWidget() != nullptr) {
    QTimer::singleShot(kForwardedLoadRetry, this,
                       [this, settingsFile] { LoadForwardedSettings(settingsFile); });
    return;
  }
  if (!SavedIfWanted(tr(kForwardedLoadQuestion) + QDir::toNativeSeparators(settingsFile) + "?",
                     kLoadSettingsCaption)) {
    return;
  }
  LoadSettingsFile(QDir::toNativeSeparators(settingsFile).toStdString());
}

FileDialogData MainWindow::SettingsFileData() const {
  FileDialogData data;
  data.filter = kSettingsFilter;
  data.defaultExtension = kSettingsExtension;
  data.initialFolder = QString::fromStdString(settings_->SettingsFolder());
  data.purpose = "settings";
  return data;
}

void MainWindow::LoadSettings() {
  FileDialogData data = SettingsFileData();
  data.fileMustExist = true;
  SelectSettingsDialog dialog(this, data, kLoadSettingsTitle);
  if (!dialog.Execute()) return;
  LoadSettingsFile(data.fileName.toStdString());
}

bool MainWindow::SaveSettings() {
  FileDialogData data = SettingsFileData();
  SaveSettingsDialog dialog(this, data, kSaveSettingsTitle);
  if (!dialog.Execute()) return false;
  return settings_->SaveAs(data.fileName.toStdString());
}

void MainWindow::EditSettings() { RunSettingsSheet(this); }

bool MainWindow::RunSettingsSheet(QWidget* parent) {
  SettingsSheet sheet(parent, *settings_, &exportWriter_);
  connect(&sheet, &SettingsSheet::AutomaticPercentilesRequested, this,
          [this, &sheet](bool infant) { RunAutomaticPercentiles(&sheet, infant); });
  const bool accepted = sheet.RunModal() == QDialog::Accepted;
  if (accepted) ShowChangedSettings();
  return accepted;
}

void MainWindow::ShowChangedSettings() {
  if (illustration_ != nullptr) illustration_->RefreshAndRedraw();
  if (outputWindow_ != nullptr && outputWindow_->WindowExists()) outputWindow_->Refresh(true);
  if (auto* percentile = qobject_cast<MeasurementsToWindow*>(percentileWindow_.data())) percentile->Refresh();
}

ResultExport MainWindow::ExportStep() {
  return [main = QPointer<MainWindow>(this)](QWidget* window, const ExportRecord& record,
                                             bool withIllustration) {
    if (main == nullptr) return false;
    const Settings& settings = main->MainSettings();
    IllustrationWindow* illustration = withIllustration ? main->Illustration() : nullptr;
    if (!settings.exportOptions.toFile) {
      ClipboardExport::Export(window, settings, record, illustration ? &illustration->Picture() : nullptr,
                              illustration ? &illustration->Triangles() : nullptr);
      return true;
    }
    // The record and its pictures go in as one addition: all of them or none.
    Log& log = main->exportWriter_.GetLog();
    ExportBatch batch;
    log.AddRecord(batch, record);
    if (illustration != nullptr) log.AddPicture(batch, illustration->Picture(), &illustration->Triangles());
    // A design record brings its own picture, the plot of its most binding dimensions.
    const auto* design = std::get_if<DesignRecord>(&record);
    if (withIllustration && design != nullptr && design->picture)
      log.AddPicture(batch, *design->picture, nullptr);
    return WriteAsking(log, main->Front(), batch);
  };
}

void MainWindow::RunDesignPercentiles(QWidget* parent, bool infantMode) {
  DesignPercentilesWindow dialog(parent, this, *settings_, true, infantMode, ExportStep());
  AcceptSelectModeRequests(&dialog);
  dialog.Run();
}

void MainWindow::RunAutomaticPercentiles(QWidget* parent, bool infant) {
  // Select mode in automatic mode too: the sheet hides while the illustration is used for the pick.
  DesignPercentilesWindow dialog(parent, this, *settings_, false, infant, ExportStep());
  AcceptSelectModeRequests(&dialog);
  dialog.Run();
}

void MainWindow::RunConnectedDimension(const QString& pickedName) {
  ConnectedDimensionWindow window(this, *settings_, pickedName.toStdString(), MonteCarloCorrelations(),
                                  &exportWriter_);
  window.SetResultExport(ExportStep());
  window.SetSettingsSheetRunner([this](QWidget* parent, Settings&) { return RunSettingsSheet(parent); });
  window.RunModal();
}

void MainWindow::Arrange() {
  if (QMdiSubWindow* frame = FrameOf(illustration_)) frame->move(0, 0);
  if (QMdiSubWindow* frame = FrameOf(iconChooser_)) frame->move(kChooserX, 0);
  KeepPicturesInView();
  if (outputWindow_ != nullptr && outputWindow_->isVisible()) PlaceOutputWindow();
  if (auto* percentile = qobject_cast<DialogBase*>(percentileWindow_.data());
      percentile && percentile->isVisible()) {
    percentile->Reposition();
  }
}

void MainWindow::About() {
  AboutDialog dialog(this);
  dialog.exec();
}

bool MainWindow::SavedIfWanted(const QString& question, const QString& caption) {
  if (!settings_->IsModified()) return true;
  // The first button is the default where the question names none.
  const MessageAnswer answer = MessageBox::Show(this, question, caption, MessageIcon::Question,
                                                MessageButtons::YesNoCancel, MessageAnswer::Yes);
  return answer == MessageAnswer::No || (answer == MessageAnswer::Yes && SaveSettings());
}

void MainWindow::closeEvent(QCloseEvent* event) {
  if (SavedIfWanted(kExitQuestion, kExitCaption)) {
    event->accept();
  } else {
    event->ignore();
  }
}

// ---------------------------------------------------------------------------------------------------
// Child windows

QMdiSubWindow* MainWindow::FrameOf(QWidget* picture) const {
  for (QWidget* widget = picture; widget != nullptr; widget = widget->parentWidget()) {
    if (auto* frame = qobject_cast<QMdiSubWindow*>(widget)) return frame;
  }
  return nullptr;
}

QMdiSubWindow* MainWindow::AddPictureFrame(QWidget* picture, bool captionBar, bool closable) {
  auto* frame = new PictureFrame(clientArea_, closable);
  frame->setAttribute(Qt::WA_DeleteOnClose);
  frame->setWidget(picture);
  if (captionBar) {
    frame->setWindowFlags(Qt::SubWindow | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
  } else {
    frame->setWindowFlags(Qt::SubWindow | Qt::FramelessWindowHint);
  }
  clientArea_->addSubWindow(frame);
  frame->adjustSize();
  frame->move(0, 0);
  frame->show();
  // The window's first size suits the screen, not the pictures: it grows (unless maximised) until the
  // client area holds the whole picture, or the bottom rows of a tall one would be hidden.
  const int missing = frame->geometry().bottom() + 1 - clientArea_->viewport()->height();
  if (missing > 0 && !isMaximized() && !isFullScreen()) resize(width(), height() + missing);
  return frame;
}

template <typename Picture>
Picture* MainWindow::Built(Picture* picture) {
  // A picture that could not be read has been reported; its window is not built.
  if (picture->Loaded()) return picture;
  delete picture;
  return nullptr;
}

void MainWindow::SetUp() {
  iconChooser_ = Built(new IconChooser(*this, *settings_));
  if (iconChooser_ != nullptr) {
    connect(
        iconChooser_, &IconChooser::PickCancelled, this, [this] { EndSelectMode(false, {}); },
        Qt::QueuedConnection);
    QMdiSubWindow* chooserFrame = AddPictureFrame(iconChooser_, true, false);
    chooserFrame->setObjectName("iconChooserFrame");
    chooserFrame->setWindowTitle(IconChooser::tr(IconChooser::kIdleTitle));
    chooserFrame->move(kChooserX, 0);
  }
  intro_ = Built(new IntroWindow(*this, QString::fromStdString(settings_->SystemFolder())));
  if (intro_ != nullptr) {
    AddPictureFrame(intro_, false, true)->setObjectName("introFrame");
    connect(intro_, &IntroWindow::Clicked, this, &MainWindow::CloseIntro, Qt::QueuedConnection);
  }
  KeepPicturesInView();
}

void MainWindow::OpenIllustration() {
  if (illustration_ != nullptr || map_ != nullptr) ClosePictures();
  illustration_ = Built(new IllustrationWindow(*this, *settings_));
  if (illustration_ == nullptr) return;
  AddPictureFrame(illustration_, false, true)->setObjectName("illustrationFrame");
  // Queued: the picture's own mouse handling ends before its consequences.
  connect(illustration_, &IllustrationWindow::DimensionChosen, this, &MainWindow::ShowResults,
          Qt::QueuedConnection);
  connect(
      illustration_, &IllustrationWindow::DimensionPicked, this,
      [this](const QString& name) { EndSelectMode(true, name); }, Qt::QueuedConnection);
  connect(
      illustration_, &IllustrationWindow::PickCancelled, this, [this] { EndSelectMode(false, {}); },
      Qt::QueuedConnection);
  pictureOpen_ = true;
  if (selectMode_) illustration_->SetSelectMode(true, &selectRequest_);
  UpdateCommandEnabling();
}

void MainWindow::OpenMap() {
  map_ = Built(new MapWindow(*this, QString::fromStdString(settings_->SystemFolder())));
  if (map_ == nullptr) return;
  AddPictureFrame(map_, false, true)->setObjectName("mapFrame");
  connect(map_, &MapWindow::Clicked, this, &MainWindow::ClosePictures, Qt::QueuedConnection);
  pictureOpen_ = true;
  illustration_ = nullptr;
  UpdateCommandEnabling();
}

void MainWindow::ClosePictures() {
  for (QWidget* picture : {static_cast<QWidget*>(illustration_), static_cast<QWidget*>(map_)}) {
    if (QMdiSubWindow* frame = FrameOf(picture)) delete frame;
  }
  illustration_ = nullptr;
  map_ = nullptr;
  pictureOpen_ = false;
  pictureTitle_->clear();
  UpdateCommandEnabling();
}

void MainWindow::CloseIntro() {
  if (QMdiSubWindow* frame = FrameOf(intro_)) delete frame;
  intro_ = nullptr;
}

void MainWindow::CloseCalculationWindows() {
  for (QWidget* window : {static_cast<QWidget*>(outputWindow_), percentileWindow_.data()}) {
    if (window != nullptr && window->isVisible())
      QMetaObject::invokeMethod(window, "close", Qt::QueuedConnection);
  }
}

void MainWindow::SetFrameTitle(QWidget* picture, const QString& title) {
  if (picture == iconChooser_) {
    if (QMdiSubWindow* frame = FrameOf(picture)) frame->setWindowTitle(title);
    return;
  }
  // The illustration's frame shows no caption bar: its title goes to the status line, in place of any
  // note shown there.
  statusBar()->clearMessage();
  pictureTitle_->setText(title);
}

QString MainWindow::PictureTitle() const { return pictureTitle_->text(); }

// ---------------------------------------------------------------------------------------------------
// Select mode and the calculation windows

void MainWindow::BeginSelectMode(const SelectRequest& request) {
  selectRequest_ = request;
  selectMode_ = true;
  setEnabled(true);
  if (cancelWindow_ == nullptr) {
    cancelWindow_ = new SelectModeCancelWindow(this);
    connect(
        cancelWindow_, &SelectModeCancelWindow::PickCancelled, this, [this] { EndSelectMode(false, {}); },
        Qt::QueuedConnection);
    cancelWindow_->show();
  }
  if (iconChooser_ != nullptr) iconChooser_->SetSelectMode(true, &selectRequest_);
  if (illustration_ != nullptr) illustration_->SetSelectMode(true, &selectRequest_);
}

void MainWindow::EndSelectMode(bool picked, const QString& name) {
  if (!selectMode_) return;
  LeaveSelectMode();
  emit SelectModeEnded(picked, picked ? name : QString());
}

void MainWindow::LeaveSelectMode() {
  selectRequest_ = SelectRequest{};
  selectMode_ = false;
  // A modal requester expects the main window disabled again; the Measurements FROM percentiles
  // window enables it itself.
  setEnabled(false);
  if (iconChooser_ != nullptr) iconChooser_->SetSelectMode(false, nullptr);
  if (illustration_ != nullptr) illustration_->SetSelectMode(false, nullptr);
  delete cancelWindow_;
  cancelWindow_ = nullptr;
}

void MainWindow::ResetIllustration() {
  if (illustration_ == nullptr) return;
  illustration_->ResetTriangles();
  illustration_->update();
}

void MainWindow::ShowResults(bool hasData) {
  if (!hasData) {
    const int answer = NoDataAdviceDialog::Run(this, true);
    settings_->SetCurrentSideOnly(true);
    if (answer == NoDataAdviceDialog::kUserGroup) EditSettings();
    settings_->SetCurrentSideOnly(false);
    if (answer != NoDataAdviceDialog::kUserGroup) {
      ResetIllustration();
      return;
    }
  }
  auto* percentile = qobject_cast<MeasurementsToWindow*>(percentileWindow_.data());
  if (percentile != nullptr && percentile->isVisible()) {
    percentile->Refresh();
    return;
  }
  if (outputWindow_ == nullptr) {
    outputWindow_ = new MeasurementsFromWindow(*this, Front(), *settings_, ExportStep(), this);
    MeasurementsFromWindow* output = outputWindow_;
    connect(output, &MeasurementsFromWindow::SettingsSheetRequested, this,
            [this] { RunSettingsSheet(this); });
    // Queued: the window has closed first.
    connect(output, &MeasurementsFromWindow::PercentileWindowRequested, this,
            &MainWindow::ShowPercentileWindow, Qt::QueuedConnection);
    connect(output, &MeasurementsFromWindow::DesignPercentilesRequested, this,
            [this](bool infantMode) { RunDesignPercentiles(this, infantMode); });
    connect(output, &MeasurementsFromWindow::ConnectedDimensionRequested, this,
            &MainWindow::RunConnectedDimension);
    connect(output, &MeasurementsFromWindow::Closed, this, &MainWindow::ResetIllustration,
            Qt::QueuedConnection);
    AcceptSelectModeRequests(output);
  }
  if (outputWindow_->WindowExists()) {
    outputWindow_->Refresh(true);
    if (percentile != nullptr) percentile->Refresh();
    if (outputWindow_->isHidden()) outputWindow_->show();
  } else {
    outputWindow_->Create();
    outputWindow_->show();
    PlaceOutputWindow();
  }
}

void MainWindow::PlaceOutputWindow() {
  outputWindow_->Reposition();
  KeepOutputWindowClearOfChooser();
}

void MainWindow::KeepOutputWindowClearOfChooser() {
  // Over the chooser it would take the clicks meant for the icons: it goes beside it where there is room.
  const QMdiSubWindow* chooser = FrameOf(iconChooser_);
  const QScreen* screen = outputWindow_->screen();
  if (chooser == nullptr || screen == nullptr) return;
  const QPoint corner = chooser->mapToGlobal(QPoint(0, 0));
  if (!outputWindow_->frameGeometry().intersects(QRect(corner, chooser->size()))) return;
  const QRect free = screen->availableGeometry();
  // Just shown, the window may not know its frame yet: the window manager then puts the frame's title bar
  // above the point given, and room is left for one.
  const bool frameKnown = outputWindow_->frameGeometry() != outputWindow_->geometry();
  const int title = frameKnown ? 0 : outputWindow_->style()->pixelMetric(QStyle::PM_TitleBarHeight);
  const QSize size = outputWindow_->frameGeometry().size() + QSize(0, title);
  const PlacementPoint at =
      PlaceClearOf(size.width(), size.height(), {corner.x(), corner.y(), chooser->width(), chooser->height()},
                   {free.x(), free.y(), free.width(), free.height()});
  outputWindow_->move(at.x, at.y + title);
}

void MainWindow::KeepPicturesInView() {
  // Before the window is on screen its client area has no size of its own yet.
  if (clientArea_ == nullptr || !isVisible()) return;
  const QSize view = clientArea_->viewport()->size();
  // A small screen (or a large scale) leaves less room than the pictures take: the chooser comes in from
  // the right so that every icon can be clicked, and the intro shrinks to be seen whole.
  if (QMdiSubWindow* frame = FrameOf(iconChooser_);
      frame != nullptr && frame->geometry().right() >= view.width()) {
    frame->move(std::max(0, view.width() - frame->width()), frame->y());
  }
  if (QMdiSubWindow* frame = FrameOf(intro_)) {
    const QSize margins = frame->sizeHint() - intro_->sizeHint();
    intro_->FitWithin(view - margins - QSize(frame->x(), frame->y()));
    frame->resize(frame->sizeHint());
  }
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
  // Whenever the client area changes size: a small screen, a large scale, or the user's resizing.
  if (clientArea_ != nullptr && watched == clientArea_->viewport() && event->type() == QEvent::Resize) {
    KeepPicturesInView();
  }
  return QMainWindow::eventFilter(watched, event);
}

void MainWindow::ShowPercentileWindow() {
  auto* percentile = qobject_cast<MeasurementsToWindow*>(percentileWindow_.data());
  if (percentile == nullptr) {
    percentile = new MeasurementsToWindow(this, *settings_, &exportWriter_);
    percentile->SetResultExport(ExportStep());
    // The runner shows the changed settings everywhere, this window included.
    percentile->SetSettingsSheetRunner(
        [this](QWidget* parent, Settings&) { return RunSettingsSheet(parent); });
    // Closing it brings the Measurements FROM percentiles window back.
    connect(
        percentile, &MeasurementsToWindow::Closed, this, [this] { ShowResults(true); }, Qt::QueuedConnection);
    percentileWindow_ = percentile;
  }
  percentile->Refresh();
  if (percentile->isHidden()) percentile->show();
}

}  // namespace quendalrix::ui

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
#include "core/data/people_data.h"
#include "core/export/log.h"
#include "ui/app/about_dialog.h"
#include "ui/app/application.h"
#include "ui/app/dialog_wiring.h"
#include "ui/app/select_mode_dialogs.h"
#include "ui/calc/output_dialog.h"
#include "ui/common/file_dialogs.h"
#include "ui/common/help_page.h"
#include "ui/common/message_box.h"
#include "ui/common/message_dialog.h"
#include "ui/common/registered_messages.h"
#include "ui/common/select_request.h"
#include "ui/common/window_factory.h"
#include "ui/export/clipboard_export.h"
#include "ui/pictures/t_choose_icon.h"
#include "ui/pictures/t_intro_bitmap.h"
#include "ui/pictures/t_view_bitmap.h"

namespace quendalrix::ui {

namespace {

// The border of a picture frame, which the chooser's place and Arrange allow for on both sides.
constexpr int kBorderWidth = 1;
// Start-up and Arrange put the icon chooser here, just right of a picture (430 pixels and its borders).
constexpr int kChooserX = 432 + 2 * kBorderWidth;

// A settings file handed over by a later start waits this long, again and again, while a dialog runs.
constexpr int kForwardedLoadRetry = 250;
constexpr const char* kForwardedLoadQuestion =
    "The current Settings have not been saved.\n\n(Settings include User Group definitions, percentiles, "
    "adjustments etc.)\n\nSave them before loading\n";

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

TPeopleWin::TPeopleWin(FrontEnd& frontEnd, const SettingsEnvironment& environment)
    : frontEnd_(frontEnd), clientArea_(new QMdiArea(this)), pictureTitle_(new QLabel(this)) {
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

TPeopleWin::~TPeopleWin() {
  // The windows go before the settings and the data sets they point to.
  delete outputWindow_;
  outputWindow_ = nullptr;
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

bool TPeopleWin::StartsMaximisedOn(int screenWidth) { return StartsMaximised(screenWidth); }

void TPeopleWin::PlaceOn(const QRect& screen, const QRect& available) {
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

QAction* TPeopleWin::AddCommand(QMenu* menu, const QString& text, int command, const QString& objectName) {
  auto* action = new QAction(text, this);
  action->setObjectName(objectName);
  action->setData(command);
  connect(action, &QAction::triggered, this, [this, command] { RunCommand(command); });
  menu->addAction(action);
  actions_[command] = action;
  return action;
}

void TPeopleWin::BuildMenus() {
  QMenu* file = menuBar()->addMenu("&File");
  file->setObjectName("fileMenu");
  AddCommand(file, "&Open Current Export File...", kCmdOpenExportFile, "openExportFileAction");
  AddCommand(file, "Save Current Export File &As...", kCmdSaveExportFileAs, "saveExportFileAsAction");
  AddCommand(file, "&Change Export File...", kCmdChangeExportFile, "changeExportFileAction");
  file->addSeparator();
  AddCommand(file, "E&xit\tAlt+F4", kCmdExit, "exitAction");

  QMenu* edit = menuBar()->addMenu("Edit");
  edit->setObjectName("editMenu");
  QAction* copy =
      AddCommand(edit, "Copy illustration to clipboard\tCtrl+C", kCmdCopyIllustration, "copyAction");
  copy->setShortcuts({QKeySequence(Qt::CTRL | Qt::Key_Insert), QKeySequence(Qt::CTRL | Qt::Key_C)});
  copy->setEnabled(false);

  QMenu* settings = menuBar()->addMenu("&Settings");
  settings->setObjectName("settingsMenu");
  AddCommand(settings, "&Edit...\tCtrl+E", kCmdEditSettings, "editSettingsAction")
      ->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_E));
  settings->addSeparator();
  AddCommand(settings, "&Load Settings...\tCtrl+L", kCmdLoadSettings, "loadSettingsAction")
      ->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_L));
  AddCommand(settings, "&Save Settings...\tCtrl+S", kCmdSaveSettings, "saveSettingsAction")
      ->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));

  QMenu* window = menuBar()->addMenu("&Window");
  window->setObjectName("windowMenu");
  AddCommand(window, "&Arrange", kCmdArrange, "arrangeAction");

  QMenu* help = menuBar()->addMenu("&Help");
  help->setObjectName("helpMenu");
  AddCommand(help, "&Main Index\tF1", kCmdHelpIndex, "helpIndexAction")
      ->setShortcut(QKeySequence(Qt::Key_F1));
  help->addSeparator();
  AddCommand(help, "&About Quendalrix...", kCmdAbout, "aboutAction");
}

QAction* TPeopleWin::CommandAction(int command) const {
  const auto found = actions_.find(command);
  return found == actions_.end() ? nullptr : found->second;
}

void TPeopleWin::UpdateCommandEnabling() {
  if (QAction* copy = CommandAction(kCmdCopyIllustration))
    copy->setEnabled(pictureOpen_ && illustration_ != nullptr);
  // The Settings sheet comes with its own part of the program; until it is there its command waits.
  if (QAction* edit = CommandAction(kCmdEditSettings))
    edit->setEnabled(static_cast<bool>(Windows().runSettingsSheet));
}

void TPeopleWin::RunCommand(int command) {
  switch (command) {
    case kCmdOpenExportFile:
      OpenExportFile();
      break;
    case kCmdSaveExportFileAs:
      SaveExportFileAs();
      break;
    case kCmdChangeExportFile:
      ChooseExportFile(true);
      break;
    case kCmdExit:
      close();
      break;
    case kCmdCopyIllustration:
      CopyIllustration();
      break;
    case kCmdEditSettings:
      EditSettings();
      break;
    case kCmdLoadSettings:
      LoadSettings();
      break;
    case kCmdSaveSettings:
      SaveSettings();
      break;
    case kCmdArrange:
      Arrange();
      break;
    case kCmdHelpIndex:
      OpenHelpPage(this, "intro.htm");
      break;
    case kCmdAbout:
      About();
      break;
    default:
      break;
  }
}

void TPeopleWin::OpenExportFile() {
  Log& log = RAvurudEvo::Instance()->GetLog();
  const QString name = QString::fromStdString(log.FileName());
  if (!QFileInfo::exists(name)) {
    MessageDialog::Run(
        this, kOpenExportFileCaption,
        QString::fromStdString(OpenExportFileFailureText(log.FileName(), false, log.IsRtf(), log.IsCsv())));
    return;
  }
  const QString text =
      QString::fromStdString(OpenExportFileFailureText(log.FileName(), true, log.IsRtf(), log.IsCsv()));
  FileOpener::Current().OpenOrReport(name, [window = QPointer<QWidget>(this), text] {
    MessageDialog::Run(window, kOpenExportFileCaption, text);
  });
}

void TPeopleWin::ChooseExportFile(bool changeForm) {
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
  RAvurudEvo::Instance()->SetExportFile(chosen);
  settings_->NoteSettingsFolder(chosen);
}

void TPeopleWin::SaveExportFileAs() {
  RAvurudEvo& application = *RAvurudEvo::Instance();
  const std::string before = application.GetLog().FileName();
  ChooseExportFile(false);
  const std::string after = application.GetLog().FileName();
  if (after == before) return;
  std::error_code error;
  // Nothing exported yet is no fault: the new, empty file is active all the same.
  std::filesystem::copy_file(before, after, std::filesystem::copy_options::overwrite_existing, error);
}

void TPeopleWin::CopyIllustration() {
  if (pictureOpen_ && illustration_ != nullptr) {
    const QImage image = illustration_->CopiedImage();
    if (image.isNull()) {
      MessageBox::Show(
          this,
          "Not enough memory to create the Clipboard bitmap\nTry closing some applications,\nor exit "
          "then restart your computer",
          "Cannot do the Clipboard copy:", MessageIcon::Error, MessageButtons::Ok);
      return;
    }
    CopyImageToClipboard(image);
    RunExplanationDialog(MakeCopyClipDialog(this));
    return;
  }
  MessageBox::Show(this, kNoIllustrationToCopyText, kCopyToClipboardCaption, MessageIcon::Warning,
                   MessageButtons::Ok);
}

void TPeopleWin::LoadSettingsFile(const std::string& name) {
  // The name rules, the load and their "Load settings:" messages belong to the settings.
  if (settings_->LoadChosenFile(name) && illustration_ != nullptr) illustration_->RefreshAndRedraw();
}

void TPeopleWin::ActivateForLaterStart(const QString& settingsFile) {
  // The last active pop-up window, or the main window itself, comes to the front.
  QWidget* front = QApplication::activeModalWidget();
  if (front == nullptr) front = this;
  if (front->isMinimized()) front->showNormal();
  front->raise();
  front->activateWindow();
  if (!settingsFile.isEmpty()) LoadForwardedSettings(settingsFile);
}

void TPeopleWin::LoadForwardedSettings(const QString& settingsFile) {
  // While a dialog runs, Load Settings is out of reach from the menu too: the file waits for it to close.
  if (QApplication::activeModalWidget() != nullptr) {
    QTimer::singleShot(kForwardedLoadRetry, this,
                       [this, settingsFile] { LoadForwardedSettings(settingsFile); });
    return;
  }
  if (!SavedIfWanted(kForwardedLoadQuestion + QDir::toNativeSeparators(settingsFile) + "?",
                     kLoadSettingsCaption)) {
    return;
  }
  LoadSettingsFile(QDir::toNativeSeparators(settingsFile).toStdString());
}

FileDialogData TPeopleWin::SettingsFileData() const {
  FileDialogData data;
  data.filter = kSettingsFilter;
  data.defaultExtension = kSettingsExtension;
  data.initialFolder = QString::fromStdString(settings_->SettingsFolder());
  data.purpose = "settings";
  return data;
}

void TPeopleWin::LoadSettings() {
  FileDialogData data = SettingsFileData();
  data.fileMustExist = true;
  SelectSettingsDialog dialog(this, data, kLoadSettingsTitle);
  if (!dialog.Execute()) return;
  LoadSettingsFile(data.fileName.toStdString());
}

bool TPeopleWin::SaveSettings() {
  FileDialogData data = SettingsFileData();
  SaveSettingsDialog dialog(this, data, kSaveSettingsTitle);
  if (!dialog.Execute()) return false;
  return settings_->SaveAs(data.fileName.toStdString());
}

void TPeopleWin::EditSettings() {
  if (!Windows().runSettingsSheet) return;
  if (Windows().runSettingsSheet(this, *settings_) && illustration_ != nullptr)
    illustration_->RefreshAndRedraw();
}

void TPeopleWin::Arrange() {
  if (QMdiSubWindow* frame = FrameOf(illustration_)) frame->move(0, 0);
  if (QMdiSubWindow* frame = FrameOf(iconChooser_)) frame->move(kChooserX, 0);
  KeepPicturesInView();
  if (outputWindow_ != nullptr && outputWindow_->isVisible()) PlaceOutputWindow();
  if (auto* percentile = qobject_cast<CDialog*>(percentileWindow_.data());
      percentile && percentile->isVisible()) {
    percentile->Reposition();
  }
}

void TPeopleWin::About() {
  AboutDialog dialog(this);
  dialog.exec();
}

bool TPeopleWin::SavedIfWanted(const QString& question, const QString& caption) {
  if (!settings_->IsModified()) return true;
  // The first button is the default where the question names none.
  const MessageAnswer answer = MessageBox::Show(this, question, caption, MessageIcon::Question,
                                                MessageButtons::YesNoCancel, MessageAnswer::Yes);
  return answer == MessageAnswer::No || (answer == MessageAnswer::Yes && SaveSettings());
}

void TPeopleWin::closeEvent(QCloseEvent* event) {
  if (SavedIfWanted(kExitQuestion, kExitCaption)) {
    event->accept();
  } else {
    event->ignore();
  }
}

// ---------------------------------------------------------------------------------------------------
// Child windows

QMdiSubWindow* TPeopleWin::FrameOf(QWidget* picture) const {
  for (QWidget* widget = picture; widget != nullptr; widget = widget->parentWidget()) {
    if (auto* frame = qobject_cast<QMdiSubWindow*>(widget)) return frame;
  }
  return nullptr;
}

QMdiSubWindow* TPeopleWin::AddPictureFrame(QWidget* picture, bool captionBar, bool closable) {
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
Picture* TPeopleWin::Built(Picture* picture) {
  // A picture that could not be read has been reported; its window is not built.
  if (picture->Loaded()) return picture;
  delete picture;
  return nullptr;
}

void TPeopleWin::SetUp() {
  iconChooser_ = Built(new TChooseIcon(*this, *settings_));
  if (iconChooser_ != nullptr) {
    QMdiSubWindow* chooserFrame = AddPictureFrame(iconChooser_, true, false);
    chooserFrame->setObjectName("iconChooserFrame");
    chooserFrame->setWindowTitle(TChooseIcon::kIdleTitle);
    chooserFrame->move(kChooserX, 0);
  }
  intro_ = Built(new TIntroBitmap(*this, QString::fromStdString(settings_->SystemFolder())));
  if (intro_ != nullptr) AddPictureFrame(intro_, false, true)->setObjectName("introFrame");
  KeepPicturesInView();
}

void TPeopleWin::OpenIllustration() {
  if (illustration_ != nullptr || map_ != nullptr) ClosePictures();
  illustration_ = Built(new TViewBitmap(*this, *settings_));
  if (illustration_ == nullptr) return;
  AddPictureFrame(illustration_, false, true)->setObjectName("illustrationFrame");
  pictureOpen_ = true;
  if (selectMode_) illustration_->SetSelectMode(true, selectRequest_);
  UpdateCommandEnabling();
}

void TPeopleWin::OpenMap() {
  map_ = Built(new TMapBitmap(*this, QString::fromStdString(settings_->SystemFolder())));
  if (map_ == nullptr) return;
  AddPictureFrame(map_, false, true)->setObjectName("mapFrame");
  pictureOpen_ = true;
  illustration_ = nullptr;
  UpdateCommandEnabling();
}

void TPeopleWin::ClosePictures() {
  for (QWidget* picture : {static_cast<QWidget*>(illustration_), static_cast<QWidget*>(map_)}) {
    if (QMdiSubWindow* frame = FrameOf(picture)) delete frame;
  }
  illustration_ = nullptr;
  map_ = nullptr;
  pictureOpen_ = false;
  pictureTitle_->clear();
  UpdateCommandEnabling();
}

void TPeopleWin::CloseIntro() {
  if (QMdiSubWindow* frame = FrameOf(intro_)) delete frame;
  intro_ = nullptr;
}

void TPeopleWin::CloseCalculationWindows() {
  for (QWidget* window : {static_cast<QWidget*>(outputWindow_), percentileWindow_.data()}) {
    if (window != nullptr && window->isVisible())
      QMetaObject::invokeMethod(window, "close", Qt::QueuedConnection);
  }
}

void TPeopleWin::SetFrameTitle(QWidget* picture, const QString& title) {
  if (picture == iconChooser_) {
    if (QMdiSubWindow* frame = FrameOf(picture)) frame->setWindowTitle(title);
    return;
  }
  // The illustration's frame shows no caption bar: its title goes to the status line.
  pictureTitle_->setText(title);
}

QString TPeopleWin::PictureTitle() const { return pictureTitle_->text(); }

// ---------------------------------------------------------------------------------------------------
// Registered messages

bool TPeopleWin::event(QEvent* event) {
  if (auto* message = AsMessage(event, MessageRegistry::Register(kMonteCarloBeginSelectMode))) {
    BeginSelectMode(message->Pointer<SelectRequest>());
    return true;
  }
  if (AsMessage(event, MessageRegistry::Register(kMonteCarloEndSelectMode))) {
    EndSelectMode();
    return true;
  }
  if (auto* message = AsMessage(event, MessageRegistry::Register(kQuendalrixOutput))) {
    ShowResults(message->wParam != 0);
    return true;
  }
  if (AsMessage(event, MessageRegistry::Register(kShowPercentileDialog))) {
    ShowPercentileWindow();
    return true;
  }
  if (AsMessage(event, MessageRegistry::Register(kOutputDestructWindow))) {
    outputWindow_ = nullptr;
    return true;
  }
  if (AsMessage(event, MessageRegistry::Register(kOutputCleanupWindow))) {
    ResetIllustration();
    return true;
  }
  if (AsMessage(event, MessageRegistry::Register(kCloseMap))) {
    ClosePictures();
    return true;
  }
  if (AsMessage(event, MessageRegistry::Register(kCheckIntro))) {
    CloseIntro();
    return true;
  }
  return QMainWindow::event(event);
}

void TPeopleWin::BeginSelectMode(SelectRequest* request) {
  selectRequest_ = request;
  selectMode_ = true;
  setEnabled(true);
  if (cancelWindow_ == nullptr) {
    cancelWindow_ = new CancelDialog(this, request);
    cancelWindow_->show();
  }
  if (iconChooser_ != nullptr) iconChooser_->SetSelectMode(true, request);
  if (illustration_ != nullptr) illustration_->SetSelectMode(true, request);
}

void TPeopleWin::EndSelectMode() {
  selectRequest_ = nullptr;
  selectMode_ = false;
  // A modal requester expects the main window disabled again; the Measurements FROM percentiles
  // window enables it itself.
  setEnabled(false);
  if (iconChooser_ != nullptr) iconChooser_->SetSelectMode(false, nullptr);
  if (illustration_ != nullptr) illustration_->SetSelectMode(false, nullptr);
  delete cancelWindow_;
  cancelWindow_ = nullptr;
}

void TPeopleWin::ResetIllustration() {
  if (illustration_ == nullptr) return;
  illustration_->ResetTriangles();
  illustration_->update();
}

void TPeopleWin::ShowResults(bool hasData) {
  if (!hasData) {
    const int answer = GreyClickDialog::Run(this, static_cast<bool>(Windows().runSettingsSheet));
    settings_->SetCurrentSideOnly(true);
    if (answer == GreyClickDialog::kUserGroup) RunCommand(kCmdEditSettings);
    settings_->SetCurrentSideOnly(false);
    if (answer != GreyClickDialog::kUserGroup) {
      ResetIllustration();
      return;
    }
  }
  const QEvent::Type updatePercentile = MessageRegistry::Register(kUpdatePercentileDialog);
  if (percentileWindow_ != nullptr && percentileWindow_->isVisible()) {
    PostRegisteredMessage(percentileWindow_, updatePercentile);
    return;
  }
  if (outputWindow_ == nullptr) {
    outputWindow_ = new OutputDialog(*this, Front(), *settings_, MainWindowExport(*this), this);
    connect(outputWindow_, &OutputDialog::SettingsChanged, this, [this] {
      if (illustration_ != nullptr) illustration_->RefreshAndRedraw();
    });
  }
  if (outputWindow_->WindowExists()) {
    PostRegisteredMessage(outputWindow_, MessageRegistry::Register(kUpdateOutputDialog));
    if (percentileWindow_ != nullptr) PostRegisteredMessage(percentileWindow_, updatePercentile);
    if (outputWindow_->isHidden()) outputWindow_->show();
  } else {
    outputWindow_->Create();
    outputWindow_->show();
    PlaceOutputWindow();
  }
}

void TPeopleWin::PlaceOutputWindow() {
  outputWindow_->Reposition();
  KeepOutputWindowClearOfChooser();
}

void TPeopleWin::KeepOutputWindowClearOfChooser() {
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

void TPeopleWin::KeepPicturesInView() {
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

bool TPeopleWin::eventFilter(QObject* watched, QEvent* event) {
  // Whenever the client area changes size: a small screen, a large scale, or the user's resizing.
  if (clientArea_ != nullptr && watched == clientArea_->viewport() && event->type() == QEvent::Resize) {
    KeepPicturesInView();
  }
  return QMainWindow::eventFilter(watched, event);
}

void TPeopleWin::ShowPercentileWindow() {
  if (percentileWindow_ == nullptr) {
    if (!Windows().makePercentileWindow) return;
    percentileWindow_ = Windows().makePercentileWindow(this, *settings_);
  }
  if (percentileWindow_ == nullptr) return;
  PostRegisteredMessage(percentileWindow_, MessageRegistry::Register(kUpdatePercentileDialog));
  if (percentileWindow_->isHidden()) percentileWindow_->show();
}

}  // namespace quendalrix::ui

#include "ui/calc/measurements_from_window.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMetaMethod>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>
#include <cmath>
#include <utility>

#include "core/base/front_end.h"
#include "core/data/data_set_version.h"
#include "core/data/measurement_format.h"
#include "core/export/export_record.h"
#include "core/formats/scrambled_line_reader.h"
#include "core/settings/export_options.h"
#include "core/settings/settings.h"
#include "core/study/dimension_results.h"
#include "ui/calc/click_edit.h"
#include "ui/calc/field_sizes.h"
#include "ui/calc/from_window_accessibility.h"
#include "ui/common/beep.h"
#include "ui/common/control_id.h"
#include "ui/common/correlation_checks.h"
#include "ui/common/help_page.h"
#include "ui/common/qt_front_end.h"

namespace quendalrix::ui {

namespace {

constexpr int kDimensionName = 115, kGroup = 101, kSmallestPercentile = 129, kLargestPercentile = 116;
constexpr int kSmallestMeasurement = 119, kLargestMeasurement = 118;
constexpr int kRowLabels[3] = {105, 108, 111};
constexpr int kRowSmallest[3] = {107, 110, 113};
constexpr int kRowLargest[3] = {106, 109, 112};
constexpr int kOptionalName = 125, kOptionalSmallest = 127, kOptionalLargest = 126;
constexpr int kSmallestTotal = 104, kLargestTotal = 102, kUnitName = 199, kNotes = 114;
constexpr int kUnits = 301, kSettingsButton = 204, kHelp = 203, kExport = 120, kHideClose = 777;
constexpr int kDesign = 128, kToPercentiles = 201, kConnected = 131;

QString Q(const std::string& text) { return QString::fromStdString(text); }

}  // namespace

MeasurementsFromWindow::MeasurementsFromWindow(QWidget& mainWindow, FrontEnd& frontEnd, Settings& settings,
                                               ResultExport resultExport, QWidget* parent)
    : DialogBase(parent, kPlaceCentred),
      mainWindow_(mainWindow),
      frontEnd_(frontEnd),
      settings_(settings),
      resultExport_(std::move(resultExport)) {
  setObjectName("outputDialog");
  setWindowTitle(tr("Measurements FROM percentiles"));
  SetClosesOnRightButton(true);
  setModal(false);

  QLineEdit* name = AddField(kDimensionName, "dimensionName", true);
  auto* group = new ClickEdit(this);
  group->setObjectName("userGroup");
  group->setReadOnly(true);
  group->setMaxLength(255);
  group->setToolTip(tr("Click to change the User Group"));
  SetControlId(group, kGroup);
  SizeGroupField(group, settings_);
  controls_[kGroup] = group;
  connect(group, &ClickEdit::clicked, this, &MeasurementsFromWindow::OpenSettings);

  AddField(kSmallestPercentile, "smallestPercentile", true)->setText("3");
  AddField(kLargestPercentile, "largestPercentile", true)->setText("97");
  AddField(kSmallestMeasurement, "smallestMeasurement", true);
  AddField(kLargestMeasurement, "largestMeasurement", true);
  for (int row = 0; row < 3; ++row) {
    // The row labels read as labels, not as fields.
    QLineEdit* label = AddField(kRowLabels[row], QString("adjustmentLabel%1").arg(row + 1), true);
    label->setFrame(false);
    QPalette palette = label->palette();
    palette.setColor(QPalette::Base, palette.color(QPalette::Window));
    label->setPalette(palette);
    AddField(kRowSmallest[row], QString("adjustmentSmallest%1").arg(row + 1), true);
    AddField(kRowLargest[row], QString("adjustmentLargest%1").arg(row + 1), true);
  }
  QLineEdit* optionalName = AddField(kOptionalName, "optionalItemName", false);
  optionalName->setMaxLength(255);
  QLineEdit* optionalSmallest = AddField(kOptionalSmallest, "optionalSmallest", false);
  QLineEdit* optionalLargest = AddField(kOptionalLargest, "optionalLargest", false);
  QLineEdit* smallestTotal = AddField(kSmallestTotal, "smallestTotal", true);
  QLineEdit* largestTotal = AddField(kLargestTotal, "largestTotal", true);
  connect(optionalSmallest, &QLineEdit::textEdited, this, [this] { OptionalValueEdited(kOptionalSmallest); });
  connect(optionalLargest, &QLineEdit::textEdited, this, [this] { OptionalValueEdited(kOptionalLargest); });

  // Red texts; the totals enlarged by a quarter.
  QFont nameFont = name->font();
  nameFont.setBold(true);
  name->setFont(nameFont);
  for (QLineEdit* red : {name, smallestTotal, largestTotal}) {
    QPalette palette = red->palette();
    palette.setColor(QPalette::Text, Qt::red);
    red->setPalette(palette);
  }
  QFont totalsFont = smallestTotal->font();
  totalsFont.setPointSizeF(totalsFont.pointSizeF() * 1.25);
  totalsFont.setBold(true);
  smallestTotal->setFont(totalsFont);
  largestTotal->setFont(totalsFont);

  unitName_ = new QLabel(this);
  unitName_->setObjectName("unitName");
  SizeUnitLabel(unitName_);
  SetControlId(unitName_, kUnitName);
  controls_[kUnitName] = unitName_;
  notes_ = new QPlainTextEdit(this);
  notes_->setObjectName("notes");
  notes_->setReadOnly(true);
  // Whole lines, four of them below the top margin, and no part of a fifth; a longer text scrolls.
  notes_->setFixedHeight(4 * notes_->fontMetrics().lineSpacing() +
                         static_cast<int>(std::ceil(notes_->document()->documentMargin())) +
                         2 * notes_->frameWidth());
  SetControlId(notes_, kNotes);
  controls_[kNotes] = notes_;

  QPushButton* units = AddButton(kUnits, tr("&Units"), "unitsButton");
  QPushButton* settingsButton = AddButton(kSettingsButton, tr("&Settings..."), "settingsButton");
  QPushButton* help = AddButton(kHelp, tr("&Help"), "helpButton");
  QPushButton* exportButton = AddButton(kExport, tr("&Export"), "exportButton");
  QPushButton* hide = AddButton(kHideClose, tr("Hide/&Close"), "hideCloseButton");
  QPushButton* design = AddButton(kDesign, tr("&Design percentiles..."), "designPercentilesButton");
  QPushButton* toPercentiles = AddButton(kToPercentiles, tr("Measurements &TO %iles..."), "toPercentilesButton");
  QPushButton* connected =
      AddButton(kConnected, tr("Select a 2nd dimension Connected to this one... "), "connectedDimensionButton");
  connect(units, &QPushButton::clicked, this, &MeasurementsFromWindow::ToggleUnits);
  connect(settingsButton, &QPushButton::clicked, this, &MeasurementsFromWindow::OpenSettings);
  connect(help, &QPushButton::clicked, this, [this] { OpenHelpPage(this, "perc2meas.htm"); });
  connect(exportButton, &QPushButton::clicked, this, &MeasurementsFromWindow::Export);
  connect(hide, &QPushButton::clicked, this, [this] {
    done(1);
    settings_.ClearSelection();
  });
  connect(design, &QPushButton::clicked, this, &MeasurementsFromWindow::OpenDesignPercentiles);
  connect(toPercentiles, &QPushButton::clicked, this, &MeasurementsFromWindow::OpenPercentileWindow);
  connect(connected, &QPushButton::clicked, this, &MeasurementsFromWindow::ConnectDimension);

  // The results table: a label column, then the Smallest and the Largest User.
  auto* grid = new QGridLayout;
  auto header = [this](const QString& text) {
    auto* label = new QLabel(text, this);
    label->setAlignment(Qt::AlignCenter);
    QFont font = label->font();
    font.setBold(true);
    label->setFont(font);
    return label;
  };
  grid->addWidget(header(tr("Smallest User")), 1, 1);
  grid->addWidget(header(tr("Largest User")), 1, 2);
  grid->addWidget(new QLabel(tr("Dimension percentile"), this), 2, 0);
  grid->addWidget(controls_[kSmallestPercentile], 2, 1);
  grid->addWidget(controls_[kLargestPercentile], 2, 2);
  grid->addWidget(new QLabel(tr("Measurement"), this), 3, 0);
  grid->addWidget(controls_[kSmallestMeasurement], 3, 1);
  grid->addWidget(controls_[kLargestMeasurement], 3, 2);
  for (int row = 0; row < 3; ++row) {
    grid->addWidget(controls_[kRowLabels[row]], 4 + row, 0);
    grid->addWidget(controls_[kRowSmallest[row]], 4 + row, 1);
    grid->addWidget(controls_[kRowLargest[row]], 4 + row, 2);
  }
  grid->addWidget(optionalName, 7, 0);
  grid->addWidget(optionalSmallest, 7, 1);
  grid->addWidget(optionalLargest, 7, 2);
  auto* total = header(tr("TOTAL"));
  total->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  grid->addWidget(total, 8, 0);
  grid->addWidget(smallestTotal, 8, 1);
  grid->addWidget(largestTotal, 8, 2);
  grid->addWidget(unitName_, 8, 3);
  grid->setColumnStretch(0, 3);
  grid->setColumnStretch(1, 1);
  grid->setColumnStretch(2, 1);

  auto* side = new QVBoxLayout;
  for (QPushButton* button : {units, settingsButton, exportButton, hide, help}) side->addWidget(button);
  side->addStretch();
  auto* top = new QHBoxLayout;
  top->addLayout(grid, 1);
  top->addLayout(side);
  auto* more = new QHBoxLayout;
  for (QPushButton* button : {toPercentiles, design, connected}) more->addWidget(button);

  auto* groupRow = new QHBoxLayout;
  groupRow->addWidget(new QLabel(tr("User Group:"), this));
  groupRow->addWidget(group, 1);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(name);
  layout->addLayout(groupRow);
  layout->addLayout(top);
  layout->addWidget(notes_);
  layout->addLayout(more);

  // Tab order as the controls read, top to bottom, left to right.
  QWidget* order[] = {
      name,         group, optionalName, optionalSmallest, optionalLargest, units,    settingsButton,
      exportButton, hide,  help,         toPercentiles,    design,          connected};
  for (std::size_t i = 0; i + 1 < std::size(order); ++i) setTabOrder(order[i], order[i + 1]);

  flashTimer_.setInterval(kFlashInterval);
  connect(&flashTimer_, &QTimer::timeout, this, [this] {
    Flash();
    if (++flashCount_ >= kFlashes) {
      flashOn_ = false;
      setWindowTitle(tr("Measurements FROM percentiles"));
      flashTimer_.stop();
    }
  });
  UpdateButtons();
}

MeasurementsFromWindow::~MeasurementsFromWindow() = default;

template <typename Signal>
bool MeasurementsFromWindow::Answered(Signal signal) const {
  return isSignalConnected(QMetaMethod::fromSignal(signal));
}

QLineEdit* MeasurementsFromWindow::AddField(int id, const QString& objectName, bool readOnly) {
  auto* field = new QLineEdit(this);
  field->setObjectName(objectName);
  field->setReadOnly(readOnly);
  field->setMaxLength(
      id == kDimensionName || id == kOptionalName || (id >= 105 && id <= 111 && id % 3 == 0) ? 255 : 10);
  if (readOnly) field->setFocusPolicy(Qt::ClickFocus);
  SetControlId(field, id);
  controls_[id] = field;
  return field;
}

QPushButton* MeasurementsFromWindow::AddButton(int id, const QString& text, const QString& objectName) {
  auto* button = new QPushButton(text, this);
  button->setObjectName(objectName);
  button->setAutoDefault(false);
  SetControlId(button, id);
  controls_[id] = button;
  return button;
}

QWidget* MeasurementsFromWindow::Control(int id) const {
  const auto found = controls_.find(id);
  return found == controls_.end() ? nullptr : found->second;
}

QString MeasurementsFromWindow::Text(int id) const {
  QWidget* control = Control(id);
  if (auto* edit = qobject_cast<QLineEdit*>(control)) return edit->text();
  if (auto* label = qobject_cast<QLabel*>(control)) return label->text();
  if (auto* notes = qobject_cast<QPlainTextEdit*>(control)) return notes->toPlainText();
  return {};
}

void MeasurementsFromWindow::SetText(int id, const QString& text) {
  QWidget* control = Control(id);
  if (auto* edit = qobject_cast<QLineEdit*>(control)) {
    edit->setText(text);
    edit->setCursorPosition(0);
  } else if (auto* label = qobject_cast<QLabel*>(control)) {
    label->setText(text);
  } else if (auto* notes = qobject_cast<QPlainTextEdit*>(control)) {
    notes->setPlainText(text);
  }
}

void MeasurementsFromWindow::UpdateButtons() {
  Control(kSettingsButton)->setEnabled(Answered(&MeasurementsFromWindow::SettingsSheetRequested));
  Control(kToPercentiles)->setEnabled(Answered(&MeasurementsFromWindow::PercentileWindowRequested));
  Control(kDesign)->setEnabled(correlations_ &&
                               Answered(&MeasurementsFromWindow::DesignPercentilesRequested));
  Control(kConnected)
      ->setEnabled(correlations_ && Answered(&MeasurementsFromWindow::ConnectedDimensionRequested));
}

void MeasurementsFromWindow::Create() {
  windowExists_ = true;
  Refresh(true);
}

void MeasurementsFromWindow::Refresh(bool resetOptionalItem) {
  FillFields(resetOptionalItem);
  DescribeFromWindowControls(this);
}

void MeasurementsFromWindow::FillFields(bool resetOptionalItem) {
  if (!settings_.DimensionName()) return;
  BusyCursor busy(frontEnd_);
  const bool metric = settings_.metricUnits;
  const bool length = settings_.IsLength();
  SetText(kDimensionName, Q(*settings_.DimensionName()));
  SetText(kUnitName, UnitName(metric, length));
  ShowGroupText(static_cast<QLineEdit*>(controls_[kGroup]), settings_.CurrentLargest().population);
  SetText(kLargestPercentile, Q(OrdinalSuffix(FormatPercentile(settings_.CurrentLargest().percentile))));
  SetText(kSmallestPercentile, Q(OrdinalSuffix(FormatPercentile(settings_.CurrentSmallest().percentile))));
  for (int row = 0; row < 3; ++row) {
    SetText(kRowLabels[row], "");
    SetText(kRowSmallest[row], "");
    SetText(kRowLargest[row], "");
  }
  if (resetOptionalItem) {
    SetText(kOptionalName, "enter optional item");
    SetText(kOptionalSmallest, "-0");
    SetText(kOptionalLargest, "+0");
  }
  lastValidText_[kOptionalSmallest] = Text(kOptionalSmallest);
  lastValidText_[kOptionalLargest] = Text(kOptionalLargest);
  const Result<FromReport> result = Study();
  if (!result) return;
  const FromReport& report = *result;
  ShowSide(report.largest, true);
  ShowSide(report.smallest, false);
  for (int row = 0; row < 3; ++row) {
    SetText(kRowLabels[row], Q(report.adjustments[static_cast<std::size_t>(row)].label));
    SetText(kRowLargest[row], Q(report.adjustments[static_cast<std::size_t>(row)].largest));
    SetText(kRowSmallest[row], Q(report.adjustments[static_cast<std::size_t>(row)].smallest));
  }
  SetText(kNotes, Q(report.notes));
  correlations_ = HasCorrelations(settings_, *settings_.DimensionName());
  UpdateButtons();
  infantMode_ = settings_.infantMode;
}

Result<FromReport> MeasurementsFromWindow::Study() const {
  return RunFromStudy(
      FromRequestOf(settings_, {Text(kOptionalName).toStdString(), Text(kOptionalSmallest).toStdString(),
                                Text(kOptionalLargest).toStdString()}));
}

void MeasurementsFromWindow::ShowSide(const FromUser& user, bool largest) {
  SetText(largest ? kLargestMeasurement : kSmallestMeasurement, Q(user.measurement.text));
  SetText(largest ? kLargestTotal : kSmallestTotal, Q(user.total.text));
}

void MeasurementsFromWindow::RefreshSide(bool largest) {
  const Result<FromReport> result = Study();
  if (result) ShowSide(largest ? result->largest : result->smallest, largest);
}

void MeasurementsFromWindow::OptionalValueEdited(int id) {
  auto* edit = static_cast<QLineEdit*>(Control(id));
  if (!IsValidOptionalValueText(edit->text().toStdString(), settings_.metricUnits)) {
    Beep();
    const int cursor = std::max(0, edit->cursorPosition() - 1);
    edit->setText(lastValidText_[id]);
    edit->setCursorPosition(std::min(cursor, static_cast<int>(edit->text().size())));
    return;
  }
  lastValidText_[id] = edit->text();
  if (settings_.DimensionName()) RefreshSide(id == kOptionalLargest);
}

void MeasurementsFromWindow::ToggleUnits() {
  settings_.ToggleUnits();
  for (int id : {kOptionalLargest, kOptionalSmallest}) {
    SetText(id,
            Q(ConvertOptionalValueText(Text(id).toStdString(), settings_.IsLength(), settings_.metricUnits)));
  }
  Refresh(false);
}

void MeasurementsFromWindow::OpenSettings() {
  if (!Answered(&MeasurementsFromWindow::SettingsSheetRequested)) return;
  settings_.SetCurrentSideOnly(true);
  // The window makes way for the sheet and comes back after it.
  const QPointer<MeasurementsFromWindow> self(this);
  QTimer::singleShot(0, this, &QWidget::hide);
  emit SettingsSheetRequested();
  if (self == nullptr) return;
  showNormal();
  settings_.SetCurrentSideOnly(false);
}

std::optional<FromRecord> MeasurementsFromWindow::MakeRecord() const {
  const Result<FromReport> result = Study();
  if (!result) return std::nullopt;
  return RecordOf(*result);
}

void MeasurementsFromWindow::Flash() {
  flashOn_ = !flashOn_;
  // The caption shows the flash; the desktop is asked to draw attention as well.
  setWindowTitle(flashOn_ ? tr("* Measurements FROM percentiles *") : tr("Measurements FROM percentiles"));
  QApplication::alert(this, kFlashInterval);
}

void MeasurementsFromWindow::Export() {
  Flash();
  const std::optional<FromRecord> record = MakeRecord();
  // The export file takes the illustration only when its format asks for pictures; the clipboard always.
  const bool withIllustration =
      !settings_.exportOptions.toFile || (settings_.exportOptions.format & kFormatIllustrations) != 0;
  if (resultExport_ && record) resultExport_(this, *record, withIllustration);
  Flash();
  flashCount_ = 0;
  flashTimer_.start();
}

void MeasurementsFromWindow::OpenPercentileWindow() {
  done(2);
  emit PercentileWindowRequested();
}

void MeasurementsFromWindow::OpenDesignPercentiles() {
  if (!Answered(&MeasurementsFromWindow::DesignPercentilesRequested)) return;
  done(2);
  emit DesignPercentilesRequested(infantMode_);
}

void MeasurementsFromWindow::ConnectDimension() {
  if (!settings_.DimensionName()) return;
  request_ = SelectRequest{};
  request_.slot = 0;
  request_.restrictToList = 0;
  request_.names = {*settings_.DimensionName()};
  selecting_ = true;
  emit SelectModeRequested(request_);
  hide();
}

void MeasurementsFromWindow::EndSelectMode(bool picked, const QString& name) {
  if (!selecting_) return;
  selecting_ = false;
  if (picked) request_.pickedName = name.toStdString();
  show();
  if (picked) emit ConnectedDimensionRequested(name);
  mainWindow_.setEnabled(true);
}

void MeasurementsFromWindow::done(int result) {
  const bool existed = windowExists_;
  windowExists_ = false;
  flashTimer_.stop();
  DialogBase::done(result);
  if (existed) emit Closed();
}

void MeasurementsFromWindow::keyPressEvent(QKeyEvent* event) {
  // Enter does nothing here: the window has no default button.
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) return;
  DialogBase::keyPressEvent(event);
}

}  // namespace quendalrix::ui

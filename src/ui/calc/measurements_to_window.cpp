#include "ui/calc/measurements_to_window.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>
#include <memory>

#include "core/base/engine_error.h"
#include "core/data/data_set_version.h"
#include "core/data/measurement_format.h"
#include "core/data/number_input.h"
#include "core/export/export_record.h"
#include "core/settings/settings.h"
#include "core/study/to_study.h"
#include "ui/calc/click_edit.h"
#include "ui/calc/field_sizes.h"
#include "ui/calc/red_text.h"
#include "ui/common/beep.h"
#include "ui/common/control_id.h"
#include "ui/common/help_page.h"
#include "ui/settings/settings_sheet.h"

namespace quendalrix::ui {

namespace {

QString Text(const std::string& text) { return QString::fromStdString(text); }

QLineEdit* Edit(QWidget* parent, const char* name, int id, int limit, bool readOnly) {
  auto* edit = new QLineEdit(parent);
  edit->setObjectName(name);
  edit->setMaxLength(limit);
  edit->setReadOnly(readOnly);
  SetControlId(edit, id);
  return edit;
}

}  // namespace

MeasurementsToWindow::MeasurementsToWindow(QWidget* mainWindow, Settings& settings,
                                           ExportWriterOwner* exportOwner)
    : DialogBase(mainWindow),
      mainWindow_(mainWindow),
      settings_(settings),
      exportOwner_(exportOwner),
      dimension_(Edit(this, "dimensionName", 102, 255, true)),
      measurement_(Edit(this, "measurementBox", 103, 6, false)),
      units_(new QLabel(this)),
      // ">99.99" needs six characters.
      percentile_(Edit(this, "percentileResult", 106, 6, true)),
      group_(new ClickEdit(this)),
      changeGroup_(NumberedButton(this, tr("Change group..."), "changeGroupButton", 105)),
      name_(Edit(this, "personName", 104, 50, false)),
      exportButton_(NumberedButton(this, tr("&Export"), "exportButton", 202)),
      calculate_(NumberedButton(this, tr("C&alculate"), "calculateButton", 201)),
      help_(NumberedButton(this, tr("&Help"), "helpButton", 203)),
      howToMeasure_(NumberedButton(this, tr("How to &Measure"), "howToMeasureButton", 204)),
      close_(NumberedButton(this, tr("Hide/&Close"), "closeButton", kOkControlId)),
      notes_(new QPlainTextEdit(this)) {
  setObjectName("percentileDialog");
  setWindowTitle(tr("Measurements TO Percentiles"));
  SetClosesOnRightButton(true);
  // Closing hides the window: the main window shows it again, with the texts typed, when it is asked for.
  if (exportOwner != nullptr) export_ = MakeResultExport(*exportOwner);
  units_->setObjectName("unitName");
  SizeUnitLabel(units_);
  SetControlId(units_, 199);
  notes_->setObjectName("dimensionNotes");
  notes_->setReadOnly(true);
  SetControlId(notes_, 109);
  calculate_->setDefault(true);
  calculate_->hide();
  group_->setCursor(Qt::PointingHandCursor);
  group_->setToolTip(tr("Click to change the User Group"));
  group_->setObjectName("groupText");
  group_->setMaxLength(255);
  group_->setReadOnly(true);
  SetControlId(group_, 101);
  SizeGroupField(group_, settings_);
  // The group text works as a button; the sheet opens once the press has been delivered.
  connect(group_, &ClickEdit::clicked, this,
          [this] { QTimer::singleShot(0, this, &MeasurementsToWindow::OpenSettings); });
  ShowRedText(dimension_);
  ShowRedText(percentile_);
  QFont totals = EnlargedFont(measurement_->font());
  measurement_->setFont(totals);
  percentile_->setFont(totals);
  measurement_->setMaximumWidth(110);
  percentile_->setMaximumWidth(110);

  auto* grid = new QGridLayout;
  grid->addWidget(new QLabel(tr("Dimension:"), this), 0, 0);
  grid->addWidget(dimension_, 0, 1, 1, 3);
  auto* measurementLabel = new QLabel(tr("&Measurement:"), this);
  measurementLabel->setBuddy(measurement_);
  grid->addWidget(measurementLabel, 1, 0);
  grid->addWidget(measurement_, 1, 1);
  grid->addWidget(units_, 1, 2);
  grid->addWidget(new QLabel(tr("is at the percentile:"), this), 2, 0);
  grid->addWidget(percentile_, 2, 1);
  grid->addWidget(new QLabel(tr("of User Group:"), this), 3, 0);
  grid->addWidget(group_, 3, 1, 1, 2);
  grid->addWidget(changeGroup_, 3, 3);
  auto* nameLabel = new QLabel(tr("Person's &name (optional):"), this);
  nameLabel->setBuddy(name_);
  grid->addWidget(nameLabel, 4, 0);
  grid->addWidget(name_, 4, 1, 1, 3);
  grid->setColumnStretch(2, 1);
  auto* buttons = new QHBoxLayout;
  for (QPushButton* button : {exportButton_, help_, howToMeasure_, close_}) buttons->addWidget(button);
  buttons->addWidget(calculate_);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(grid);
  layout->addWidget(notes_);
  layout->addLayout(buttons);
  notes_->setMaximumHeight(80);
  setTabOrder(measurement_, name_);
  setTabOrder(name_, exportButton_);
  setTabOrder(exportButton_, changeGroup_);

  connect(measurement_, &QLineEdit::textEdited, this, &MeasurementsToWindow::MeasurementEdited);
  connect(name_, &QLineEdit::textEdited, this, [this](const QString& text) { personName_ = text.left(49); });
  connect(calculate_, &QPushButton::clicked, this, &MeasurementsToWindow::Compute);
  connect(exportButton_, &QPushButton::clicked, this, &MeasurementsToWindow::Export);
  connect(changeGroup_, &QPushButton::clicked, this, &MeasurementsToWindow::OpenSettings);
  connect(help_, &QPushButton::clicked, this, [this] { OpenHelpPage(this, "meas2perc.htm"); });
  connect(howToMeasure_, &QPushButton::clicked, this, [this] { OpenHelpPage(this, "howtomeasure.htm"); });
  connect(close_, &QPushButton::clicked, this, &MeasurementsToWindow::accept);
  Refresh();
}

void MeasurementsToWindow::Refresh() {
  const bool length = settings_.IsLength();
  units_->setText(UnitName(settings_.metricUnits, length));
  ShowGroupText(group_, settings_.CurrentLargest().population);
  const Measurement* dimension = nullptr;
  try {
    dimension = &settings_.SelectedDimension();
  } catch (const EngineError&) {
    // Opened without a current dimension: the boxes stay empty until one is picked.
  }
  dimension_->setText(dimension != nullptr ? Text(dimension->name) : QString());
  name_->setText(personName_);
  measurement_->setText(measurementText_);
  lastValidText_.clear();
  notes_->setPlainText(dimension != nullptr ? Text(dimension->notes) : QString());
  percentile_->setText(percentileText_);
  Compute();
}

std::optional<ToReport> MeasurementsToWindow::Study() {
  personName_ = name_->text().left(49);
  measurementText_ = measurement_->text().left(5);
  Result<ToReport> result =
      RunToStudy(ToRequestOf(settings_, measurementText_.toStdString(), name_->text().toStdString()));
  if (!result) return std::nullopt;
  return std::move(result).Value();
}

bool MeasurementsToWindow::Compute() {
  const std::optional<ToReport> report = Study();
  // Without a current dimension the percentile box stays empty and nothing is exported.
  percentileText_ = report ? Text(report->percentile.text) : QString();
  percentile_->setText(percentileText_);
  return report && report->available;
}

void MeasurementsToWindow::MeasurementEdited() {
  const QString text = measurement_->text();
  if (!IsValidMeasurementText(text.toStdString(), settings_.metricUnits, settings_.IsLength(),
                              settings_.infantMode)) {
    Beep();
    measurement_->setText(lastValidText_);
    measurement_->setCursorPosition(static_cast<int>(lastValidText_.size()));
  }
  lastValidText_ = measurement_->text().left(5);
  Compute();
}

void MeasurementsToWindow::Export() {
  const std::optional<ToReport> report = Study();
  percentileText_ = report ? Text(report->percentile.text) : QString();
  percentile_->setText(percentileText_);
  if (report && report->available) {
    setWindowTitle(tr("try the Tab key for repeat entries"));
    if (export_) export_(this, RecordOf(*report), !settings_.exportOptions.toFile);
  }
  // An export can ask a question first (which export file, replace it?); its end hands the activation to
  // the main window, so the window takes it back for the next entry.
  QTimer::singleShot(0, this, [this] {
    activateWindow();
    measurement_->setFocus(Qt::OtherFocusReason);
  });
}

void MeasurementsToWindow::OpenSettings() {
  Settings& settings = settings_;
  settings.SetCurrentSideOnly(true);
  // The flag is cleared however the sheet ends.
  const std::unique_ptr<Settings, void (*)(Settings*)> clearFlag(
      &settings, [](Settings* s) { s->SetCurrentSideOnly(false); });
  const QPointer<MeasurementsToWindow> self(this);
  // The window makes way for the sheet and comes back after it.
  QTimer::singleShot(0, this, &QWidget::hide);
  const bool accepted = sheetRunner_ ? sheetRunner_(mainWindow_, settings)
                                     : SettingsSheet::Run(mainWindow_, settings, exportOwner_);
  if (self == nullptr) return;  // the window went while the sheet ran
  if (accepted) {
    Refresh();
    emit SettingsChanged();
  }
  show();
}

void MeasurementsToWindow::done(int result) {
  if (closing_) return;
  closing_ = true;
  emit Closed();
  DialogBase::done(result);
  closing_ = false;
}

void MeasurementsToWindow::keyPressEvent(QKeyEvent* event) {
  // Enter computes, as the hidden default button would; it never closes the window.
  if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
      qobject_cast<QPushButton*>(focusWidget()) == nullptr) {
    calculate_->click();
    return;
  }
  DialogBase::keyPressEvent(event);
}

}  // namespace quendalrix::ui

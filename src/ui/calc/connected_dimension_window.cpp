#include "ui/calc/connected_dimension_window.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>
#include <memory>

#include "core/base/engine_error.h"
#include "core/data/data_set_version.h"
#include "core/data/measurement_format.h"
#include "core/data/number_input.h"
#include "core/data/people_data.h"
#include "core/data/population.h"
#include "core/design/monte_carlo_model.h"
#include "core/export/export_record.h"
#include "core/formats/scrambled_line_reader.h"
#include "core/settings/settings.h"
#include "core/study/connected_study.h"
#include "ui/calc/field_sizes.h"
#include "ui/calc/red_text.h"
#include "ui/common/beep.h"
#include "ui/common/control_id.h"
#include "ui/common/help_page.h"
#include "ui/common/message_box.h"
#include "ui/common/percentile_box.h"
#include "ui/common/qt_front_end.h"
#include "ui/settings/settings_sheet.h"

namespace quendalrix::ui {

namespace {

constexpr int kSmallest = 0;
constexpr int kLargest = 1;

QString Text(const std::string& text) { return QString::fromStdString(text); }

QLineEdit* Edit(QWidget* parent, const char* name, int id, bool readOnly) {
  auto* edit = new QLineEdit(parent);
  edit->setObjectName(name);
  edit->setReadOnly(readOnly);
  if (readOnly) edit->setFocusPolicy(Qt::NoFocus);
  SetControlId(edit, id);
  return edit;
}

QComboBox* PercentileCombo(QWidget* parent, const char* name, int id) {
  QComboBox* box = NewPercentileBox(parent, name, id, FullPercentileList());
  box->setCurrentIndex(-1);
  return box;
}

// A text that may still become a percentile while it is typed ("0", "0.", "0.0" on the way to 0.01).
bool IsBeginningOfPercentile(const QString& text) {
  const std::string typed = text.toStdString();
  return IsDecimal(typed) && ParseLeadingNumber(typed) == 0.0;
}

float PercentileOf(const QComboBox* box) {
  return static_cast<float>(ParseLeadingNumber(box->currentText().left(255).toStdString()));
}

// Shows the wait cursor while it lives.
struct WaitCursor {
  WaitCursor() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
  ~WaitCursor() { QGuiApplication::restoreOverrideCursor(); }
};

}  // namespace

CorrelationSource MonteCarloCorrelations() {
  return [](const Settings& settings) -> CorrelationLookup {
    const Population* group = settings.CurrentLargest().population;
    if (group == nullptr) return {};
    std::shared_ptr<MonteCarloModel> model;
    try {
      model = std::make_shared<MonteCarloModel>(DefaultCorrelationFile(*group), settings.SystemFolder(),
                                                settings.DesignParameters());
      model->Table();
    } catch (const EngineError& error) {
      MessageBox::Show(nullptr, QString::fromStdString(error.what()),
                       ConnectedDimensionWindow::tr("Connected dimension:"), MessageIcon::Warning, MessageButtons::Ok);
      return {};
    }
    return [model](const std::string& row, const std::string& column) -> std::optional<double> {
      double value = 0.0;
      try {
        if (model->Coefficient(row, column, value)) return value;
      } catch (const EngineError&) {
        // The table was reported when it was first used; without it there is no coefficient.
      }
      return std::nullopt;
    };
  };
}

int ConnectedDimensionWindow::Run(QWidget* mainWindow, Settings& settings, const std::string& connectedName,
                                  ExportWriterOwner* exportOwner) {
  ConnectedDimensionWindow window(mainWindow, settings, connectedName, MonteCarloCorrelations(), exportOwner);
  return window.exec();
}

ConnectedDimensionWindow::ConnectedDimensionWindow(QWidget* mainWindow, Settings& settings,
                                                   const std::string& connectedName,
                                                   CorrelationSource correlations,
                                                   ExportWriterOwner* exportOwner)
    : DialogBase(mainWindow),
      mainWindow_(mainWindow),
      settings_(settings),
      connectedName_(connectedName),
      correlations_(std::move(correlations)),
      exportOwner_(exportOwner),
      primaryName_(Edit(this, "primaryName", 404, true)),
      connectedNameBox_(Edit(this, "connectedName", 124, true)),
      primaryPercentile_(PercentileCombo(this, "primaryPercentile", 114)),
      optionalCaption_(Edit(this, "optionalCaption", 125, false)),
      units_(new QLabel(this)),
      group_(Edit(this, "groupText", 101, true)) {
  setObjectName("dependentDimension");
  setWindowTitle(tr("Connected dimension"));
  SetClosesOnRightButton(true);
  setModal(true);
  if (exportOwner != nullptr) export_ = MakeResultExport(*exportOwner);
  if (correlations_) correlation_ = correlations_(settings);
  units_->setObjectName("unitName");
  SizeUnitLabel(units_);
  SetControlId(units_, 199);
  SizeGroupField(group_, settings_);

  sides_[kSmallest].percentile = PercentileCombo(this, "smallestPercentile", 129);
  sides_[kLargest].percentile = PercentileCombo(this, "largestPercentile", 116);
  sides_[kSmallest].optional = Edit(this, "smallestOptional", 127, false);
  sides_[kLargest].optional = Edit(this, "largestOptional", 126, false);
  sides_[kSmallest].raw = Edit(this, "smallestValue", 119, true);
  sides_[kLargest].raw = Edit(this, "largestValue", 118, true);
  sides_[kSmallest].total = Edit(this, "smallestTotal", 104, true);
  sides_[kLargest].total = Edit(this, "largestTotal", 102, true);
  const QFont totals = EnlargedFont(sides_[kSmallest].total->font());
  for (Side& side : sides_) {
    side.total->setFont(totals);
    ShowRedText(side.total);
    side.optional->setMaxLength(settings.metricUnits ? 5 : 6);
  }
  ShowRedText(primaryName_);
  ShowRedText(connectedNameBox_);

  auto* closeButton = NumberedButton(this, tr("&Close"), "closeButton", 777);
  auto* exportButton = NumberedButton(this, tr("&Export && Close"), "exportCloseButton", 130);
  auto* unitsButton = NumberedButton(this, tr("&Units"), "unitsButton", 301);
  auto* settingsButton = NumberedButton(this, tr("&Settings..."), "settingsButton", 204);
  auto* helpButton = NumberedButton(this, tr("&Help"), "helpButton", kHelpControlId);

  auto* top = new QGridLayout;
  top->addWidget(
      new QLabel(tr("This facility finds sizes of a dimension among people who are a certain percentile in "
                    "another dimension."),
                 this),
      0, 0, 1, 4);
  top->addWidget(new QLabel(tr("People who are the"), this), 1, 0);
  top->addWidget(primaryPercentile_, 1, 1);
  top->addWidget(new QLabel(tr("%ile in"), this), 1, 2);
  top->addWidget(primaryName_, 1, 3);
  top->addWidget(new QLabel(tr("have a range of"), this), 2, 0);
  top->addWidget(connectedNameBox_, 2, 1, 1, 3);
  top->addWidget(new QLabel(tr("User Group:"), this), 3, 0);
  top->addWidget(group_, 3, 1, 1, 3);

  auto* grid = new QGridLayout;
  grid->addWidget(units_, 0, 0);
  grid->addWidget(new QLabel(tr("Smallest User"), this), 0, 1);
  grid->addWidget(new QLabel(tr("Largest User"), this), 0, 2);
  grid->addWidget(new QLabel(tr("Smallest %ile / Largest %ile"), this), 1, 0);
  grid->addWidget(sides_[kSmallest].percentile, 1, 1);
  grid->addWidget(sides_[kLargest].percentile, 1, 2);
  grid->addWidget(new QLabel(tr("Measurement"), this), 2, 0);
  grid->addWidget(sides_[kSmallest].raw, 2, 1);
  grid->addWidget(sides_[kLargest].raw, 2, 2);
  for (int row = 0; row < 3; ++row) {
    rowCaptions_[row] = new QLabel(this);
    rowCaptions_[row]->setObjectName(QString("rowCaption%1").arg(row));
    rowSmallest_[row] = Edit(this, qPrintable(QString("rowSmallest%1").arg(row)), 0, true);
    rowLargest_[row] = Edit(this, qPrintable(QString("rowLargest%1").arg(row)), 0, true);
    grid->addWidget(rowCaptions_[row], 3 + row, 0);
    grid->addWidget(rowSmallest_[row], 3 + row, 1);
    grid->addWidget(rowLargest_[row], 3 + row, 2);
  }
  grid->addWidget(optionalCaption_, 6, 0);
  grid->addWidget(sides_[kSmallest].optional, 6, 1);
  grid->addWidget(sides_[kLargest].optional, 6, 2);
  grid->addWidget(new QLabel(tr("Total"), this), 7, 0);
  grid->addWidget(sides_[kSmallest].total, 7, 1);
  grid->addWidget(sides_[kLargest].total, 7, 2);
  auto* buttons = new QHBoxLayout;
  for (QPushButton* button : {exportButton, unitsButton, settingsButton, helpButton, closeButton}) {
    buttons->addWidget(button);
  }
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(top);
  layout->addLayout(grid);
  layout->addLayout(buttons);
  setTabOrder(primaryPercentile_, sides_[kSmallest].percentile);
  setTabOrder(sides_[kSmallest].percentile, sides_[kLargest].percentile);
  setTabOrder(sides_[kLargest].percentile, optionalCaption_);
  setTabOrder(optionalCaption_, sides_[kSmallest].optional);
  setTabOrder(sides_[kSmallest].optional, sides_[kLargest].optional);
  setTabOrder(sides_[kLargest].optional, exportButton);

  // Opening: the names, the starting texts, the rows; then the figures at once.
  const Measurement* primary = Primary();
  primaryName_->setText(primary != nullptr ? Text(primary->name) : QString());
  connectedNameBox_->setText(Text(connectedName));
  sides_[kSmallest].percentile->setEditText(Text(FormatPercentile(settings.CurrentSmallest().percentile)));
  sides_[kLargest].percentile->setEditText(Text(FormatPercentile(settings.CurrentLargest().percentile)));
  primaryPercentile_->setEditText("97");
  sides_[kLargest].optional->setText("+0");
  sides_[kSmallest].optional->setText("-0");
  for (Side& side : sides_) side.lastValidOptional = side.optional->text();
  optionalCaption_->setText("enter optional item");
  ShowAdjustmentRows();
  ShowResults();

  for (QComboBox* box : {primaryPercentile_, sides_[kSmallest].percentile, sides_[kLargest].percentile}) {
    connect(box->lineEdit(), &QLineEdit::textEdited, this, [this, box] { PercentileEdited(box); });
    connect(box, &QComboBox::activated, this, [this, box] { PercentilePicked(box); });
  }
  connect(sides_[kSmallest].optional, &QLineEdit::textEdited, this, [this] { OptionalEdited(false); });
  connect(sides_[kLargest].optional, &QLineEdit::textEdited, this, [this] { OptionalEdited(true); });
  connect(unitsButton, &QPushButton::clicked, this, &ConnectedDimensionWindow::ToggleUnits);
  connect(settingsButton, &QPushButton::clicked, this, &ConnectedDimensionWindow::OpenSettings);
  connect(helpButton, &QPushButton::clicked, this, [this] { OpenHelpPage(this, "connecteddim.htm"); });
  connect(exportButton, &QPushButton::clicked, this, &ConnectedDimensionWindow::ExportAndClose);
  connect(closeButton, &QPushButton::clicked, this, [this] { done(1); });
}

const Measurement* ConnectedDimensionWindow::Primary() const {
  try {
    return &settings_.SelectedDimension();
  } catch (const EngineError&) {
    return nullptr;  // no current dimension: every figure is "n/a"
  }
}

const Measurement& ConnectedDimensionWindow::Connected() const {
  return settings_.CurrentData().FindDimension(connectedName_);
}

void ConnectedDimensionWindow::ShowResults() {
  const WaitCursor wait;
  const std::optional<ConnectedReport> report = Study();
  ShowSide(report, false);
  ShowSide(report, true);
}

std::optional<ConnectedReport> ConnectedDimensionWindow::Study() const {
  const Measurement* primary = Primary();
  const Measurement& connected = Connected();
  std::optional<double> correlation;
  if (primary != nullptr && correlation_) correlation = correlation_(primary->name, connected.name);
  ConnectedRequest request = ConnectedRequestOf(
      settings_, connected, PercentileOf(primaryPercentile_), correlation,
      {optionalCaption_->text().toStdString(), sides_[kSmallest].optional->text().toStdString(),
       sides_[kLargest].optional->text().toStdString()});
  request.smallest.percentile = PercentileOf(sides_[kSmallest].percentile);
  request.largest.percentile = PercentileOf(sides_[kLargest].percentile);
  Result<ConnectedReport> result = RunConnectedStudy(request);
  if (!result) return std::nullopt;
  return std::move(result).Value();
}

void ConnectedDimensionWindow::ShowSide(const std::optional<ConnectedReport>& report, bool largest) {
  Side& side = sides_[largest ? kLargest : kSmallest];
  const ConnectedUser* user = report ? (largest ? &report->largest : &report->smallest) : nullptr;
  side.raw->setText(user != nullptr ? Text(user->value.text) : tr("n/a"));
  side.total->setText(user != nullptr ? Text(user->total.text) : tr("n/a"));
}

void ConnectedDimensionWindow::ShowAdjustmentRows() {
  const Measurement& connected = Connected();
  units_->setText(UnitName(settings_.metricUnits, !connected.IsMass()));
  ShowGroupText(group_, settings_.CurrentLargest().population);
  const std::optional<ConnectedReport> report = Study();
  if (!report) return;
  for (std::size_t row = 0; row < report->adjustments.size(); ++row) {
    rowCaptions_[row]->setText(Text(report->adjustments[row].label));
    rowSmallest_[row]->setText(Text(report->adjustments[row].smallest));
    rowLargest_[row]->setText(Text(report->adjustments[row].largest));
  }
}

void ConnectedDimensionWindow::PercentileEdited(QComboBox* box) {
  const QString text = box->currentText();
  const PercentileComboCheck check = CheckPercentileComboText(text.toStdString(), 0.0f);
  if (check.action == PercentileComboCheck::Action::ReplaceText) {
    const int cursor = box->lineEdit()->cursorPosition();
    box->setEditText(Text(check.text));
    box->lineEdit()->setCursorPosition(std::min(cursor, static_cast<int>(check.text.size())));
  } else if (check.action == PercentileComboCheck::Action::SelectFirstEntry &&
             !IsBeginningOfPercentile(text)) {
    box->setCurrentIndex(0);
  }
  ShowResults();
}

void ConnectedDimensionWindow::PercentilePicked(QComboBox* box) {
  // The picked entry is in the edit field; the caret goes before its last character.
  box->lineEdit()->setCursorPosition(std::max(0, static_cast<int>(box->currentText().size()) - 1));
  PercentileEdited(box);
}

void ConnectedDimensionWindow::OptionalEdited(bool largest) {
  Side& side = sides_[largest ? kLargest : kSmallest];
  if (!IsValidOptionalValueText(side.optional->text().toStdString(), settings_.metricUnits)) {
    // The box keeps the figure the totals were computed with.
    Beep();
    const int cursor = side.optional->cursorPosition();
    side.optional->setText(side.lastValidOptional);
    side.optional->setCursorPosition(std::min(cursor, static_cast<int>(side.lastValidOptional.size())));
    return;
  }
  side.lastValidOptional = side.optional->text();
  ShowSide(Study(), largest);
}

void ConnectedDimensionWindow::ToggleUnits() {
  settings_.ToggleUnits();
  const bool length = !Connected().IsMass();
  for (Side& side : sides_) {
    const std::string text = side.optional->text().toStdString();
    if (ParseLeadingNumber(text) != 0.0) {
      side.optional->setText(Text(ConvertOptionalValueText(text, length, settings_.metricUnits)));
    }
    side.optional->setMaxLength(settings_.metricUnits ? 5 : 6);
    side.lastValidOptional = side.optional->text();
  }
  ShowAdjustmentRows();
  ShowResults();
}

void ConnectedDimensionWindow::OpenSettings() {
  Settings& settings = settings_;
  settings.SetCurrentSideOnly(true);
  // The mark is cleared however the sheet ends.
  const std::unique_ptr<Settings, void (*)(Settings*)> clearMark(
      &settings, [](Settings* s) { s->SetCurrentSideOnly(false); });
  const QPointer<ConnectedDimensionWindow> self(this);
  // The window makes way for the sheet and comes back after it.
  QTimer::singleShot(0, this, &QWidget::hide);
  const bool accepted = sheetRunner_ ? sheetRunner_(mainWindow_, settings)
                                     : SettingsSheet::Run(mainWindow_, settings, exportOwner_);
  if (self == nullptr) return;
  if (accepted) {
    if (correlations_) correlation_ = correlations_(settings);
    ShowAdjustmentRows();
    ShowResults();
    emit SettingsChanged();
  }
  show();
}

void ConnectedDimensionWindow::ExportAndClose() {
  const std::optional<ConnectedReport> report = Study();
  const ExportOptions& options = settings_.exportOptions;
  const bool withIllustration = !options.toFile || (options.format & kFormatIllustrations) != 0;
  if (export_ && report) export_(this, RecordOf(*report), withIllustration);
  done(1);
}

void ConnectedDimensionWindow::keyPressEvent(QKeyEvent* event) {
  // Enter does nothing here: it neither closes the window nor presses a button.
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) return;
  DialogBase::keyPressEvent(event);
}

}  // namespace quendalrix::ui

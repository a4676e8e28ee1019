#include "ui/design/monte_calc_dialog.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QFontMetrics>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTableWidget>
#include <QThread>
#include <QVBoxLayout>
#include <algorithm>

#include "core/base/engine_error.h"
#include "core/base/number_text.h"
#include "core/data/measurement.h"
#include "core/data/measurement_format.h"
#include "core/data/monte_carlo_matrix.h"
#include "core/data/population.h"
#include "core/design/design_results.h"
#include "core/design/design_trace.h"
#include "core/settings/export_options.h"
#include "core/settings/settings.h"
#include "ui/common/beep.h"
#include "ui/common/control_id.h"
#include "ui/common/help_page.h"
#include "ui/common/qt_front_end.h"
#include "ui/common/registered_messages.h"
#include "ui/design/design_plot_view.h"
#include "ui/design/design_plot_window.h"

namespace quendalrix::ui {

namespace {

constexpr int kClose = 1, kHelp = 9, kStop = 108, kPause = 102, kStats = 106, kExport = 101;
constexpr int kProgress = 1234, kCalculating = 321, kLower = 202, kUpper = 201, kCovered = 203;
constexpr int kStatistics = 150;

QString Q(const std::string& text) { return QString::fromStdString(text); }

std::string TableFile(const Settings& settings, bool infant) {
  const Population* group = settings.LargestSide(infant).population;
  return group != nullptr ? DefaultCorrelationFile(*group) : std::string(kDefaultCorrelationFile);
}

std::vector<ExportDimension> Exported(const std::vector<MonteCarloDimension>& list) {
  std::vector<ExportDimension> dimensions;
  for (const MonteCarloDimension& dimension : list) {
    dimensions.push_back(
        {dimension.measurement != nullptr ? dimension.measurement->name : "", dimension.percentile});
  }
  return dimensions;
}

// The two dimensions a plot shows first: the most binding of the first side with two or more.
std::vector<std::string> MostBindingPair(const std::vector<LimitEffect>& large,
                                         const std::vector<LimitEffect>& small) {
  for (const std::vector<LimitEffect>* effects : {&large, &small}) {
    if (effects->size() >= 2) return {(*effects)[0].name, (*effects)[1].name};
  }
  return {};
}

QString OneDecimal(double value) { return QString::fromStdString(FixedText(value, 1)); }

}  // namespace

MonteCalcDialog::MonteCalcDialog(QWidget* parent, Settings& settings, bool infant, QObject* designWindow,
                                 std::vector<MonteCarloDimension> smallList,
                                 std::vector<MonteCarloDimension> largeList, int mode,
                                 std::optional<std::int32_t> seed, ResultExport resultExport)
    : CDialog(parent, kPlaceCentred),
      settings_(settings),
      infant_(infant),
      designWindow_(designWindow),
      smallList_(std::move(smallList)),
      largeList_(std::move(largeList)),
      mode_(mode),
      seed_(seed),
      export_(std::move(resultExport)),
      frontEnd_(std::make_unique<QtFrontEnd>(this)) {
  setObjectName("monteCalcDialog");
  setWindowTitle("Design Percentile, results");
  // Modal over the Design window (whose controls wait for it anyway), so that window managers keep it
  // above that window and raise it when the windows it blocks are clicked.
  setWindowModality(Qt::WindowModal);

  auto button = [this](int id, const QString& text, const char* name) {
    auto* b = new QPushButton(text, this);
    b->setObjectName(name);
    b->setAutoDefault(false);
    SetControlId(b, id);
    return b;
  };
  close_ = button(kClose, "&Close", "closeButton");
  QPushButton* help = button(kHelp, "&Help", "helpButton");
  stop_ = button(kStop, "Stop now", "stopButton");
  pause_ = button(kPause, "Pause", "pauseButton");
  FitButtonCaptions(pause_, {"Pause", "Restart"});
  stats_ = button(kStats, "View stats", "statsButton");
  FitButtonCaptions(stats_, {"View stats", "Hide stats"});
  export_button_ = button(kExport, "&Export && Close", "exportButton");
  plot_ = new QPushButton("&Plot...", this);
  plot_->setObjectName("plotButton");
  plot_->setAutoDefault(false);
  plot_->setEnabled(false);

  progress_ = new QProgressBar(this);
  progress_->setObjectName("progressBar");
  progress_->setRange(0, 100);
  progress_->setValue(0);
  progress_->setFormat("%p%");
  progress_->hide();
  KeepRoomWhenHidden(progress_);
  SetControlId(progress_, kProgress);
  calculating_ = new QLabel("Calculating (may be several minutes), please wait...", this);
  calculating_->setObjectName("calculatingLabel");
  calculating_->setEnabled(false);
  SetControlId(calculating_, kCalculating);

  auto figure = [this](int id, const char* name) {
    auto* edit = new QLineEdit(this);
    edit->setObjectName(name);
    edit->setReadOnly(true);
    edit->setMaxLength(10);
    edit->setMaximumWidth(90);
    edit->setAlignment(Qt::AlignRight);
    edit->setFocusPolicy(Qt::ClickFocus);
    SetControlId(edit, id);
    return edit;
  };
  lower_ = figure(kLower, "lowerPercentile");
  upper_ = figure(kUpper, "upperPercentile");
  covered_ = figure(kCovered, "accommodated");
  // Red figures, a quarter larger than the window's text.
  QFont font = lower_->font();
  font.setPointSizeF(font.pointSizeF() * 1.25);
  for (QLineEdit* edit : {lower_, upper_, covered_}) {
    edit->setFont(font);
    QPalette palette = edit->palette();
    palette.setColor(QPalette::Text, QColor(255, 0, 0));
    palette.setColor(QPalette::Base, palette.color(QPalette::Window));
    edit->setPalette(palette);
  }
  trace_ = new QLabel(this);
  trace_->setObjectName("trace");
  trace_->setWordWrap(true);
  method_ = new QLabel(this);
  method_->setObjectName("method");
  method_->setWordWrap(true);
  // Room for the texts that arrive with the figures, so the window keeps its size and nothing is squeezed.
  for (auto [label, lines] : {std::pair{method_, 2}, std::pair{trace_, 2}}) {
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label->setMinimumHeight(lines * label->fontMetrics().lineSpacing());
  }
  statistics_ = new QLabel(this);
  statistics_->setObjectName("statistics");
  statistics_->setWordWrap(true);
  statistics_->hide();
  // Room for its three lines from the start, so that View stats moves nothing.
  statistics_->setText("1\n2\n3");
  statistics_->setFixedHeight(statistics_->sizeHint().height());
  statistics_->clear();
  KeepRoomWhenHidden(statistics_);
  SetControlId(statistics_, kStatistics);

  // Which limit binds: one row per limit of each side, the binding one of a side first.
  limitTable_ = new QTableWidget(0, 5, this);
  limitTable_->setObjectName("limitTable");
  limitTable_->setHorizontalHeaderLabels(
      {"User", "Dimension", "Percentile", "% excluded alone", "% gained if removed"});
  limitTable_->verticalHeader()->hide();
  limitTable_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  limitTable_->setSelectionMode(QAbstractItemView::NoSelection);
  limitTable_->setWordWrap(false);
  // Every column fits its widest text in bold before any figure arrives, so the window keeps its size.
  QFont bold = limitTable_->font();
  bold.setBold(true);
  const QFontMetrics boldMetrics(bold);
  QStringList widest = {"Smallest", "Dimension", "99.999", "100.0", "+100.0"};
  for (const auto* list : {&smallList_, &largeList_}) {
    for (const MonteCarloDimension& dimension : *list) {
      if (dimension.measurement == nullptr) continue;
      const QString marked = Q(dimension.measurement->name) + "  (binding)";
      if (boldMetrics.horizontalAdvance(marked) > boldMetrics.horizontalAdvance(widest[1]))
        widest[1] = marked;
    }
  }
  QHeaderView* header = limitTable_->horizontalHeader();
  header->setSectionResizeMode(QHeaderView::Fixed);
  int tableWidth = 2 * limitTable_->frameWidth();
  for (int column = 0; column < limitTable_->columnCount(); ++column) {
    const int width =
        std::max(header->sectionSizeHint(column), boldMetrics.horizontalAdvance(widest[column]) + 16);
    header->resizeSection(column, width);
    tableWidth += width;
  }
  limitTable_->setMinimumWidth(tableWidth);
  limitTable_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  limitTable_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // Room for every limit from the start, so the window keeps its size when the figures arrive.
  const int limitRows = static_cast<int>(smallList_.size() + largeList_.size());
  limitTable_->setFixedHeight(limitTable_->horizontalHeader()->sizeHint().height() +
                              2 * limitTable_->frameWidth() +
                              limitRows * limitTable_->verticalHeader()->defaultSectionSize());
  limitTable_->setVisible(limitRows > 0);

  auto* grid = new QGridLayout;
  auto text = [this](const QString& caption) {
    auto* label = new QLabel(caption, this);
    label->setWordWrap(true);
    return label;
  };
  grid->addWidget(lower_, 0, 0);
  grid->addWidget(text("Lower Design Percentile - % too small in any ONE of the dimensions you specified for "
                       "Smallest User fit."),
                  0, 1, 1, 2);
  grid->addWidget(upper_, 1, 0);
  grid->addWidget(
      text("Upper Design Percentile - % smaller in ALL the dimensions you specified for Largest User fit. "),
      1, 1, 1, 2);
  grid->addWidget(text("So, if you have included all the size-critical dimensions,"), 2, 0, 1, 3);
  grid->addWidget(covered_, 3, 0);
  grid->addWidget(text("% of  the User Group will be accommodated altogether."), 3, 1, 1, 2);
  grid->setColumnStretch(1, 1);

  // The advice on random figures holds only for the method that samples.
  auto* advice =
      text(settings_.designMethod == DesignMethod::MonteCarlo
               ? "The Design Percentiles are estimates from a random sample of the User Group; a "
                 "second calculation may differ slightly in the last figure."
               : "The Design Percentiles are computed from the User Group's correlations; a second "
                 "calculation gives the same figures.");
  advice->setObjectName("advice");

  auto* buttons = new QVBoxLayout;
  for (QPushButton* b : {close_, export_button_, pause_, stop_, stats_, plot_, help}) buttons->addWidget(b);
  buttons->addStretch();
  auto* left = new QVBoxLayout;
  left->addWidget(calculating_);
  left->addWidget(progress_);
  left->addLayout(grid);
  left->addWidget(method_);
  left->addWidget(trace_);
  left->addWidget(limitTable_);
  left->addWidget(statistics_);
  left->addWidget(advice);
  left->addStretch();
  auto* layout = new QHBoxLayout(this);
  layout->addLayout(left, 1);
  layout->addLayout(buttons);

  pause_->setEnabled(false);
  stop_->setEnabled(false);
  connect(close_, &QPushButton::clicked, this, [this] { done(1); });
  connect(help, &QPushButton::clicked, this, [this] { OpenHelpPage(this, "designpercentileresults.htm"); });
  connect(stop_, &QPushButton::clicked, this, [this] {
    if (running_) stopRequested_ = true;
  });
  connect(pause_, &QPushButton::clicked, this, &MonteCalcDialog::TogglePause);
  connect(stats_, &QPushButton::clicked, this, &MonteCalcDialog::ToggleStats);
  connect(export_button_, &QPushButton::clicked, this, &MonteCalcDialog::Export);
  connect(plot_, &QPushButton::clicked, this, [this] { OpenPlot(); });

  // The calculation starts once the window is on screen.
  QMetaObject::invokeMethod(this, &MonteCalcDialog::Calculate, Qt::QueuedConnection);
}

MonteCalcDialog::~MonteCalcDialog() = default;

void MonteCalcDialog::Calculate() {
  if (running_) {
    stopRequested_ = true;
    return;
  }
  QGuiApplication::setOverrideCursor(Qt::WaitCursor);
  running_ = true;
  stopRequested_ = false;
  paused_ = false;
  pause_->setText("Pause");
  calculating_->setEnabled(true);
  pause_->setEnabled(true);
  stop_->setEnabled(true);
  close_->setEnabled(false);
  export_button_->setEnabled(false);
  progress_->setValue(0);
  progress_->show();
  completed_ = true;
  firstHalf_ = true;
  lowerRun_.reset();
  upperRun_.reset();
  method_->clear();
  trace_->clear();

  try {
    if (!model_) {
      const std::string table = TableFile(settings_, infant_);
      const MonteCarloParameters parameters = settings_.DesignParameters();
      model_ =
          seed_ ? std::make_unique<MonteCarloModel>(*frontEnd_, table, settings_.SystemFolder(), parameters,
                                                    *seed_)
                : std::make_unique<MonteCarloModel>(*frontEnd_, table, settings_.SystemFolder(), parameters);
    }
    if (mode_ == kCalcBoth || (mode_ & kCalcLargest) != 0) {
      completed_ = RunSide(true, upperResult_, upper_);
    }
    if (completed_ && (mode_ == kCalcBoth || (mode_ & kCalcSmallest) != 0)) {
      firstHalf_ = false;
      completed_ = RunSide(false, lowerResult_, lower_);
    }
    if (completed_ && mode_ == kCalcBoth) covered_->setText(Q(AccommodatedText(upperResult_, lowerResult_)));
    if (completed_) completed_ = FindLimitEffects();
  } catch (const EngineError& error) {
    // A table that cannot be used: the reason stays readable in the statistics line.
    completed_ = false;
    ShowFailure(error.what());
  }
  method_->setText(
      Q(DesignMethodsText(lowerRun_ ? &*lowerRun_ : nullptr, upperRun_ ? &*upperRun_ : nullptr)));
  // The table, the seed of a sampled run and the data set: enough to make the figures again.
  const std::string table = TableFile(settings_, infant_);
  const std::string description = DescriptionOfTable(settings_.SystemFolder(), table);
  QStringList trace{"Correlation table: " + Q(description.empty() ? table : description)};
  for (const std::string& note : TraceNotes()) trace << Q(note);
  trace_->setText(trace.join("; "));

  progress_->hide();
  pause_->setEnabled(false);
  stop_->setEnabled(false);
  close_->setEnabled(true);
  export_button_->setEnabled(true);
  plot_->setEnabled(completed_ && (smallList_.size() >= 2 || largeList_.size() >= 2));
  ShowLimitEffects();
  calculating_->setEnabled(false);
  running_ = false;
  stopRequested_ = false;
  paused_ = false;
  QGuiApplication::restoreOverrideCursor();
}

bool MonteCalcDialog::RunSide(bool largest, float& outcome, QLineEdit* field) {
  const std::vector<MonteCarloDimension>& list = largest ? largeList_ : smallList_;
  if (list.empty()) return true;
  if (list.size() == 1) {
    outcome = list.front().percentile;
  } else {
    result_ = MonteCarloResult{};
    if (!model_->Run(*this, list, result_, !largest)) {
      // A stop says nothing; a matrix the figures cannot come from says why.
      if (!model_->FailureText().empty()) ShowFailure(model_->FailureText());
      return false;
    }
    outcome = static_cast<float>(result_.percentile);
    (largest ? upperRun_ : lowerRun_) = result_;
  }
  field->setText(Q(DesignPercentileText(outcome)));
  return true;
}

bool MonteCalcDialog::FindLimitEffects() {
  largeEffects_.clear();
  smallEffects_.clear();
  const bool largest = mode_ == kCalcBoth || (mode_ & kCalcLargest) != 0;
  const bool smallest = mode_ == kCalcBoth || (mode_ & kCalcSmallest) != 0;
  if (largest && !largeList_.empty()) {
    const auto effects = LimitEffects(largeList_, false, upperResult_, ModelSideShare(*model_, *this, false));
    if (!effects) return false;
    largeEffects_ = *effects;
  }
  if (smallest && !smallList_.empty()) {
    const auto effects =
        LimitEffects(smallList_, true, 100.0 - lowerResult_, ModelSideShare(*model_, *this, true));
    if (!effects) {
      largeEffects_.clear();
      return false;
    }
    smallEffects_ = *effects;
  }
  return true;
}

void MonteCalcDialog::ShowLimitEffects() {
  limitTable_->setRowCount(0);
  for (const auto& [user, effects] :
       {std::pair{"Largest", &largeEffects_}, std::pair{"Smallest", &smallEffects_}}) {
    for (const LimitEffect& effect : *effects) {
      const int row = limitTable_->rowCount();
      limitTable_->insertRow(row);
      const QStringList cells = {user, Q(effect.name) + (effect.binding ? "  (binding)" : ""),
                                 Q(FormatPercentile(effect.percentile)), OneDecimal(effect.excludedAlone),
                                 "+" + OneDecimal(effect.gainIfRemoved)};
      for (int column = 0; column < cells.size(); ++column) {
        auto* item = new QTableWidgetItem(cells[column]);
        if (column >= 2) item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        if (effect.binding) {
          QFont font = item->font();
          font.setBold(true);
          item->setFont(font);
        }
        limitTable_->setItem(row, column, item);
      }
    }
  }
}

std::vector<std::string> MonteCalcDialog::TraceNotes() const {
  return DesignTraceNotes(lowerRun_ ? &*lowerRun_ : nullptr, upperRun_ ? &*upperRun_ : nullptr,
                          model_ ? model_->Seed() : 0, settings_.SystemFolder());
}

DesignPlotSource MonteCalcDialog::PlotSource() const {
  DesignPlotSource source;
  source.smallList = smallList_;
  source.largeList = largeList_;
  source.smallestGroup = settings_.SmallestSide(infant_).population;
  source.largestGroup = settings_.LargestSide(infant_).population;
  source.metric = settings_.metricUnits;
  MonteCarloModel* model = model_.get();
  source.correlation = [model](const std::string& a, const std::string& b) {
    double value = 0.0;
    return model != nullptr && model->Coefficient(a, b, value) ? value : 0.0;
  };
  source.firstPair = MostBindingPair(largeEffects_, smallEffects_);
  return source;
}

DesignPlotWindow* MonteCalcDialog::OpenPlot() {
  if (!plot_->isEnabled()) return nullptr;
  auto* window = new DesignPlotWindow(this, PlotSource());
  window->setAttribute(Qt::WA_DeleteOnClose);
  window->show();
  return window;
}

bool MonteCalcDialog::Report(int progress) {
  return SendRegisteredMessage(this, MessageRegistry::Register(kMonteCarloProgress), 0, progress) != 0;
}

bool MonteCalcDialog::IsPaused(int progress) {
  return SendRegisteredMessage(this, MessageRegistry::Register(kMonteCarloProgress), 1, progress) != 0;
}

void MonteCalcDialog::ProcessWaitingEvents() {
  QCoreApplication::processEvents();
  // While paused the engine asks again at once; a short rest keeps the processor free.
  if (paused_) QThread::msleep(5);
}

qintptr MonteCalcDialog::ProgressAnswer(bool pausedQuery, int progress) {
  if (pausedQuery) return paused_ ? 1 : 0;
  if (paused_) return stopRequested_ ? 1 : 0;
  if ((mode_ & kCalcSmallest) != 0 && (mode_ & kCalcLargest) != 0) {
    progress = progress / 2 + (firstHalf_ ? 0 : 50);
  }
  progress_->setValue(progress);
  statistics_->setText(QString::asprintf(
      "Percentile = %3.2f,\nstandard error = %2.2f,\nsample count = %ld, time = %ld", result_.percentile,
      result_.standardError, static_cast<long>(result_.sampleCount), static_cast<long>(result_.seconds)));
  ProcessWaitingEvents();
  return stopRequested_ ? 1 : 0;
}

bool MonteCalcDialog::event(QEvent* event) {
  if (auto* message = AsMessage(event, MessageRegistry::Register(kMonteCarloProgress))) {
    message->answer = ProgressAnswer(message->wParam != 0, static_cast<int>(message->lParam));
    return true;
  }
  return CDialog::event(event);
}

void MonteCalcDialog::ShowFailure(const std::string& reason) {
  Beep();
  statistics_->setText(Q(reason));
  // A long reason wraps at the window's width, and the line grows to hold all of it.
  const int needed = statistics_->heightForWidth(statistics_->width());
  if (needed > statistics_->height()) statistics_->setFixedHeight(needed);
  statistics_->show();
  stats_->setText("Hide stats");
}

void MonteCalcDialog::TogglePause() {
  paused_ = !paused_;
  pause_->setText(paused_ ? "Restart" : "Pause");
}

void MonteCalcDialog::ToggleStats() {
  const bool show = statistics_->isHidden();
  statistics_->setVisible(show);
  stats_->setText(show ? "Hide stats" : "View stats");
}

DesignRecord MonteCalcDialog::MakeRecord() const {
  DesignRecord record;
  const Population* group = settings_.LargestSide(infant_).population;
  if (group != nullptr) record.group = group->name + " " + group->age;
  record.smallDimensions = Exported(smallList_);
  record.largeDimensions = Exported(largeList_);
  if (!lower_->text().isEmpty()) record.lowerPercentile = lowerResult_;
  if (!upper_->text().isEmpty()) record.upperPercentile = upperResult_;
  record.correlationTable = DescriptionOfTable(settings_.SystemFolder(), TableFile(settings_, infant_));
  for (const auto* effects : {&largeEffects_, &smallEffects_}) {
    for (const LimitEffect& effect : *effects) {
      record.notes.push_back((effects == &largeEffects_ ? "Largest user limit " : "Smallest user limit ") +
                             LimitEffectLine(effect));
    }
  }
  if (!method_->text().isEmpty()) record.notes.push_back("Method: " + method_->text().toStdString());
  for (const std::string& note : TraceNotes()) record.notes.push_back(note);
  if (plot_->isEnabled()) {
    const DesignPlotSource source = PlotSource();
    if (source.firstPair.size() >= 2) {
      if (const auto plot = PlotOf(source, source.firstPair[0], source.firstPair[1])) {
        const QImage image = DesignPlotPainter(*plot).Render(
            QSize(DesignPlotWindow::kPictureWidth, DesignPlotWindow::kPictureHeight));
        record.picture = std::make_shared<DibImage>(DibFromImage(image));
      }
    }
  }
  return record;
}

void MonteCalcDialog::Export() {
  if (running_) return;
  const ExportOptions& options = settings_.exportOptions;
  const bool withIllustration = !options.toFile || (options.format & kFormatIllustrations) != 0;
  if (export_) export_(this, MakeRecord(), withIllustration);
  done(1);
}

void MonteCalcDialog::closeEvent(QCloseEvent* event) {
  if (running_) {
    event->ignore();
    return;
  }
  CDialog::closeEvent(event);
}

void MonteCalcDialog::done(int result) {
  // Escape and the title bar's close wait for the calculation to end.
  if (running_) return;
  CDialog::done(result);
  if (notified_) return;
  notified_ = true;
  CalcEndRecord record;
  record.completed = completed_;
  record.lowerText = lower_->text().toStdString();
  record.upperText = upper_->text().toStdString();
  record.lowerResult = lowerResult_;
  record.upperResult = upperResult_;
  record.mode = mode_;
  SendRegisteredMessage(designWindow_, MessageRegistry::Register(kMonteCarloCalcEnd), 0,
                        MessageEvent::FromPointer(&record));
}

}  // namespace quendalrix::ui

/*
 * Runs a design study in a worker and shows what comes of it. The constructor builds the widgets
 * and queues Calculate, which resets the shown state and hands request_ to the worker. Its signals
 * bring ShowProgress during the run and ShowOutcome at the end. ShowOutcome keeps the result in
 * report_, or the reason for a failure in failure_, and the tables, the plot, the saved cases and
 * the export record are made from these, request_ and the settings. Closing is refused while the
 * worker runs; the first close after that emits CalculationEnded with the figures.
 */
#include "ui/design/design_results_window.h"

#include <QClipboard>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QFontMetrics>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSaveFile>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <memory>
#include <tuple>

#include "core/base/engine_error.h"
#include "core/base/number_text.h"
#include "core/data/measurement.h"
#include "core/data/measurement_format.h"
#include "core/data/monte_carlo_matrix.h"
#include "core/data/population.h"
#include "core/design/design_results.h"
#include "core/settings/export_options.h"
#include "core/settings/settings.h"
#include "core/study/design_record.h"
#include "ui/common/beep.h"
#include "ui/common/control_id.h"
#include "ui/common/file_dialogs.h"
#include "ui/common/help_page.h"
#include "ui/design/design_plot_view.h"
#include "ui/design/design_plot_window.h"
#include "ui/design/design_study_worker.h"

namespace quendalrix::ui {

namespace {

// Numbers that SetControlId attaches to the controls below. The plot button, the box's buttons and
// the tables get none and carry an object name instead.
constexpr int kClose = 1, kHelp = 9, kStop = 108, kPause = 102, kStats = 106, kExport = 101;
constexpr int kProgress = 1234, kCalculating = 321, kLower = 202, kUpper = 201, kCovered = 203;
constexpr int kStatistics = 150;

QString Q(const std::string& text) { return QString::fromStdString(text); }

// The study the Design percentiles window asks for: the sides of `mode` at their percentiles, with the
// settings' groups, table and parameters.
DesignRequest RequestOf(const Settings& settings, bool infant, std::vector<MonteCarloDimension> smallList,
                        std::vector<MonteCarloDimension> largeList, int mode,
                        std::optional<std::int32_t> seed) {
  DesignRequest request;
  request.systemFolder = settings.SystemFolder();
  request.parameters = settings.DesignParameters();
  request.seed = seed;
  request.smallest = DesignSideOf(settings, infant, true);
  request.smallest.dimensions = std::move(smallList);
  // Both sides receive their dimensions whatever the mode is; `calculate` alone says which of them
  // run. kCalcBoth is compared as a whole beside the bit test, so the result does not depend on
  // whether its value contains the bits of the two single modes.
  request.smallest.calculate = mode == kCalcBoth || (mode & kCalcSmallest) != 0;
  request.largest = DesignSideOf(settings, infant, false);
  request.largest.dimensions = std::move(largeList);
  request.largest.calculate = mode == kCalcBoth || (mode & kCalcLargest) != 0;
  return request;
}

// Recovers the mode from a ready request, the reverse of RequestOf. A request with neither side
// set to calculate gives kCalcLargest, as the last line does not test the Largest side.
int ModeOf(const DesignRequest& request) {
  if (request.smallest.calculate && request.largest.calculate) return kCalcBoth;
  return request.smallest.calculate ? kCalcSmallest : kCalcLargest;
}

// The statistics line of a side that ran: what its method reports, the exact method's error estimate
// and no samples, or the Monte Carlo standard error and its samples.
QString SideStatistics(const char* user, const DesignSideReport& side) {
  // An empty text stands for a side without a figure. A side that is done but has no run had a
  // single dimension, so its percentile is the given one and there is no error or time to report.
  if (!side.done) return QString();
  if (!side.run)
    return QString::asprintf(DesignResultsWindow::tr("%s: Percentile = %3.2f, one dimension, no calculation").toUtf8().constData(), user, side.percentile);
  const MonteCarloResult& run = *side.run;
  if (run.method == DesignMethod::Exact) {
    // The UTF-8 bytes of the translated format are a temporary that lives until the end of the
    // whole expression, long enough for asprintf; a pointer to them kept in a variable would
    // dangle. The casts to long match %ld, and a translation must keep the placeholders in the
    // same order and of the same types.
    return QString::asprintf(
        DesignResultsWindow::tr("%s: Percentile = %3.2f, error estimate = %2.2f (exact method), no samples, time = %ld")
            .toUtf8()
            .constData(),
        user,
        run.percentile, run.standardError, static_cast<long>(run.seconds));
  }
  return QString::asprintf(DesignResultsWindow::tr("%s: Percentile = %3.2f, standard error = %2.2f, sample count = %ld, time = %ld")
                               .toUtf8()
                               .constData(),
                           user, run.percentile, run.standardError, static_cast<long>(run.sampleCount),
                           static_cast<long>(run.seconds));
}

// A gain as the limit table shows it: with its standard error when sampled.
QString GainText(const LimitEffect& effect) {
  // One decimal for the gain and two for its error: a sampled gain of 3.2 with error 0.15 reads
  // "+3.2 ± 0.15", and the same gain from the exact method "+3.2".
  QString text = "+" + QString::fromStdString(FixedText(effect.gainIfRemoved, 1));
  if (effect.sampled)
    text += QString::fromUtf8(" \u00b1 ") + QString::fromStdString(FixedText(effect.gainError, 2));
  return text;
}

// An empty list with the lifetime of the program, so that LargestEffects and SmallestEffects have
// something to refer to while there is no report.
const std::vector<LimitEffect> kNoEffects;

// The two dimensions a plot shows first: the most binding of the first side with two or more.
std::vector<std::string> MostBindingPair(const std::vector<LimitEffect>& large,
                                         const std::vector<LimitEffect>& small) {
  // Relies on each list having its most binding limit first. The Largest side is asked first: with
  // one effect there and three for the Smallest, the pair is the first two of the Smallest. The
  // two names come from the same side, and the result is empty when neither side has two.
  for (const std::vector<LimitEffect>* effects : {&large, &small}) {
    if (effects->size() >= 2) return {(*effects)[0].name, (*effects)[1].name};
  }
  return {};
}

QString OneDecimal(double value) { return QString::fromStdString(FixedText(value, 1)); }

}  // namespace

DesignResultsWindow::DesignResultsWindow(QWidget* parent, Settings& settings, bool infant,
                                         std::vector<MonteCarloDimension> smallList,
                                         std::vector<MonteCarloDimension> largeList, int mode,
                                         std::optional<std::int32_t> seed, ResultExport resultExport)
    : DesignResultsWindow(parent, settings,
                          RequestOf(settings, infant, std::move(smallList), std::move(largeList), mode, seed),
                          std::move(resultExport)) {}

// Members are initialised in the order of their declaration, so request_ must stay declared before
// mode_, which is worked out from it. ModeOf has to read the member, as the parameter has been
// moved from by then.
DesignResultsWindow::DesignResultsWindow(QWidget* parent, Settings& settings, DesignRequest request,
                                         ResultExport resultExport)
    : DialogBase(parent, kPlaceCentred),
      settings_(settings),
      request_(std::move(request)),
      mode_(ModeOf(request_)),
      export_(std::move(resultExport)),
      worker_(new DesignStudyWorker(this)) {
  setObjectName("monteCalcDialog");
  setWindowTitle(tr("Design Percentile, results"));
  // Modal over the Design window (whose controls wait for it anyway), so that window managers keep it
  // above that window and raise it when the windows it blocks are clicked.
  setWindowModality(Qt::WindowModal);

  // Makes a button with its object name and control id. QDialog makes push buttons auto-default,
  // so without setAutoDefault(false) the Enter key could press one of them, such as Close, by
  // accident.
  auto button = [this](int id, const QString& text, const char* name) {
    auto* b = new QPushButton(text, this);
    b->setObjectName(name);
    b->setAutoDefault(false);
    SetControlId(b, id);
    return b;
  };
  close_ = button(kClose, tr("&Close"), "closeButton");
  QPushButton* help = button(kHelp, tr("&Help"), "helpButton");
  stop_ = button(kStop, tr("Stop now"), "stopButton");
  pause_ = button(kPause, tr("Pause"), "pauseButton");
  // Both captions that TogglePause switches between are listed here; a new caption for the button
  // belongs in this list too. The same holds for the next button and ToggleStats.
  FitButtonCaptions(pause_, {tr("Pause"), tr("Restart")});
  stats_ = button(kStats, tr("View stats"), "statsButton");
  FitButtonCaptions(stats_, {tr("View stats"), tr("Hide stats")});
  export_button_ = button(kExport, tr("&Export && Close"), "exportButton");
  plot_ = new QPushButton(tr("&Plot..."), this);
  plot_->setObjectName("plotButton");
  plot_->setAutoDefault(false);
  // Stays disabled until ShowOutcome finds a completed study with enough dimensions. OpenPlot and
  // MakeRecord read this enabled state as their own condition, so it is more than decoration.
  plot_->setEnabled(false);

  progress_ = new QProgressBar(this);
  progress_->setObjectName("progressBar");
  progress_->setRange(0, 100);
  progress_->setValue(0);
  progress_->setFormat("%p%");
  progress_->hide();
  KeepRoomWhenHidden(progress_);
  SetControlId(progress_, kProgress);
  calculating_ = new QLabel(tr("Calculating (may be several minutes), please wait..."), this);
  calculating_->setObjectName("calculatingLabel");
  calculating_->setEnabled(false);
  SetControlId(calculating_, kCalculating);

  // Makes a read-only figure field. ClickFocus keeps it out of the Tab order, yet its text can
  // still be selected with the mouse. Text set by code is also cut at ten characters, which limits
  // a translation of "stopped" as well as the figures.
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
    // The background takes the window's colour, so that the field reads as a printed figure and
    // not as a place to type.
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
    // A minimum and not a fixed height: two lines are reserved, and a text that wraps to more can
    // still push the layout down.
    label->setMinimumHeight(lines * label->fontMetrics().lineSpacing());
  }
  statistics_ = new QLabel(this);
  statistics_->setObjectName("statistics");
  statistics_->setWordWrap(true);
  statistics_->hide();
  // Room for its three lines from the start, so that View stats moves nothing.
  statistics_->setText("1\n2\n3");
  statistics_->setWordWrap(true);
  // The height must be read while the placeholder lines are in the label; clearing first would
  // leave room for less than three. It is fixed, so ShowFailure has to raise it itself for a
  // longer reason.
  statistics_->setFixedHeight(statistics_->sizeHint().height());
  statistics_->clear();
  KeepRoomWhenHidden(statistics_);
  SetControlId(statistics_, kStatistics);

  // Which limit binds: one row per limit of each side, the binding one of a side first.
  limitTable_ = new QTableWidget(0, 6, this);
  limitTable_->setObjectName("limitTable");
  // Beside what removing a limit buys, what moving it one step outwards buys everyone in the design's box.
  limitTable_->setHorizontalHeaderLabels({tr("User"), tr("Dimension"), tr("Percentile"), tr("% excluded alone"),
                                          tr("% gained if removed"), tr("% gained if relaxed")});
  limitTable_->verticalHeader()->hide();
  limitTable_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  limitTable_->setSelectionMode(QAbstractItemView::NoSelection);
  limitTable_->setWordWrap(false);
  // Every column fits its widest text in bold before any figure arrives, so the window keeps its size.
  QFont bold = limitTable_->font();
  bold.setBold(true);
  // Measured in bold because ShowLimitEffects sets the rows of binding limits in bold, which is
  // usually the wider form.
  const QFontMetrics boldMetrics(bold);
  // A sampled gain carries its standard error.
  QStringList widest = {"Smallest",
                        "Dimension",
                        "99.999",
                        "100.0",
                        request_.parameters.method == DesignMethod::MonteCarlo
                            ? QString::fromUtf8("+100.0 \u00b1 10.00")
                            : QString("+100.0"),
                        QString("+100.0 to 97.5th")};
  // The Dimension column must fit the longest name of either side with its mark. Two spaces stand
  // before the mark here as in ShowLimitEffects; if the marks or that spacing change, this text
  // must follow. A dimension without a measurement has no name to measure and is passed over.
  for (const auto* list : {&request_.smallest.dimensions, &request_.largest.dimensions}) {
    for (const MonteCarloDimension& dimension : *list) {
      if (dimension.measurement == nullptr) continue;
      const QString marked = Q(dimension.measurement->name) + "  (binding, tied)";
      if (boldMetrics.horizontalAdvance(marked) > boldMetrics.horizontalAdvance(widest[1]))
        widest[1] = marked;
    }
  }
  QHeaderView* header = limitTable_->horizontalHeader();
  header->setSectionResizeMode(QHeaderView::Fixed);
  int tableWidth = 2 * limitTable_->frameWidth();
  for (int column = 0; column < limitTable_->columnCount(); ++column) {
    // The wider of the heading and the widest text plus 16 pixels wins: a text of 84 pixels under
    // a heading that needs 120 gives 120, under one that needs 90 it gives 100. The sum of the
    // columns and both frame edges becomes the table's minimum width.
    const int width =
        std::max(header->sectionSizeHint(column), boldMetrics.horizontalAdvance(widest[column]) + 16);
    header->resizeSection(column, width);
    tableWidth += width;
  }
  limitTable_->setMinimumWidth(tableWidth);
  // Without scroll bars, what does not fit cannot be reached by them, so the width above and the
  // height below must hold the whole table.
  limitTable_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  limitTable_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // Room for every limit from the start, so the window keeps its size when the figures arrive.
  const int limitRows =
      static_cast<int>(request_.smallest.dimensions.size() + request_.largest.dimensions.size());
  // Heading, frame and one default row for each limit: three Smallest and two Largest dimensions
  // reserve five rows. This counts on ShowLimitEffects adding no more than one row per dimension
  // of a side.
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
  grid->addWidget(text(tr("Lower Design Percentile - % too small in any ONE of the dimensions you specified for "
                          "Smallest User fit.")),
                  0, 1, 1, 2);
  grid->addWidget(upper_, 1, 0);
  grid->addWidget(
      text(tr("Upper Design Percentile - % smaller in ALL the dimensions you specified for Largest User fit. ")),
      1, 1, 1, 2);
  grid->addWidget(text(tr("So, if you have included all the size-critical dimensions,")), 2, 0, 1, 3);
  grid->addWidget(covered_, 3, 0);
  grid->addWidget(text(tr("% of  the User Group will be accommodated altogether.")), 3, 1, 1, 2);
  grid->setColumnStretch(1, 1);

  // The advice on random figures holds only for the method that samples.
  auto* advice =
      text(request_.parameters.method == DesignMethod::MonteCarlo
               ? tr("The Design Percentiles are estimates from a random sample of the User Group; a "
                    "second calculation may differ slightly in the last figure.")
               : tr("The Design Percentiles are computed from the User Group's correlations; a second "
                    "calculation gives the same figures."));
  advice->setObjectName("advice");

  // Starts empty and hidden, like the widgets for the boundary cases below; ShowBox decides after
  // each run which of them appear.
  box_ = text(QString());
  box_->setObjectName("boxAccommodation");
  box_->setTextInteractionFlags(Qt::TextSelectableByMouse);
  box_->hide();
  casesCaption_ = new QLabel(tr("Boundary cases"), this);
  casesCaption_->setObjectName("boundaryCasesCaption");
  cases_ = new QTableWidget(0, 0, this);
  cases_->setObjectName("boundaryCases");
  cases_->verticalHeader()->hide();
  cases_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  cases_->setWordWrap(false);
  // Reserves the height of six default rows, heading included. A longer list of cases scrolls,
  // since this table keeps its scroll bars.
  cases_->setMinimumHeight(6 * cases_->verticalHeader()->defaultSectionSize());
  summary_ = new QPlainTextEdit(this);
  summary_->setObjectName("summaryText");
  summary_->setReadOnly(true);
  summary_->setMaximumHeight(5 * summary_->fontMetrics().lineSpacing());
  copySummary_ = new QPushButton(tr("Copy summary"), this);
  copySummary_->setObjectName("copySummary");
  connect(copySummary_, &QPushButton::clicked, this,
          [this] { QGuiApplication::clipboard()->setText(summary_->toPlainText()); });
  saveCases_ = new QPushButton(tr("Save cases..."), this);
  saveCases_->setObjectName("saveCases");
  connect(saveCases_, &QPushButton::clicked, this, &DesignResultsWindow::SaveCases);
  // The casts give the braced list one element type; pointers to different widget classes would
  // not let the compiler deduce it.
  for (QWidget* widget :
       {static_cast<QWidget*>(casesCaption_), static_cast<QWidget*>(cases_), static_cast<QWidget*>(summary_),
        static_cast<QWidget*>(copySummary_), static_cast<QWidget*>(saveCases_)})
    widget->hide();

  auto* buttons = new QVBoxLayout;
  for (QPushButton* b : {close_, export_button_, pause_, stop_, stats_, plot_, help}) buttons->addWidget(b);
  buttons->addStretch();
  auto* left = new QVBoxLayout;
  left->addWidget(calculating_);
  left->addWidget(progress_);
  left->addLayout(grid);
  left->addWidget(box_);
  left->addWidget(method_);
  left->addWidget(trace_);
  left->addWidget(limitTable_);
  left->addWidget(casesCaption_);
  left->addWidget(cases_);
  left->addWidget(summary_);
  auto* boxButtons = new QHBoxLayout;
  boxButtons->addWidget(copySummary_);
  boxButtons->addWidget(saveCases_);
  boxButtons->addStretch();
  left->addLayout(boxButtons);
  left->addWidget(statistics_);
  left->addWidget(advice);
  left->addStretch();
  auto* layout = new QHBoxLayout(this);
  layout->addLayout(left, 1);
  layout->addLayout(buttons);

  // Nothing runs yet, so there is nothing to pause or stop. Calculate enables both buttons and
  // ShowOutcome disables them again.
  pause_->setEnabled(false);
  stop_->setEnabled(false);
  connect(close_, &QPushButton::clicked, this, [this] { done(1); });
  connect(help, &QPushButton::clicked, this, [this] { OpenHelpPage(this, "designpercentileresults.htm"); });
  // Stop goes straight to the worker and changes nothing in the window. The controls come back in
  // ShowOutcome, which also handles a report marked as stopped.
  connect(stop_, &QPushButton::clicked, worker_, &DesignStudyWorker::Stop);
  connect(worker_, &DesignStudyWorker::progressed, this, &DesignResultsWindow::ShowProgress);
  connect(worker_, &DesignStudyWorker::finished, this, &DesignResultsWindow::ShowOutcome);
  connect(pause_, &QPushButton::clicked, this, &DesignResultsWindow::TogglePause);
  connect(stats_, &QPushButton::clicked, this, &DesignResultsWindow::ToggleStats);
  connect(export_button_, &QPushButton::clicked, this, &DesignResultsWindow::Export);
  connect(plot_, &QPushButton::clicked, this, [this] { OpenPlot(); });

  // The calculation starts once the window is on screen.
  QMetaObject::invokeMethod(this, &DesignResultsWindow::Calculate, Qt::QueuedConnection);
}

DesignResultsWindow::~DesignResultsWindow() = default;

bool DesignResultsWindow::Running() const { return worker_->Running(); }

// Returns a reference into report_, valid until the next Calculate or ShowOutcome replaces the
// report. kNoEffects is const as the member is in this const method, so both arms have the same
// type and no temporary copy is made.
const std::vector<LimitEffect>& DesignResultsWindow::LargestEffects() const {
  return report_ ? report_->largest.effects : kNoEffects;
}

const std::vector<LimitEffect>& DesignResultsWindow::SmallestEffects() const {
  return report_ ? report_->smallest.effects : kNoEffects;
}

// Starts the study, or, when called during a run, asks that run to stop and returns without
// starting another.
void DesignResultsWindow::Calculate() {
  if (worker_->Running()) {
    worker_->Stop();
    return;
  }
  // Override cursors form a stack, so this call needs exactly one restore, which ShowOutcome
  // makes. The early return above comes before it and leaves the stack balanced.
  QGuiApplication::setOverrideCursor(Qt::WaitCursor);
  paused_ = false;
  // Clears a pause left from an earlier run, both in the worker and in the button's caption;
  // otherwise the new run could begin paused.
  worker_->SetPaused(false);
  pause_->setText(tr("Pause"));
  calculating_->setEnabled(true);
  pause_->setEnabled(true);
  stop_->setEnabled(true);
  close_->setEnabled(false);
  export_button_->setEnabled(false);
  plot_->setEnabled(false);
  progress_->setValue(0);
  progress_->show();
  completed_ = false;
  finished_ = false;
  firstHalf_ = true;
  // With the report gone, the effect lists are empty and done has no figures to pass on until
  // ShowOutcome stores a new report. The old failure goes too, so that it cannot reach the notes
  // of a later export.
  report_.reset();
  failure_.clear();
  for (QLineEdit* field : {lower_, upper_, covered_}) field->clear();
  method_->clear();
  trace_->clear();
  // A side of one dimension needs no run: its figure shows at once.
  for (const auto& [side, field] :
       {std::pair{&request_.smallest, lower_}, std::pair{&request_.largest, upper_}}) {
    // With `search` set the field stays blank until ShowOutcome, even for one dimension, because
    // the given percentile is then not taken as the answer.
    if (side->calculate && side->dimensions.size() == 1 && !side->search)
      field->setText(Q(DesignPercentileText(side->dimensions.front().percentile)));
  }
  // Comes after the reset, so that nothing the worker reports can be wiped by the lines above.
  worker_->Start(request_);
}

void DesignResultsWindow::ShowProgress(const DesignProgress& report) {
  int progress = report.percent;
  // With both sides the Largest fills the first half of the bar and the Smallest the second.
  if (report.smallest) firstHalf_ = false;
  // Each side reports 0 to 100 of its own work. With both, a Largest side at 40 puts the bar at 20
  // and a Smallest side at 40 puts it at 70. The first report from the Smallest side moves
  // firstHalf_ to false, where it stays until the next Calculate.
  if (mode_ == kCalcBoth) progress = progress / 2 + (firstHalf_ ? 0 : 50);
  progress_->setValue(progress);
  const MonteCarloResult& r = report.figures;
  if (r.method == DesignMethod::Exact) {
    // The text is set even while the label is hidden, so View stats shows the latest figures at
    // once. Both forms have three lines, the height the constructor reserved.
    statistics_->setText(QString::asprintf(
        tr("Percentile = %3.2f,\nerror estimate = %2.2f (exact method),\nno samples, time = %ld").toUtf8().constData(),
        r.percentile,
        r.standardError, static_cast<long>(r.seconds)));
  } else {
    statistics_->setText(QString::asprintf(
        tr("Percentile = %3.2f,\nstandard error = %2.2f,\nsample count = %ld, time = %ld").toUtf8().constData(),
        r.percentile,
        r.standardError, static_cast<long>(r.sampleCount), static_cast<long>(r.seconds)));
  }
}

// Ends a run: puts the controls back, takes over the report or the failure, then refreshes the
// tables and the box in either case, so that a failed run also clears what an earlier one left
// there.
void DesignResultsWindow::ShowOutcome(const StudyOutcome<DesignReport>& outcome) {
  progress_->hide();
  pause_->setEnabled(false);
  stop_->setEnabled(false);
  close_->setEnabled(true);
  export_button_->setEnabled(true);
  calculating_->setEnabled(false);
  paused_ = false;
  if (!outcome) {
    // A request or table the figures cannot come from: the reason stays readable in the statistics line.
    failure_ = outcome.Error().text;
    // report_ stays empty and completed_ stays false after a failure, which keeps the plot button
    // disabled. The blank report serves just to name the design in the trace line.
    const DesignReport blank = BlankDesignReport(request_);
    trace_->setText(Q(blank.TraceLine()));
    ShowFailure(failure_);
  } else {
    // Copied, because the outcome is only borrowed for the length of this call, while the tables,
    // the plot and the export read the report later.
    report_ = *outcome;
    const DesignReport& report = *report_;
    for (const auto& [side, field, figure] : {std::tuple{&report.smallest, lower_, &lowerResult_},
                                              std::tuple{&report.largest, upper_, &upperResult_}}) {
      // A side that finished before a stop keeps its figure; a side that was asked for but cut off
      // reads "stopped"; a side that was not asked for stays blank.
      if (side->done) {
        *figure = static_cast<float>(side->percentile);
        field->setText(Q(DesignPercentileText(side->percentile)));
      } else if (side->calculated && report.stopped) {
        field->setText(tr("stopped"));
      }
    }
    if (report.accommodated) covered_->setText(Q(DesignPercentileText(*report.accommodated)));
    // A stopped study counts as not completed even when one side finished: the plot stays disabled
    // and CalculationEnded passes on false.
    completed_ = !report.stopped;
    QStringList method;
    if (!report.MethodsText().empty()) method << Q(report.MethodsText());
    if (report.stopped) method << kDesignStoppedText;
    method_->setText(method.join("\n"));
    trace_->setText(Q(report.TraceLine()));
    QStringList statistics;
    // At most one line for each side and one for "Stopped", which is three lines before wrapping,
    // the room the label has.
    for (const auto& [user, side] :
         {std::pair{tr("Lower"), &report.smallest}, std::pair{tr("Upper"), &report.largest}}) {
      if (side->done) statistics << SideStatistics(user.toUtf8().constData(), *side);
    }
    if (report.stopped) statistics << tr("Stopped");
    statistics_->setText(statistics.join("\n"));
  }
  // One side must have two dimensions of its own; one dimension on each side is not enough.
  // MostBindingPair likewise takes its two names from a single side.
  const bool pair = request_.smallest.dimensions.size() >= 2 || request_.largest.dimensions.size() >= 2;
  plot_->setEnabled(completed_ && pair);
  // ShowLimitEffects and ShowBox read report_, so they must come after it has been stored.
  ShowLimitEffects();
  ShowBox();
  QGuiApplication::restoreOverrideCursor();
  // Set before the signal, so that a receiver finds the window in its final state. The signal
  // comes last because a receiver may start a new calculation or close the window, and nothing
  // here may then overwrite that.
  finished_ = true;
  emit calculationFinished();
}

void DesignResultsWindow::ShowLimitEffects() {
  // Dropping the rows also deletes their items, so a repeated run starts from an empty table. The
  // Largest side's rows come first, each side in the order of its report.
  limitTable_->setRowCount(0);
  for (const auto& [user, effects] :
       {std::pair{"Largest", &LargestEffects()}, std::pair{"Smallest", &SmallestEffects()}}) {
    for (const LimitEffect& effect : *effects) {
      const int row = limitTable_->rowCount();
      limitTable_->insertRow(row);
      const QString mark = Q(LimitEffectMark(effect));
      QString relaxed;
      if (report_ && report_->box) {
        for (const DesignBoxLimit& limit : report_->box->limits) {
          // The side must match as well as the name, since one dimension can limit both Users: the
          // upper limits belong to the Largest, the others to the Smallest. Without a match, or
          // without a relaxed percentile, the cell stays empty. A gain of 1.2 at the relaxed
          // percentile 97.5 reads "+1.2 to 97.5th".
          if (limit.dimension->name != effect.name || limit.upper != (QString(user) == "Largest")) continue;
          if (limit.relaxedPercentile) {
            relaxed = "+" + Q(FixedText(limit.gain, 1)) + " to " +
                      Q(OrdinalSuffix(FormatPercentile(static_cast<float>(*limit.relaxedPercentile))));
          }
        }
      }
      // The untranslated word is the key that tells the sides apart, here and in the search above;
      // translation happens only for the cell. The order of the cells must follow the headings set
      // in the constructor.
      const QStringList cells = {QString(user) == "Largest" ? tr("Largest") : tr("Smallest"),
                                 Q(effect.name) + (mark.isEmpty() ? "" : "  " + mark),
                                 Q(FormatPercentile(effect.percentile)),
                                 OneDecimal(effect.excludedAlone),
                                 GainText(effect),
                                 relaxed};
      for (int column = 0; column < cells.size(); ++column) {
        auto* item = new QTableWidgetItem(cells[column]);
        if (column >= 2) item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        if (effect.binding) {
          QFont font = item->font();
          font.setBold(true);
          item->setFont(font);
        }
        // The table takes ownership of the item and deletes it with its row.
        limitTable_->setItem(row, column, item);
      }
    }
  }
}

void DesignResultsWindow::ShowBox() {
  // Points into report_, null when there is no report or the report has no box. Three outcomes
  // follow: a box shows its shares, a missing box with a note shows the reason, and otherwise the
  // label is hidden.
  const DesignBoxReport* box = report_ && report_->box ? &*report_->box : nullptr;
  QStringList lines;
  if (box != nullptr) {
    lines << tr("Inside the design's box: %1").arg(Q(box->SharesText()))
          << tr("Left out: %1").arg(Q(box->LeftOutText()));
    // What relaxing each limit buys stands in the limit table, beside its gain if removed.
  } else if (report_ && !report_->boxNote.empty()) {
    lines << tr("The design's box was not computed: %1").arg(Q(report_->boxNote));
  }
  box_->setText(lines.join("\n"));
  box_->setVisible(!lines.isEmpty());

  // clear() removes the items and headings but leaves the number of rows as it was, so the rows
  // have to be dropped separately.
  cases_->clear();
  cases_->setRowCount(0);
  const bool withCases = box != nullptr && !box->cases.empty();
  if (withCases) {
    QStringList headings = {tr("User Group"), tr("Case")};
    for (const Measurement* dimension : box->dimensions) {
      // The heading passes the same unit choice and mass test as the cells below; changing one
      // without the other would put values under the wrong unit.
      headings << QString("%1 [%2]").arg(
          Q(dimension->name), QString::fromLatin1(UnitName(settings_.metricUnits, !dimension->IsMass())));
    }
    cases_->setColumnCount(headings.size());
    cases_->setHorizontalHeaderLabels(headings);
    for (const DesignBoxReport::GroupCases& group : box->cases) {
      for (const BoundaryCase& person : group.set.cases) {
        const int row = cases_->rowCount();
        cases_->insertRow(row);
        QStringList cells = {Q(group.group), Q(person.name)};
        for (std::size_t i = 0; i < box->dimensions.size(); ++i) {
          // The values run parallel to box->dimensions: the same index means the same dimension,
          // so a case needs a value slot for each of them. An empty slot reads "n/a", which keeps
          // a lacking value apart from a measured zero.
          const std::optional<float>& value = person.values[i];
          cells << (value ? Q(FormatMeasurement(*value, settings_.metricUnits, !box->dimensions[i]->IsMass()))
                          : QStringLiteral("n/a"));
        }
        for (int column = 0; column < cells.size(); ++column) {
          auto* item = new QTableWidgetItem(cells[column]);
          if (column >= 2) item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
          cases_->setItem(row, column, item);
        }
      }
    }
    cases_->resizeColumnsToContents();
  }
  casesCaption_->setVisible(withCases);
  cases_->setVisible(withCases);
  saveCases_->setVisible(withCases);
  summary_->setPlainText(box != nullptr ? Q(box->summaryText) : QString());
  summary_->setVisible(box != nullptr);
  copySummary_->setVisible(box != nullptr);
  // The box's lines and cases come after the run: the window grows to hold them, never shrinks.
  if (layout() != nullptr) layout()->activate();
  // Activating the layout first makes the size hint count the widgets just shown or hidden. Width
  // and height are taken separately: a window of 700 by 600 with a hint of 650 by 720 becomes 700
  // by 720.
  resize(size().expandedTo(sizeHint()));
}

void DesignResultsWindow::SaveCases() {
  // The button is hidden when there are no cases, but the method checks for itself, as the lines
  // below dereference the report and its box.
  if (!report_ || !report_->box || report_->box->cases.empty()) return;
  const DesignBoxReport& box = *report_->box;
  std::vector<NamedCaseSet> groups;
  // Each entry points at a set inside report_, so the loop must go by reference; the address of a
  // loop copy would dangle. The text is built before the dialog opens, and nothing after that
  // reads the report.
  for (const DesignBoxReport::GroupCases& group : box.cases) groups.push_back({group.group, &group.set});
  const QByteArray csv =
      QByteArray::fromStdString(BoundaryCasesCsv(groups, box.dimensions, settings_.metricUnits));
  FileDialogData data;
  data.filter = tr("Comma separated values (*.csv)|*.csv|");
  data.defaultExtension = "csv";
  data.purpose = "cases";
  OverrideSaveDialog dialog(this, data, tr("Save the boundary cases as"));
  if (!dialog.Execute()) return;
  // Through a temporary file in the same folder: an old file stays whole until the new one is complete.
  QSaveFile file(data.fileName);
  // The tests run in order and stop at the first failure, so commit replaces the old file only
  // after every byte was accepted. A QSaveFile destroyed without a commit discards its temporary
  // file.
  if (!file.open(QIODevice::WriteOnly) || file.write(csv) != csv.size() || !file.commit()) {
    QMessageBox::warning(
        this, tr("Save the boundary cases"),
        tr("Cannot save the boundary cases to %1: %2").arg(data.fileName, file.errorString()));
  }
}

// Gathers what a plot needs, from the report when there is one and otherwise from the request. The
// groups are passed as plain pointers, so the populations must outlive any plot window made from
// this source.
DesignPlotSource DesignResultsWindow::PlotSource() const {
  DesignPlotSource source;
  source.smallList = report_ ? report_->smallest.dimensions : request_.smallest.dimensions;
  source.largeList = report_ ? report_->largest.dimensions : request_.largest.dimensions;
  source.smallestGroup = request_.smallest.group;
  source.largestGroup = request_.largest.group;
  source.metric = settings_.metricUnits;
  // Shared, because the function that captures the model must be copyable, as std::function
  // requires. The model lives as long as any copy of the source, even after this method has
  // returned.
  auto model =
      std::make_shared<MonteCarloModel>(request_.largest.table, request_.systemFolder, request_.parameters);
  source.correlation = [model](const std::string& a, const std::string& b) {
    double value = 0.0;
    // A pair for which the model finds no coefficient counts as 0, so the plot treats it as
    // uncorrelated.
    return model->Coefficient(a, b, value) ? value : 0.0;
  };
  // A second model is made only when the Smallest User names a table of its own. Otherwise the
  // function stays unset, which tells the plot to use the design's table for both.
  if (request_.smallest.table != request_.largest.table && !request_.smallest.table.empty()) {
    auto own = std::make_shared<MonteCarloModel>(request_.smallest.table, request_.systemFolder,
                                                 request_.parameters);
    source.smallestCorrelation = [own](const std::string& a, const std::string& b) {
      double value = 0.0;
      return own->Coefficient(a, b, value) ? value : 0.0;
    };
  }
  source.firstPair = MostBindingPair(LargestEffects(), SmallestEffects());
  if (report_) {
    source.box = report_->box;
    source.smallestGroupName = report_->smallest.group;
    source.largestGroupName = report_->largest.group;
  }
  return source;
}

// Gives null while the plot button is disabled. The window deletes itself when closed, so the
// pointer is not the caller's to delete and must not be used after that. Each call opens another
// window with its own source.
DesignPlotWindow* DesignResultsWindow::OpenPlot() {
  if (!plot_->isEnabled()) return nullptr;
  auto* window = new DesignPlotWindow(this, PlotSource());
  window->setAttribute(Qt::WA_DeleteOnClose);
  window->show();
  return window;
}

void DesignResultsWindow::ShowFailure(const std::string& reason) {
  Beep();
  statistics_->setText(Q(reason));
  // A long reason wraps at the window's width, and the line grows to hold all of it.
  const int needed = statistics_->heightForWidth(statistics_->width());
  // The height only grows here; a short reason leaves the room reserved by the constructor
  // untouched.
  if (needed > statistics_->height()) statistics_->setFixedHeight(needed);
  statistics_->show();
  // Shown by code and not by the button, so the caption is changed here too; the next click then
  // hides the line.
  stats_->setText(tr("Hide stats"));
}

void DesignResultsWindow::TogglePause() {
  // The caption names what the next click does: "Restart" while paused, "Pause" while running.
  paused_ = !paused_;
  worker_->SetPaused(paused_);
  pause_->setText(paused_ ? tr("Restart") : tr("Pause"));
}

void DesignResultsWindow::ToggleStats() {
  // isHidden tells whether the label itself was hidden. isVisible would also be false while the
  // whole window is not on screen, and the toggle would then go the wrong way.
  const bool show = statistics_->isHidden();
  statistics_->setVisible(show);
  stats_->setText(show ? tr("Hide stats") : tr("View stats"));
}

DesignRecord DesignResultsWindow::MakeRecord() const {
  // From the report's figures; a failed study names its design and why it has no figures.
  DesignRecord record = DesignExportRecord(report_ ? *report_ : BlankDesignReport(request_));
  // The reason goes in before the last note: notes A, B become A, "Failed: ...", B. The list must
  // hold at least one note, as end() - 1 is no valid position in an empty one.
  if (!report_ && !failure_.empty()) record.notes.insert(record.notes.end() - 1, "Failed: " + failure_);
  if (plot_->isEnabled()) {
    const DesignPlotSource source = PlotSource();
    if (source.firstPair.size() >= 2) {
      // The picture shows the pair chosen by MostBindingPair, not what the user picked in an open
      // plot window, and has the fixed size of that window's own exports. Without two names, or
      // when a group lacks data, the record goes out without a picture.
      if (const auto plot = PlotOf(source, source.firstPair[0], source.firstPair[1])) {
        const QImage image = DesignPlotPainter(*plot).Render(
            QSize(DesignPlotWindow::kPictureWidth, DesignPlotWindow::kPictureHeight));
        record.picture = std::make_shared<DibImage>(DibFromImage(image));
      }
    }
  }
  return record;
}

void DesignResultsWindow::Export() {
  if (Running()) return;
  const ExportOptions& options = settings_.exportOptions;
  // An export that does not go to a file always asks for the illustration; one to a file does so
  // only when its format has the kFormatIllustrations bit.
  const bool withIllustration = !options.toFile || (options.format & kFormatIllustrations) != 0;
  // The export runs while the window is still open and can serve as the parent of any dialog.
  // Without an export function the button just closes the window.
  if (export_) export_(this, MakeRecord(), withIllustration);
  done(1);
}

void DesignResultsWindow::closeEvent(QCloseEvent* event) {
  // The event is refused here, before the base class can act on it. done has the same check for
  // the ways of closing that send no close event, such as Escape.
  if (Running()) {
    event->ignore();
    return;
  }
  DialogBase::closeEvent(event);
}

void DesignResultsWindow::done(int result) {
  // Escape and the title bar's close wait for the calculation to end.
  if (Running()) return;
  DialogBase::done(result);
  // done can be called again after the window has closed; the flag makes sure that
  // CalculationEnded goes out once.
  if (notified_) return;
  notified_ = true;
  CalcEndRecord record;
  record.completed = completed_;
  // The figures of the report, as the fields show them; nothing for a side the study did not finish.
  const auto shown = [this](const DesignSideReport DesignReport::*side) {
    return report_ && ((*report_).*side).done ? DesignPercentileText(((*report_).*side).percentile)
                                              : std::string();
  };
  record.lowerText = shown(&DesignReport::smallest);
  record.upperText = shown(&DesignReport::largest);
  // Whether a side has a result is told by its text, not by this number: ShowOutcome writes the
  // number only for a side that is done.
  record.lowerResult = lowerResult_;
  record.upperResult = upperResult_;
  record.mode = mode_;
  emit CalculationEnded(record);
}

}  // namespace quendalrix::ui

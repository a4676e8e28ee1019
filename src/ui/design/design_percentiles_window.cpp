/*
 * Lets a user name the key dimensions of a design for its smallest and largest users, checks their
 * percentiles, then either searches for the Auto percentiles on a worker or opens a results window
 * for the people percentiles. One set of slot widgets serves both sides: SaveSide copies the
 * widgets into names_, percentiles_ and refused_, and ShowSide copies the arrays back. In
 * percentiles_ a negative value means Auto and 0 means none. Validate starts by reading the
 * widgets, so an edit made in the arrays has to be shown before it runs. Calculate locks the
 * controls, and ShowSearchOutcome or CalcEnd unlocks them. Closing the window writes slots and
 * targets to the settings.
 */
#include "ui/design/design_percentiles_window.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTabBar>
#include <QVBoxLayout>
#include <algorithm>

#include "core/base/engine_error.h"
#include "core/data/measurement.h"
#include "core/data/measurement_format.h"
#include "core/data/monte_carlo_matrix.h"
#include "core/data/number_input.h"
#include "core/data/people_data.h"
#include "core/data/percentile_table.h"
#include "core/data/population.h"
#include "core/design/design_results.h"
#include "core/formats/scrambled_line_reader.h"
#include "core/settings/monte_carlo_settings.h"
#include "core/settings/settings.h"
#include "ui/common/beep.h"
#include "ui/common/control_id.h"
#include "ui/common/help_page.h"
#include "ui/common/percentile_box.h"
#include "ui/design/design_parameters_dialog.h"
#include "ui/design/design_results_window.h"
#include "ui/design/design_study_worker.h"

namespace quendalrix::ui {

namespace {

// The kFirst ids are bases to which the slot index is added: with five slots the buttons take 151
// to 155, the names 1101 to 1105 and the percentile boxes 1001 to 1005. More slots must not run
// into the other ids, such as kCombined at 1010.
constexpr int kTabs = 101, kFirstButton = 151, kFirstName = 1101, kFirstPercentile = 1001, kAdjust = 105;
constexpr int kTargetSmall = 104, kTargetLarge = 108, kCalcSmall = 112, kCalcLarge = 109, kUpdate = 111;
constexpr int kCalculate = 1, kClose = 2, kAdvanced = 102, kHelp = 9, kHowTo = 103, kMessages = 150;
constexpr int kProgress = 1234, kCombined = 1010, kCombinedLabel = 543;

// Compared with the text of the percentile boxes, so it must stay equal to the "Auto" entries put
// in their lists; neither is translated.
const QString kAuto = "Auto";
// A single space, not an empty string: ShowSide adds it as a list entry and recognises that entry
// again by this text.
const QString kBlank = " ";

QString Q(const std::string& text) { return QString::fromStdString(text); }

// Reads at most the first 255 characters and takes the number they start with. It does not judge
// the text; callers use TypedPercentileProblem for that.
float NumberIn(const QString& text) {
  return static_cast<float>(ParseLeadingNumber(text.left(255).toStdString()));
}

}  // namespace

// Builds the widgets, connects them and only then calls SetUp, which fills them. The widgets and
// the worker are children of this window, so Qt deletes them with it.
DesignPercentilesWindow::DesignPercentilesWindow(QWidget* parent, QObject* mainWindow, Settings& settings,
                                                 bool designMode, bool infant, ResultExport resultExport,
                                                 std::optional<std::int32_t> seed)
    : DialogBase(parent, kPlaceCentred),
      settings_(settings),
      mainWindow_(mainWindow),
      designMode_(designMode),
      infant_(infant),
      export_(std::move(resultExport)),
      seed_(seed),
      worker_(new DesignStudyWorker(this)) {
  setObjectName("monteCarloDialog");
  setWindowTitle(tr("Design Percentiles"));

  for (int i = 0; i < 3; ++i) {
    explanations_[i] = new QLabel(this);
    explanations_[i]->setObjectName(QString("explanation%1").arg(i + 1));
    explanations_[i]->setWordWrap(true);
    SetControlId(explanations_[i], 301 + i);
  }
  explanations_[0]->setText(
      tr("This facility calculates the People Percentiles of a design, from the Dimension "
         "Percentiles of its key dimensions."));
  explanations_[1]->setText(
      tr("A design that fits a percentile in each of several dimensions fits fewer people "
         "than that percentile.  SEE HELP FOR AN EXPLANATION >>\nWhat to do: "));
  explanations_[2]->setText(
      tr("Set Largest or Smallest User, then select up to 5 key dimensions which will matter "
         "for fit among users of that size extreme, and give each its Dimension Percentile.  "
         "Then repeat for the other User if required."));

  tabs_ = new QTabBar(this);
  tabs_->setObjectName("sideTabs");
  tabs_->addTab(tr("Smallest User"));
  tabs_->addTab(tr("Largest User"));
  SetControlId(tabs_, kTabs);

  auto button = [this](int id, const QString& text, const QString& name) {
    auto* b = new QPushButton(text, this);
    b->setObjectName(name);
    // Auto-default buttons in a dialog are pressed by Enter; without this, Enter in a percentile
    // field could start a calculation or close the window.
    b->setAutoDefault(false);
    SetControlId(b, id);
    return b;
  };
  // Auto stands at both ends of the full percentile list, so it is near whichever extreme the list
  // is scrolled to. ShowSide may put a blank entry after the last one.
  std::vector<std::string> slotEntries = {"Auto"};
  for (const std::string& entry : FullPercentileList()) slotEntries.push_back(entry);
  slotEntries.push_back("Auto");
  auto* slotsGrid = new QGridLayout;
  for (int slot = 0; slot < kSlots; ++slot) {
    slotButtons_[slot] = button(kFirstButton + slot, tr("Select..."), QString("slotButton%1").arg(slot + 1));
    // The captions listed are those ShowSide switches between; the same goes for Calculate and
    // Cancel below, whose captions change as work starts and ends.
    FitButtonCaptions(slotButtons_[slot], {tr("Select..."), tr("Clear")});
    slotNames_[slot] = new QLineEdit(this);
    slotNames_[slot]->setObjectName(QString("slotName%1").arg(slot + 1));
    slotNames_[slot]->setReadOnly(true);
    slotNames_[slot]->setFocusPolicy(Qt::ClickFocus);
    SetControlId(slotNames_[slot], kFirstName + slot);
    slotPercentiles_[slot] = NewPercentileBox(this, "", kFirstPercentile + slot, slotEntries);
    slotPercentiles_[slot]->setObjectName(QString("slotPercentile%1").arg(slot + 1));
    slotPercentiles_[slot]->setMinimumWidth(90);
    slotsGrid->addWidget(slotButtons_[slot], slot, 0);
    slotsGrid->addWidget(slotNames_[slot], slot, 1);
    slotsGrid->addWidget(slotPercentiles_[slot], slot, 2);
    connect(slotButtons_[slot], &QPushButton::clicked, this, [this, slot] { SlotButtonClicked(slot); });
    // textEdited and activated are sent for the user's typing and picks, not for setEditText, so
    // filling the boxes in ShowSide does not come back as an edit.
    connect(slotPercentiles_[slot]->lineEdit(), &QLineEdit::textEdited, this,
            [this, slot] { SlotPercentileChanged(slot, false); });
    connect(slotPercentiles_[slot], &QComboBox::activated, this,
            [this, slot] { SlotPercentileChanged(slot, true); });
  }
  slotsGrid->setColumnStretch(1, 1);

  adjust_ = new QCheckBox(tr("Adjust 'Auto' dimension %iles to make this a"), this);
  adjust_->setObjectName("adjustAuto");
  SetControlId(adjust_, kAdjust);
  targetSmall_ = NewPercentileBox(this, "targetSmallest", kTargetSmall, SmallPercentileList());
  targetLarge_ = NewPercentileBox(this, "targetLargest", kTargetLarge, LargePercentileList());
  calcSmall_ = new QCheckBox(tr("Calculate Smallest"), this);
  calcSmall_->setObjectName("calculateSmallest");
  calcSmall_->setChecked(true);
  SetControlId(calcSmall_, kCalcSmall);
  calcLarge_ = new QCheckBox(tr("Calculate Largest"), this);
  calcLarge_->setObjectName("calculateLargest");
  calcLarge_->setChecked(true);
  SetControlId(calcLarge_, kCalcLarge);
  update_ = new QCheckBox(tr("Update Settings to AUTO %iles"), this);
  update_->setObjectName("updateSettings");
  SetControlId(update_, kUpdate);

  calculate_ = button(kCalculate, tr("Calculate..."), "calculateButton");
  FitButtonCaptions(calculate_, {tr("Calculate..."), tr("Cancel calculation"), tr("Complete")});
  close_ = button(kClose, tr("&Cancel"), "closeButton");
  FitButtonCaptions(close_, {tr("&Cancel"), tr("&Close")});
  advanced_ = button(kAdvanced, tr("Advanced ..."), "advancedButton");
  help_ = button(kHelp, tr("Help"), "helpButton");
  howTo_ = button(kHowTo, tr("How to Select"), "howToSelectButton");

  messages_ = new QPlainTextEdit(this);
  messages_->setObjectName("messages");
  messages_->setReadOnly(true);
  messages_->setMaximumHeight(90);
  SetControlId(messages_, kMessages);
  progress_ = new QProgressBar(this);
  progress_->setObjectName("progressBar");
  progress_->setRange(0, 100);
  progress_->setValue(0);
  progress_->setFormat("%p%");
  progress_->hide();
  KeepRoomWhenHidden(progress_);
  SetControlId(progress_, kProgress);
  combined_ = new QLineEdit(this);
  combined_->setObjectName("combinedPercentile");
  combined_->setReadOnly(true);
  combined_->setMaximumWidth(90);
  combined_->hide();
  SetControlId(combined_, kCombined);
  combinedLabel_ = new QLabel(tr("Combined percentile:"), this);
  combinedLabel_->setObjectName("combinedLabel");
  combinedLabel_->hide();
  SetControlId(combinedLabel_, kCombinedLabel);
  KeepRoomWhenHidden(combined_);
  KeepRoomWhenHidden(combinedLabel_);

  // The row reads as one sentence around its two fields, for example "Adjust 'Auto' dimension
  // %iles to make this a 5 to 95 %ile Design".
  auto* targetRow = new QHBoxLayout;
  targetRow->addWidget(adjust_);
  targetRow->addWidget(targetSmall_);
  targetRow->addWidget(new QLabel(tr("to"), this));
  targetRow->addWidget(targetLarge_);
  targetRow->addWidget(new QLabel(tr("%ile Design"), this));
  targetRow->addStretch();
  auto* checks = new QHBoxLayout;
  checks->addWidget(calcSmall_);
  checks->addWidget(calcLarge_);
  checks->addWidget(update_);
  checks->addStretch();
  auto* combinedRow = new QHBoxLayout;
  combinedRow->addWidget(combinedLabel_);
  combinedRow->addWidget(combined_);
  combinedRow->addStretch();
  auto* buttons = new QHBoxLayout;
  for (QPushButton* b : {calculate_, close_, advanced_, help_, howTo_}) buttons->addWidget(b);

  auto* layout = new QVBoxLayout(this);
  for (QLabel* text : explanations_) layout->addWidget(text);
  layout->addWidget(tabs_);
  layout->addLayout(slotsGrid);
  layout->addLayout(combinedRow);
  layout->addLayout(targetRow);
  layout->addLayout(checks);
  layout->addWidget(new QLabel(tr("Messages:"), this));
  layout->addWidget(messages_);
  layout->addWidget(progress_);
  layout->addLayout(buttons);
  // Never narrower than its controls need, whatever the font; the message line gives the usual width.
  layout->setSizeConstraint(QLayout::SetMinimumSize);
  messages_->setMinimumWidth(540);

  connect(tabs_, &QTabBar::currentChanged, this, [this](int index) {
    if (updating_) return;
    // The widgets still hold the side being left, so they are saved under the old shownSide_
    // before it changes. The other way round, one side's slots would overwrite the other's.
    SaveSide(shownSide_);
    shownSide_ = index == kLargest ? kLargest : kSmallest;
    ShowSide(shownSide_);
    // Advanced is disabled only while SetControlsEnabled has locked the window, so it tells here
    // whether a calculation is under way; the targets must not be enabled during one.
    if (advanced_->isEnabled()) EnableTargets();
    // A visible combined percentile means the last calculation still matches the slots, so the
    // text of the side now shown replaces the other's.
    if (combined_->isVisible()) combined_->setText(resultTexts_[shownSide_]);
  });
  connect(targetSmall_->lineEdit(), &QLineEdit::textEdited, this, [this] { TargetChanged(targetSmall_); });
  connect(targetSmall_, &QComboBox::activated, this, [this] { TargetChanged(targetSmall_); });
  connect(targetLarge_->lineEdit(), &QLineEdit::textEdited, this, [this] { TargetChanged(targetLarge_); });
  connect(targetLarge_, &QComboBox::activated, this, [this] { TargetChanged(targetLarge_); });
  connect(adjust_, &QCheckBox::clicked, this, &DesignPercentilesWindow::AdjustClicked);
  // Validate has the last word on these boxes: a tick on an invalid side is taken out again, while
  // unticking a valid side stands.
  for (QCheckBox* box : {calcSmall_, calcLarge_}) {
    connect(box, &QCheckBox::clicked, this, [this] {
      EnableTargets();
      Validate();
    });
  }
  // One button starts and cancels: Calculate asks the worker whether it is running to tell the two
  // apart.
  connect(calculate_, &QPushButton::clicked, this, &DesignPercentilesWindow::Calculate);
  connect(worker_, &DesignStudyWorker::progressed, this, &DesignPercentilesWindow::ShowSearchProgress);
  connect(worker_, &DesignStudyWorker::finished, this, &DesignPercentilesWindow::ShowSearchOutcome);
  // Goes through the overridden done(), so the slots are written to the settings whether the
  // button reads Cancel or Close.
  connect(close_, &QPushButton::clicked, this, [this] { done(2); });
  // The page edits settings_ directly. A search reads the parameters from there when it starts, so
  // changes count from the next search on; model_ keeps those it was built with, and serves here
  // only for names and notices.
  connect(advanced_, &QPushButton::clicked, this, [this] {
    DesignParametersDialog page(this, settings_);
    page.exec();
  });
  connect(help_, &QPushButton::clicked, this, [this] { OpenHelpPage(this, "designpercentiles.htm"); });
  connect(howTo_, &QPushButton::clicked, this, [this] { OpenHelpPage(this, "selectingdims.htm"); });

  SetUp();
}

DesignPercentilesWindow::~DesignPercentilesWindow() = default;

int DesignPercentilesWindow::Run() { return RunModal(); }

// Fills the window for one of its two modes. Design mode puts the current dimension in the first
// slot of both sides; automatic mode restores the saved slots and targets. The correlation table
// is chosen by the largest side's population for both sides, with the default file when there is
// none.
void DesignPercentilesWindow::SetUp() {
  const Population* largestGroup = settings_.LargestSide(infant_).population;
  const std::string table =
      largestGroup != nullptr ? DefaultCorrelationFile(*largestGroup) : std::string(kDefaultCorrelationFile);
  const MonteCarloParameters parameters = settings_.DesignParameters();
  model_ = std::make_unique<MonteCarloModel>(table, settings_.SystemFolder(), parameters);
  const float smallest = settings_.SmallestSide(infant_).percentile;
  const float largest = settings_.LargestSide(infant_).percentile;

  if (designMode_) {
    percentiles_[kSmallest][0] = smallest;
    percentiles_[kLargest][0] = largest;
    std::vector<std::string> available;
    // A table that cannot be used has no names to offer; the reader's reason goes on the message line.
    try {
      // Reading the table may throw. The list then stays empty, the current dimension is not found
      // in it, and the message asking for another pick follows the reader's reason.
      model_->Table();
      model_->ListDimensionNames(available);
    } catch (const EngineError& error) {
      AppendMessage(Q(error.what()));
    }
    const std::optional<std::string>& current = settings_.DimensionName();
    if (current && std::find(available.begin(), available.end(), *current) != available.end()) {
      names_[kSmallest][0] = names_[kLargest][0] = *current;
    } else {
      AppendMessage(
          tr("No correlation data are available for this current dimension\r\n"
             "Please click Select to pick an available dimension."));
    }
    targetSmall_->setEnabled(false);
    targetLarge_->setEnabled(false);
    targetLarge_->setEditText(Q(FormatPercentile(largest)));
    targetSmall_->setEditText(Q(FormatPercentile(smallest)));
    update_->setEnabled(false);
  } else {
    const MonteCarloSettings& saved = settings_.MonteCarloFor(infant_);
    // If the sides no longer match those the slots were saved with, each saved percentile is
    // turned back to Auto: a saved 97.5 becomes -1. With unchanged sides it stays 97.5, and only a
    // negative one becomes -1.
    const bool changed = saved.SidesChanged(settings_);
    bool anyAuto = false;
    const std::array<int, 2> counts = {saved.smallestCount, saved.largestCount};
    for (int side : {kSmallest, kLargest}) {
      const int row = side == kSmallest ? kSmallestRow : kLargestRow;
      // The count comes from the settings, so it is held to the size of the arrays: -1 gives no
      // slots and 7 gives five.
      const int count = std::clamp(counts[side], 0, kSlots);
      for (int slot = 0; slot < count; ++slot) {
        names_[side][slot] = saved.dimensionNames[row][slot];
        const float percentile = saved.dimensionPercentiles[row][slot];
        percentiles_[side][slot] = changed || percentile < 0.0f ? -1.0f : percentile;
        if (!names_[side][slot].empty() && percentiles_[side][slot] < 0.0f) anyAuto = true;
      }
    }
    // setChecked does not send clicked, so AdjustClicked does not run; it would turn every
    // restored percentile into Auto.
    adjust_->setChecked(anyAuto);
    // A negative saved target means none was kept, and the side's own percentile is offered
    // instead.
    targetSmall_->setEditText(Q(FormatPercentile(saved.targetFrom >= 0.0f ? saved.targetFrom : smallest)));
    targetLarge_->setEditText(Q(FormatPercentile(saved.targetTo >= 0.0f ? saved.targetTo : largest)));
    explanations_[0]->setText(
        tr("This facility sets Dimension Percentiles AUTOMATICALLY, to fit your People Percentile target."));
    // A label breaks the line at the newline alone.
    explanations_[1]->setText(tr("In order to fit the proportion of Users that you intend, you need to "
                                 "specify Dimension Percentiles "
                                 "that are more extreme than the Design Percentiles.  SEE HELP FOR AN "
                                 "EXPLANATION >>\n\rWhat to do: ")
                                  .remove('\r'));
    explanations_[2]->setText(
        tr("Set Largest or Smallest User, then select up to 5 key dimensions which will matter for fit and "
           "usability among users of that size extreme (not all dimensions are available for this process).  "
           "Then repeat for the other User if required.  You can specify a constrained percentile if "
           "necessary."));
    setWindowTitle(tr("Automatic Dimension Percentiles"));
    update_->setChecked(true);
    update_->setEnabled(anyAuto);
  }
  // What reading the table noticed but could use, once, on the message line.
  for (const Notice& notice : model_->TableNotices()) AppendMessage(Q(notice.caption + ": " + notice.text));
  AppendMessage(tr("Correlation file being used is: %1").arg(Q(DescriptionOfTable(settings_.SystemFolder(), table))));
  // Holds everything written so far, not just the file line: table errors and notices are
  // included. Validate rebuilds the message field and ends it with this text, so they survive
  // later edits.
  correlationLine_ = messages_->toPlainText();
  calculate_->setEnabled(false);
  // Must come before Validate, which first saves the widgets into the arrays. With the slots not
  // yet shown, it would replace the smallest side just loaded with empty names.
  ShowSide(kSmallest);
  EnableTargets();
  Validate();
}

// Adds a line below the text already there, without an empty first line when the field is empty.
void DesignPercentilesWindow::AppendMessage(const QString& text) {
  const QString held = messages_->toPlainText();
  messages_->setPlainText(held.isEmpty() ? text : held + "\n" + text);
}

int DesignPercentilesWindow::ShownSide() const { return shownSide_; }

// The percentile set for this side's user group. It is the starting value of a newly picked
// dimension when nothing is adjusted, and replaces Auto in design mode when adjusting is switched
// off.
float DesignPercentilesWindow::GroupPercentile(int side) const {
  return side == kSmallest ? settings_.SmallestSide(infant_).percentile
                           : settings_.LargestSide(infant_).percentile;
}

// Parsed from the text as it stands, even when that is no percentile; Validate and WriteBack test
// the text separately.
float DesignPercentilesWindow::Target(int side) const {
  return NumberIn((side == kSmallest ? targetSmall_ : targetLarge_)->currentText());
}

// Copies the slot widgets into the arrays of the given side, which must be the side they show.
// Auto is stored as -1, an unnamed slot as 0 and a valid text as its number.
void DesignPercentilesWindow::SaveSide(int side) {
  for (int slot = 0; slot < kSlots; ++slot) {
    const QString name = slotNames_[slot]->text();
    const QString text = slotPercentiles_[slot]->currentText();
    names_[side][slot] = name.toStdString();
    // Cleared first for every slot, so a text that has been put right, or a slot that has been
    // emptied, no longer blocks the side.
    refused_[side][slot].reset();
    if (name.isEmpty() || name == kBlank) {
      percentiles_[side][slot] = 0.0f;
    } else if (text == kAuto) {
      percentiles_[side][slot] = -1.0f;
    } else if (TypedPercentileProblem(text.toStdString()).empty()) {
      percentiles_[side][slot] = NumberIn(text);
    } else {
      // Kept as typed; the percentile before it stays until the text is put right.
      refused_[side][slot] = text;
    }
  }
}

// Copies one side's arrays into the slot widgets, the reverse of SaveSide. While updating_ is set,
// the tab and percentile handlers return at once, so half-filled widgets are not saved back.
void DesignPercentilesWindow::ShowSide(int side) {
  updating_ = true;
  for (int slot = 0; slot < kSlots; ++slot) {
    const std::string& name = names_[side][slot];
    QComboBox* box = slotPercentiles_[slot];
    // The blank entry is only ever the last one, so looking there is enough to add it once for an
    // unnamed slot and to remove it once the slot has a name.
    const bool endsBlank = box->count() > 0 && box->itemText(box->count() - 1) == kBlank;
    slotNames_[slot]->setText(Q(name));
    slotNames_[slot]->setCursorPosition(0);
    // Without a main window to pick on (opened over the settings sheet), empty slots stay empty.
    slotButtons_[slot]->setEnabled(!name.empty() || (mainWindow_ != nullptr && tabs_->isEnabled()));
    if (name.empty()) {
      slotButtons_[slot]->setText(tr("Select..."));
      if (!endsBlank) box->addItem(kBlank);
    } else {
      slotButtons_[slot]->setText(tr("Clear"));
      if (endsBlank) box->removeItem(box->count() - 1);
    }
    const float percentile = percentiles_[side][slot];
    // A refused text is shown again as it was typed instead of the older percentile still held
    // beside it; otherwise the next SaveSide would take that older value as the user's entry.
    if (!name.empty() && refused_[side][slot]) {
      box->setEditText(*refused_[side][slot]);
      continue;
    }
    // The order of the tests carries the coding: 0 or no name gives the blank, -1 gives Auto, and
    // 97.5 gives its formatted number.
    box->setEditText(name.empty() || percentile == 0.0f ? kBlank
                     : percentile < 0.0f                ? kAuto
                                                        : Q(FormatPercentile(percentile)));
  }
  updating_ = false;
}

// Unnamed slots are left out, so a position in the list is not a slot number; ShowSearchOutcome
// finds the slots again by name. The entries point to the dimensions FindDimension returns and do
// not copy them. The caller must expect an EngineError.
std::vector<MonteCarloDimension> DesignPercentilesWindow::BuildList(int side) {
  std::vector<MonteCarloDimension> list;
  for (int slot = 0; slot < kSlots; ++slot) {
    const std::string& name = names_[side][slot];
    if (name.empty()) continue;
    list.push_back({percentiles_[side][slot], &settings_.Data(infant_).FindDimension(name)});
  }
  return list;
}

// Run after every edit. It saves the shown side, checks both, and settles the messages, the two
// Calculate ticks and the Calculate button. It also hides the combined percentile, since an edit
// makes the last result out of date.
void DesignPercentilesWindow::Validate() {
  SaveSide(shownSide_);
  const bool adjust = adjust_->isChecked();
  QString messages;
  std::array<bool, 2> valid{};
  for (int side : {kSmallest, kLargest}) {
    std::vector<MonteCarloDimension> named;
    for (int slot = 0; slot < kSlots; ++slot) {
      // The check gets only the percentiles of the named slots; the measurement is left null here,
      // unlike in BuildList.
      if (!names_[side][slot].empty()) named.push_back({percentiles_[side][slot], nullptr});
    }
    const DesignSideCheck check = CheckDesignSide(named, adjust, Target(side), side == kSmallest);
    valid[side] = check.valid;
    // A typed text that is no percentile is named first: nothing is calculated from it.
    for (int slot = 0; slot < kSlots; ++slot) {
      if (names_[side][slot].empty() || !refused_[side][slot]) continue;
      messages += Q(names_[side][slot]) + ": " +
                  Q(TypedPercentileProblem(refused_[side][slot]->toStdString())) + "\r\n";
      valid[side] = false;
    }
    // The targets matter only to a search, so their text can make a side invalid only while
    // adjusting is on.
    if (adjust) {
      const QString target = (side == kSmallest ? targetSmall_ : targetLarge_)->currentText();
      const std::string problem = TypedPercentileProblem(target.toStdString());
      if (!problem.empty()) {
        messages +=
            (side == kSmallest ? tr("Smallest User target: %1") : tr("Largest User target: %1")).arg(Q(problem)) + "\r\n";
        valid[side] = false;
      }
    }
    messages += Q(check.messages);
    QCheckBox* box = side == kSmallest ? calcSmall_ : calcLarge_;
    // An invalid side is always unticked, and one that has just become valid is ticked. A side
    // that was valid before and still is keeps the user's choice, so an unticked side is not
    // ticked again by each edit.
    if (valid[side] != lastValid_[side] || !valid[side]) box->setChecked(valid[side]);
    lastValid_[side] = valid[side];
  }
  // Bit 1 is the smallest side and bit 2 the largest: if only the largest is valid this is 2, with
  // both it is 3. Calculate picks its mode from these bits.
  sidesValid_ = (valid[kSmallest] ? 1 : 0) | (valid[kLargest] ? 2 : 0);
  // The table in use stays on the line under the messages.
  messages.replace("\r\n", "\n");
  messages_->setPlainText(sidesValid_ == 3 ? correlationLine_ : messages + correlationLine_);
  calculate_->setEnabled((calcSmall_->isChecked() && valid[kSmallest]) ||
                         (calcLarge_->isChecked() && valid[kLargest]));
  EnableTargets();
  // Brings the caption back from "Complete", so an edit after a finished search makes a new
  // calculation possible.
  calculate_->setText(tr("Calculate..."));
  combined_->hide();
  combinedLabel_->hide();
}

void DesignPercentilesWindow::EnableTargets() {
  targetSmall_->setEnabled(adjust_->isChecked());
  targetLarge_->setEnabled(adjust_->isChecked());
}

// Keeps the adjust tick in step with the slots: choosing Auto sets it, and it is cleared when no
// named slot on either side is Auto. If the largest side still has an Auto slot, typing 5 on the
// smallest side leaves it ticked. A refused text typed over Auto also leaves it, because SaveSide
// keeps the earlier -1.
void DesignPercentilesWindow::SlotPercentileChanged(int slot, bool /*picked*/) {
  if (updating_) return;
  QComboBox* box = slotPercentiles_[slot];
  SaveSide(shownSide_);
  if (box->currentText() == kAuto) {
    adjust_->setChecked(true);
  } else {
    bool anyAuto = false;
    for (int side : {kSmallest, kLargest}) {
      for (int i = 0; i < kSlots; ++i) anyAuto |= !names_[side][i].empty() && percentiles_[side][i] < 0.0f;
    }
    if (!anyAuto) adjust_->setChecked(false);
  }
  Validate();
}

void DesignPercentilesWindow::TargetChanged(QComboBox* /*box*/) {
  // The text stays as typed; validation says when it is no percentile.
  Validate();
}

// Ticking turns every named slot on both sides into Auto and drops the percentiles given before.
// Unticking gives Auto slots the group's percentile in design mode; in automatic mode they stay
// Auto.
void DesignPercentilesWindow::AdjustClicked() {
  SaveSide(shownSide_);
  if (adjust_->isChecked()) {
    for (int side : {kSmallest, kLargest}) {
      for (int slot = 0; slot < kSlots; ++slot) {
        if (!names_[side][slot].empty()) percentiles_[side][slot] = -1.0f;
        refused_[side][slot].reset();
      }
    }
    update_->setEnabled(true);
  } else {
    update_->setEnabled(false);
    if (designMode_) {
      for (int side : {kSmallest, kLargest}) {
        for (int slot = 0; slot < kSlots; ++slot) {
          if (percentiles_[side][slot] < 0.0f) percentiles_[side][slot] = GroupPercentile(side);
        }
      }
    }
  }
  // The arrays were changed behind the widgets, so they are shown first; Validate would otherwise
  // save the old texts over the new values.
  ShowSide(shownSide_);
  Validate();
}

// Clears a named slot, or asks the main window to let the user pick a dimension for an empty one.
// The pick comes back later through EndSelectMode.
void DesignPercentilesWindow::SlotButtonClicked(int slot) {
  SaveSide(shownSide_);
  if (!names_[shownSide_][slot].empty()) {
    names_[shownSide_][slot].clear();
    percentiles_[shownSide_][slot] = 0.0f;
    refused_[shownSide_][slot].reset();
    ShowSide(shownSide_);
    Validate();
    return;
  }
  if (mainWindow_ == nullptr) return;
  request_ = SelectRequest{};
  request_.slot = slot;
  request_.restrictToList = 0;
  // Lists the dimensions in the other slots of the shown side only; the same dimension may be in
  // use on the other side.
  for (int other = 0; other < kSlots; ++other) {
    if (other != slot && !names_[shownSide_][other].empty())
      request_.names.push_back(names_[shownSide_][other]);
  }
  // Set before the signal goes out, because EndSelectMode ignores an answer while this is false.
  selecting_ = true;
  emit SelectModeRequested(request_);
  hide();
}

// Takes the answer to SlotButtonClicked and brings the window back. Without a pick, or with an
// empty name, the slot stays as it was. The shown side cannot have been changed by its tabs
// meanwhile, since the window was hidden.
void DesignPercentilesWindow::EndSelectMode(bool picked, const QString& name) {
  if (!selecting_) return;
  selecting_ = false;
  if (picked) request_.pickedName = name.toStdString();
  const int slot = std::clamp(request_.slot, 0, kSlots - 1);
  if (picked && !request_.pickedName.empty()) {
    names_[shownSide_][slot] = request_.pickedName;
    // A new dimension starts as Auto when adjusting is on, otherwise at the percentile of the
    // side's group.
    percentiles_[shownSide_][slot] = adjust_->isChecked() ? -1.0f : GroupPercentile(shownSide_);
    refused_[shownSide_][slot].reset();
    ShowSide(shownSide_);
  }
  show();
  // The main window leaves select mode disabled, and this window is one of its children: modality
  // alone keeps the main window out of reach while this window runs.
  if (auto* main = qobject_cast<QWidget*>(mainWindow_.data())) main->setEnabled(true);
  Validate();
}

// Locks the window during a calculation and unlocks it afterwards. Unlocking enables Calculate
// without regard to validity, so both callers set that button again after it.
void DesignPercentilesWindow::SetControlsEnabled(bool enabled) {
  for (QWidget* widget :
       std::initializer_list<QWidget*>{tabs_, adjust_, targetSmall_, targetLarge_, calcSmall_, calcLarge_,
                                       update_, calculate_, close_, advanced_, help_, howTo_}) {
    widget->setEnabled(enabled);
  }
  for (int slot = 0; slot < kSlots; ++slot) {
    slotButtons_[slot]->setEnabled(enabled &&
                                   (mainWindow_ != nullptr || !slotNames_[slot]->text().isEmpty()));
    slotPercentiles_[slot]->setEnabled(enabled);
  }
  if (enabled) {
    // These depend on the adjust tick, so the blanket enabling above is corrected here.
    update_->setEnabled(adjust_->isChecked());
    EnableTargets();
  }
}

bool DesignPercentilesWindow::Searching() const { return worker_->Running(); }

// Starts a search on the worker when adjusting is on, otherwise opens the results window with the
// percentiles as given. Both return before the work is done; its end arrives by signal.
void DesignPercentilesWindow::Calculate() {
  if (worker_->Running()) {
    // Only asks for a stop. The controls stay locked until ShowSearchOutcome receives the outcome.
    worker_->Stop();
    return;
  }
  Validate();
  std::vector<MonteCarloDimension> smallList;
  std::vector<MonteCarloDimension> largeList;
  try {
    // Both lists are built before anything is locked, so a dimension that cannot be found ends
    // here with just its message.
    smallList = BuildList(kSmallest);
    largeList = BuildList(kLargest);
  } catch (const EngineError& error) {
    Beep();
    messages_->setPlainText(Q(error.what()));
    return;
  }
  // Forgets the last result, so WriteBack does not store it if this calculation gives none; -1
  // means none.
  autoSmall_ = autoLarge_ = -1.0f;

  if (adjust_->isChecked()) {
    // The searches alone: each side's Auto percentiles and the people percentile they reach.
    DesignRequest request;
    request.systemFolder = settings_.SystemFolder();
    request.parameters = settings_.DesignParameters();
    request.seed = seed_;
    request.designRun = false;
    request.limitEffects = false;
    for (int side : {kSmallest, kLargest}) {
      DesignSideRequest& wanted = side == kSmallest ? request.smallest : request.largest;
      // Starts from the side as the settings describe it; the lines after it put in what this
      // window holds.
      wanted = DesignSideOf(settings_, infant_, side == kSmallest);
      wanted.dimensions = side == kSmallest ? smallList : largeList;
      wanted.calculate = (side == kSmallest ? calcSmall_ : calcLarge_)->isChecked();
      wanted.search = true;
      wanted.target = Target(side);
    }
    // Nothing has been changed yet if the worker does not start. After this line,
    // ShowSearchOutcome has to undo the wait cursor and the lock.
    if (!worker_->Start(std::move(request))) return;
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    SetControlsEnabled(false);
    // Enabled again after the general lock, since this button is now the only way to cancel.
    calculate_->setEnabled(true);
    calculate_->setText(tr("Cancel calculation"));
    progress_->setValue(0);
    progress_->show();
    return;
  }

  // A side counts when it is ticked and valid. For the largest side the masked bit is itself the
  // mode, so its bit in sidesValid_ and kCalcLargest must stay equal. With nothing left the mode
  // is 0 and no window opens.
  int mode = (calcSmall_->isChecked() && (sidesValid_ & 1) != 0 ? kCalcSmallest : 0) +
             (calcLarge_->isChecked() ? (sidesValid_ & kCalcLargest) : 0);
  if (mode == 0) return;
  if (mode == 3) mode = kCalcBoth;
  results_ = new DesignResultsWindow(this, settings_, infant_, std::move(smallList), std::move(largeList),
                                     mode, seed_, export_);
  // The window deletes itself when closed; results_ is a QPointer and turns null then instead of
  // dangling.
  results_->setAttribute(Qt::WA_DeleteOnClose);
  connect(results_, &DesignResultsWindow::CalculationEnded, this, &DesignPercentilesWindow::CalcEnd);
  SetControlsEnabled(false);
  results_->show();
}

void DesignPercentilesWindow::ShowSearchProgress(const DesignProgress& progress) {
  progress_->setValue(progress.percent);
  messages_->setPlainText(SearchLine(progress.figures, true));
}

// Receives every end of a search: failed, stopped or finished. Found percentiles go into the slots
// in place of Auto; after a failure or a stop the slots stay as they were. Validate is not called,
// since it would replace the message and the button's caption.
void DesignPercentilesWindow::ShowSearchOutcome(const StudyOutcome<DesignReport>& outcome) {
  bool succeeded = false;
  if (!outcome) {
    Beep();
    messages_->setPlainText(Q(outcome.Error().text));
  } else if (!outcome->stopped) {
    succeeded = true;
    // The message line ends with the pair found on each side: the percentile set and what it reaches.
    QStringList found;
    for (int side : {kSmallest, kLargest}) {
      const DesignSideReport& report = side == kSmallest ? outcome->smallest : outcome->largest;
      if (!report.search) continue;
      found << SearchLine(*report.search, true);
      for (const MonteCarloDimension& dimension : report.dimensions) {
        // A negative percentile is still Auto, so there is no value to put in a slot.
        if (dimension.percentile < 0.0f || dimension.measurement == nullptr) continue;
        for (int slot = 0; slot < kSlots; ++slot) {
          if (names_[side][slot] == dimension.measurement->name) {
            percentiles_[side][slot] = dimension.percentile;
            (side == kSmallest ? autoSmall_ : autoLarge_) = dimension.percentile;
          }
        }
      }
    }
    if (!found.isEmpty()) messages_->setPlainText(found.join("\n"));
  }
  // Shown while the tabs are still locked, so the buttons of empty slots come back only through
  // SetControlsEnabled below.
  ShowSide(shownSide_);
  progress_->hide();
  SetControlsEnabled(true);
  if (succeeded) {
    calculate_->setText(tr("Complete"));
    calculate_->setEnabled(false);
    // With adjusting off, the next Calculate takes the found percentiles as given and opens the
    // results window instead of searching again.
    adjust_->setChecked(false);
    close_->setText(tr("&Close"));
  } else {
    calculate_->setText(tr("Calculate..."));
    close_->setText(tr("&Cancel"));
  }
  // Undoes the one override cursor set in Calculate. Qt stacks these cursors, so each set needs
  // exactly one restore.
  QGuiApplication::restoreOverrideCursor();
  // Sent last, when slots, messages and controls are settled, so a receiver sees the final state.
  emit searchFinished();
}

// The translated text is the format string, so a translation must keep the conversions in the same
// order and of the same types; the casts to long match %ld. A percentile of 97.456 is printed as
// 97.46.
QString DesignPercentilesWindow::SearchLine(const MonteCarloResult& r, bool adjust) {
  return adjust
             ? QString::asprintf(
                   tr("Dim percentile = %3.2f, People percentile = %3.2f, std err %2.5f, sample %ld, time %ld")
                       .toUtf8()
                       .constData(),
                   r.autoPercentile, r.percentile, r.standardError, static_cast<long>(r.sampleCount),
                   static_cast<long>(r.seconds))
             : QString::asprintf(tr("Percentile = %3.2f, std err %2.5f, sample %ld, time %ld").toUtf8().constData(), r.percentile,
                                 r.standardError, static_cast<long>(r.sampleCount),
                                 static_cast<long>(r.seconds));
}

// Ends a calculation of the results window, completed or not. Validate comes before the combined
// percentile is shown because it hides those fields.
void DesignPercentilesWindow::CalcEnd(const CalcEndRecord& record) {
  SetControlsEnabled(true);
  Validate();
  if (record.completed) {
    // The order matches kSmallest and kLargest, so the shown side can be used as the index.
    resultTexts_ = {Q(record.lowerText), Q(record.upperText)};
    combined_->setText(resultTexts_[shownSide_]);
    combined_->show();
    combinedLabel_->show();
    // Only a side that took part gets a value, snapped to a tabulated percentile; the other keeps
    // the -1 set by Calculate.
    if ((record.mode & kCalcSmallest) != 0) autoSmall_ = SnapToTabulated(record.lowerResult);
    if ((record.mode & kCalcLargest) != 0) autoLarge_ = SnapToTabulated(record.upperResult);
    close_->setText(tr("&Close"));
  } else {
    close_->setText(tr("&Cancel"));
  }
  // Lets go of the window without closing it, so its results can stay open; it deletes itself when
  // closed.
  results_ = nullptr;
}

// Refuses to close while a search or a results calculation runs, since either still reports to
// this window when it ends.
void DesignPercentilesWindow::closeEvent(QCloseEvent* event) {
  if (Searching() || (results_ && results_->Running())) {
    event->ignore();
    return;
  }
  DialogBase::closeEvent(event);
}

// The single way out for the buttons and code that closes the window. It does nothing while work
// is running, and closed_ keeps a second call from writing the settings again.
void DesignPercentilesWindow::done(int result) {
  if (Searching() || (results_ && results_->Running())) return;
  if (results_) results_->done(1);
  if (!closed_) {
    closed_ = true;
    WriteBack();
  }
  DialogBase::done(result);
}

// Stores the shown side's last edits first, then the percentiles reached, the slots and the
// targets.
void DesignPercentilesWindow::WriteBack() {
  SaveSide(shownSide_);
  if (update_->isChecked()) {
    // A negative value means no result for this side, so its percentile in the settings stays
    // untouched.
    if (autoSmall_ >= 0.0f) settings_.SmallestSideForEdit(infant_).percentile = autoSmall_;
    if (autoLarge_ >= 0.0f) settings_.LargestSideForEdit(infant_).percentile = autoLarge_;
  }
  MonteCarloSettings& saved = settings_.MonteCarloFor(infant_);
  for (int side : {kSmallest, kLargest}) {
    const int row = side == kSmallest ? kSmallestRow : kLargestRow;
    int count = 0;
    for (int slot = 0; slot < kSlots; ++slot) {
      if (names_[side][slot].empty()) continue;
      // Named slots are written without gaps: if slots 0, 2 and 3 are named, they go to places 0,
      // 1 and 2 with a count of 3. SetUp reads just that many from the start, so a gap would lose
      // the last ones.
      saved.dimensionNames[row][count] = names_[side][slot];
      saved.dimensionPercentiles[row][count] = percentiles_[side][slot];
      ++count;
    }
    (side == kSmallest ? saved.smallestCount : saved.largestCount) = count;
  }
  saved.adjustAuto = adjust_->isChecked();
  // A slot whose text was refused keeps the percentile it held before; a refused target is kept as none,
  // so the next opening offers the User's percentile again.
  const auto savedTarget = [this](int side) {
    const QString text = (side == kSmallest ? targetSmall_ : targetLarge_)->currentText();
    return TypedPercentileProblem(text.toStdString()).empty() ? Target(side) : -1.0f;
  };
  saved.targetFrom = savedTarget(kSmallest);
  saved.targetTo = savedTarget(kLargest);
  // Taken last, when this window's own changes to the sides are already in the settings;
  // SidesChanged would otherwise have an older state to go by at the next opening.
  saved.TakeSnapshot(settings_);
}

}  // namespace quendalrix::ui

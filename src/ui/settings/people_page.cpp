/*
 * Edits the user group, age band and two percentiles of one data set, working on copies that Apply
 * writes to the settings. The lists rest on the order of the population list: an entry with
 * ordinal 0 starts a group and the entries after it, up to the next 0, are its further age bands.
 * The group is remembered by name and the band by its offset, and ChosenEntry turns the pair back
 * into a list entry. Refilling a list makes its entries black again, so each refill queues a later
 * pass that marks those without data grey.
 */
#include "ui/settings/people_page.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include "core/base/engine_error.h"
#include "core/base/ignore_case.h"
#include "core/data/measurement_format.h"
#include "core/data/number_input.h"
#include "core/data/population.h"
#include "core/formats/scrambled_line_reader.h"
#include "core/settings/settings.h"
#include "ui/common/control_id.h"
#include "ui/common/percentile_box.h"
#include "ui/settings/greyable_list_view.h"
#include "ui/settings/user_definition_dialog.h"

namespace quendalrix::ui {

namespace {

QComboBox* PercentileBox(QWidget* parent, const char* name, int id) {
  QComboBox* box = NewPercentileBox(parent, name, id);
  box->lineEdit()->setMaxLength(10);
  box->lineEdit()->setPlaceholderText(
      QCoreApplication::translate("quendalrix::ui::PeoplePage", "(select or type in)"));
  return box;
}

QString Text(const std::string& text) { return QString::fromStdString(text); }

}  // namespace

// Copies the settings into the members first, then fills the lists from them, and connects most
// signals last, so that the initial filling does not run the handlers.
PeoplePage::PeoplePage(QWidget* parent, Settings& settings, bool infant)
    : SettingsPage(parent),
      settings_(settings),
      infant_(infant),
      groups_(new GreyableComboBox(this)),
      ages_(new GreyableListView(this)),
      showAll_(new QCheckBox(tr("show ALL groups, national etc."), this)),
      define_(new QPushButton(tr("&Define User Group ..."), this)),
      smallestBox_(PercentileBox(this, "smallestPercentileBox", 126)),
      largestBox_(PercentileBox(this, "largestPercentileBox", 116)),
      auto_(new QPushButton(tr("&Auto..."), this)),
      dimension_(new QLabel(this)) {
  setObjectName(infant ? "infantPeoplePage" : "adultPeoplePage");
  groups_->setObjectName("groupBox");
  ages_->setObjectName("ageList");
  showAll_->setObjectName("showAllGroups");
  define_->setObjectName("defineUserGroupButton");
  auto_->setObjectName("autoButton");
  dimension_->setObjectName("dimensionName");
  SetControlId(groups_, 111);
  SetControlId(ages_, 112);
  SetControlId(showAll_, 104);
  SetControlId(define_, 105);
  SetControlId(auto_, 107);
  SetControlId(dimension_, 777);
  dimension_->hide();
  connect(auto_, &QPushButton::clicked, this, [this] {
    // Answered by the sheet, which makes way for the Automatic window while it runs.
    emit AutomaticPercentilesRequested(infant_);
    // The percentiles are read again after the signal returns, since the window may have changed
    // them in the settings. Without this the page would keep its old copies, and Apply would write
    // them over the new values.
    smallest_ = settings_.SmallestSide(infant_).percentile;
    largest_ = settings_.LargestSide(infant_).percentile;
    smallestBox_->setEditText(Text(FormatPercentile(smallest_)));
    largestBox_->setEditText(Text(FormatPercentile(largest_)));
  });

  auto* groupBox = new QGroupBox(tr("User Group"), this);
  auto* groupLayout = new QGridLayout(groupBox);
  groupLayout->addWidget(groups_, 0, 0);
  groupLayout->addWidget(define_, 0, 1);
  groupLayout->addWidget(showAll_, 1, 0, 1, 2);
  groupLayout->addWidget(new QLabel(tr("Age:"), groupBox), 2, 0, 1, 2);
  groupLayout->addWidget(ages_, 3, 0, 1, 2);
  auto* percentileBox = new QGroupBox(tr("Dimension percentiles"), this);
  auto* percentileLayout = new QGridLayout(percentileBox);
  auto* smallestLabel = new QLabel(tr("&Smallest User:"), percentileBox);
  smallestLabel->setBuddy(smallestBox_);
  auto* largestLabel = new QLabel(tr("&Largest User:"), percentileBox);
  largestLabel->setBuddy(largestBox_);
  percentileLayout->addWidget(smallestLabel, 0, 0);
  percentileLayout->addWidget(smallestBox_, 0, 1);
  percentileLayout->addWidget(largestLabel, 1, 0);
  percentileLayout->addWidget(largestBox_, 1, 1);
  percentileLayout->addWidget(auto_, 0, 2, 2, 1);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(groupBox);
  layout->addWidget(percentileBox);
  layout->addWidget(dimension_);
  setTabOrder(groups_, define_);
  setTabOrder(define_, showAll_);
  setTabOrder(showAll_, ages_);
  setTabOrder(ages_, smallestBox_);
  setTabOrder(smallestBox_, largestBox_);
  setTabOrder(largestBox_, auto_);

  smallest_ = settings.SmallestSide(infant).percentile;
  largest_ = settings.LargestSide(infant).percentile;
  // The group is taken from the Largest side alone; Apply later gives both sides the same group.
  const Population* group = settings.LargestSide(infant).population;
  if (group != nullptr) {
    groupName_ = Text(group->name);
    ageIndex_ = group->ordinal;
  }
  for (const std::string& entry : SmallPercentileList()) smallestBox_->addItem(Text(entry));
  for (const std::string& entry : LargePercentileList()) largestBox_->addItem(Text(entry));
  // Adding items to an empty combo box selects the first one. The selection is cleared so that the
  // stored percentile can be shown as free text, even when it is not in the list.
  smallestBox_->setCurrentIndex(-1);
  largestBox_->setCurrentIndex(-1);
  smallestBox_->setEditText(Text(FormatPercentile(smallest_)));
  largestBox_->setEditText(Text(FormatPercentile(largest_)));
  // A stored group that is not a composite would be missing from the short list, so the box starts
  // ticked for it.
  showAll_->setChecked(group != nullptr && AsComposite(*group) == nullptr);
  FillLists();

  // Uses clicked rather than toggled: FillLists may tick this box itself, and that must not start
  // it a second time.
  connect(showAll_, &QCheckBox::clicked, this, &PeoplePage::FillLists);
  connect(define_, &QPushButton::clicked, this, [this] {
    UserDefinitionDialog dialog(this, settings_, infant_, groupName_);
    if (dialog.exec() == 1) {
      groupName_ = dialog.SavedGroupName();
      // A saved group starts at its first age band, as the old offset belonged to the former
      // group.
      ageIndex_ = 0;
    }
    // Also after a deletion: the list must not offer a destroyed group.
    FillLists();
  });
  // activated is emitted for a user's choice and not for setCurrentIndex, so refilling the list
  // does not come back through GroupChosen.
  connect(groups_, &QComboBox::activated, this, &PeoplePage::GroupChosen);
  connect(ages_, &GreyableListView::CurrentRowChanged, this, [this](int row) {
    // Clearing the list reports row -1, which is ignored so that the remembered band is not lost.
    if (row >= 0) ageIndex_ = row;
  });
  // editingFinished covers typed text, and activated covers a pick from the drop-down list. Both
  // lead to the same check.
  connect(smallestBox_->lineEdit(), &QLineEdit::editingFinished, this, [this] { CheckPercentileBox(false); });
  connect(largestBox_->lineEdit(), &QLineEdit::editingFinished, this, [this] { CheckPercentileBox(true); });
  connect(smallestBox_, &QComboBox::activated, this, [this] { CheckPercentileBox(false); });
  connect(largestBox_, &QComboBox::activated, this, [this] { CheckPercentileBox(true); });
}

// Rebuilds the group list, finds the remembered group by name and then refills the ages. The name
// must be settled before FillAgeList, which looks the bands up by it.
void PeoplePage::FillLists() {
  const auto& list = settings_.PopulationList(infant_);
  groups_->clear();
  for (const auto& entry : list) {
    // Testing for ordinal 0 lists a group once, however many age bands it has.
    if (entry->ordinal == 0 && (showAll_->isChecked() || AsComposite(*entry) != nullptr)) {
      groups_->Append(Text(entry->name));
    }
  }
  // With no composite group to offer, the list would be empty. The box is ticked and the other
  // groups are listed instead.
  if (!showAll_->isChecked() && groups_->count() == 0) {
    showAll_->setChecked(true);
    for (const auto& entry : list) {
      if (entry->ordinal == 0) groups_->Append(Text(entry->name));
    }
  }
  int selected = -1;
  for (int i = 0; i < groups_->count(); ++i) {
    if (groups_->itemText(i) == groupName_) selected = i;
  }
  // The remembered group may have been deleted or filtered out. The first listed group replaces
  // it, and the age offset is reset because it meant a band of the other group.
  if (selected < 0) {
    selected = 0;
    ageIndex_ = 0;
  }
  groups_->setCurrentIndex(selected);
  groupName_ = groups_->currentText();
  FillAgeList();
  QueueGreyMarks();
}

void PeoplePage::FillAgeList() {
  const auto& list = settings_.PopulationList(infant_);
  // Saved first, because clearing and filling the list can change the current row, and the row
  // handler then overwrites ageIndex_.
  const int keep = ageIndex_;
  ages_->clear();
  const std::string name = groupName_.toStdString();
  std::size_t first = 0;
  while (first < list.size() && list[first]->name != name) ++first;
  if (first < list.size()) {
    // A composite group shows its age entry but the user cannot pick in the list.
    ages_->setEnabled(AsComposite(*list[first]) == nullptr);
    ages_->Append(Text(list[first]->age));
    // Row i of the age list is thus entry first + i of the population list. If a group starts at
    // entry 3 and the next at entry 5, rows 0 and 1 stand for entries 3 and 4.
    for (std::size_t i = first + 1; i < list.size() && list[i]->ordinal != 0; ++i) {
      ages_->Append(Text(list[i]->age));
    }
  }
  // An offset that no longer fits falls back to the first band: 3 becomes 0 when the group has two
  // bands.
  ageIndex_ = keep >= 0 && keep < ages_->count() ? keep : 0;
  ages_->setCurrentRow(ageIndex_);
}

void PeoplePage::GroupChosen(int index) {
  if (index < 0) return;
  const QString name = groups_->itemText(index);
  // Choosing the same group again keeps the selected age band.
  if (name == groupName_) return;
  groupName_ = name;
  ageIndex_ = 0;
  FillAgeList();
  QueueGreyMarks();
}

// Several changes in a row lead to one pass: the flag holds back further requests until the timer
// fires from the event loop. Passing the page as context drops the call if the page is destroyed
// first.
void PeoplePage::QueueGreyMarks() {
  if (greyMarksQueued_) return;
  greyMarksQueued_ = true;
  QTimer::singleShot(0, this, [this] {
    // Cleared before the pass, so that a change made during it can queue another one.
    greyMarksQueued_ = false;
    RefreshGreyMarks();
  });
}

void PeoplePage::RefreshGreyMarks() {
  Measurement* dimension = nullptr;
  try {
    dimension = &settings_.SelectedDimension();
  } catch (const EngineError&) {
    // No dimension yet: every entry stays black.
    dimension_->clear();
    return;
  }
  dimension_->setText(Text(dimension->name));
  // The selected dimension belongs to the data set in use. A page for the other set leaves its
  // entries as they are.
  if (settings_.infantMode != infant_) return;
  const auto& list = settings_.PopulationList(infant_);
  for (int i = 0; i < groups_->count(); ++i) {
    const std::string name = groups_->itemText(i).toStdString();
    bool data = false;
    // A group counts as having data when at least one of its age bands has it, so a black group
    // can still contain grey bands.
    for (const auto& entry : list) {
      if (entry->name == name && IsDimensionAvailable(*dimension, *entry)) data = true;
    }
    groups_->SetBlack(i, data);
  }
  const std::string name = groupName_.toStdString();
  std::size_t first = 0;
  while (first < list.size() && list[first]->name != name) ++first;
  for (int i = 0; i < ages_->count(); ++i) {
    // Relies on the row order set up by FillAgeList. If the name is not found, first equals the
    // list size and the bounds test below marks the row grey.
    const std::size_t entry = first + static_cast<std::size_t>(i);
    ages_->SetBlack(i, entry < list.size() && IsDimensionAvailable(*dimension, *list[entry]));
  }
  groups_->update();
  // A list view draws its entries on its viewport, so the redraw is requested there and not on the
  // view itself.
  ages_->viewport()->update();
}

void PeoplePage::CheckPercentileBox(bool largest) {
  QComboBox* box = largest ? largestBox_ : smallestBox_;
  float& value = largest ? largest_ : smallest_;
  // A text that is no percentile stays as typed; OK names it (Refused).
  const std::string text = box->currentText().toStdString();
  // The member changes just for a text without a problem, so it holds the last accepted percentile
  // while the box may show something else.
  if (TypedPercentileProblem(text).empty()) value = static_cast<float>(ParseLeadingNumber(text));
}

// Checks the boxes' present texts, not the stored values, and reports the Smallest box first when
// both are wrong. An empty result means that both can be accepted.
SettingsPage::Refusal PeoplePage::Refused() const {
  for (QComboBox* box : {smallestBox_, largestBox_}) {
    const std::string problem = TypedPercentileProblem(box->currentText().toStdString());
    if (!problem.empty()) return {box, Text(problem)};
  }
  return {};
}

// Finds the group's first entry by name and adds the age offset. For a group at entries 3 and 4,
// offset 1 gives 4, while offset 2 reaches a different name or the list's end and gives 3.
int PeoplePage::ChosenEntry() const {
  const auto& list = settings_.PopulationList(infant_);
  const std::string name = groupName_.toStdString();
  for (std::size_t i = 0; i < list.size(); ++i) {
    if (EqualIgnoringCase(list[i]->name, name)) {
      const std::size_t entry = i + static_cast<std::size_t>(ageIndex_);
      // An age index past the group's bands would name another group.
      if (entry < list.size() && list[entry]->name == list[i]->name) return static_cast<int>(entry);
      return static_cast<int>(i);
    }
  }
  return -1;
}

void PeoplePage::Apply() {
  // A text typed but not yet left counts as if the box had been left.
  CheckPercentileBox(false);
  CheckPercentileBox(true);
  settings_.SmallestSideForEdit(infant_).percentile = smallest_;
  const int entry = ChosenEntry();
  // With no matching entry both sides keep their present population, and just the percentiles are
  // written.
  if (entry >= 0) {
    // A plain pointer to an entry that the population list holds; the two sides share it.
    Population* group = settings_.PopulationList(infant_)[static_cast<std::size_t>(entry)].get();
    settings_.LargestSideForEdit(infant_).population = group;
    settings_.SmallestSideForEdit(infant_).population = group;
  }
  settings_.LargestSideForEdit(infant_).percentile = largest_;
}

}  // namespace quendalrix::ui

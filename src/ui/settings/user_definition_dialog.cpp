/*
 * Lets the user put together a group of people from measured groups, age bands and percentages,
 * and stores it in one data set. The list at the top chooses the group, ShowChosenGroup loads it
 * into the rows, and each user change of a row ends in CheckRows, which may fill in a share and
 * decides whether Save is enabled. A new group exists only as a name at the top of the list while
 * creatingNew_ is set; SaveAndProceed makes the stored one. Rows are compared and looked up by
 * their displayed texts, so the boxes must show names and ages exactly as the data holds them.
 */
#include "ui/settings/user_definition_dialog.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <set>

#include "core/base/engine_error.h"
#include "core/base/front_end.h"
#include "core/data/people_data.h"
#include "core/settings/settings.h"
#include "ui/common/control_id.h"
#include "ui/common/help_page.h"
#include "ui/common/message_box.h"
#include "ui/settings/correlation_table_dialog.h"
#include "ui/settings/greyable_list_view.h"

namespace quendalrix::ui {

// Shared by all dialogs of this class and used up from the front; an answer that no question
// consumed stays queued for the next dialog.
std::deque<UserDefinitionDialog::NameAnswer> UserDefinitionDialog::nameAnswers_;

namespace {

QString Text(const std::string& text) { return QString::fromStdString(text); }

}  // namespace

UserDefinitionDialog::UserDefinitionDialog(QWidget* parent, Settings& settings, bool infant,
                                           const QString& firstGroup)
    : DialogBase(parent),
      settings_(settings),
      infant_(infant),
      data_(settings.Data(infant)),
      groupList_(new QComboBox(this)),
      createNew_(new QPushButton(tr("Create New..."), this)),
      delete_(new QPushButton(tr("Delete Group and Close"), this)),
      save_(new QPushButton(tr("Save and Proceed >>"), this)) {
  setObjectName("multiPopulationDlg");
  setWindowTitle(tr("User Definition"));
  groupList_->setObjectName("groupList");
  createNew_->setObjectName("createNewButton");
  delete_->setObjectName("deleteGroupButton");
  save_->setObjectName("saveButton");
  SetControlId(groupList_, 119);
  SetControlId(createNew_, 110);
  SetControlId(delete_, 111);
  SetControlId(save_, 1);
  save_->setDefault(true);
  auto* cancel = new QPushButton(tr("Cancel"), this);
  cancel->setObjectName("cancelButton");
  SetControlId(cancel, 2);
  auto* help = new QPushButton(tr("Help"), this);
  help->setObjectName("helpButton");
  SetControlId(help, 9);

  auto* top = new QHBoxLayout;
  auto* groupLabel = new QLabel(tr("&User Group:"), this);
  groupLabel->setBuddy(groupList_);
  top->addWidget(groupLabel);
  top->addWidget(groupList_, 1);
  top->addWidget(createNew_);
  auto* rows = new QGridLayout;
  rows->addWidget(new QLabel(tr("Constituent group"), this), 0, 0);
  rows->addWidget(new QLabel(tr("Age"), this), 0, 1);
  rows->addWidget(new QLabel(tr("%"), this), 0, 2);
  for (int row = 0; row < kMaxConstituents; ++row) {
    auto* group = new GreyableComboBox(this);
    auto* age = new GreyableComboBox(this);
    auto* share = new QLineEdit(this);
    group->setObjectName(QString("groupBox%1").arg(row));
    age->setObjectName(QString("ageBox%1").arg(row));
    share->setObjectName(QString("proportionEdit%1").arg(row));
    // The three id ranges run in parallel: the row with index 2 has 203 for its group, 403 for its
    // age and 303 for its share.
    SetControlId(group, 201 + row);
    SetControlId(age, 401 + row);
    SetControlId(share, 301 + row);
    group->setMinimumContentsLength(24);
    age->setMinimumContentsLength(12);
    share->setMaxLength(3);
    share->setFixedWidth(share->fontMetrics().horizontalAdvance("0000") + 12);
    rows->addWidget(group, row + 1, 0);
    rows->addWidget(age, row + 1, 1);
    rows->addWidget(share, row + 1, 2);
    groupBoxes_[row] = group;
    ageBoxes_[row] = age;
    proportions_[row] = share;
    // activated and textEdited come only from the user, not from setCurrentIndex or setText. That
    // lets LoadComposite and ClearRow fill a row without starting GroupPicked, and lets CheckRows
    // write a share without calling itself again.
    connect(group, &QComboBox::activated, this, [this, row] { GroupPicked(row); });
    connect(age, &QComboBox::activated, this, &UserDefinitionDialog::CheckRows);
    connect(share, &QLineEdit::textEdited, this, &UserDefinitionDialog::CheckRows);
    // Leaving an edit may let the completion give it its share.
    connect(share, &QLineEdit::editingFinished, this, &UserDefinitionDialog::CheckRows);
  }
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(delete_);
  buttons->addStretch(1);
  buttons->addWidget(save_);
  buttons->addWidget(cancel);
  buttons->addWidget(help);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(top);
  layout->addLayout(rows);
  layout->addLayout(buttons);

  // The boxes are made in another order than they are used, so the tab order is chained by hand:
  // row by row through group, age and share, with Delete last, behind Help.
  setTabOrder(groupList_, createNew_);
  QWidget* previous = createNew_;
  for (int row = 0; row < kMaxConstituents; ++row) {
    for (QWidget* widget : {static_cast<QWidget*>(groupBoxes_[row]), static_cast<QWidget*>(ageBoxes_[row]),
                            static_cast<QWidget*>(proportions_[row])}) {
      setTabOrder(previous, widget);
      previous = widget;
    }
  }
  setTabOrder(previous, save_);
  setTabOrder(save_, cancel);
  setTabOrder(cancel, help);
  setTabOrder(help, delete_);

  connect(groupList_, &QComboBox::activated, this, &UserDefinitionDialog::ShowChosenGroup);
  connect(createNew_, &QPushButton::clicked, this, &UserDefinitionDialog::CreateNew);
  connect(delete_, &QPushButton::clicked, this, &UserDefinitionDialog::DeleteGroup);
  connect(save_, &QPushButton::clicked, this, &UserDefinitionDialog::SaveAndProceed);
  connect(cancel, &QPushButton::clicked, this, &UserDefinitionDialog::reject);
  connect(help, &QPushButton::clicked, this, [this] { OpenHelpPage(this, "settings.htm"); });

  FillGroupBoxes();
  // Entry 0 is the blank one, and findText gives -1 for an unknown name. Both results fall back to
  // entry 1, the first composite. With no composite there is only the blank entry, and
  // ShowChosenGroup then asks for a new name while the dialog is still being constructed.
  const int first = groupList_->findText(firstGroup, Qt::MatchExactly);
  if (groupList_->count() > 1)
    groupList_->setCurrentIndex(first > 0 ? first : 1);
  else
    groupList_->setCurrentIndex(0);
  ShowChosenGroup();
}

const Measurement* UserDefinitionDialog::CurrentDimension() const {
  if (!settings_.DimensionName() || settings_.infantMode != infant_) return nullptr;
  try {
    return &settings_.SelectedDimension();
  } catch (const EngineError&) {
    // A dimension name that cannot be resolved counts as no dimension at all, so the boxes then
    // show every entry black.
    return nullptr;
  }
}

void UserDefinitionDialog::FillGroupBoxes() {
  groupList_->clear();
  groupList_->addItem(QString());
  for (GreyableComboBox* box : groupBoxes_) {
    box->clear();
    box->Append(QString());
  }
  const Measurement* dimension = CurrentDimension();
  std::set<std::string> listed;
  for (const auto& p : data_.Populations()) {
    // A group has one population per age band; only the one with ordinal 0 adds an entry, and the
    // set keeps a repeated name from being listed twice.
    if (p->ordinal != 0 || !listed.insert(p->name).second) continue;
    if (AsComposite(*p) != nullptr) {
      groupList_->addItem(Text(p->name));
      continue;
    }
    bool black = dimension == nullptr;
    for (const auto& q : data_.Populations()) {
      if (black) break;
      // One age band with data is enough to show the group black, so the search covers all
      // measured bands of this name and stops at the first hit. A lookup that throws also counts
      // as black.
      if (q->name != p->name || AsComposite(*q) != nullptr) continue;
      try {
        black = IsDimensionAvailable(*dimension, *q);
      } catch (const EngineError&) {
        black = true;
      }
    }
    for (GreyableComboBox* box : groupBoxes_) box->SetBlack(box->Append(Text(p->name)), black);
  }
}

// A measured group of the same name is passed over; null means that no composite has this name, as
// with a new group not yet saved.
MultiplePopulation* UserDefinitionDialog::FindComposite(const QString& name) const {
  const std::string wanted = name.toStdString();
  for (const auto& p : data_.Populations()) {
    if (p->name == wanted && AsComposite(*p) != nullptr) return static_cast<MultiplePopulation*>(p.get());
  }
  return nullptr;
}

void UserDefinitionDialog::ShowChosenGroup() {
  if (creatingNew_) {
    // The unsaved name sits at index 0, in front of the blank entry. Picking it again keeps the
    // rows typed so far; picking anything else drops the name, which puts the blank entry back at
    // index 0.
    if (groupList_->currentIndex() == 0) return;
    groupList_->removeItem(0);
    creatingNew_ = false;
  }
  if (groupList_->currentText().isEmpty()) {
    CreateNew();
    return;
  }
  // CheckRows hands loading_ to the rule check, so a call during loading is marked as one on
  // half-filled rows. The flag must be down again before the call below, which judges the complete
  // set.
  loading_ = true;
  ClearRows();
  if (const MultiplePopulation* composite = FindComposite(groupList_->currentText()))
    LoadComposite(*composite);
  loading_ = false;
  CheckRows();
  delete_->setEnabled(!groupList_->currentText().isEmpty());
}

void UserDefinitionDialog::LoadComposite(const MultiplePopulation& composite) {
  const auto& constituents = composite.Constituents();
  for (int row = 0; row < kMaxConstituents && row < static_cast<int>(constituents.size()); ++row) {
    const MultiPop& constituent = constituents[static_cast<std::size_t>(row)];
    const int index = groupBoxes_[row]->findText(Text(constituent.name), Qt::MatchExactly);
    // A constituent whose name is not in the box gets the blank entry instead of keeping whatever
    // was chosen before.
    groupBoxes_[row]->setCurrentIndex(index < 0 ? 0 : index);
    FillAgeBox(row, Text(constituent.name));
    const int ordinal = constituent.population != nullptr ? constituent.population->ordinal : 0;
    // Uses the ordinal as the index, which relies on FillAgeBox adding the age bands in data
    // order. With three bands, ordinal 2 chooses the last entry, while ordinal 3 gives -1 and
    // leaves no age chosen. A constituent without a population is treated as ordinal 0.
    ageBoxes_[row]->setCurrentIndex(ordinal < ageBoxes_[row]->count() ? ordinal : -1);
    proportions_[row]->setText(QString::number(constituent.proportion));
  }
}

void UserDefinitionDialog::FillAgeBox(int row, const QString& name) {
  GreyableComboBox* box = ageBoxes_[row];
  box->clear();
  const Measurement* dimension = CurrentDimension();
  const std::string wanted = name.toStdString();
  for (const auto& p : data_.Populations()) {
    if (p->name != wanted || AsComposite(*p) != nullptr) continue;
    bool black = dimension == nullptr;
    if (!black) {
      try {
        black = IsDimensionAvailable(*dimension, *p);
      } catch (const EngineError&) {
        black = true;
      }
    }
    box->SetBlack(box->Append(Text(p->age)), black);
  }
}

// Choosing the blank entry empties the whole row. Choosing a group refills the age box, since the
// old bands belong to the previous group, and takes the first band; the share already typed is
// kept.
void UserDefinitionDialog::GroupPicked(int row) {
  const QString name = groupBoxes_[row]->currentText();
  if (name.isEmpty()) {
    ageBoxes_[row]->clear();
    proportions_[row]->clear();
  } else {
    FillAgeBox(row, name);
    if (ageBoxes_[row]->count() > 0) ageBoxes_[row]->setCurrentIndex(0);
  }
  CheckRows();
}

ConstituentRows UserDefinitionDialog::RowTexts() const {
  ConstituentRows rows;
  for (int row = 0; row < kMaxConstituents; ++row) {
    rows[row] = {groupBoxes_[row]->currentText().toStdString(), ageBoxes_[row]->currentText().toStdString(),
                 proportions_[row]->text().toStdString()};
  }
  return rows;
}

void UserDefinitionDialog::CheckRows() {
  // Qualified because the member function of the same name would otherwise hide the free one.
  const RowCheck check = quendalrix::CheckRows(RowTexts(), loading_);
  // The completed share is not written into a field the user is still typing in. When the field
  // loses focus, editingFinished runs this check again and the share can be filled in then.
  if (check.completion && !proportions_[check.lastCounted]->hasFocus()) {
    proportions_[check.lastCounted]->setText(QString::number(*check.completion));
  }
  // The texts are read afresh because the completion may just have changed a row.
  save_->setEnabled(SaveAllowed(RowTexts()));
}

void UserDefinitionDialog::ClearRow(int row) {
  groupBoxes_[row]->setCurrentIndex(0);
  ageBoxes_[row]->clear();
  proportions_[row]->clear();
}

void UserDefinitionDialog::ClearRows() {
  for (int row = 0; row < kMaxConstituents; ++row) ClearRow(row);
}

// No value means Cancel, while an empty string is an answer that CreateNew still puts through the
// name check.
std::optional<QString> UserDefinitionDialog::AskName() {
  if (!nameAnswers_.empty()) {
    const NameAnswer answer = nameAnswers_.front();
    nameAnswers_.pop_front();
    if (!answer.given) return std::nullopt;
    return answer.name;
  }
  QInputDialog dialog(this);
  dialog.setObjectName("groupNameDialog");
  dialog.setWindowTitle(tr("User Group"));
  dialog.setLabelText(tr("Enter a name for the new user group:"));
  dialog.setTextValue(QString());
  // The limit on the edit stops typing at the maximum; the cut with left() below keeps the same
  // limit if no edit is found.
  if (auto* edit = dialog.findChild<QLineEdit*>()) edit->setMaxLength(static_cast<int>(kMaxGroupNameLength));
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  return dialog.textValue().left(static_cast<int>(kMaxGroupNameLength));
}

void UserDefinitionDialog::CreateNew() {
  std::string name;
  for (;;) {
    const std::optional<QString> answer = AskName();
    // Cancel leaves the dialog as it was, an unsaved new name included.
    if (!answer) return;
    name = answer->toStdString();
    const std::optional<std::string> problem = NewGroupNameProblem(name, data_.Populations());
    if (!problem) break;
    MessageBox::Show(this, Text(*problem), kProductName, MessageIcon::Warning, MessageButtons::Ok);
  }
  // At most one unsaved name is in the list: an earlier one is taken out before the new one goes
  // to the front.
  if (creatingNew_) groupList_->removeItem(0);
  creatingNew_ = true;
  groupList_->insertItem(0, Text(name));
  groupList_->setCurrentIndex(0);
  ClearRows();
  delete_->setEnabled(false);
  save_->setEnabled(false);
}

void UserDefinitionDialog::SaveAndProceed() {
  if (!SaveAllowed(RowTexts())) return;
  const ConstituentRows rows = RowTexts();
  MultiplePopulation* composite = nullptr;
  try {
    // Every row is looked up before the group changes, so that a failed save leaves it as it was.
    MultiplePopulation trial(groupList_->currentText().toStdString(), data_);
    for (const ConstituentRow& row : rows) {
      if (!row.name.empty()) trial.AddConstituent(row.name, row.age, ProportionValue(row.proportion));
    }
    if (creatingNew_) {
      composite = &data_.CreateComposite(groupList_->currentText().toStdString());
    } else {
      composite = FindComposite(groupList_->currentText());
      // Thrown rather than reported here, so that a group that has vanished from the data ends in
      // the same message and open dialog as a failed lookup.
      if (composite == nullptr) throw EngineError(kCompositeNotFoundMessage);
      composite->RemoveConstituents();
    }
    for (const MultiPop& constituent : trial.Constituents()) {
      composite->AddConstituent(constituent.name, constituent.age, constituent.proportion);
    }
  } catch (const EngineError& error) {
    MessageBox::Show(this, Text(error.what()), kProductName, MessageIcon::Error, MessageButtons::Ok);
    return;
  }
  creatingNew_ = false;
  settings_.NoteGroupsChanged();
  // The result of the chooser is not looked at: the group is already stored, and closing the
  // chooser in whatever way does not undo it.
  CorrelationTableDialog chooser(this, settings_, *composite);
  chooser.exec();
  // Set before done(), so that the caller can read the name as soon as the modal run returns.
  savedName_ = Text(composite->name);
  done(1);
}

void UserDefinitionDialog::DeleteGroup() {
  // The list entry goes first, then the composite itself; the pointer must not be used after
  // DeleteComposite. Without a matching composite nothing is deleted, but the dialog closes all
  // the same.
  if (MultiplePopulation* composite = FindComposite(groupList_->currentText())) {
    groupList_->removeItem(groupList_->currentIndex());
    settings_.DeleteComposite(infant_, *composite);
  }
  ClearRows();
  delete_->setEnabled(false);
  save_->setEnabled(false);
  done(2);
}

}  // namespace quendalrix::ui

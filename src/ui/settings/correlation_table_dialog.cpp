/*
 * Lets the user choose the correlation table of one group from those listed for the system folder.
 * Rows of the list widget and elements of choices_ run in parallel, so a row number is the index
 * of its choice. Tables are matched by description, and accept turns the chosen description back
 * into a table file. The group is changed only there, so Cancel leaves it as it was. Settings and
 * group are held by reference and must outlive the dialog.
 */
#include "ui/settings/correlation_table_dialog.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/data/monte_carlo_matrix.h"
#include "core/data/people_data.h"
#include "core/data/population.h"
#include "core/settings/settings.h"
#include "ui/common/control_id.h"
#include "ui/common/help_page.h"

namespace quendalrix::ui {

CorrelationTableDialog::CorrelationTableDialog(QWidget* parent, Settings& settings, Population& group)
    : DialogBase(parent), settings_(settings), group_(group), tables_(new QListWidget(this)) {
  setObjectName("chooseCorrelationDlg");
  setWindowTitle(tr("Correlation Table"));
  tables_->setObjectName("tableList");
  SetControlId(tables_, 101);

  auto* label = new QLabel(tr("&Correlation table for %1:").arg(QString::fromStdString(group.name)), this);
  label->setBuddy(tables_);
  auto* buttons =
      new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Help, this);
  buttons->button(QDialogButtonBox::Ok)->setObjectName("okButton");
  buttons->button(QDialogButtonBox::Cancel)->setObjectName("cancelButton");
  buttons->button(QDialogButtonBox::Help)->setObjectName("helpButton");
  SetControlId(buttons->button(QDialogButtonBox::Ok), 1);
  SetControlId(buttons->button(QDialogButtonBox::Cancel), 2);
  SetControlId(buttons->button(QDialogButtonBox::Help), 9);
  connect(buttons, &QDialogButtonBox::accepted, this, &CorrelationTableDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &CorrelationTableDialog::reject);
  connect(buttons, &QDialogButtonBox::helpRequested, this,
          [this] { OpenHelpPage(this, "correlationtables.htm"); });
  connect(tables_, &QListWidget::itemDoubleClicked, this, &CorrelationTableDialog::accept);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(label);
  layout->addWidget(tables_);
  layout->addWidget(buttons);

  const std::string& folder = settings.SystemFolder();
  choices_ = ListCorrelationChoices(folder);
  // Added in the order of choices_; sorting the widget would break the match between row and
  // index.
  for (const CorrelationChoice& choice : choices_) tables_->addItem(QString::fromStdString(choice.text));
  SelectInitialEntry();
}

// Gives the first match, or -1 when no listed table has the description.
int CorrelationTableDialog::EntryOfDescription(const std::string& description) const {
  for (std::size_t i = 0; i < choices_.size(); ++i) {
    if (choices_[i].description == description) return static_cast<int>(i);
  }
  return -1;
}

void CorrelationTableDialog::SelectInitialEntry() {
  // Descriptions are compared as the list holds them, not as read back from the entry text: a
  // description may itself contain a parenthesis.
  int entry = EntryOfDescription(DescriptionOfTable(settings_.SystemFolder(), group_.correlationFile));
  // The group's own table may not be in the list; the default table is tried next. If that is not
  // listed either, entry stays -1 and no row is current.
  if (entry < 0) entry = EntryOfDescription(DefaultTableDescription(group_));
  tables_->setCurrentRow(entry);
}

QString CorrelationTableDialog::SelectedDescription() const {
  const int row = tables_->currentRow();
  // Also covers -1, the row number when nothing is current.
  if (row < 0 || row >= static_cast<int>(choices_.size())) return {};
  return QString::fromStdString(choices_[static_cast<std::size_t>(row)].description);
}

void CorrelationTableDialog::accept() {
  // Set before the base class ends the dialog, so code that runs on acceptance already finds the
  // new file in the group.
  group_.correlationFile = TableOfDescription(settings_.SystemFolder(), SelectedDescription().toStdString());
  DialogBase::accept();
}

}  // namespace quendalrix::ui

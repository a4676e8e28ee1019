/*
 * Lets a user bring a population into the program's data and manage the groups brought in this
 * way. The wizard collects file names and labels on its first page, has the OwnPopulations object
 * compute a preview when the user moves on, and imports only at Finish. The dialog lists the
 * stored groups, runs the wizard modally on that same object and removes the selected group. Both
 * reload or recompute from OwnPopulations after a step instead of patching what is on screen, and
 * both turn an ImportError into text in a label, so a failed operation leaves the window open.
 */
#include "ui/app/own_populations_dialog.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace quendalrix::ui {

namespace {

using data_compiler::ImportError;
using data_compiler::ImportKind;
using data_compiler::ImportOutcome;
using data_compiler::ImportRequest;
using data_compiler::OwnGroup;

// Shared by the preview notes and by the dialog's message after an import, so the user reads the
// same sentence in both places.
constexpr const char* kNextStart = "The group joins every list of groups from the next start of Quendalrix.";

// Fixed notation with one decimal, so 1754.26 shows as 1754.3 and 1700 as 1700.0; model and file
// figures pass through here and stay comparable by eye.
QString Figure(double value) { return QString::number(value, 'f', 1); }

// Puts edit and a new browse button in one row. The row is created without a parent, so the caller
// must add it to a layout, which then owns it. The lambda holds edit as a raw pointer; parent is
// the connection's context, so the connection ends with parent.
QHBoxLayout* WithBrowse(QLineEdit* edit, const QString& objectName, QWidget* parent, const QString& filter) {
  auto* row = new QHBoxLayout;
  row->addWidget(edit);
  auto* browse = new QPushButton(QObject::tr("Browse..."), parent);
  browse->setObjectName(objectName);
  QObject::connect(browse, &QPushButton::clicked, parent, [edit, parent, filter] {
    const QString chosen =
        QFileDialog::getOpenFileName(parent, QObject::tr("Choose a file"), edit->text(), filter);
    // A cancelled file dialog returns an empty string; the check keeps the path already entered.
    if (!chosen.isEmpty()) edit->setText(chosen);
  });
  row->addWidget(browse);
  return row;
}

}  // namespace

// Builds both pages up front. The source page must be added first, because validateCurrentPage
// recognises it by page id 0.
ImportPopulationWizard::ImportPopulationWizard(data_compiler::OwnPopulations& own,
                                               const std::vector<std::string>& tables, QWidget* parent)
    : QWizard(parent), own_(own) {
  setObjectName("importPopulationWizard");
  setWindowTitle(tr("Import Population"));
  setOption(QWizard::NoBackButtonOnStartPage);

  auto* source = new QWizardPage(this);
  source->setObjectName("sourcePage");
  source->setTitle(tr("Your population"));
  source->setSubTitle(
      tr("A CSV file of individual records (one row a person, headers such as \"Stature [mm]\"), "
         "or a summary table (dimension, unit, mean, sd, n and any of P1 to P99)."));
  auto* form = new QFormLayout(source);
  kind_ = new QComboBox(source);
  kind_->setObjectName("kindBox");
  kind_->addItems({tr("Individual records"), tr("Summary table")});
  form->addRow(tr("&Kind:"), kind_);
  file_ = new QLineEdit(source);
  file_->setObjectName("fileEdit");
  form->addRow(tr("&File:"),
               WithBrowse(file_, "browseFileButton", this, tr("CSV files (*.csv);;All files (*)")));
  map_ = new QLineEdit(source);
  map_->setObjectName("mapEdit");
  map_->setPlaceholderText(tr("optional: column, dimension"));
  form->addRow(tr("&Mapping file:"),
               WithBrowse(map_, "browseMapButton", this, tr("CSV files (*.csv);;All files (*)")));
  correlations_ = new QLineEdit(source);
  correlations_->setObjectName("correlationsEdit");
  correlations_->setPlaceholderText(tr("optional: a correlation matrix"));
  form->addRow(tr("&Correlations:"), WithBrowse(correlations_, "browseCorrelationsButton", this,
                                                tr("CSV files (*.csv);;All files (*)")));
  borrow_ = new QComboBox(source);
  borrow_->setObjectName("borrowBox");
  borrow_->addItem(tr("Default by sex"), QString());
  // Each table name is stored as item data as well as text, since Request reads the data. The
  // first entry has translated text and empty data, so choosing it passes an empty borrowTable.
  for (const std::string& table : tables)
    borrow_->addItem(QString::fromStdString(table), QString::fromStdString(table));
  form->addRow(tr("&Borrow table:"), borrow_);
  name_ = new QLineEdit(source);
  name_->setObjectName("nameEdit");
  form->addRow(tr("&Name:"), name_);
  age_ = new QLineEdit(source);
  age_->setObjectName("ageEdit");
  age_->setPlaceholderText(tr("e.g. 18-65 years"));
  form->addRow(tr("&Age label:"), age_);
  sex_ = new QComboBox(source);
  sex_->setObjectName("sexBox");
  // The data strings stay untranslated while the visible texts go through tr, so the request holds
  // the same value in any interface language.
  sex_->addItem(tr("Mixed"), QString());
  sex_->addItem(tr("Male"), QString("male"));
  sex_->addItem(tr("Female"), QString("female"));
  form->addRow(tr("&Sex:"), sex_);
  error_ = new QLabel(source);
  error_->setObjectName("errorLabel");
  error_->setWordWrap(true);
  form->addRow(error_);
  addPage(source);
  // Connected only after the fields that ShowKind touches exist. Filling the box earlier therefore
  // triggered nothing, and the direct call below sets the initial state.
  connect(kind_, &QComboBox::currentIndexChanged, this, &ImportPopulationWizard::ShowKind);
  ShowKind();

  auto* preview = new QWizardPage(this);
  preview->setObjectName("previewPage");
  preview->setTitle(tr("Preview"));
  preview->setSubTitle(tr("The group's figures beside those of your file. Finish imports it."));
  auto* column = new QVBoxLayout(preview);
  group_ = new QLabel(preview);
  group_->setObjectName("groupLabel");
  column->addWidget(group_);
  preview_ = new QTableWidget(0, 7, preview);
  preview_->setObjectName("previewTable");
  preview_->setHorizontalHeaderLabels(
      {tr("Dimension"), tr("P5"), tr("P50"), tr("P95"), tr("File P5"), tr("File P50"), tr("File P95")});
  preview_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  preview_->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
  column->addWidget(preview_);
  notes_ = new QPlainTextEdit(preview);
  notes_->setObjectName("notesText");
  notes_->setReadOnly(true);
  column->addWidget(notes_);
  finishError_ = new QLabel(preview);
  finishError_->setObjectName("finishErrorLabel");
  finishError_->setWordWrap(true);
  column->addWidget(finishError_);
  addPage(preview);
}

// A mapping file applies to individual records only, correlations and a borrowed table to summary
// tables only. Disabling a field keeps its content, so switching the kind back and forth loses no
// input.
void ImportPopulationWizard::ShowKind() {
  const bool records = kind_->currentIndex() == 0;
  map_->setEnabled(records);
  correlations_->setEnabled(!records);
  borrow_->setEnabled(!records);
}

// Builds the request afresh from the fields, for the preview and again for the import. Fields of
// the other kind are skipped here because a disabled field may still hold text.
ImportRequest ImportPopulationWizard::Request() const {
  ImportRequest request;
  request.kind = kind_->currentIndex() == 0 ? ImportKind::Individuals : ImportKind::Summary;
  request.file = file_->text().trimmed().toStdString();
  if (request.kind == ImportKind::Individuals) {
    request.mapFile = map_->text().trimmed().toStdString();
  } else {
    request.correlationsFile = correlations_->text().trimmed().toStdString();
    // A correlation file takes precedence: with one given, the choice in the borrow box is not
    // passed on.
    if (request.correlationsFile.empty())
      request.borrowTable = borrow_->currentData().toString().toStdString();
  }
  request.name = name_->text().toStdString();
  request.age = age_->text().toStdString();
  request.sex = sex_->currentData().toString().toStdString();
  return request;
}

// Runs on Next and on Finish; returning false keeps the wizard on its page. For the source page it
// also fills the preview, so going back, changing a field and pressing Next computes the figures
// again.
bool ImportPopulationWizard::validateCurrentPage() {
  if (currentId() != 0) return QWizard::validateCurrentPage();
  if (file_->text().trimmed().isEmpty()) {
    error_->setText(tr("Choose the file to import."));
    return false;
  }
  try {
    ShowPreview(own_.Preview(Request()));
  } catch (const ImportError& error) {
    error_->setText(QString::fromStdString(error.what()));
    return false;
  }
  error_->clear();
  return true;
}

// Shows one row per dimension of the group, with the model's percentiles in columns 1 to 3 and the
// file's own in columns 4 to 6. The table takes ownership of the items.
void ImportPopulationWizard::ShowPreview(const ImportOutcome& outcome) {
  const OwnGroup& group = outcome.group;
  group_->setText(
      tr("%1, %2: %3 dimensions, %4")
          .arg(QString::fromStdString(group.name), QString::fromStdString(group.age))
          .arg(group.figures.size())
          .arg(group.ownTable
                   ? tr("its own correlation table")
                   : tr("correlations borrowed from %1").arg(QString::fromStdString(group.table))));
  preview_->setRowCount(static_cast<int>(group.figures.size()));
  for (int row = 0; row < static_cast<int>(group.figures.size()); ++row) {
    const OwnGroup::Figures& figures = group.figures[row];
    preview_->setItem(row, 0, new QTableWidgetItem(QString::fromStdString(figures.dimension)));
    const auto cell =
        std::find_if(outcome.cells.begin(), outcome.cells.end(),
                     [&](const data_compiler::OwnCell& c) { return c.dimension == figures.dimension; });
    // Runs on through both loops: P5, P50 and P95 of the model land in 1, 2 and 3, those of the
    // file in 4, 5 and 6. The order must match the header labels.
    int at = 1;
    for (const double percent : {5.0, 50.0, 95.0})
      preview_->setItem(row, at++, new QTableWidgetItem(Figure(data_compiler::ModelValue(figures, percent))));
    for (const double percent : {5.0, 50.0, 95.0}) {
      // The end check comes first, as cell may be dereferenced only when the dimension was found.
      // A dimension or percentile without a file figure gets a blank cell, not a zero.
      const bool known = cell != outcome.cells.end() && cell->empirical.count(percent) > 0;
      preview_->setItem(row, at++,
                        new QTableWidgetItem(known ? Figure(cell->empirical.at(percent)) : QString()));
    }
  }
  // Each heading is added only when its list has entries; the closing sentence about the next
  // start is added in every case.
  QStringList notes;
  if (!outcome.unknownColumns.empty()) {
    notes << tr("Left out, not dimensions of the data set:");
    for (const std::string& name : outcome.unknownColumns) notes << "  " + QString::fromStdString(name);
  }
  if (!outcome.leftOut.empty()) {
    notes << tr("Left out:");
    for (const std::string& line : outcome.leftOut) notes << "  " + QString::fromStdString(line);
  }
  if (!outcome.review.empty()) {
    notes << tr("Values the screening left out (line, dimension, value, reason):");
    for (const std::string& line : outcome.review) notes << "  " + QString::fromStdString(line);
  }
  notes << tr(kNextStart);
  notes_->setPlainText(notes.join('\n'));
}

// Finish ends here. The import runs before the base class closes the wizard, so on an ImportError
// the wizard stays open with the message, and exec cannot report Accepted for a group that was not
// stored.
void ImportPopulationWizard::accept() {
  try {
    imported_ = own_.Import(Request()).group;
  } catch (const ImportError& error) {
    finishError_->setText(QString::fromStdString(error.what()));
    return;
  }
  QWizard::accept();
}

OwnPopulationsDialog::OwnPopulationsDialog(data_compiler::OwnPopulations& own,
                                           std::vector<std::string> tables, QWidget* parent)
    : QDialog(parent), own_(own), tables_(std::move(tables)) {
  setObjectName("ownPopulationsDialog");
  setWindowTitle(tr("Own Populations"));
  auto* column = new QVBoxLayout(this);
  list_ = new QTableWidget(0, 5, this);
  list_->setObjectName("ownList");
  list_->setHorizontalHeaderLabels(
      {tr("User Group"), tr("Age"), tr("Kind"), tr("Source file"), tr("Imported")});
  list_->setSelectionBehavior(QAbstractItemView::SelectRows);
  list_->setSelectionMode(QAbstractItemView::SingleSelection);
  list_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  list_->horizontalHeader()->setStretchLastSection(true);
  column->addWidget(list_);
  message_ = new QLabel(this);
  message_->setObjectName("messageLabel");
  message_->setWordWrap(true);
  column->addWidget(message_);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
  auto* import = buttons->addButton(tr("&Import..."), QDialogButtonBox::ActionRole);
  import->setObjectName("importButton");
  auto* remove = buttons->addButton(tr("&Remove"), QDialogButtonBox::ActionRole);
  remove->setObjectName("removeButton");
  buttons->button(QDialogButtonBox::Close)->setObjectName("closeButton");
  column->addWidget(buttons);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  connect(import, &QPushButton::clicked, this, &OwnPopulationsDialog::Import);
  connect(remove, &QPushButton::clicked, this, &OwnPopulationsDialog::RemoveSelected);
  // Remove follows the selection; it starts disabled below because nothing is selected yet.
  connect(list_, &QTableWidget::itemSelectionChanged, this,
          [this, remove] { remove->setEnabled(!list_->selectedItems().isEmpty()); });
  remove->setEnabled(false);
  Fill();
}

// Rebuilds the whole table from the stored groups. The rows are cleared before List is called, so
// when it throws, the table is empty and shows no outdated groups.
void OwnPopulationsDialog::Fill() {
  list_->setRowCount(0);
  try {
    const std::vector<OwnGroup> groups = own_.List();
    list_->setRowCount(static_cast<int>(groups.size()));
    for (int row = 0; row < static_cast<int>(groups.size()); ++row) {
      const OwnGroup& group = groups[row];
      int at = 0;
      // This order fixes the columns: RemoveSelected reads the name from column 0 and the age from
      // column 1.
      for (const std::string* text : {&group.name, &group.age, &group.kind, &group.source, &group.date})
        list_->setItem(row, at++, new QTableWidgetItem(QString::fromStdString(*text)));
    }
  } catch (const ImportError& error) {
    message_->setText(QString::fromStdString(error.what()));
  }
}

// The list is refilled even after a cancelled wizard. Fill comes after the message, so an error
// while listing replaces it; otherwise the message stays.
void OwnPopulationsDialog::Import() {
  ImportPopulationWizard wizard(own_, tables_, this);
  if (wizard.exec() == QDialog::Accepted) message_->setText(tr(kNextStart));
  Fill();
}

void OwnPopulationsDialog::RemoveSelected() {
  const int row = list_->currentRow();
  // Without a current row currentRow gives -1, and a cell may have no item; either way nothing is
  // removed.
  if (row < 0 || list_->item(row, 0) == nullptr) return;
  // Name and age together identify the group to remove, so both are copied out of the table before
  // Fill deletes its items.
  const std::string name = list_->item(row, 0)->text().toStdString();
  const std::string age = list_->item(row, 1)->text().toStdString();
  try {
    own_.Remove(name, age);
    message_->setText(tr("Removed %1, %2. Settings files that name it will be refused from the next start.")
                          .arg(QString::fromStdString(name), QString::fromStdString(age)));
  } catch (const ImportError& error) {
    message_->setText(QString::fromStdString(error.what()));
  }
  // Runs after success and failure alike, so the table shows what is stored and not what the
  // removal was meant to leave.
  Fill();
}

}  // namespace quendalrix::ui

#pragma once

#include <QDialog>
#include <QWizard>
#include <optional>
#include <string>
#include <vector>

#include "data_compiler/own_population.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QTableWidget;

namespace quendalrix::ui {

// File > Import Population...: the file and its kind, the mapping, the group's name, age label and sex;
// then a preview of the group's 5th, 50th and 95th percentiles beside the records' (or the table's) own,
// with the columns left out and the values the screening set aside. Finish imports the group.
class ImportPopulationWizard : public QWizard {
  Q_OBJECT

 public:
  // tables: the shipped correlation tables that a summary may borrow (file names).
  ImportPopulationWizard(data_compiler::OwnPopulations& own, const std::vector<std::string>& tables,
                         QWidget* parent = nullptr);

  // The group imported, once Finish succeeded.
  const std::optional<data_compiler::OwnGroup>& Imported() const { return imported_; }

  bool validateCurrentPage() override;
  void accept() override;

 private:
  data_compiler::ImportRequest Request() const;
  void ShowKind();
  void ShowPreview(const data_compiler::ImportOutcome& outcome);

  data_compiler::OwnPopulations& own_;
  QComboBox* kind_;
  QLineEdit* file_;
  QLineEdit* map_;
  QLineEdit* correlations_;
  QComboBox* borrow_;
  QLineEdit* name_;
  QLineEdit* age_;
  QComboBox* sex_;
  QLabel* error_;
  QLabel* group_;
  QTableWidget* preview_;
  QPlainTextEdit* notes_;
  QLabel* finishError_;
  std::optional<data_compiler::OwnGroup> imported_;
};

// File > Own Populations...: the imported groups, with Import and Remove.
class OwnPopulationsDialog : public QDialog {
  Q_OBJECT

 public:
  OwnPopulationsDialog(data_compiler::OwnPopulations& own, std::vector<std::string> tables,
                       QWidget* parent = nullptr);

 private:
  void Fill();
  void Import();
  void RemoveSelected();

  data_compiler::OwnPopulations& own_;
  std::vector<std::string> tables_;
  QTableWidget* list_;
  QLabel* message_;
};

}  // namespace quendalrix::ui

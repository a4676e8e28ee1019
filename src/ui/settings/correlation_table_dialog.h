#pragma once

#include <string>
#include <vector>

#include "core/settings/user_group_rules.h"
#include "ui/common/dialog_base.h"

class QListWidget;

namespace quendalrix {
class Population;
class Settings;
}  // namespace quendalrix

namespace quendalrix::ui {

// "Correlation Table": chooses the table of "correlat.dat" that a User Group's design calculations use.
// Each entry shows the table's description and how many dimensions it names ("(error)" for a table that
// cannot be read). OK sets the group's correlation file; Cancel leaves it.
//
// Construction: parent window; settings (for the data folder and the front-end); the group whose table
// is chosen. Run it modally.
class CorrelationTableDialog : public DialogBase {
  Q_OBJECT

 public:
  CorrelationTableDialog(QWidget* parent, Settings& settings, Population& group);

  void accept() override;

  // The description of the selected table; empty with no selection.
  QString SelectedDescription() const;

 private:
  void SelectInitialEntry();
  int EntryOfDescription(const std::string& description) const;

  Settings& settings_;
  Population& group_;
  std::vector<CorrelationChoice> choices_;
  QListWidget* tables_;
};

}  // namespace quendalrix::ui

#pragma once

#include <QString>
#include <array>

#include "core/data/measurement.h"
#include "ui/settings/settings_page.h"

class QLineEdit;
class QListWidget;
class QRadioButton;
class QLabel;

namespace quendalrix {
class Settings;
}

namespace quendalrix::ui {

// "Adjustments" / "Infant adjustments": the clothing thicknesses of the Smallest and the Largest User of
// one data set, in millimetres or inches, and whether each sits upright or slumped, by how much.
// Cells refuse, with a beep, texts that are not numbers of the units or exceed their row's limit.
//
// Construction: parent = the sheet; settings = the main window's Settings; infant = the data set it edits.
class ClothingPage : public SettingsPage {
  Q_OBJECT

 public:
  ClothingPage(QWidget* parent, Settings& settings, bool infant);

  void Apply() override;
  QString HelpPageName() const override { return "clothing.htm"; }

  // Side 0 is the Smallest User, 1 the Largest.
  int SlumpValue(int side) const { return sides_[side].slumpValue; }
  bool Slumped(int side) const { return sides_[side].slumped != 0; }

 private:
  struct Side {
    std::array<QLineEdit*, kAdjustmentCount> cells{};
    std::array<QString, kAdjustmentCount> lastValid;
    // The texts first shown: a cell still showing its text keeps its stored value, which the
    // rounding of the display units would otherwise change (40 mm shows 1.6 in, which is 41 mm).
    std::array<QString, kAdjustmentCount> shown;
    QRadioButton* upright = nullptr;
    QRadioButton* slumpedButton = nullptr;
    QListWidget* slumpList = nullptr;
    int slumped = 0;
    int slumpValue = 0;
  };

  void CellEdited(int side, int item);
  void FillSlumpList(int side);
  void UprightClicked(int side);
  void SlumpedClicked(int side);
  void SlumpPicked(int side, int row);

  Settings& settings_;
  const bool infant_;
  std::array<Side, 2> sides_;
};

}  // namespace quendalrix::ui

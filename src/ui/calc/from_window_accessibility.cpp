#include "ui/calc/from_window_accessibility.h"

#include <QCoreApplication>
#include <QLineEdit>
#include <QWidget>

namespace quendalrix::ui {

namespace {

QString Tr(const char* text) { return QCoreApplication::translate("FromWindowAccessibility", text); }

void Describe(QWidget* window, const QString& objectName, const QString& name, const QString& description) {
  if (auto* widget = window->findChild<QWidget*>(objectName)) {
    widget->setAccessibleName(name);
    widget->setAccessibleDescription(description);
  }
}

QString FieldText(QWidget* window, const QString& objectName) {
  const auto* field = window->findChild<QLineEdit*>(objectName);
  return field != nullptr ? field->text().trimmed() : QString();
}

}  // namespace

void DescribeFromWindowControls(QWidget* window) {
  Describe(window, "dimensionName", Tr("Dimension"), Tr("The dimension whose measurements are shown"));
  Describe(window, "userGroup", Tr("User Group"),
           Tr("The Largest User's group; click or press Space to change it"));
  for (const char* user : {"smallest", "largest"}) {
    const bool smallest = QString(user) == "smallest";
    const QString who = smallest ? Tr("Smallest User") : Tr("Largest User");
    const QString prefix = smallest ? "smallest" : "largest";
    Describe(window, prefix + "Percentile", Tr("%1 percentile").arg(who),
             Tr("The percentile of the %1").arg(who));
    Describe(window, prefix + "Measurement", Tr("%1 measurement").arg(who),
             Tr("The %1's measurement at that percentile, before adjustments").arg(who));
    Describe(window, prefix + "Total", Tr("%1 total").arg(who),
             Tr("The %1's measurement with every adjustment and the optional item").arg(who));
    Describe(window, "optional" + QString(smallest ? "Smallest" : "Largest"),
             Tr("Optional item for the %1").arg(who),
             Tr("Type a measurement to add to the %1's total").arg(who));
    for (int row = 1; row <= 3; ++row) {
      const QString adjustment = FieldText(window, QString("adjustmentLabel%1").arg(row));
      const QString shown = adjustment.isEmpty() ? Tr("Adjustment %1").arg(row) : adjustment;
      Describe(window, QString("adjustment%1%2").arg(smallest ? "Smallest" : "Largest").arg(row),
               Tr("%1 for the %2").arg(shown, who),
               Tr("What %1 adds to the %2's measurement").arg(shown, who));
    }
  }
  for (int row = 1; row <= 3; ++row) {
    const QString adjustment = FieldText(window, QString("adjustmentLabel%1").arg(row));
    Describe(window, QString("adjustmentLabel%1").arg(row),
             adjustment.isEmpty() ? Tr("Adjustment %1").arg(row) : adjustment,
             Tr("The name of an adjustment row"));
  }
  Describe(window, "optionalItemName", Tr("Optional item"),
           Tr("Type the name of an item to add to both totals"));
  Describe(window, "notes", Tr("Notes"), Tr("How the dimension is measured, and notes on its figures"));
  Describe(window, "unitsButton", Tr("Units"), Tr("Switches between metric and imperial units"));
  Describe(window, "settingsButton", Tr("Settings"),
           Tr("Opens the settings: groups, percentiles and adjustments"));
  Describe(window, "helpButton", Tr("Help"), Tr("Opens the help page of this window"));
  Describe(window, "exportButton", Tr("Export"), Tr("Adds these figures to the export file"));
  Describe(window, "hideCloseButton", Tr("Hide or close"), Tr("Closes this window"));
  Describe(window, "designPercentilesButton", Tr("Design percentiles"),
           Tr("Opens the Design percentiles window with this dimension"));
  Describe(window, "toPercentilesButton", Tr("Measurements TO percentiles"),
           Tr("Opens the window that turns a measurement into a percentile"));
  Describe(window, "connectedDimensionButton", Tr("Connected dimension"),
           Tr("Choose a second dimension, on a picture or with Dimensions, Find (Ctrl+F), to see it among "
              "people of this size"));
}

}  // namespace quendalrix::ui

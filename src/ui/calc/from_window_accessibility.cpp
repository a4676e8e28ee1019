#include "ui/calc/from_window_accessibility.h"

#include <QCoreApplication>
#include <QLineEdit>
#include <QWidget>

namespace quendalrix::ui {

namespace {

// The context of the texts below for the translations.
class FromWindowTexts {
  Q_DECLARE_TR_FUNCTIONS(FromWindowTexts)
};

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
  Describe(window, "dimensionName", FromWindowTexts::tr("Dimension"),
           FromWindowTexts::tr("The dimension whose measurements are shown"));
  Describe(window, "userGroup", FromWindowTexts::tr("User Group"),
           FromWindowTexts::tr("The Largest User's group; click or press Space to change it"));
  for (const char* user : {"smallest", "largest"}) {
    const bool smallest = QString(user) == "smallest";
    const QString who = smallest ? FromWindowTexts::tr("Smallest User") : FromWindowTexts::tr("Largest User");
    const QString prefix = smallest ? "smallest" : "largest";
    Describe(window, prefix + "Percentile", FromWindowTexts::tr("%1 percentile").arg(who),
             FromWindowTexts::tr("The percentile of the %1").arg(who));
    Describe(window, prefix + "Measurement", FromWindowTexts::tr("%1 measurement").arg(who),
             FromWindowTexts::tr("The %1's measurement at that percentile, before adjustments").arg(who));
    Describe(
        window, prefix + "Total", FromWindowTexts::tr("%1 total").arg(who),
        FromWindowTexts::tr("The %1's measurement with every adjustment and the optional item").arg(who));
    Describe(window, "optional" + QString(smallest ? "Smallest" : "Largest"),
             FromWindowTexts::tr("Optional item for the %1").arg(who),
             FromWindowTexts::tr("Type a measurement to add to the %1's total").arg(who));
    for (int row = 1; row <= 3; ++row) {
      const QString adjustment = FieldText(window, QString("adjustmentLabel%1").arg(row));
      const QString shown = adjustment.isEmpty() ? FromWindowTexts::tr("Adjustment %1").arg(row) : adjustment;
      Describe(window, QString("adjustment%1%2").arg(smallest ? "Smallest" : "Largest").arg(row),
               FromWindowTexts::tr("%1 for the %2").arg(shown, who),
               FromWindowTexts::tr("What %1 adds to the %2's measurement").arg(shown, who));
    }
  }
  for (int row = 1; row <= 3; ++row) {
    const QString adjustment = FieldText(window, QString("adjustmentLabel%1").arg(row));
    Describe(window, QString("adjustmentLabel%1").arg(row),
             adjustment.isEmpty() ? FromWindowTexts::tr("Adjustment %1").arg(row) : adjustment,
             FromWindowTexts::tr("The name of an adjustment row"));
  }
  Describe(window, "optionalItemName", FromWindowTexts::tr("Optional item"),
           FromWindowTexts::tr("Type the name of an item to add to both totals"));
  Describe(window, "notes", FromWindowTexts::tr("Notes"),
           FromWindowTexts::tr("How the dimension is measured, and notes on its figures"));
  Describe(window, "unitsButton", FromWindowTexts::tr("Units"),
           FromWindowTexts::tr("Switches between metric and imperial units"));
  Describe(window, "settingsButton", FromWindowTexts::tr("Settings"),
           FromWindowTexts::tr("Opens the settings: groups, percentiles and adjustments"));
  Describe(window, "helpButton", FromWindowTexts::tr("Help"),
           FromWindowTexts::tr("Opens the help page of this window"));
  Describe(window, "exportButton", FromWindowTexts::tr("Export"),
           FromWindowTexts::tr("Adds these figures to the export file"));
  Describe(window, "hideCloseButton", FromWindowTexts::tr("Hide or close"),
           FromWindowTexts::tr("Closes this window"));
  Describe(window, "designPercentilesButton", FromWindowTexts::tr("Design percentiles"),
           FromWindowTexts::tr("Opens the Design percentiles window with this dimension"));
  Describe(window, "toPercentilesButton", FromWindowTexts::tr("Measurements TO percentiles"),
           FromWindowTexts::tr("Opens the window that turns a measurement into a percentile"));
  Describe(window, "connectedDimensionButton", FromWindowTexts::tr("Connected dimension"),
           FromWindowTexts::tr(
               "Choose a second dimension, on a picture or with Dimensions, Find (Ctrl+F), to see it among "
               "people of this size"));
}

}  // namespace quendalrix::ui

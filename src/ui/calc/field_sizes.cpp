#include "ui/calc/field_sizes.h"

#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionFrame>
#include <algorithm>

#include "core/data/measurement_format.h"
#include "core/data/people_data.h"
#include "core/data/population.h"
#include "core/settings/settings.h"
#include "core/study/dimension_results.h"

namespace quendalrix::ui {

void SizeGroupField(QLineEdit* field, const Settings& settings) {
  const QFontMetrics metrics(field->font());
  int widest = 0;
  for (const bool infant : {false, true}) {
    for (const auto& population : settings.Data(infant).Populations()) {
      widest =
          std::max(widest, metrics.horizontalAdvance(QString::fromStdString(GroupText(population.get()))));
    }
  }
  // The frame and the text margins of the edit around the text.
  QStyleOptionFrame option;
  option.initFrom(field);
  const QSize text(widest + 2 * 2 + metrics.averageCharWidth(), metrics.height());
  const QSize size = field->style()->sizeFromContents(QStyle::CT_LineEdit, &option, text, field);
  field->setMinimumWidth(size.width());
}

void ShowGroupText(QLineEdit* field, const Population* group) {
  field->setText(QString::fromStdString(GroupText(group)));
  field->setCursorPosition(0);
}

void SizeUnitLabel(QLabel* label) {
  const QString shown = label->text();
  int widest = 0;
  for (const bool metric : {true, false}) {
    for (const bool length : {true, false}) {
      label->setText(UnitName(metric, length));
      widest = std::max(widest, label->sizeHint().width());
    }
  }
  label->setText(shown);
  // Fixed, so that no spare room of the row goes to it either.
  label->setFixedWidth(widest);
}

}  // namespace quendalrix::ui

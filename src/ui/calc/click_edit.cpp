#include "ui/calc/click_edit.h"

#include <QMouseEvent>

namespace quendalrix::ui {

void ClickEdit::mousePressEvent(QMouseEvent* event) {
  QLineEdit::mousePressEvent(event);
  if (event->button() == Qt::LeftButton) emit clicked();
}

}  // namespace quendalrix::ui

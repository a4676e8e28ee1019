#include "ui/calc/red_text.h"

#include <QPalette>
#include <QWidget>

namespace quendalrix::ui {

void ShowRedText(QWidget* edit) {
  QPalette palette = edit->palette();
  palette.setColor(QPalette::Text, QColor(255, 0, 0));
  palette.setColor(QPalette::Base, palette.color(QPalette::Window));
  edit->setPalette(palette);
}

QFont EnlargedFont(const QFont& font) {
  QFont enlarged = font;
  if (font.pixelSize() > 0) {
    enlarged.setPixelSize(font.pixelSize() * 5 / 4);
  } else {
    enlarged.setPointSizeF(font.pointSizeF() * 1.25);
  }
  return enlarged;
}

}  // namespace quendalrix::ui

#include "ui/pictures/dib_window.h"

#include <QPainter>

#include "core/base/engine_error.h"
#include "ui/common/message_box.h"
#include "ui/pictures/picture_painting.h"

namespace quendalrix::ui {

DibWindow::DibWindow(QWidget* parent) : QWidget(parent) { setAttribute(Qt::WA_OpaquePaintEvent); }

bool DibWindow::Load(const QString& path, QWidget* messageParent) {
  try {
    dib_ = ReadDibFile(path.toStdString());
  } catch (const EngineError&) {
    loaded_ = false;
    MessageBox::Show(messageParent, "Unable to read\n\r" + path + ".\n\rTry re-installing Quendalrix",
                     "Quendalrix Error", MessageIcon::Error, MessageButtons::Ok);
    return false;
  }
  loaded_ = true;
  image_ = DibToImage(dib_);
  setFixedSize(image_.size());
  move(0, 0);
  update();
  return true;
}

QSize DibWindow::sizeHint() const { return image_.isNull() ? QSize(64, 64) : image_.size(); }

void DibWindow::PaintPicture(QPainter& painter) {
  if (image_.isNull()) {
    painter.fillRect(rect(), palette().window());
    return;
  }
  // Natural size, pixel for pixel: the triangles sit on picture pixels.
  painter.drawImage(QPoint(0, 0), image_);
}

void DibWindow::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  PaintPicture(painter);
}

}  // namespace quendalrix::ui

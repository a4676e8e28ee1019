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
  fitted_ = QSize();
  setFixedSize(image_.size());
  move(0, 0);
  update();
  return true;
}

void DibWindow::Reload(const QString& path, QWidget* messageParent) {
  const bool shown = loaded_;
  if (!Load(path, messageParent)) loaded_ = shown;
}

void DibWindow::FitWithin(const QSize& room) {
  if (image_.isNull()) return;
  QSize shown = image_.size();
  if (shown.width() > room.width() || shown.height() > room.height()) {
    shown = shown.scaled(room.expandedTo(QSize(1, 1)), Qt::KeepAspectRatio);
  }
  fitted_ = shown;
  setFixedSize(shown);
}

QSize DibWindow::sizeHint() const {
  if (image_.isNull()) return QSize(64, 64);
  return fitted_.isValid() ? fitted_ : image_.size();
}

void DibWindow::PaintPicture(QPainter& painter) {
  if (image_.isNull()) {
    painter.fillRect(rect(), palette().window());
    return;
  }
  // Natural size, pixel for pixel: the triangles sit on picture pixels. Only a fitted picture is scaled.
  if (size() == image_.size()) {
    painter.drawImage(QPoint(0, 0), image_);
  } else {
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(rect(), image_);
  }
}

void DibWindow::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  PaintPicture(painter);
}

}  // namespace quendalrix::ui

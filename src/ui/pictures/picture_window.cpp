/*
 * Reads a bitmap file, keeps a Qt image of it and paints that image over the whole widget. Load
 * fixes the widget at the natural size, FitWithin may then fix a smaller one, and painting scales
 * only when the two sizes differ. A failed read changes only the loaded flag, not the earlier
 * picture.
 */
#include "ui/pictures/picture_window.h"

#include <QPainter>

#include "core/base/engine_error.h"
#include "ui/common/message_box.h"
#include "ui/pictures/picture_painting.h"

namespace quendalrix::ui {

// Qt does not clear the background under an opaque widget, so PaintPicture has to cover all of it,
// even without an image.
PictureWindow::PictureWindow(QWidget* parent) : QWidget(parent) { setAttribute(Qt::WA_OpaquePaintEvent); }

bool PictureWindow::Load(const QString& path, QWidget* messageParent) {
  try {
    dib_ = ReadDibFile(path.toStdString());
  } catch (const EngineError&) {
    loaded_ = false;
    MessageBox::Show(messageParent, tr("Unable to read\n\r%1.\n\rTry re-installing Quendalrix").arg(path),
                     tr("Quendalrix Error"), MessageIcon::Error, MessageButtons::Ok);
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

void PictureWindow::Reload(const QString& path, QWidget* messageParent) {
  // A failed Load clears loaded_ although the old image is still there, so the earlier flag is put
  // back.
  const bool shown = loaded_;
  if (!Load(path, messageParent)) loaded_ = shown;
}

void PictureWindow::FitWithin(const QSize& room) {
  if (image_.isNull()) return;
  QSize shown = image_.size();
  if (shown.width() > room.width() || shown.height() > room.height()) {
    // An 800 x 600 picture in a 400 x 400 room is shown at 400 x 300.
    shown = shown.scaled(room.expandedTo(QSize(1, 1)), Qt::KeepAspectRatio);
  }
  fitted_ = shown;
  setFixedSize(shown);
}

QSize PictureWindow::sizeHint() const {
  if (image_.isNull()) return QSize(64, 64);
  return fitted_.isValid() ? fitted_ : image_.size();
}

void PictureWindow::PaintPicture(QPainter& painter) {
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

void PictureWindow::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  PaintPicture(painter);
}

}  // namespace quendalrix::ui

/*
 * Two picture widgets that load their bitmap while being constructed and turn a left press into
 * Clicked. The constructors drop the result of Load, so the creator must ask Loaded() before
 * showing one. Presses of other buttons have no effect.
 */
#include "ui/pictures/intro_window.h"

#include <QMouseEvent>

#include "core/pictures/icon_list.h"
#include "ui/pictures/picture_host.h"

namespace quendalrix::ui {

IntroWindow::IntroWindow(PictureHost& host, const QString& systemFolder, QWidget* parent)
    : PictureWindow(parent), host_(host) {
  setObjectName("introPicture");
  Load(systemFolder + kIntroPictureFile, host_.MessageParent());
}

void IntroWindow::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) {
    emit Clicked();
  }
}

MapWindow::MapWindow(PictureHost& host, const QString& systemFolder, QWidget* parent)
    : PictureWindow(parent), host_(host) {
  setObjectName("mapPicture");
  Load(systemFolder + kMapPictureFile, host_.MessageParent());
}

void MapWindow::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) {
    emit Clicked();
  }
}

}  // namespace quendalrix::ui

#include "ui/pictures/intro_window.h"

#include <QMouseEvent>

#include "core/pictures/icon_list.h"
#include "ui/pictures/picture_host.h"
#include "ui/pictures/sharp_pictures.h"

namespace quendalrix::ui {

IntroWindow::IntroWindow(PictureHost& host, const QString& systemFolder, QWidget* parent)
    : PictureWindow(parent), host_(host) {
  setObjectName("introPicture");
  Load(systemFolder + kIntroPictureFile, host_.MessageParent());
  SetSharpSource([this](double ratio) { return SharpPicture("intro", ratio, Image().size()); });
  setAccessibleName(tr("Introduction"));
  setAccessibleDescription(tr("The opening picture; it closes when a picture is chosen"));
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
  SetSharpSource([this](double ratio) { return SharpPicture("map", ratio, Image().size()); });
  setAccessibleName(tr("Map of the pictures"));
  setAccessibleDescription(tr("Which picture shows which part of the body; a click closes it"));
}

void MapWindow::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) {
    emit Clicked();
  }
}

}  // namespace quendalrix::ui

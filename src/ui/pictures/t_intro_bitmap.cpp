#include "ui/pictures/t_intro_bitmap.h"

#include <QMouseEvent>

#include "core/pictures/icon_list.h"
#include "ui/pictures/picture_host.h"

namespace quendalrix::ui {

TIntroBitmap::TIntroBitmap(PictureHost& host, const QString& systemFolder, QWidget* parent)
    : DibWindow(parent), host_(host) {
  setObjectName("introPicture");
  Load(systemFolder + kIntroPictureFile, host_.MessageParent());
}

void TIntroBitmap::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) {
    emit Clicked();
  }
}

TMapBitmap::TMapBitmap(PictureHost& host, const QString& systemFolder, QWidget* parent)
    : DibWindow(parent), host_(host) {
  setObjectName("mapPicture");
  Load(systemFolder + kMapPictureFile, host_.MessageParent());
}

void TMapBitmap::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) {
    emit Clicked();
  }
}

}  // namespace quendalrix::ui

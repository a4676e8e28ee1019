#pragma once

#include "ui/pictures/dib_window.h"

namespace quendalrix::ui {

class PictureHost;

// "intro.bmp"; a left click posts "CheckIntro" to the main window, which closes it.
class TIntroBitmap : public DibWindow {
  Q_OBJECT

 public:
  TIntroBitmap(PictureHost& host, const QString& systemFolder, QWidget* parent = nullptr);

 protected:
  void mousePressEvent(QMouseEvent* event) override;

 private:
  PictureHost& host_;
};

// "map.bmp"; a left click posts "CloseMap" to the main window, which closes it.
class TMapBitmap : public DibWindow {
  Q_OBJECT

 public:
  TMapBitmap(PictureHost& host, const QString& systemFolder, QWidget* parent = nullptr);

 protected:
  void mousePressEvent(QMouseEvent* event) override;

 private:
  PictureHost& host_;
};

}  // namespace quendalrix::ui

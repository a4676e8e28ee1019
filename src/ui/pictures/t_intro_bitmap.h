#pragma once

#include "ui/pictures/dib_window.h"

namespace quendalrix::ui {

class PictureHost;

// "intro.bmp"; a left click emits Clicked, on which the main window closes it.
class TIntroBitmap : public DibWindow {
  Q_OBJECT

 public:
  TIntroBitmap(PictureHost& host, const QString& systemFolder, QWidget* parent = nullptr);

 signals:
  void Clicked();

 protected:
  void mousePressEvent(QMouseEvent* event) override;

 private:
  PictureHost& host_;
};

// "map.bmp"; a left click emits Clicked, on which the main window closes it.
class TMapBitmap : public DibWindow {
  Q_OBJECT

 public:
  TMapBitmap(PictureHost& host, const QString& systemFolder, QWidget* parent = nullptr);

 signals:
  void Clicked();

 protected:
  void mousePressEvent(QMouseEvent* event) override;

 private:
  PictureHost& host_;
};

}  // namespace quendalrix::ui

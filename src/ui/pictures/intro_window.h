#pragma once

#include "ui/pictures/picture_window.h"

namespace quendalrix::ui {

class PictureHost;

// "intro.bmp"; a left click emits Clicked, on which the main window closes it.
class IntroWindow : public PictureWindow {
  Q_OBJECT

 public:
  IntroWindow(PictureHost& host, const QString& systemFolder, QWidget* parent = nullptr);

 signals:
  void Clicked();

 protected:
  void mousePressEvent(QMouseEvent* event) override;

 private:
  PictureHost& host_;
};

// "map.bmp"; a left click emits Clicked, on which the main window closes it.
class MapWindow : public PictureWindow {
  Q_OBJECT

 public:
  MapWindow(PictureHost& host, const QString& systemFolder, QWidget* parent = nullptr);

 signals:
  void Clicked();

 protected:
  void mousePressEvent(QMouseEvent* event) override;

 private:
  PictureHost& host_;
};

}  // namespace quendalrix::ui

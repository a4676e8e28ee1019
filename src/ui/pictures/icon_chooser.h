#pragma once

#include <vector>

#include "core/pictures/icon_list.h"
#include "ui/pictures/picture_window.h"

namespace quendalrix {
class Settings;
}

namespace quendalrix::ui {

class PictureHost;
struct SelectRequest;

// The permanent picture menu: a grid of 64 x 64 icons from "icons.bmp", one per illustration as
// "viewfile.dat" lists them; the third cell from the end opens the map.
class IconChooser : public PictureWindow {
  Q_OBJECT

 public:
  // The chooser's title outside select mode, from start-up on.
  static constexpr const char* kIdleTitle =
      QT_TRANSLATE_NOOP("quendalrix::ui::IconChooser", "Click on an icon:");

  // A missing "viewfile.dat" ends the program (through the host's front-end) after its message.
  IconChooser(PictureHost& host, Settings& settings, QWidget* parent = nullptr);

  void SetSelectMode(bool on, SelectRequest* request);
  // Clicks at a pixel of the grid, as a left button press there does.
  void ClickAt(QPoint point);

  const IconList& Icons() const { return icons_; }
  const std::vector<unsigned char>& Available() const { return available_; }
  bool SelectMode() const { return selectMode_; }

 signals:
  // A right click in select mode: the pick is cancelled.
  void PickCancelled();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;

 private:
  void ComputeAvailability();
  bool Hatched() const;

  PictureHost& host_;
  Settings& settings_;
  IconList icons_;
  std::vector<unsigned char> available_;
  bool selectMode_ = false;
  SelectRequest* request_ = nullptr;
};

}  // namespace quendalrix::ui

#pragma once

#include <QDialog>
#include <QStringList>
#include <cstdint>

#include "core/app/dialog_placement.h"

class QPushButton;

namespace quendalrix::ui {

// A control that is shown only at times keeps its room while hidden, so that showing it moves nothing.
void KeepRoomWhenHidden(QWidget* widget);
// A button that changes its caption is as wide as its widest caption from the start.
void FitButtonCaptions(QPushButton* button, const QStringList& captions);
// The width a window needs for its whole caption in a title bar: the caption in a bold font, with the
// icon and three buttons of the bar beside it.
int TitleBarWidth(const QWidget* window);

// The self-placing dialog base of every dialog of the program. The placement flags (kPlaceTop,
// kPlaceBottom, kPlaceLeft, kPlaceRight of core/app/dialog_placement.h) stick the dialog to edges of its
// reference area, the parent's client area or, without a parent, the screen; an axis without a flag is
// centred. The dialog places itself when it is first shown, and again on Reposition().
class DialogBase : public QDialog {
  Q_OBJECT

 public:
  explicit DialogBase(QWidget* parent = nullptr, std::uint8_t placement = kPlaceCentred);

  std::uint8_t Placement() const { return placement_; }
  void SetPlacement(std::uint8_t placement) { placement_ = placement; }
  void Reposition();
  // Runs the dialog application-modal until it finishes. Unlike exec(), hiding it (to hand the screen
  // to another window for a while) does not end it.
  int RunModal();
  // The calculation windows close (result 2) on a right mouse button press anywhere in them.
  void SetClosesOnRightButton(bool closes) { closesOnRightButton_ = closes; }

 protected:
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  // The client area the dialog is placed in: the central widget of a main-window parent, otherwise the
  // parent itself; null for the screen.
  virtual QWidget* ReferenceArea() const;

 private:
  std::uint8_t placement_;
  bool placed_ = false;
  bool closesOnRightButton_ = false;
};

}  // namespace quendalrix::ui

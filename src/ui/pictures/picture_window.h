#pragma once

#include <QImage>
#include <QWidget>

#include "core/pictures/dib_file.h"

namespace quendalrix::ui {

// The base of the picture windows: loads a bitmap file and shows it at its natural size.
class PictureWindow : public QWidget {
  Q_OBJECT

 public:
  explicit PictureWindow(QWidget* parent = nullptr);

  // Reads the bitmap file; on failure shows "Quendalrix Error" naming the file, centred over
  // messageParent, and returns false. A window whose picture did not load is not to be shown.
  bool Load(const QString& path, QWidget* messageParent);
  bool Loaded() const { return loaded_; }
  const DibImage& Picture() const { return dib_; }
  const QImage& Image() const { return image_; }
  QSize sizeHint() const override;
  // For a picture without triangles (the intro): shown smaller, in its own proportions, where it is
  // larger than the room; at its natural size otherwise.
  void FitWithin(const QSize& room);

 protected:
  // Shows another picture in place of the one shown; one that cannot be read leaves the shown one, after
  // the same message as Load.
  void Reload(const QString& path, QWidget* messageParent);
  void paintEvent(QPaintEvent* event) override;
  // Paints the picture; the windows that draw on it call this first.
  void PaintPicture(QPainter& painter);

 private:
  DibImage dib_;
  QImage image_;
  bool loaded_ = false;
  QSize fitted_;  // the size FitWithin chose; invalid for a picture at its natural size
};

}  // namespace quendalrix::ui

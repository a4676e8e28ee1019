#pragma once

#include <QImage>
#include <QPoint>
#include <QRect>
#include <QTimer>
#include <vector>

#include "core/pictures/triangle_file.h"
#include "ui/pictures/picture_window.h"

namespace quendalrix {
class Settings;
}

namespace quendalrix::ui {

class PictureHost;
struct SelectRequest;

// One illustration with its clickable triangles. Two clicks on the end triangles of a dimension pick it:
// outside select mode it becomes the current dimension and DimensionChosen asks for its results; in
// select mode DimensionPicked hands the name on. A dragged rectangle limits the part of the picture that
// the Edit menu copies.
class IllustrationWindow : public PictureWindow {
  Q_OBJECT

 public:
  // Loads the picture and the triangle file of the host's picture name. A missing triangle file ends
  // the program (through the host's front-end) after its message.
  IllustrationWindow(PictureHost& host, Settings& settings, QWidget* parent = nullptr);

  void ResetTriangles();
  void RefreshAvailability();
  // Recomputes availability, resets the triangles and redraws (after a change of settings).
  void RefreshAndRedraw();
  void SetSelectMode(bool on, SelectRequest* request);
  // The part of the illustration that Copy puts on the clipboard: the marked rectangle, or all of it;
  // a null image when it cannot be made.
  QImage CopiedImage() const;

  const TriangleFile& Triangles() const { return file_; }
  // The triangle at the point, or -1: the nearest tip within the hit radius, if its state allows.
  int HitTriangle(QPoint point, bool allowCandidates, bool allowAny) const;
  QRect CopyRect() const { return copyRect_; }
  bool SelectMode() const { return selectMode_; }
  bool AwaitingSecond() const { return awaitingSecond_; }
  bool FlashOn() const { return flashOn_; }
  int Hover() const { return hover_; }
  const std::vector<int>& HoverPartners() const { return partners_; }
  static constexpr int kFlashInterval = 500;

 signals:
  // Outside select mode: the picked dimension is now the current one; hasData is false for a dimension
  // that the group has no data for.
  void DimensionChosen(bool hasData);
  // In select mode: the dimension picked for the requester.
  void DimensionPicked(const QString& name);
  // In select mode: a right click cancelled the pick.
  void PickCancelled();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void leaveEvent(QEvent* event) override;

 private:
  // The picture file of the host's picture in the current illustration style.
  QString PictureFile() const;
  void LoadTriangleFile();
  void SetTitle(const QString& title);
  // Outside select mode: the triangle at the point when it ends only dimensions that the database has but
  // the group has no data for, or -1.
  int GreyTriangleAt(QPoint point) const;
  void FirstClick(QPoint point);
  void SecondClick(QPoint point);
  void SetAllStates(int state);
  std::vector<int> PairPartners(int triangle) const;
  // The other ends of the links at a triangle that may be picked next.
  std::vector<int> LinkPartners(int triangle) const;
  bool RestrictedSelectMode() const { return selectMode_ && restricted_; }

  PictureHost& host_;
  Settings& settings_;
  // The illustration style of the picture shown.
  std::int32_t style_ = 0;
  TriangleFile file_;
  bool selectMode_ = false;
  SelectRequest* request_ = nullptr;
  bool restricted_ = true;
  int firstPick_ = -1;
  bool awaitingSecond_ = false;
  bool flashOn_ = false;
  bool picked_ = false;
  int hover_ = -1;
  std::vector<int> partners_;
  bool buttonDown_ = false;
  bool dragging_ = false;
  QPoint pressPoint_;
  QPoint dragPoint_;
  QRect copyRect_;
  QTimer flashTimer_;
};

}  // namespace quendalrix::ui

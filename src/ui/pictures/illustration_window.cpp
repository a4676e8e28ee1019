/*
 * Shows one picture with its triangles and lets the user pick a dimension by clicking its two
 * ends. RefreshAvailability marks the links, ResetTriangles turns those marks into triangle
 * states, and hit tests and painting go by the states, so the two run in that order after each
 * change. FirstClick leaves the possible second ends flashing; SecondClick finds the link between
 * both ends and emits the outcome. A left drag instead marks a rectangle, which CopiedImage cuts
 * out.
 */
#include "ui/pictures/illustration_window.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QMouseEvent>
#include <QPainter>
#include <QRandomGenerator>
#include <algorithm>
#include <fstream>

#include "core/base/engine_error.h"
#include "core/base/front_end.h"
#include "core/data/people_data.h"
#include "core/data/population.h"
#include "core/pictures/icon_list.h"
#include "core/pictures/triangle_drawing.h"
#include "core/pictures/triangle_geometry.h"
#include "core/settings/settings.h"
#include "ui/common/correlation_checks.h"
#include "ui/common/select_request.h"
#include "ui/pictures/picture_host.h"
#include "ui/pictures/picture_painting.h"

namespace quendalrix::ui {

namespace {

std::string CannotRunCaption() {
  return QCoreApplication::translate("quendalrix::ui::Pictures", "QUENDALRIX CANNOT RUN:").toStdString();
}
constexpr const char* kNoTriangleFileText =
    QT_TRANSLATE_NOOP("quendalrix::ui::IllustrationWindow",
                      "Unable to load the triangle data file \nTry re-installing Quendalrix");
constexpr const char* kResetTitle =
    QT_TRANSLATE_NOOP("quendalrix::ui::IllustrationWindow", "click near a triangle:");

QRgb Rgb(const RgbColour& colour) { return qRgb(colour.red, colour.green, colour.blue); }

}  // namespace

IllustrationWindow::IllustrationWindow(PictureHost& host, Settings& settings, QWidget* parent)
    : PictureWindow(parent), host_(host), settings_(settings) {
  setObjectName("illustration");
  // Without tracking, move events arrive only while a button is down, and the hover highlight
  // would not work.
  setMouseTracking(true);
  BusyCursor busy(host_.Front());
  // One picture reads many dimension records; a data file that fails for each of them is told once.
  const NoticeList::Hold oneNoticeEach(settings_.CurrentData().Notices());
  style_ = settings_.illustrationStyle;
  // Without its picture the window cannot be built: the main window drops it at once.
  if (!Load(PictureFile(), host_.MessageParent())) return;
  // Each step needs the one before: the links are read, then marked, then turned into triangle
  // states.
  LoadTriangleFile();
  RefreshAvailability();
  ResetTriangles();
  flashTimer_.setInterval(kFlashInterval);
  // Runs between the first and the second click; each tick flips the phase that paintEvent draws.
  connect(&flashTimer_, &QTimer::timeout, this, [this] {
    flashOn_ = !flashOn_;
    update();
  });
}

// Takes the first candidate that exists. If none does, the last one is returned, so that Load
// fails on a real path and can name it in its message; the list must not be empty.
QString IllustrationWindow::PictureFile() const {
  const std::vector<std::string> candidates =
      PictureFileCandidates(settings_.SystemFolder(), settings_.illustrationStyle, host_.PictureName());
  for (const std::string& candidate : candidates) {
    if (QFileInfo::exists(QString::fromStdString(candidate))) return QString::fromStdString(candidate);
  }
  return QString::fromStdString(candidates.back());
}

void IllustrationWindow::LoadTriangleFile() {
  const std::string path = TriangleFilePath(settings_.SystemFolder(), host_.PictureName());
  if (!std::ifstream(path)) {
    host_.Front().ShowMessage(tr(kNoTriangleFileText).toStdString(), CannotRunCaption(), MessageIcon::Error);
    host_.Front().EndProgram(1);
  }
  try {
    file_ = ReadTriangleFile(path);
  } catch (const EngineError& error) {
    host_.Front().ShowMessage(tr(kNoTriangleFileText).toStdString() + "\n\n" + error.what(),
                              CannotRunCaption(), MessageIcon::Error);
    host_.Front().EndProgram(1);
  }
  const auto& dimensions = settings_.CurrentData().Dimensions();
  // Built in record order, so a name's position equals the index that a link stores. Mismatches
  // are shown as notices and the picture stays in use.
  std::vector<std::string> names;
  // The last record is the placeholder for missing dimensions.
  for (std::size_t i = 0; i + 1 < dimensions.size(); ++i) names.push_back(dimensions[i]->name);
  for (const Notice& mismatch : ValidateLinkIndices(file_.links, names)) host_.Front().Show(mismatch);
}

void IllustrationWindow::SetTitle(const QString& title) { host_.SetFrameTitle(this, title); }

// Sets two marks on each link: known, when its index leads to a real record, and hasData, when the
// Largest User group has figures for it.
void IllustrationWindow::RefreshAvailability() {
  PeopleData& data = settings_.CurrentData();
  const Population* group = settings_.CurrentLargest().population;
  const auto& dimensions = data.Dimensions();
  const bool unrestricted = selectMode_ && !restricted_ && request_ != nullptr;
  for (DimensionLink& link : file_.links) {
    // The last record is the placeholder and does not count: with 11 records, indices 0 to 9 are
    // known and 10 is not.
    if (link.index < 0 || link.index + 1 >= static_cast<int>(dimensions.size())) {
      link.hasData = false;
      link.known = false;
      continue;
    }
    link.known = true;
    Measurement& dimension = data.FindDimension(dimensions[static_cast<std::size_t>(link.index)]->name);
    link.hasData = group != nullptr && IsDimensionAvailable(dimension, *group);
    if (link.hasData && unrestricted) {
      const auto& chosen = request_->names;
      const bool alreadyChosen = std::find(chosen.begin(), chosen.end(), link.name) != chosen.end();
      // For an unrestricted request hasData also means that the dimension may be chosen now, so
      // the code that reads it needs no test of its own for this.
      link.hasData = !alreadyChosen && AcceptsInSelectMode(settings_, link.name, chosen);
    }
  }
}

void IllustrationWindow::SetAllStates(int state) {
  for (TriangleSpot& spot : file_.triangles) spot.state = state;
}

// Also abandons a half-made pick: the first end is forgotten and the flashing stops.
void IllustrationWindow::ResetTriangles() {
  SetTitle(tr(kResetTitle));
  SetAllStates(kStateIdle);
  const int count = static_cast<int>(file_.triangles.size());
  for (const DimensionLink& link : file_.links) {
    for (int end : {link.first, link.second}) {
      if (end < 0 || end >= count) continue;
      TriangleSpot& spot = file_.triangles[static_cast<std::size_t>(end)];
      if (link.hasData) {
        // Pickable outranks candidate in either order of the links. A triangle shared by a link
        // with data and one without ends pickable, because the branch below does not lower it.
        spot.state = kStatePickable;
      } else if (RestrictedSelectMode() && link.known && spot.state != kStatePickable) {
        spot.state = kStateCandidate;
      }
    }
  }
  flashOn_ = false;
  awaitingSecond_ = false;
  picked_ = false;
  firstPick_ = -1;
  flashTimer_.stop();
}

void IllustrationWindow::RefreshAndRedraw() {
  // Another illustration style shows in the picture on screen at once, not only in the next one opened.
  if (settings_.illustrationStyle != style_) {
    // Recorded before the load, so a picture that cannot be read is reported once and not again at
    // each redraw; Reload keeps the former picture then.
    style_ = settings_.illustrationStyle;
    Reload(PictureFile(), host_.MessageParent());
  }
  RefreshAvailability();
  ResetTriangles();
  update();
}

void IllustrationWindow::SetSelectMode(bool on, SelectRequest* request) {
  BusyCursor busy(host_.Front());
  selectMode_ = on;
  request_ = on ? request : nullptr;
  // Also true without a request. Outside select mode the second click relies on it, because the
  // partners of a grey triangle are marked as candidates and would be refused otherwise.
  restricted_ = request_ == nullptr || request_->restrictToList != 0;
  RefreshAvailability();
  ResetTriangles();
  // A rectangle marked for copying does not survive the change of mode.
  copyRect_ = QRect();
  update();
}

// The nearest tip is found among all triangles first and its state is tested afterwards, so a
// closer triangle that cannot be picked hides a pickable one further off.
int IllustrationWindow::HitTriangle(QPoint point, bool allowCandidates, bool allowAny) const {
  const int nearest = NearestTip(file_.triangles, point.x(), point.y());
  if (nearest < 0) return -1;
  const int state = file_.triangles[static_cast<std::size_t>(nearest)].state;
  if (state == kStatePickable || (allowCandidates && state == kStateCandidate) || allowAny) return nearest;
  return -1;
}

// Pairs work in both directions. The numbers come unchecked from the file, so the callers test
// their range before using them.
std::vector<int> IllustrationWindow::PairPartners(int triangle) const {
  std::vector<int> partners;
  for (const TrianglePair& pair : file_.pairs) {
    if (pair.a == triangle) partners.push_back(pair.b);
    if (pair.b == triangle) partners.push_back(pair.a);
  }
  return partners;
}

// Gives the far ends of the usable links at this triangle, kMaxPartners at most. Links without
// data count only in restricted select mode, and only when known.
std::vector<int> IllustrationWindow::LinkPartners(int triangle) const {
  std::vector<int> partners;
  for (const DimensionLink& link : file_.links) {
    if (!link.hasData && !(RestrictedSelectMode() && link.known)) continue;
    int other = -1;
    if (link.first == triangle)
      other = link.second;
    else if (link.second == triangle)
      other = link.first;
    if (other < 0) continue;
    if (static_cast<int>(partners.size()) >= kMaxPartners) break;
    partners.push_back(other);
  }
  return partners;
}

// Accepts a triangle in any state, since grey ones are idle, but only if a known link without data
// ends there. In select mode grey triangles stay out of reach.
int IllustrationWindow::GreyTriangleAt(QPoint point) const {
  if (selectMode_) return -1;
  const int nearest = HitTriangle(point, false, true);
  if (nearest < 0) return -1;
  for (const DimensionLink& link : file_.links) {
    if (link.known && !link.hasData && (link.first == nearest || link.second == nearest)) return nearest;
  }
  return -1;
}

void IllustrationWindow::FirstClick(QPoint point) {
  // Red triangles are tried first; the grey test runs only when this gives -1, and then supplies
  // the number itself.
  int first = HitTriangle(point, restricted_, false);
  // A grey triangle is picked like a red one, through its grey partners, so that the pick ends in the
  // main window's advice about the missing data.
  const bool grey = first < 0 && (first = GreyTriangleAt(point)) >= 0;
  if (first < 0) return;
  // States are rebuilt for the second click: after this, only partners of the first triangle can
  // be hit.
  SetAllStates(kStateIdle);
  const int count = static_cast<int>(file_.triangles.size());
  for (const DimensionLink& link : file_.links) {
    // Links without data join in restricted select mode or after a grey first pick.
    if (!link.hasData && !(link.known && (RestrictedSelectMode() || grey))) continue;
    int other = -1;
    if (link.first == first)
      other = link.second;
    else if (link.second == first)
      other = link.first;
    if (other < 0 || other >= count) continue;
    file_.triangles[static_cast<std::size_t>(other)].state = link.hasData ? kStatePickable : kStateCandidate;
  }
  // Written after the link partners, so a triangle paired with the first one counts as chosen and
  // cannot serve as the second end.
  for (int partner : PairPartners(first)) {
    if (partner >= 0 && partner < count)
      file_.triangles[static_cast<std::size_t>(partner)].state = kStateChosen;
  }
  file_.triangles[static_cast<std::size_t>(first)].state = kStateChosen;
  // One of two hints is shown at random.
  SetTitle(QRandomGenerator::global()->bounded(2) == 0 ? tr("other mouse button resets")
                                                       : tr("choose a flashing triangle:"));
  firstPick_ = first;
  awaitingSecond_ = true;
  // The hover highlight would cover the flashing partners until the pointer moves.
  hover_ = -1;
  partners_.clear();
  flashTimer_.start();
  update();
}

void IllustrationWindow::SecondClick(QPoint point) {
  const int second = HitTriangle(point, restricted_, false);
  if (second < 0) return;
  const int state = file_.triangles[static_cast<std::size_t>(second)].state;
  if (state != kStatePickable && state != kStateCandidate) return;
  const DimensionLink* chosen = nullptr;
  // Either end may have been clicked first, so both directions are compared; the first link that
  // fits wins.
  for (const DimensionLink& link : file_.links) {
    if ((link.first == firstPick_ && link.second == second) ||
        (link.first == second && link.second == firstPick_)) {
      chosen = &link;
      break;
    }
  }
  // Without a link between the two ends the pick stays open and the partners go on flashing.
  if (chosen == nullptr) return;
  flashTimer_.stop();
  flashOn_ = false;
  SetAllStates(kStateIdle);
  const int count = static_cast<int>(file_.triangles.size());
  // Both ends and the triangles paired with them stay red to show the pick until the next left
  // press, which sees picked_ and resets.
  for (int end : {firstPick_, second}) {
    for (int partner : PairPartners(end)) {
      if (partner >= 0 && partner < count)
        file_.triangles[static_cast<std::size_t>(partner)].state = kStatePickable;
    }
    file_.triangles[static_cast<std::size_t>(end)].state = kStatePickable;
  }
  awaitingSecond_ = false;
  firstPick_ = -1;
  picked_ = true;
  update();
  SetTitle("");
  // Copied because chosen points into file_, whose marks RefreshAvailability can rewrite. The
  // window's own state is settled by now, so a receiver of the signals may call back into it.
  const DimensionLink link = *chosen;
  if (selectMode_ && request_ != nullptr) {
    emit DimensionPicked(QString::fromStdString(link.name));
  } else {
    settings_.SelectDimension(link.name);
    emit DimensionChosen(link.hasData);
  }
}

void IllustrationWindow::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) {
    // The press only prepares; whether it was a click or a drag is decided on release. The reset
    // makes the release count as a new first click.
    if (picked_) ResetTriangles();
    copyRect_ = QRect();
    pressPoint_ = event->position().toPoint();
    dragPoint_ = pressPoint_;
    buttonDown_ = true;
    dragging_ = false;
    update();
  } else if (event->button() == Qt::RightButton) {
    // With one end picked, a right click just takes that back; the request is cancelled only when
    // no pick is half made.
    if (!awaitingSecond_ && selectMode_ && request_ != nullptr) {
      emit PickCancelled();
    }
    ResetTriangles();
    copyRect_ = QRect();
    update();
  }
}

void IllustrationWindow::mouseMoveEvent(QMouseEvent* event) {
  const QPoint point = event->position().toPoint();
  if (buttonDown_) {
    // A shift of 2 and 2 pixels is still a click, 3 and 2 starts a drag. Once started, a drag
    // stays one even if the pointer returns.
    if ((point - pressPoint_).manhattanLength() > 4) dragging_ = true;
    if (dragging_) {
      dragPoint_ = point;
      update();
    }
    return;
  }
  const int previous = hover_;
  // After a finished pick the triangles are highlighted whatever their state.
  hover_ = HitTriangle(point, restricted_, picked_);
  partners_.clear();
  // While the second click is awaited the partners are flashing already, so no link ends are
  // highlighted.
  if (hover_ >= 0 && !awaitingSecond_) partners_ = LinkPartners(hover_);
  if (hover_ != previous || hover_ >= 0) update();
}

void IllustrationWindow::leaveEvent(QEvent*) {
  if (hover_ >= 0) {
    hover_ = -1;
    partners_.clear();
    update();
  }
}

void IllustrationWindow::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton || !buttonDown_) return;
  buttonDown_ = false;
  const QPoint point = event->position().toPoint();
  if (dragging_) {
    dragging_ = false;
    // A drag that returns to within 4 pixels of its start marks nothing and does not count as a
    // click either.
    if ((point - pressPoint_).manhattanLength() >= 5) {
      // The corner under the pointer lies outside: a drag from (0, 0) to (100, 50) marks 100 x 50 pixels.
      const QRect rectangle(
          QPoint(std::min(pressPoint_.x(), point.x()), std::min(pressPoint_.y(), point.y())),
          QSize(std::abs(point.x() - pressPoint_.x()), std::abs(point.y() - pressPoint_.y())));
      // Clipped to the window. A level drag from (0, 0) to (100, 0) gives 100 x 0, which is empty
      // and counts as no rectangle.
      copyRect_ = rectangle.intersected(rect());
    }
    update();
    return;
  }
  if (awaitingSecond_) {
    SecondClick(point);
  } else {
    FirstClick(point);
  }
}

void IllustrationWindow::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  PaintPicture(painter);
  const bool flashing = awaitingSecond_ && flashOn_;
  DrawTriangles(painter, file_, false, flashing);
  // The triangle under the pointer and the ends it links to.
  auto highlight = [&](int triangle) {
    if (triangle < 0 || triangle >= static_cast<int>(file_.triangles.size())) return;
    const TriangleSpot& spot = file_.triangles[static_cast<std::size_t>(triangle)];
    DrawTriangle(painter, spot.x, spot.y, spot.direction, Rgb(kHoverTools.pen), Rgb(kHoverTools.brush));
  };
  // Drawn after the triangles, so that the highlight lies on top of their own colours.
  highlight(hover_);
  for (int partner : partners_) highlight(partner);
  if (dragging_) {
    // Exclusive-or with white inverts the pixels below, so the outline shows on light and dark
    // parts alike. The normal mode has to return before the next drawing.
    painter.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
    painter.setPen(QPen(Qt::white, 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(QRect(pressPoint_, dragPoint_).normalized());
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
  }
  if (!copyRect_.isEmpty()) {
    painter.setPen(QPen(Qt::black, 1, Qt::DotLine));
    painter.setBrush(Qt::NoBrush);
    // A one-pixel outline reaches one pixel beyond its rectangle; for a region of 100 x 50 this
    // keeps it on columns 0 to 99 and rows 0 to 49.
    painter.drawRect(copyRect_.adjusted(0, 0, -1, -1));
  }
}

// Built anew from the picture and the triangle data, not taken from the screen, so the dotted
// outline and the hover highlight are not copied. Without a marked rectangle the region is the
// whole window.
QImage IllustrationWindow::CopiedImage() const {
  const QRect region = copyRect_.isEmpty() ? rect() : copyRect_;
  const QImage full = IllustrationImage(Picture(), &file_);
  return full.isNull() ? QImage() : full.copy(region);
}

}  // namespace quendalrix::ui

/*
 * Shows the grid of icons and opens the picture or the map behind the cell that is clicked. The
 * constructor reads the icon list, which sets the grid's size and the length of the availability
 * flags. SetSelectMode stores the request and has the flags computed from the triangle files;
 * ClickAt and paintEvent then consult them through Hatched, so that a cell drawn hatched is also
 * one that refuses a click.
 */
#include "ui/pictures/icon_chooser.h"

#include <QCoreApplication>
#include <QMouseEvent>
#include <QPainter>
#include <fstream>

#include "core/base/engine_error.h"
#include "core/base/front_end.h"
#include "core/data/people_data.h"
#include "core/data/population.h"
#include "core/pictures/triangle_file.h"
#include "core/settings/settings.h"
#include "ui/common/beep.h"
#include "ui/common/correlation_checks.h"
#include "ui/common/select_request.h"
#include "ui/pictures/picture_host.h"

namespace quendalrix::ui {

namespace {

std::string CannotRunCaption() {
  return QCoreApplication::translate("quendalrix::ui::Pictures", "QUENDALRIX CANNOT RUN:").toStdString();
}

}  // namespace

IconChooser::IconChooser(PictureHost& host, Settings& settings, QWidget* parent)
    : PictureWindow(parent), host_(host), settings_(settings) {
  setObjectName("iconChooser");
  const std::string folder = settings_.SystemFolder();
  try {
    icons_ = ReadIconList(folder + kIconListFile);
  } catch (const EngineError&) {
    host_.Front().ShowMessage(
        tr("Unable to load file 'Viewfile.dat'\nTry re-installing Quendalrix").toStdString(),
        CannotRunCaption(), MessageIcon::Error);
    host_.Front().EndProgram(1);
  }
  // One flag for each cell, since clicks and painting index the flags by cell number.
  available_.assign(static_cast<std::size_t>(icons_.IconCount()), 0);
  Load(QString::fromStdString(folder + kIconGridFile), host_.MessageParent());
  // The grid decides the size, whatever the icon picture's own.
  setFixedSize(icons_.columns * kIconSize, icons_.rows * kIconSize);
}

void IconChooser::SetSelectMode(bool on, SelectRequest* request) {
  selectMode_ = on;
  // Set before ComputeAvailability, which reads the names chosen so far from the request.
  request_ = on ? request : nullptr;
  if (on) {
    host_.SetFrameTitle(this, tr("Awaiting further selection..."));
    ComputeAvailability();
  } else {
    host_.SetFrameTitle(this, tr(kIdleTitle));
  }
  update();
}

// A cell becomes available when at least one link of its picture is accepted beside the names
// chosen and has figures for the Largest User group. Cells without a name, of the other data set
// or with an unreadable triangle file stay at 0.
void IconChooser::ComputeAvailability() {
  available_.assign(static_cast<std::size_t>(icons_.IconCount()), 0);
  if (request_ == nullptr) return;
  PeopleData& data = settings_.CurrentData();
  const Population* group = settings_.CurrentLargest().population;
  for (int cell = 0; cell < icons_.IconCount(); ++cell) {
    const std::string& name = icons_.names[static_cast<std::size_t>(cell)];
    if (name.empty() || IsInfantPicture(name) != settings_.infantMode) continue;
    TriangleFile file;
    try {
      file = ReadTriangleFile(TriangleFilePath(settings_.SystemFolder(), name));
    } catch (const EngineError&) {
      continue;
    }
    for (const DimensionLink& link : file.links) {
      if (!AcceptsInSelectMode(settings_, link.name, request_->names)) continue;
      Measurement& dimension = data.FindDimension(link.name);
      // The placeholder record is recognised by its address, not by its name.
      if (&dimension == &data.NotFound() || group == nullptr || !IsDimensionAvailable(dimension, *group))
        continue;
      available_[static_cast<std::size_t>(cell)] = 1;
      // One usable dimension settles the cell; further links cannot change it.
      break;
    }
  }
}

// Flags count only for a request that is not restricted to a list; otherwise no cell is hatched or
// refused.
bool IconChooser::Hatched() const {
  return selectMode_ && request_ != nullptr && request_->restrictToList == 0;
}

void IconChooser::ClickAt(QPoint point) {
  host_.CloseIntro();
  const int cell = icons_.CellAt(point.x(), point.y());
  if (cell < 0) return;
  if (Hatched() && available_[static_cast<std::size_t>(cell)] == 0) {
    Beep();
    return;
  }
  // Tested before the name is read, so the map's cell needs no picture name.
  if (cell == icons_.MapCell()) {
    host_.ClosePictures();
    host_.OpenMap();
    return;
  }
  const std::string name = icons_.names[static_cast<std::size_t>(cell)];
  if (name.empty()) return;
  // The host must know the name before OpenIllustration, because the illustration window asks it
  // for the name while it is being built.
  host_.SetPictureName(name);
  if (!std::ifstream(TriangleFilePath(settings_.SystemFolder(), name))) {
    host_.Front().ShowMessage(
        tr("Unable to load data for this picture\n\nTry re-installing Quendalrix ").toStdString(),
        CannotRunCaption(), MessageIcon::Error);
    host_.Front().EndProgram(1);
  }
  const bool infant = IsInfantPicture(name);
  // The mode changes before the illustration opens, since that window takes its dimensions from
  // the current data set.
  if (infant != settings_.infantMode) {
    settings_.infantMode = infant;
    host_.CloseCalculationWindows();
  }
  host_.OpenIllustration();
}

void IconChooser::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) {
    ClickAt(event->position().toPoint());
  } else if (event->button() == Qt::RightButton && selectMode_ && request_ != nullptr) {
    emit PickCancelled();
  }
}

void IconChooser::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  PaintPicture(painter);
  if (!Hatched()) return;
  // Unavailable cells are hatched: the pattern's black pixels over the icon, the rest left as it is.
  painter.setPen(Qt::NoPen);
  painter.setBrush(QBrush(Qt::black, Qt::Dense4Pattern));
  for (int cell = 0; cell < icons_.IconCount(); ++cell) {
    if (available_[static_cast<std::size_t>(cell)] != 0) continue;
    // With 8 columns, cell 10 lies in column 2 of row 1, so its corner is at 2 and 1 times
    // kIconSize.
    painter.drawRect((cell % icons_.columns) * kIconSize, (cell / icons_.columns) * kIconSize, kIconSize,
                     kIconSize);
  }
}

}  // namespace quendalrix::ui

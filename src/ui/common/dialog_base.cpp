#include "ui/common/dialog_base.h"

#include <QEventLoop>
#include <QGuiApplication>
#include <QHideEvent>
#include <QLayout>
#include <QMainWindow>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>
#include <QStyle>
#include <algorithm>

namespace quendalrix::ui {

DialogBase::DialogBase(QWidget* parent, std::uint8_t placement) : QDialog(parent), placement_(placement) {}

void KeepRoomWhenHidden(QWidget* widget) {
  QSizePolicy policy = widget->sizePolicy();
  policy.setRetainSizeWhenHidden(true);
  widget->setSizePolicy(policy);
}

void FitButtonCaptions(QPushButton* button, const QStringList& captions) {
  const QString shown = button->text();
  int widest = 0;
  for (const QString& caption : captions) {
    button->setText(caption);
    widest = std::max(widest, button->sizeHint().width());
  }
  button->setText(shown);
  button->setMinimumWidth(widest);
}

int TitleBarWidth(const QWidget* window) {
  QFont bold = window->font();
  bold.setBold(true);
  const int bar = window->style()->pixelMetric(QStyle::PM_TitleBarHeight);
  return QFontMetrics(bold).horizontalAdvance(window->windowTitle()) + 4 * bar;
}

int DialogBase::RunModal() {
  setWindowModality(Qt::ApplicationModal);
  QEventLoop loop;
  bool ended = false;
  const auto connection = connect(this, &QDialog::finished, &loop, [&] {
    ended = true;
    loop.quit();
  });
  show();
  if (!ended) loop.exec();
  disconnect(connection);
  return result();
}

QWidget* DialogBase::ReferenceArea() const {
  QWidget* parent = parentWidget();
  if (auto* mainWindow = qobject_cast<QMainWindow*>(parent); mainWindow && mainWindow->centralWidget()) {
    return mainWindow->centralWidget();
  }
  return parent;
}

void DialogBase::Reposition() {
  const QWidget* area = ReferenceArea();
  QScreen* screen = area != nullptr ? area->screen() : this->screen();
  if (screen == nullptr) screen = QGuiApplication::primaryScreen();
  if (screen == nullptr) return;
  const QRect screenRect = screen->geometry();
  std::optional<PlacementRect> client;
  if (area != nullptr) {
    const QPoint origin = area->mapToGlobal(QPoint(0, 0));
    client = PlacementRect{origin.x(), origin.y(), area->width(), area->height()};
  }
  const QSize size = frameGeometry().size();
  const PlacementPoint at =
      PlaceDialog(size.width(), size.height(), client,
                  {screenRect.x(), screenRect.y(), screenRect.width(), screenRect.height()}, placement_);
  move(at.x, at.y);
}

void DialogBase::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  if (!placed_ && !event->spontaneous()) {
    placed_ = true;
    // A window's layout does not make it as tall as its wrapped texts need at its width: see to that
    // once, before the window is placed, and keep it from being made shorter.
    if (QLayout* box = layout(); box != nullptr && box->hasHeightForWidth()) {
      const int needed = box->totalHeightForWidth(width());
      if (needed > height()) resize(width(), needed);
      setMinimumHeight(std::max(minimumHeight(), needed));
    }
    Reposition();
  }
}

void DialogBase::hideEvent(QHideEvent* event) {
  QDialog::hideEvent(event);
  // Shown again (after select mode, say), the window keeps the size it had, also one the window manager
  // gave it: Qt would otherwise fit a window that the program never resized to its layout once more.
  if (!event->spontaneous()) setAttribute(Qt::WA_Resized, true);
}

void DialogBase::mousePressEvent(QMouseEvent* event) {
  if (closesOnRightButton_ && event->button() == Qt::RightButton) {
    done(2);
    return;
  }
  QDialog::mousePressEvent(event);
}

}  // namespace quendalrix::ui

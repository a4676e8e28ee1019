#pragma once

#include <QLineEdit>

namespace quendalrix::ui {

// An edit field that acts as a button too: a left press in it emits clicked(), as a button click would.
class ClickEdit : public QLineEdit {
  Q_OBJECT

 public:
  using QLineEdit::QLineEdit;

 signals:
  void clicked();

 protected:
  void mousePressEvent(QMouseEvent* event) override;
};

}  // namespace quendalrix::ui

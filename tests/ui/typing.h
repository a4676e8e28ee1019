#pragma once

#include <QComboBox>
#include <QLineEdit>
#include <QTest>
#include <QWidget>

namespace quendalrix::testing {

// Types into an editable combo box as a user does: its window active, the box focused (only then does
// a completer act), the old text typed over, then the box left with Tab.
[[nodiscard]] inline bool TypeAndLeave(QComboBox* box, const QString& text) {
  QWidget* window = box->window();
  window->show();
  window->activateWindow();
  if (!QTest::qWaitForWindowActive(window)) return false;
  box->setFocus();
  box->lineEdit()->selectAll();
  // An empty text wipes the old one out.
  if (text.isEmpty()) QTest::keyClick(box->lineEdit(), Qt::Key_Backspace);
  QTest::keyClicks(box->lineEdit(), text);
  QTest::keyClick(box->lineEdit(), Qt::Key_Tab);
  return true;
}

}  // namespace quendalrix::testing

#include "ui/common/qt_front_end.h"

#include <QApplication>
#include <QCursor>
#include <cstdlib>

#include "ui/common/message_box.h"

namespace quendalrix::ui {

void QtFrontEnd::ShowMessage(const std::string& text, const std::string& caption, MessageIcon icon) {
  MessageBox::Show(parent_, QString::fromStdString(text), QString::fromStdString(caption), icon, MessageButtons::Ok);
}

MessageAnswer QtFrontEnd::Ask(const std::string& text, const std::string& caption, MessageIcon icon,
                              MessageButtons buttons, MessageAnswer defaultAnswer) {
  return MessageBox::Show(parent_, QString::fromStdString(text), QString::fromStdString(caption), icon,
                          buttons, defaultAnswer);
}

void QtFrontEnd::SetBusy(bool busy) {
  // Nested busy sections keep one wait cursor; the last one to end restores the normal cursor.
  if (busy) {
    if (busyDepth_++ == 0) QApplication::setOverrideCursor(Qt::WaitCursor);
  } else if (busyDepth_ > 0 && --busyDepth_ == 0) {
    QApplication::restoreOverrideCursor();
  }
}


void QtFrontEnd::EndProgram(int status) {
  while (busyDepth_ > 0) SetBusy(false);
  std::exit(status);
}

}  // namespace quendalrix::ui

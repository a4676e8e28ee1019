#pragma once

#include "core/base/front_end.h"

class QWidget;

namespace quendalrix::ui {

// The engine's requests shown with Qt: message boxes, the wait cursor, event processing, and the end
// of the program after a fatal data error.
class QtFrontEnd : public FrontEnd {
 public:
  explicit QtFrontEnd(QWidget* parent = nullptr) : parent_(parent) {}

  void SetParent(QWidget* parent) { parent_ = parent; }

  void ShowMessage(const std::string& text, const std::string& caption, MessageIcon icon) override;
  MessageAnswer Ask(const std::string& text, const std::string& caption, MessageIcon icon,
                    MessageButtons buttons, MessageAnswer defaultAnswer) override;
  void SetBusy(bool busy) override;
  [[noreturn]] void EndProgram(int status) override;

 private:
  QWidget* parent_;
  int busyDepth_ = 0;
};

}  // namespace quendalrix::ui

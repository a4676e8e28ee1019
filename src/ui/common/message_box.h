#pragma once

#include <QMessageBox>
#include <QString>
#include <memory>
#include <optional>

#include "core/base/front_end.h"

class QWidget;

namespace quendalrix::ui {

// Every modal message and question of the program goes through here, so that tests can answer them:
// SetNextAnswer makes the next box return that answer at once, without showing itself.
class MessageBox {
 public:
  // `defaultAnswer` is the button that Enter presses; a question names it, a message has only OK.
  static MessageAnswer Show(QWidget* parent, const QString& text, const QString& caption, MessageIcon icon,
                            MessageButtons buttons, MessageAnswer defaultAnswer = MessageAnswer::Ok);
  // The box that Show runs, for tests of its buttons.
  static std::unique_ptr<QMessageBox> Make(QWidget* parent, const QString& text, const QString& caption,
                                           MessageIcon icon, MessageButtons buttons,
                                           MessageAnswer defaultAnswer);

  static void SetNextAnswer(MessageAnswer answer) { nextAnswer_ = answer; }
  static void ClearNextAnswer() { nextAnswer_.reset(); }
  // The caption and text of the last box, shown or answered by a test.
  static QString LastCaption() { return lastCaption_; }
  static QString LastText() { return lastText_; }
  static MessageAnswer LastDefault() { return lastDefault_; }
  // How many boxes were shown or answered so far.
  static int ShownCount() { return shownCount_; }

 private:
  static std::optional<MessageAnswer> nextAnswer_;
  static QString lastCaption_;
  static QString lastText_;
  static MessageAnswer lastDefault_;
  static int shownCount_;
};

}  // namespace quendalrix::ui

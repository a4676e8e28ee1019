#pragma once

#include <QString>

#include "ui/common/dialog_base.h"

class QLabel;
class QPushButton;

namespace quendalrix::ui {

// A message with a title and a long text, centred, answered by OK. Its Help button (control 9, opening
// "intro.htm") is shown disabled; SetHelpEnabled makes it work.
// Object names: "messageText", "okButton", "helpButton".
class MessageDialog : public DialogBase {
  Q_OBJECT

 public:
  MessageDialog(QWidget* parent, const QString& title, const QString& text);

  void SetHelpEnabled(bool enabled);

  // Runs the dialog modally. Tests call AnswerNext() first, so that the next dialog closes at once
  // without showing itself; its title and text are kept either way.
  static void Run(QWidget* parent, const QString& title, const QString& text);
  static void AnswerNext(bool next = true) { answerNext_ = next; }
  static QString LastTitle() { return lastTitle_; }
  static QString LastText() { return lastText_; }
  static int RunCount() { return runCount_; }

 private:
  QLabel* text_;
  QPushButton* help_;

  static bool answerNext_;
  static QString lastTitle_;
  static QString lastText_;
  static int runCount_;
};

}  // namespace quendalrix::ui

#pragma once

#include <optional>

#include "ui/common/dialog_base.h"

class QPushButton;

namespace quendalrix::ui {

// The small window shown at the bottom right of the main window while select mode lasts; its
// "&Cancel" button (object name "cancelButton") cancels the pick. Esc and the title bar's close button
// cancel it the same way; the window stays until the main window leaves select mode.
class SelectModeCancelWindow : public DialogBase {
  Q_OBJECT

 public:
  explicit SelectModeCancelWindow(QWidget* parent);

 signals:
  void PickCancelled();

 public slots:
  void reject() override;
};

// The advice after a click on a grey triangle ("No data"): "&User Group" ends it with 1, "&Continue"
// with 2. Object names: "userGroupButton", "continueButton".
class NoDataAdviceDialog : public DialogBase {
  Q_OBJECT

 public:
  static constexpr int kUserGroup = 1;
  static constexpr int kContinue = 2;

  explicit NoDataAdviceDialog(QWidget* parent);
  // Whether the "&User Group" button can open the Settings sheet.
  void SetUserGroupEnabled(bool enabled);

  // Runs the dialog modally and returns its answer (0 when closed otherwise). Tests set the next answer,
  // so that the dialog does not show itself.
  static int Run(QWidget* parent, bool userGroupEnabled);
  static void SetNextAnswer(int answer) { nextAnswer_ = answer; }
  static int RunCount() { return runCount_; }

 private:
  QPushButton* userGroup_;
  static std::optional<int> nextAnswer_;
  static int runCount_;
};

}  // namespace quendalrix::ui

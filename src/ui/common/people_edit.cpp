#include "ui/common/people_edit.h"

#include <QApplication>
#include <QFocusEvent>
#include <locale>
#include <sstream>
#include <utility>

#include "core/base/number_rule.h"
#include "ui/common/beep.h"
#include "ui/common/control_id.h"
#include "ui/common/num_validator.h"

namespace quendalrix::ui {

PeopleEdit::PeopleEdit(QWidget* parent) : QLineEdit(parent) {
  connect(this, &QLineEdit::inputRejected, this, [this] {
    if (!settingText_) Beep();
  });
}

PeopleEdit::~PeopleEdit() = default;

void PeopleEdit::SetValidator(NumValidatorBase* validator, bool alwaysValidate) {
  if (validator_ != nullptr && validator_ != validator) validator_->deleteLater();
  validator_ = validator;
  if (validator_ != nullptr) validator_->setParent(this);
  alwaysValidate_ = alwaysValidate;
  setValidator(validator_);
}

bool PeopleEdit::IsValid(bool report) {
  if (validator_ == nullptr || validator_->IsValid(text())) return true;
  if (report && !reporting_) {
    reporting_ = true;
    validator_->Error(text());
    reporting_ = false;
  }
  return false;
}

bool PeopleEdit::CanClose() {
  if (validator_ == nullptr || (!isEnabled() && !alwaysValidate_)) return true;
  if (IsValid(true)) return true;
  setFocus(Qt::OtherFocusReason);
  return false;
}

void PeopleEdit::SetText(const QString& text) {
  settingText_ = true;
  setText(text);
  settingText_ = false;
}

void PeopleEdit::focusInEvent(QFocusEvent* event) {
  QLineEdit::focusInEvent(event);
  hasFocus_ = true;
}

void PeopleEdit::focusOutEvent(QFocusEvent* event) {
  QLineEdit::focusOutEvent(event);
  // Qt also tells an edit that it lost a focus it never received, when another edit took the focus back
  // while the focus was moving to it.
  const bool hadFocus = std::exchange(hasFocus_, false);
  if (validator_ == nullptr || reporting_ || !hadFocus) return;
  // By now the application's focus widget is the control that receives the focus; none means that the
  // focus went to another program. A move to another window (a message box shown by someone else, a
  // modeless window) is a change of window, not of control, and validates nothing either.
  const QWidget* next = QApplication::focusWidget();
  if (next == nullptr || next == this || next->window() != window()) return;
  const int id = ControlId(next);
  if (id == kHelpControlId || id == kCancelControlId) return;
  if (!IsValid(true)) setFocus(Qt::OtherFocusReason);
}

bool ValidateEdits(QWidget* dialog) {
  if (dialog == nullptr) return true;
  for (PeopleEdit* edit : dialog->findChildren<PeopleEdit*>()) {
    if (!edit->CanClose()) return false;
  }
  return true;
}

long IntegerEdit::GetValue() const { return ReadIntegerField(text().toStdString()); }

void IntegerEdit::SetValue(long value) { SetText(QString::number(value)); }

double DoubleEdit::GetValue() const { return ReadRealField(text().toStdString()); }

void DoubleEdit::SetValue(double value, int precision, std::ios_base::fmtflags flags) {
  std::ostringstream out;
  out.imbue(std::locale::classic());
  out.flags(flags);
  out.precision(precision);
  out << value;
  SetText(QString::fromStdString(out.str()));
}

}  // namespace quendalrix::ui

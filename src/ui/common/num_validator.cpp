#include "ui/common/num_validator.h"

#include <QApplication>

#include "core/base/front_end.h"
#include "ui/common/message_box.h"

namespace quendalrix::ui {

QValidator::State NumValidatorBase::validate(QString& input, int&) const {
  if (!FitsNumberPicture(input.toStdString(), AllowsMinus())) return Invalid;
  return IsValid(input) ? Acceptable : Intermediate;
}

void ReportInvalidInput(const QString& message) {
  QWidget* owner = QApplication::activeModalWidget();
  if (owner == nullptr) owner = QApplication::activeWindow();
  MessageBox::Show(owner, message, kProductName, MessageIcon::Error, MessageButtons::Ok);
}

void NumValidatorBase::Error(const QString& text) const { ReportInvalidInput(ErrorText(text)); }

}  // namespace quendalrix::ui

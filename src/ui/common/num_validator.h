#pragma once

#include <QValidator>

#include "core/base/number_rule.h"

class QWidget;

namespace quendalrix::ui {

// A number field's validator. Keystrokes are held to the picture (an optional minus sign only when the
// lower bound is negative, digits, one decimal point); a complete text is valid when it reads as a number
// inside the bounds and is not a forbidden 0. Texts that fit the picture but are not valid yet count as
// Intermediate, so typing goes on.
// Reports an invalid number field as the validators do: a message box with the product name as caption
// and the error icon, owned by the active modal window of the program, else by its active window, else by
// none.
void ReportInvalidInput(const QString& message);

class NumValidatorBase : public QValidator {
  Q_OBJECT

 public:
  using QValidator::QValidator;

  State validate(QString& input, int& pos) const override;

  // The validity test of a complete text.
  virtual bool IsValid(const QString& text) const = 0;
  // The report of an invalid text.
  virtual QString ErrorText(const QString& text) const = 0;
  virtual bool AllowsMinus() const = 0;

  // Shows the report of the text in a message box with the product name as caption and the error icon,
  // owned by the active modal window of the program, else by its active window, else by none.
  void Error(const QString& text) const;
};

// NumValidator<long> and NumValidator<double>: bounds, whether 0 is valid, the units text for %UNITS, and
// an optional custom message that replaces the standard range and zero texts.
template <typename T>
class NumValidator : public NumValidatorBase {
 public:
  NumValidator(T lower, T upper, bool zeroAllowed = true, const QString& units = {},
               const QString& customMessage = {}, QObject* parent = nullptr)
      : NumValidatorBase(parent),
        rule_(lower, upper, zeroAllowed, units.toStdString(), customMessage.toStdString()) {}

  bool IsValid(const QString& text) const override { return rule_.Check(text.toStdString()).Valid(); }
  QString ErrorText(const QString& text) const override {
    return QString::fromStdString(rule_.ErrorText(rule_.Check(text.toStdString())));
  }
  bool AllowsMinus() const override { return rule_.AllowsMinus(); }
  const NumberRule<T>& Rule() const { return rule_; }

 private:
  NumberRule<T> rule_;
};

}  // namespace quendalrix::ui

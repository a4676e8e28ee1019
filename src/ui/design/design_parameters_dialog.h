#pragma once

#include "ui/common/dialog_base.h"

class QComboBox;

namespace quendalrix {
class Settings;
}

namespace quendalrix::ui {

class DoubleEdit;
class IntegerEdit;

// Advanced Monte-Carlo Modelling parameters: the design method, the five parameters of the settings and
// the most samples of a run in validated number fields, stored on OK when every field is in its range.
class DesignParametersDialog : public DialogBase {
  Q_OBJECT

 public:
  DesignParametersDialog(QWidget* parent, Settings& settings);

  // Puts the settings' five values in the fields.
  void ShowValues();

 public slots:
  void accept() override;

 private:
  void EnableSamplingFields();

  Settings& settings_;
  QComboBox* method_ = nullptr;
  IntegerEdit* most_ = nullptr;
  IntegerEdit* points_ = nullptr;
  IntegerEdit* samples_ = nullptr;
  DoubleEdit* consistency_ = nullptr;
  DoubleEdit* factor_ = nullptr;
  IntegerEdit* range_ = nullptr;
};

}  // namespace quendalrix::ui

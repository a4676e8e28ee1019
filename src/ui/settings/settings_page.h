#pragma once

#include <QString>
#include <QWidget>

namespace quendalrix::ui {

// A page of the settings sheet: it edits a copy of its values and writes them into Settings on OK.
class SettingsPage : public QWidget {
  Q_OBJECT

 public:
  using QWidget::QWidget;

  // The first field of the page whose text cannot be applied as it stands, with the message that says
  // why; no field when every one can. OK applies no page while one is refused.
  struct Refusal {
    QWidget* field = nullptr;
    QString message;
  };
  virtual Refusal Refused() const { return {}; }
  // Writes the page's values into Settings (OK of the sheet).
  virtual void Apply() = 0;
  // The help page that the sheet's Help button opens while this page is shown.
  virtual QString HelpPageName() const = 0;
};

}  // namespace quendalrix::ui

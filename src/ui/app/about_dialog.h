#pragma once

#include "ui/common/dialog_base.h"

namespace quendalrix::ui {

// The About box: the program icon, the product name, the version text and "&OK", centred.
// Object names: "programIcon", "productName", "versionText", "okButton".
class AboutDialog : public DialogBase {
  Q_OBJECT

 public:
  explicit AboutDialog(QWidget* parent = nullptr);

  // "Version " followed by the build's version number.
  static QString VersionText();
};

}  // namespace quendalrix::ui

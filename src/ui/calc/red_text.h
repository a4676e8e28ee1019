#pragma once

#include <QFont>

class QWidget;

namespace quendalrix::ui {

// Results stand out in red on the window colour.
void ShowRedText(QWidget* edit);
// The font of the enlarged figures: 1.25 times as high as the given one.
QFont EnlargedFont(const QFont& font);

}  // namespace quendalrix::ui

#pragma once

class QWidget;

namespace quendalrix::ui {

// Gives every control of the Measurements FROM percentiles window the name and description a screen
// reader speaks: what the field holds and for which User. The adjustment rows are named after the
// adjustment they show, so this runs again whenever the window shows another dimension.
void DescribeFromWindowControls(QWidget* window);

}  // namespace quendalrix::ui

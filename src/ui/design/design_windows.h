#pragma once

class QWidget;
namespace quendalrix {
class Settings;
}

namespace quendalrix::ui {

struct WindowFactory;

// Puts the Design percentiles window (design mode, as the Measurements FROM percentiles window opens it)
// into the factory. Its results export through the main window's export step.
void InstallDesignWindows(WindowFactory& windows);

// Runs the Design percentiles window modally in automatic mode for the adult or the infant data set, as
// the User settings open it: over the settings sheet, so its slots keep the dimensions chosen before
// (no select mode).
void RunAutomaticPercentiles(QWidget* parent, Settings& settings, bool infant);

}  // namespace quendalrix::ui

#pragma once

namespace quendalrix {
class FrontEnd;
}

namespace quendalrix::ui {

struct WindowFactory;

// Puts the Monte Carlo model's checks in the factory: whether the Largest User's correlation table
// correlates a dimension with any other, and whether it accepts one next to the dimensions chosen.
void InstallCorrelationChecks(WindowFactory& windows, FrontEnd& frontEnd);

}  // namespace quendalrix::ui

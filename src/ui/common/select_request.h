#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace quendalrix::ui {

// What a window asks for when it lets the user pick a dimension on an illustration.
//
// Select mode is a pair of signals between the requesting window and the main window:
//   1. the requester fills the record and emits SelectModeRequested(request), which the main window
//      connects to its BeginSelectMode slot (it keeps its own copy of the record);
//   2. a pick on the illustration, the icon chooser's right click or the Cancel window make the main
//      window leave select mode and emit SelectModeEnded(picked, name), which the requester that is
//      waiting takes up.
struct SelectRequest {
  // The picked dimension, once the main window answered; preset by the requester (for example "<None>").
  std::string pickedName;
  // The Design percentiles row being filled (0 to 4); 0 for the other requesters.
  std::int32_t slot = 0;
  // 1: every dimension the database knows may be picked. 0 from the Design percentiles and Measurements
  // FROM percentiles windows: only dimensions that correlate with `names`.
  std::uint8_t restrictToList = 0;
  // The dimensions already chosen, or the current dimension.
  std::vector<std::string> names;
};

}  // namespace quendalrix::ui

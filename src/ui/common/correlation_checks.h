#pragma once

#include <string>
#include <vector>

namespace quendalrix {
class Settings;
}  // namespace quendalrix

namespace quendalrix::ui {

// Whether the Largest User's correlation table correlates the dimension with any other.
bool HasCorrelations(const Settings& settings, const std::string& dimension);

// Whether the dimension is in the Largest User's correlation table and the model accepts it next to the
// dimensions already chosen (select mode for Design percentiles and Connected dimension).
bool AcceptsInSelectMode(const Settings& settings, const std::string& dimension,
                         const std::vector<std::string>& chosen);

}  // namespace quendalrix::ui

#pragma once

#include <cstdint>

namespace quendalrix {

// The five Monte Carlo parameters the user sets (stored with the other settings).
struct MonteCarloParameters {
  std::uint32_t dataPointsPerSample = 20000;
  std::int16_t numberOfSamples = 5;
  float consistency = 0.1f;  // acceptable standard error, in percentage points
  float sampleSizeFactor = 2.0f;
  std::int16_t sampleRange = 5;  // half the side of the sampling box, in standard deviations
};

}  // namespace quendalrix

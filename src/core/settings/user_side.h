#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "core/data/measurement.h"

namespace quendalrix {

class Population;

// One side (Smallest or Largest User) of one data set: who the user is, how they sit, what they wear.
struct UserSide {
  // An entry of the side's own data set's population list (possibly a composite); null for none.
  Population* population = nullptr;
  std::int16_t slumped = 0;     // 1 slumped, 0 upright
  std::int16_t slumpValue = 0;  // millimetres
  float percentile = 0.0f;
  // Thickness of each clothing item, always millimetres.
  std::array<float, kAdjustmentCount> adjustments{};
};

// The four sides in the order of settings files and of the factory-default groups.
enum class SideSlot { AdultSmallest, AdultLargest, InfantSmallest, InfantLargest };
inline constexpr std::array<SideSlot, 4> kAllSideSlots = {SideSlot::AdultSmallest, SideSlot::AdultLargest,
                                                          SideSlot::InfantSmallest, SideSlot::InfantLargest};
inline constexpr std::size_t SlotIndex(SideSlot slot) { return static_cast<std::size_t>(slot); }
inline constexpr bool IsInfantSlot(SideSlot slot) {
  return slot == SideSlot::InfantSmallest || slot == SideSlot::InfantLargest;
}

}  // namespace quendalrix

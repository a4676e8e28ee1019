#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "core/data/measurement.h"
#include "core/data/population.h"

namespace quendalrix {

// One dimension of a design's box in real units (millimetres or kilograms): the smallest value it must
// fit (the Smallest User's measurement) and the largest (the Largest User's); either may be absent.
struct DesignLimit {
  const Measurement* dimension = nullptr;
  std::optional<float> lower;
  std::optional<float> upper;
};

// One limit of the box: a dimension's lower or upper end.
struct LimitRef {
  std::size_t dimension = 0;  // index into the limits
  bool upper = false;
  bool operator==(const LimitRef&) const = default;
};

// A measured group the box is checked against, with its share of the mix (any positive weights; they
// are normalised) and its correlation matrix over the limits' dimensions (k x k, row-major).
struct AccommodationGroup {
  const Population* group = nullptr;
  double weight = 1.0;
  std::vector<double> correlation;
};

// Who is left out of the box, as shares in percent.
struct LeftOut {
  double byOneLimit = 0.0;   // outside exactly one limit
  double byTwoOrMore = 0.0;  // outside two or more
  struct Pair {
    LimitRef first;
    LimitRef second;
    double share = 0.0;  // outside both (whatever the other limits)
  };
  std::vector<Pair> pairs;  // the largest three, largest first
};

struct GroupAccommodation {
  const Population* group = nullptr;
  double share = 0.0;  // percent inside every limit at once
  double error = 0.0;  // percentage points: the box probability's own error estimate
  LeftOut leftOut;
};

struct BoxAccommodation {
  std::vector<GroupAccommodation> groups;
  GroupAccommodation mix;  // the weighted mixture of the groups (its group is null)
};

// The share of each group, and of their mixture, inside every limit at once. Each limit becomes the
// group's continuous percentile of the value (the model of the FROM and TO figures, interpolated, not
// snapped to the table), then its normal score; the box is integrated with the group's own table.
// EngineError naming what is wrong: no limits or groups, more than five dimensions, a dimension the group
// has no data for, a lower limit above its upper one, or a matrix of the wrong size.
BoxAccommodation ComputeBoxAccommodation(const std::vector<DesignLimit>& limits,
                                         const std::vector<AccommodationGroup>& groups);

// The next percentile outwards of a User's percentile, one step of the ladder designers relax limits by
// (1, 2.5, 5, 10, 25, 50, 75, 90, 95, 97.5, 99): 95 becomes 97.5 and 90 becomes 95 for an upper limit,
// 5 becomes 2.5 and 10 becomes 5 for a lower one; between steps, the next step; nothing beyond the ends.
std::optional<double> RelaxedPercentile(double percentile, bool upper);

// What moving one limit outwards to `relaxed` buys the mix: its share afterwards minus before, in
// percentage points, with the error of the difference (the two errors added in quadrature).
struct RelaxGain {
  LimitRef limit;
  double gain = 0.0;
  double error = 0.0;
  double relaxedPercentile = 0.0;  // the User's percentile the limit moved to (set by the caller)
};
RelaxGain ComputeRelaxGain(const std::vector<DesignLimit>& limits,
                           const std::vector<AccommodationGroup>& groups, LimitRef limit, float relaxed,
                           const BoxAccommodation& before);

// A paragraph to paste into a report: how much of each group and of the mix the box fits, who is left
// out and by which pair of limits most, and which limit binds (the largest relax gain) with what relaxing
// it buys. `groupNames` follow box.groups; shares are rounded to whole percent, gains to a tenth of a point.
std::string AccommodationSummaryText(const BoxAccommodation& box, const std::vector<DesignLimit>& limits,
                                     const std::vector<std::string>& groupNames,
                                     const std::vector<RelaxGain>& gains);

}  // namespace quendalrix

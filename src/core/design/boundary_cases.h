#pragma once

#include <optional>
#include <string>
#include <vector>

#include "core/data/measurement.h"
#include "core/data/population.h"

namespace quendalrix {

// The accommodation level boundary cases are computed for when none is given, in percent.
inline constexpr double kDefaultCaseAccommodation = 90.0;
// The range of accommodation levels, in percent, and of chosen dimensions.
inline constexpr double kLowestCaseAccommodation = 50.0;
inline constexpr double kHighestCaseAccommodation = 99.9;
inline constexpr std::size_t kFewestCaseDimensions = 2;
inline constexpr std::size_t kMostCaseDimensions = 5;

// What boundary cases are computed from: one group, k chosen dimensions with their correlation matrix,
// the share of the group the cases enclose, and other dimensions to carry along as their conditional
// means given each case (with their correlations to the chosen ones).
struct BoundaryCaseRequest {
  const Population* group = nullptr;
  std::vector<const Measurement*> dimensions;
  std::vector<double> correlation;  // k x k, row-major
  double accommodate = kDefaultCaseAccommodation;
  std::vector<const Measurement*> predicted;
  std::vector<double> predictedCorrelation;  // m x k: row i holds predicted[i] with each chosen dimension
};

// One person to test a design with: normal scores of the chosen dimensions, and the measurements they
// stand for in the group's percentile model (millimetres or kilograms), chosen dimensions first, then the
// predicted ones; a measurement the group has no data for is missing.
struct BoundaryCase {
  std::string name;  // "Centre", "Axis 1 low", "Axis 1 high", ...
  std::vector<double> z;
  std::vector<double> predictedZ;
  std::vector<double> percentiles;  // of every value, in percent, chosen then predicted
  std::vector<std::optional<float>> values;
};

struct BoundaryCaseSet {
  double accommodate = 0.0;
  // The ellipsoid's radius in normal scores: the square root of the chi-square quantile with k degrees
  // of freedom at the accommodation level.
  double radius = 0.0;
  std::vector<double> axisVariances;  // the correlation matrix's eigenvalues, largest first
  std::vector<BoundaryCase> cases;    // the centre, then both ends of each principal axis: 2k + 1
};

// The boundary cases of the ellipsoid that holds `accommodate` percent of the group in normal-score
// space: the centre and the two ends of each principal axis of the correlation matrix. Percentiles
// beyond the table's range (0.001 to 99.999) are held at its ends.
// EngineError naming what is wrong: no group, too few or too many dimensions, sizes that do not agree,
// an accommodation level outside its range, or a matrix that is not a positive definite correlation
// matrix.
BoundaryCaseSet ComputeBoundaryCases(const BoundaryCaseRequest& request);

// The cases as a spreadsheet for CAD and digital human models: one row a case, one column a dimension
// (the chosen ones, then the predicted), the unit in each heading ("Stature [mm]"), figures in the units
// on display to a tenth, a missing one empty; lines end in CR LF.
std::string BoundaryCasesCsv(const BoundaryCaseSet& set, const std::vector<const Measurement*>& dimensions,
                             bool metric);
// The cases of several groups in one spreadsheet, as above with the group's name ("name age") first.
struct NamedCaseSet {
  std::string group;
  const BoundaryCaseSet* set = nullptr;
};
std::string BoundaryCasesCsv(const std::vector<NamedCaseSet>& groups,
                             const std::vector<const Measurement*>& dimensions, bool metric);

}  // namespace quendalrix

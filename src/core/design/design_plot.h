#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace quendalrix {

class Population;
struct Measurement;

// The bivariate normal of one User Group over two dimensions, in the user's units.
struct PlotGroup {
  std::string label;
  double meanX = 0.0, sdX = 0.0;
  double meanY = 0.0, sdY = 0.0;
  double correlation = 0.0;
};

struct PlotRange {
  double low = 0.0;
  double high = 1.0;
};

// A picture of a design over two of its dimensions: the group(s) as contour ellipses, the limits of the
// Smallest User (lower) and of the Largest User (upper); the box between them is the accommodated region.
struct DesignPlot {
  std::string xName, yName;
  std::string xUnit, yUnit;
  std::vector<PlotGroup> groups;
  std::optional<double> xLower, xUpper, yLower, yUpper;
  PlotRange x, y;
  // People to test the design with (boundary cases), in the picture's units; `group` indexes groups, or
  // is -1 for a group not drawn.
  struct Point {
    std::string label;
    double x = 0.0, y = 0.0;
    int group = -1;
  };
  std::vector<Point> cases;
  // Written under the picture: the percentiles, the groups and the box's share.
  std::string caption;
};

// A limit's value as written on its line, in the picture's units: a tenth of an inch, whole otherwise.
std::string PlotLimitText(double value, const std::string& unit);

// The shares of the group inside the contour ellipses that the plot draws.
inline constexpr std::array<double, 3> kPlotContourShares{0.50, 0.90, 0.99};

// The Mahalanobis radius of the ellipse holding that share of a bivariate normal: sqrt(-2 ln(1 - share)).
double ContourRadius(double share);
// Points (x, y) around the ellipse of the group holding that share, closed (the last equals the first).
std::vector<std::array<double, 2>> ContourEllipse(const PlotGroup& group, double share, int points = 120);

// A range from low to high widened to round steps, and its tick values.
PlotRange RoundedRange(double low, double high);
std::vector<double> RangeTicks(const PlotRange& range, int mostTicks = 8);
// Where a value lies between the pixels of the range's two ends (either direction).
double ValueToPixel(double value, const PlotRange& range, double pixelAtLow, double pixelAtHigh);

// The mean and standard deviation of a group in a dimension (stored units); a composite mixes its
// constituents by their proportions. Nothing when a population needed has no data.
std::optional<std::array<double, 2>> GroupMoments(const Population& group, const Measurement& dimension);

// One axis of the picture: the dimension and the percentiles it has on each side, if any.
struct PlotDimension {
  const Measurement* measurement = nullptr;
  std::optional<float> smallestPercentile;
  std::optional<float> largestPercentile;
};

// The picture of two dimensions of a design. Limits sit at the measurements of the side's group at the
// side's percentiles (what the Measurements FROM percentiles window gives); the groups are those of the
// sides that have limits in the picture, one when both are the same. `correlation` is the coefficient
// of the two dimensions in the design's table. Nothing when a group lacks data for a dimension.
// `smallestCorrelation`, when given, is the coefficient in the Smallest User's own table, for its group.
std::optional<DesignPlot> MakeDesignPlot(const PlotDimension& x, const PlotDimension& y, double correlation,
                                         const Population* smallestGroup, const Population* largestGroup,
                                         bool metric,
                                         std::optional<double> smallestCorrelation = std::nullopt);

}  // namespace quendalrix

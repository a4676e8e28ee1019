#include "core/design/design_plot.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "core/base/number_text.h"
#include "core/data/measurement.h"
#include "core/data/measurement_format.h"
#include "core/data/population.h"

namespace quendalrix {

namespace {

// The contours reach about 3 standard deviations; the picture shows a little more.
constexpr double kPlotSpread = 3.3;

// Stored units (mm, kg) to the user's: the factors the unit conversion of the windows uses.
double DisplayFactor(bool metric, bool length) {
  if (metric) return 1.0;
  return length ? 1.0 / 25.4 : 2.2;
}

double NiceStep(double span, int mostTicks) {
  const double rough = span / std::max(1, mostTicks);
  const double magnitude = std::pow(10.0, std::floor(std::log10(rough)));
  for (double factor : {1.0, 2.0, 2.5, 5.0, 10.0}) {
    if (factor * magnitude >= rough) return factor * magnitude;
  }
  return 10.0 * magnitude;
}

std::string GroupLabel(const Population& group) {
  return group.age.empty() ? group.name : group.name + " " + group.age;
}

}  // namespace

double ContourRadius(double share) { return std::sqrt(-2.0 * std::log(1.0 - share)); }

std::vector<std::array<double, 2>> ContourEllipse(const PlotGroup& group, double share, int points) {
  // x = mean + L u with L the Cholesky factor of the covariance and u on the circle of the radius.
  const double radius = ContourRadius(share);
  const double rho = std::clamp(group.correlation, -1.0, 1.0);
  const double across = std::sqrt(std::max(0.0, 1.0 - rho * rho));
  std::vector<std::array<double, 2>> ellipse;
  ellipse.reserve(static_cast<std::size_t>(points) + 1);
  for (int i = 0; i <= points; ++i) {
    const double angle = 2.0 * std::numbers::pi * (i % points) / points;
    const double u = radius * std::cos(angle), v = radius * std::sin(angle);
    ellipse.push_back({group.meanX + group.sdX * u, group.meanY + group.sdY * (rho * u + across * v)});
  }
  return ellipse;
}

PlotRange RoundedRange(double low, double high) {
  if (!(high > low)) {
    const double pad = std::max(1.0, std::abs(low) * 0.05);
    low -= pad;
    high += pad;
  }
  const double step = NiceStep(high - low, 8);
  return {std::floor(low / step) * step, std::ceil(high / step) * step};
}

std::vector<double> RangeTicks(const PlotRange& range, int mostTicks) {
  std::vector<double> ticks;
  const double span = range.high - range.low;
  if (!(span > 0.0)) return ticks;
  const double step = NiceStep(span, mostTicks);
  for (double tick = std::ceil(range.low / step - 1e-9) * step; tick <= range.high + step * 1e-9;
       tick += step) {
    ticks.push_back(std::abs(tick) < step * 1e-9 ? 0.0 : tick);
  }
  return ticks;
}

double ValueToPixel(double value, const PlotRange& range, double pixelAtLow, double pixelAtHigh) {
  const double span = range.high - range.low;
  if (!(span > 0.0)) return (pixelAtLow + pixelAtHigh) / 2.0;
  return pixelAtLow + (value - range.low) / span * (pixelAtHigh - pixelAtLow);
}

std::optional<std::array<double, 2>> GroupMoments(const Population& group, const Measurement& dimension) {
  if (!IsDimensionAvailable(dimension, group)) return std::nullopt;
  const MultiplePopulation* composite = AsComposite(group);
  if (composite == nullptr) {
    return std::array<double, 2>{dimension.MeanAt(group.column), dimension.SdAt(group.column)};
  }
  // A mixture: mean of the means, and the variance of the mixture about that mean.
  double total = 0.0, mean = 0.0, square = 0.0;
  for (const MultiPop& part : composite->Constituents()) {
    const Population& constituent = part.Group();
    const double weight = part.proportion;
    const double m = dimension.MeanAt(constituent.column), s = dimension.SdAt(constituent.column);
    total += weight;
    mean += weight * m;
    square += weight * (s * s + m * m);
  }
  if (!(total > 0.0)) return std::nullopt;
  mean /= total;
  square /= total;
  return std::array<double, 2>{mean, std::sqrt(std::max(0.0, square - mean * mean))};
}

std::string PlotLimitText(double value, const std::string& unit) {
  return FixedText(value, unit == "in" ? 1 : 0);
}

std::optional<DesignPlot> MakeDesignPlot(const PlotDimension& x, const PlotDimension& y, double correlation,
                                         const Population* smallestGroup, const Population* largestGroup,
                                         bool metric, std::optional<double> smallestCorrelation) {
  if (x.measurement == nullptr || y.measurement == nullptr) return std::nullopt;
  DesignPlot plot;
  plot.xName = x.measurement->name;
  plot.yName = y.measurement->name;
  const bool xLength = !x.measurement->IsMass(), yLength = !y.measurement->IsMass();
  plot.xUnit = UnitName(metric, xLength);
  plot.yUnit = UnitName(metric, yLength);
  const double xFactor = DisplayFactor(metric, xLength), yFactor = DisplayFactor(metric, yLength);

  auto limit = [](const Population* group, const Measurement& dimension, std::optional<float> percentile,
                  double factor) -> std::optional<double> {
    if (group == nullptr || !percentile) return std::nullopt;
    const std::optional<float> value =
        GroupValueAtPercentile(*group, dimension, *percentile, ToleranceMode::Graded);
    if (!value) return std::nullopt;
    return *value * factor;
  };
  plot.xLower = limit(smallestGroup, *x.measurement, x.smallestPercentile, xFactor);
  plot.yLower = limit(smallestGroup, *y.measurement, y.smallestPercentile, yFactor);
  plot.xUpper = limit(largestGroup, *x.measurement, x.largestPercentile, xFactor);
  plot.yUpper = limit(largestGroup, *y.measurement, y.largestPercentile, yFactor);

  std::vector<const Population*> shown;
  const bool smallestShown = smallestGroup != nullptr && (x.smallestPercentile || y.smallestPercentile);
  const bool largestShown = largestGroup != nullptr && (x.largestPercentile || y.largestPercentile);
  if (smallestShown) shown.push_back(smallestGroup);
  if (largestShown && !(smallestShown && SamePopulation(*smallestGroup, *largestGroup))) {
    shown.push_back(largestGroup);
  }
  if (shown.empty() && largestGroup != nullptr) shown.push_back(largestGroup);
  for (const Population* group : shown) {
    const auto mx = GroupMoments(*group, *x.measurement), my = GroupMoments(*group, *y.measurement);
    if (!mx || !my) return std::nullopt;
    std::string label = GroupLabel(*group);
    if (shown.size() > 1) label = (group == smallestGroup ? "Smallest User: " : "Largest User: ") + label;
    plot.groups.push_back(
        {label, (*mx)[0] * xFactor, (*mx)[1] * xFactor, (*my)[0] * yFactor, (*my)[1] * yFactor,
         group == smallestGroup && smallestCorrelation ? *smallestCorrelation : correlation});
  }

  double xLow = 1e300, xHigh = -1e300, yLow = 1e300, yHigh = -1e300;
  for (const PlotGroup& group : plot.groups) {
    xLow = std::min(xLow, group.meanX - kPlotSpread * group.sdX);
    xHigh = std::max(xHigh, group.meanX + kPlotSpread * group.sdX);
    yLow = std::min(yLow, group.meanY - kPlotSpread * group.sdY);
    yHigh = std::max(yHigh, group.meanY + kPlotSpread * group.sdY);
  }
  for (const std::optional<double>& value : {plot.xLower, plot.xUpper}) {
    if (value) xLow = std::min(xLow, *value), xHigh = std::max(xHigh, *value);
  }
  for (const std::optional<double>& value : {plot.yLower, plot.yUpper}) {
    if (value) yLow = std::min(yLow, *value), yHigh = std::max(yHigh, *value);
  }
  plot.x = RoundedRange(xLow, xHigh);
  plot.y = RoundedRange(yLow, yHigh);
  return plot;
}

}  // namespace quendalrix

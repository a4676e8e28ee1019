/*
 * Turns a correlation matrix and an accommodation level into a few test persons, and writes them
 * as CSV. ComputeBoundaryCases validates the request, decomposes the matrix into principal axes,
 * and scales each axis by the chi-square radius. Each score vector then goes through one lambda
 * that adds the predicted scores, percentiles and group values. Values are stored with the chosen
 * dimensions first and the predicted ones after, and the CSV functions match them to columns by
 * index alone, so their dimension list must follow the same order.
 */
#include "core/design/boundary_cases.h"

#include <algorithm>
#include <cmath>

#include "core/base/csv_field.h"
#include "core/base/engine_error.h"
#include "core/base/number_text.h"
#include "core/data/measurement_format.h"
#include "core/stats/box_probability.h"
#include "core/stats/chi_square.h"
#include "core/stats/symmetric_eigen.h"

namespace quendalrix {

namespace {

// Both bounds are in percent, not fractions: a score of -5, about 0.00003 percent, is held at
// 0.001.
constexpr double kLowestTabulated = 0.001;
constexpr double kHighestTabulated = 99.999;

// x solving R x = b by Gaussian elimination with partial pivoting (R is small and positive definite).
std::vector<double> Solve(std::vector<double> r, std::vector<double> b) {
  // Both arguments are copies because the elimination overwrites them; the request's matrix has to
  // stay intact for the next case.
  const std::size_t n = b.size();
  for (std::size_t column = 0; column < n; ++column) {
    std::size_t pivot = column;
    for (std::size_t row = column + 1; row < n; ++row) {
      if (std::fabs(r[row * n + column]) > std::fabs(r[pivot * n + column])) pivot = row;
    }
    for (std::size_t k = 0; k < n; ++k) std::swap(r[column * n + k], r[pivot * n + k]);
    std::swap(b[column], b[pivot]);
    for (std::size_t row = column + 1; row < n; ++row) {
      // The pivot must not be zero. ComputeBoundaryCases sees to that by refusing a matrix that is
      // not positive definite before it solves anything.
      const double factor = r[row * n + column] / r[column * n + column];
      for (std::size_t k = column; k < n; ++k) r[row * n + k] -= factor * r[column * n + k];
      b[row] -= factor * b[column];
    }
  }
  std::vector<double> x(n);
  // Back substitution from the last row up; testing before the decrement lets the unsigned index
  // reach 0 without wrapping inside the loop.
  for (std::size_t i = n; i-- > 0;) {
    double sum = b[i];
    for (std::size_t k = i + 1; k < n; ++k) sum -= r[i * n + k] * x[k];
    x[i] = sum / r[i * n + i];
  }
  return x;
}

void Check(const BoundaryCaseRequest& request) {
  const std::size_t k = request.dimensions.size();
  if (request.group == nullptr) throw EngineError("boundary cases need a User Group");
  if (k < kFewestCaseDimensions || k > kMostCaseDimensions) {
    throw EngineError("boundary cases need 2 to 5 dimensions, not " + std::to_string(k));
  }
  // The size tests come before the loops below, which index the matrix by k without further bounds
  // checks.
  if (request.correlation.size() != k * k)
    throw EngineError("the correlation matrix does not fit the dimensions");
  if (request.predictedCorrelation.size() != request.predicted.size() * k) {
    throw EngineError("the correlations of the predicted dimensions do not fit the dimensions");
  }
  // Written as a negated range so that NaN, which fails every comparison, is refused as well.
  if (!(request.accommodate >= kLowestCaseAccommodation &&
        request.accommodate <= kHighestCaseAccommodation)) {
    throw EngineError("the accommodation level must lie between 50 and 99.9 percent");
  }
  for (std::size_t i = 0; i < k; ++i) {
    if (request.correlation[i * k + i] != 1.0)
      throw EngineError("the correlation matrix's diagonal is not 1");
    for (std::size_t j = 0; j < k; ++j) {
      const double r = request.correlation[i * k + j];
      if (!(std::fabs(r) <= 1.0) || r != request.correlation[j * k + i]) {
        throw EngineError("the correlation matrix is not symmetric with coefficients in -1 to 1");
      }
    }
  }
  for (double r : request.predictedCorrelation) {
    if (!(std::fabs(r) <= 1.0)) throw EngineError("a predicted dimension's coefficient lies outside -1 to 1");
  }
}

}  // namespace

BoundaryCaseSet ComputeBoundaryCases(const BoundaryCaseRequest& request) {
  Check(request);
  const std::size_t k = request.dimensions.size();
  const SymmetricEigen eigen = DecomposeSymmetric(request.correlation, k);
  // Coefficients within -1 to 1 are not enough: two dimensions correlated at exactly 1 pass Check
  // but have eigenvalues 2 and 0. The last value is the smallest, so testing it covers them all.
  if (!(eigen.values.back() > 1e-9)) throw EngineError("the correlation matrix is not positive definite");

  BoundaryCaseSet set;
  set.accommodate = request.accommodate;
  // For two dimensions at 90 percent the quantile is about 4.61 and the radius about 2.15.
  set.radius = std::sqrt(ChiSquareQuantile(request.accommodate / 100.0, static_cast<int>(k)));
  set.axisVariances = eigen.values;

  const auto makeCase = [&](std::string name, std::vector<double> z) {
    BoundaryCase c;
    c.name = std::move(name);
    // A predicted dimension's normal score is its regression on the chosen ones: r' R^-1 z.
    const std::vector<double> weights = Solve(request.correlation, z);
    for (std::size_t m = 0; m < request.predicted.size(); ++m) {
      double score = 0.0;
      for (std::size_t j = 0; j < k; ++j) score += request.predictedCorrelation[m * k + j] * weights[j];
      c.predictedZ.push_back(score);
    }
    const auto add = [&](const Measurement& dimension, double score) {
      const double percentile = std::clamp(100.0 * NormalCdf(score), kLowestTabulated, kHighestTabulated);
      // Stored even when the group has no value, so percentiles and values keep the same indices.
      c.percentiles.push_back(percentile);
      c.values.push_back(GroupValueAtPercentile(*request.group, dimension, static_cast<float>(percentile),
                                                ToleranceMode::Graded));
    };
    for (std::size_t j = 0; j < k; ++j) add(*request.dimensions[j], z[j]);
    for (std::size_t m = 0; m < request.predicted.size(); ++m) add(*request.predicted[m], c.predictedZ[m]);
    // The scores are moved only now, after add has read them.
    c.z = std::move(z);
    set.cases.push_back(std::move(c));
  };

  makeCase("Centre", std::vector<double>(k, 0.0));
  for (std::size_t axis = 0; axis < k; ++axis) {
    // An eigenvalue is the variance along its axis, so its root scales the radius. With two
    // dimensions correlated at 0.5 the first eigenvalue is 1.5; at 90 percent the length is about
    // 2.63 and each score about 1.86 in size, near the 3rd or 97th percentile.
    const double length = set.radius * std::sqrt(eigen.values[axis]);
    for (const double sign : {-1.0, 1.0}) {
      std::vector<double> z(k);
      for (std::size_t j = 0; j < k; ++j) z[j] = sign * length * eigen.vectors[axis][j];
      makeCase("Axis " + std::to_string(axis + 1) + (sign < 0 ? " low" : " high"), std::move(z));
    }
  }
  return set;
}

namespace {

std::string CsvHeading(const std::vector<const Measurement*>& dimensions, bool metric) {
  // Each cell brings its own leading comma, so the caller must write the first column's heading
  // before this text.
  std::string csv;
  for (const Measurement* dimension : dimensions) {
    csv += "," + CsvField(dimension->name + " [" + UnitName(metric, !dimension->IsMass()) + "]");
  }
  return csv + "\r\n";
}

// The rows of a set's cases, each after `lead` (the group's cell and a comma, or nothing).
std::string CsvRows(const BoundaryCaseSet& set, const std::vector<const Measurement*>& dimensions,
                    bool metric, const std::string& lead) {
  std::string csv;
  for (const BoundaryCase& c : set.cases) {
    csv += lead + CsvField(c.name);
    for (std::size_t i = 0; i < dimensions.size(); ++i) {
      csv += ",";
      // A missing value still gets its comma, which keeps later figures under their headings.
      if (i < c.values.size() && c.values[i]) {
        csv += FixedText(InUnits(*c.values[i], metric, !dimensions[i]->IsMass()), 1);
      }
    }
    csv += "\r\n";
  }
  return csv;
}

}  // namespace

std::string BoundaryCasesCsv(const BoundaryCaseSet& set, const std::vector<const Measurement*>& dimensions,
                             bool metric) {
  return "Case" + CsvHeading(dimensions, metric) + CsvRows(set, dimensions, metric, "");
}

std::string BoundaryCasesCsv(const std::vector<NamedCaseSet>& groups,
                             const std::vector<const Measurement*>& dimensions, bool metric) {
  std::string csv = "User Group,Case" + CsvHeading(dimensions, metric);
  for (const NamedCaseSet& group : groups) {
    // A group without a set adds no rows. Its name is escaped here because CsvRows writes the lead
    // as it stands.
    if (group.set != nullptr) csv += CsvRows(*group.set, dimensions, metric, CsvField(group.group) + ",");
  }
  return csv;
}

}  // namespace quendalrix

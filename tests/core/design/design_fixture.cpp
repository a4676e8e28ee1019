#include "design/design_fixture.h"

#include <cmath>
#include <cstdio>
#include <fstream>

#include "core/data/monte_carlo_matrix.h"
#include "core/data/percentile_table.h"

namespace quendalrix::testing {

double NormalCdf(double z) { return 0.5 * std::erfc(-z / std::sqrt(2.0)); }

double NormalQuantile(double p) {
  double low = -12.0;
  double high = 12.0;
  for (int i = 0; i < 200; ++i) {
    const double middle = 0.5 * (low + high);
    if (NormalCdf(middle) < p) {
      low = middle;
    } else {
      high = middle;
    }
  }
  return 0.5 * (low + high);
}

std::vector<float> NormalGridPercentiles() {
  std::vector<float> percentiles = {0.001f, 0.01f};
  for (int k = 1; k <= 999; ++k) percentiles.push_back(static_cast<float>(k / 10.0));
  percentiles.push_back(99.99f);
  percentiles.push_back(99.999f);
  return percentiles;
}

void LoadNormalPercentileTable(const std::vector<float>& percentiles) {
  PercentileTable& table = PercentileTable::Process();
  table.Clear();
  for (const float percentile : percentiles) {
    PercentileEntry entry;
    entry.normalZ = static_cast<float>(NormalQuantile(percentile / 100.0));
    // Skewed columns that differ from the normal one, so that using them would show.
    entry.maleSkewZ = entry.normalZ + 0.3f;
    entry.femaleSkewZ = entry.normalZ - 0.3f;
    table.Insert(percentile, entry);
  }
}

double TableZ(float percentile) {
  const PercentileEntry* entry = PercentileTable::Process().Find(percentile);
  return entry == nullptr ? 0.0 : entry->normalZ;
}

std::string CorrelationTableText(const std::vector<std::string>& names, const std::vector<double>& matrix) {
  std::string text;
  for (const std::string& name : names) text += "\t" + name;
  text += "\n";
  char cell[64];
  for (std::size_t i = 0; i < names.size(); ++i) {
    text += names[i];
    for (std::size_t j = 0; j < names.size(); ++j) {
      std::snprintf(cell, sizeof cell, "\t%.9g", matrix[i * names.size() + j]);
      text += cell;
    }
    text += "\n";
  }
  return text;
}

bool ScriptedProgress::Report(int progress) {
  calls.push_back("report " + std::to_string(progress));
  reports.push_back(progress);
  return stopAtReport >= 0 && static_cast<int>(reports.size()) - 1 == stopAtReport;
}

DesignFixture::DesignFixture() { LoadNormalPercentileTable(); }

DesignFixture::~DesignFixture() {
  MonteCarloModel::ReleaseTable();
  ReleaseCorrelationTableList();
  PercentileTable::Process().Clear();
}

void DesignFixture::WriteFile(const std::string& name, const std::string& text) {
  std::ofstream file(folder.File(name), std::ios::binary);
  file << text;
}

void DesignFixture::WriteTable(const std::vector<std::string>& names, const std::vector<double>& matrix) {
  MonteCarloModel::ReleaseTable();
  WriteFile("test.cor", CorrelationTableText(names, matrix));
}

const Measurement* DesignFixture::Dimension(const std::string& name) {
  for (const auto& measurement : measurements) {
    if (measurement->name == name) return measurement.get();
  }
  auto measurement = std::make_unique<Measurement>();
  measurement->name = name;
  // Skew weights that would move the limits if the model used the skewed columns.
  measurement->maleSkewWeight = 1.0f;
  measurement->femaleSkewWeight = 1.0f;
  measurements.push_back(std::move(measurement));
  return measurements.back().get();
}

std::vector<MonteCarloDimension> DesignFixture::Side(
    const std::vector<std::pair<std::string, float>>& dimensions) {
  std::vector<MonteCarloDimension> side;
  for (const auto& [name, percentile] : dimensions) side.push_back({percentile, Dimension(name)});
  return side;
}

MonteCarloModel DesignFixture::Model(const MonteCarloParameters& parameters, std::int32_t seed,
                                     const std::string& table) {
  return MonteCarloModel(table, folder.Path(), parameters, seed);
}

namespace {

// Composite Simpson's rule with an even number of intervals.
template <typename F>
double Simpson(F f, double a, double b, int intervals) {
  const double h = (b - a) / intervals;
  double sum = f(a) + f(b);
  for (int i = 1; i < intervals; ++i) sum += f(a + i * h) * (i % 2 == 1 ? 4.0 : 2.0);
  return sum * h / 3.0;
}

constexpr double kPi = 3.14159265358979323846;

}  // namespace

double BivariateNormal(double h, double k, double rho) {
  const auto density = [h, k](double r) {
    const double s = 1.0 - r * r;
    return std::exp(-(h * h - 2.0 * r * h * k + k * k) / (2.0 * s)) / (2.0 * kPi * std::sqrt(s));
  };
  return NormalCdf(h) * NormalCdf(k) + Simpson(density, 0.0, rho, 20000);
}

double OneFactorNormal(const std::vector<double>& limits, const std::vector<double>& loadings) {
  const auto integrand = [&](double z) {
    double product = std::exp(-0.5 * z * z) / std::sqrt(2.0 * kPi);
    for (std::size_t i = 0; i < limits.size(); ++i) {
      product *= NormalCdf((limits[i] - loadings[i] * z) / std::sqrt(1.0 - loadings[i] * loadings[i]));
    }
    return product;
  };
  return Simpson(integrand, -12.0, 12.0, 40000);
}

}  // namespace quendalrix::testing

#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/data/measurement.h"
#include "core/design/monte_carlo_model.h"
#include "core/design/monte_carlo_progress.h"
#include "recording_front_end.h"
#include "temp_folder.h"

namespace quendalrix::testing {

double NormalCdf(double z);
double NormalQuantile(double p);

// Exact normal z-scores for 0.001, 0.01, 0.1, 0.2, ... 99.9, 99.99, 99.999 (as the table stores them).
std::vector<float> NormalGridPercentiles();
// Replaces the process-wide percentile table by the normal grid (or by the given percentiles).
void LoadNormalPercentileTable(const std::vector<float>& percentiles = NormalGridPercentiles());
// The z-score the model takes for a tabulated percentile (the table keeps 32-bit reals).
double TableZ(float percentile);

// A ".cor" text for the names and a full symmetric matrix (row-major).
std::string CorrelationTableText(const std::vector<std::string>& names, const std::vector<double>& matrix);

// Records the calls of a calculation and answers them from small scripts.
class ScriptedProgress : public MonteCarloProgress {
 public:
  bool Report(int progress) override;

  std::vector<std::string> calls;
  std::vector<int> reports;
  int stopAtReport = -1;  // 0-based index of the report that answers stop
};

// A temporary data folder with a correlation table, the normal percentile table and measurements.
class DesignFixture {
 public:
  DesignFixture();
  ~DesignFixture();

  // Writes "test.cor" from names and a full matrix.
  void WriteTable(const std::vector<std::string>& names, const std::vector<double>& matrix);
  void WriteFile(const std::string& name, const std::string& text);
  const Measurement* Dimension(const std::string& name);
  std::vector<MonteCarloDimension> Side(const std::vector<std::pair<std::string, float>>& dimensions);
  MonteCarloModel Model(const MonteCarloParameters& parameters = {}, std::int32_t seed = 12345,
                        const std::string& table = "test.cor");

  TempFolder folder;
  RecordingFrontEnd frontEnd;
  std::vector<std::unique_ptr<Measurement>> measurements;
};

// Bivariate normal P(X <= h, Y <= k) with correlation rho (Plackett's integral, Simpson's rule).
double BivariateNormal(double h, double k, double rho);
// P(X_i <= h_i for all i) for the one-factor correlation rho_ij = loading_i * loading_j.
double OneFactorNormal(const std::vector<double>& limits, const std::vector<double>& loadings);

}  // namespace quendalrix::testing

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <numbers>
#include <set>
#include <stdexcept>

#include "core/data/database_writer.h"
#include "core/data/measurement.h"
#include "core/data/percentile_table.h"
#include "core/data/population.h"
#include "core/data/population_figures.h"
#include "data_compiler/bootstrap.h"
#include "data_compiler/csv_table.h"
#include "data_compiler/numerics.h"
#include "data_compiler/recipe.h"
#include "data_compiler/stages.h"
#include "data_compiler/subjects.h"

namespace quendalrix::data_compiler {

namespace {

// A population needs this many measured subjects for a dimension...
constexpr std::size_t kMinimumSubjects = 100;
// ...and they must be this share of the persons of its band whom the survey meant to measure, so that a
// measure taken at only some ages of a band does not stand for the whole band.
constexpr double kMinimumCoverage = 0.7;
// Correlation tables keep a dimension only with this many subjects per pair and this pivot.
constexpr std::size_t kMinimumPairs = 100;
constexpr double kMinimumPivot = 1e-4;
constexpr int kCorrelationDecimals = 5;

// The percentiles the skew weights are fitted to, and those the quality report compares.
const double kFitPercentiles[] = {1, 2, 5, 10, 25, 50, 75, 90, 95, 98, 99};
const double kTailPercentiles[] = {1, 2, 5, 95, 98, 99};
// The tail shapes' fit: each tail from its 1st (99th) to its 10th (90th) percentile, so that the 5th and
// 95th, which designers use most, lie inside the range each shape is fitted to rather than at its inner end.
const double kTwoTailPercentiles[] = {1, 2, 5, 10, 90, 95, 98, 99};
const double kReportPercentiles[] = {1, 5, 50, 95, 99};

int DecimalsOf(const std::string& dimension) { return dimension == kWeightDimensionName ? 2 : 1; }

double RoundTo(double value, int decimals) {
  double parsed = 0.0;
  ParseNumber(Fixed(value, decimals), parsed);
  return parsed;
}

struct Cell {
  bool kept = false;
  std::size_t count = 0;
  std::size_t eligible = 0;
  double effectiveCount = 0.0;  // Kish's, from the survey weights
  double mean = 0.0;            // rounded as stored
  double sd = 0.0;
  double skewness = 0.0;
  std::map<double, double> empirical;      // percentile -> value
  std::map<double, double> standardError;  // percentile -> standard error of the empirical value
  double populationSkewWeight = 0.0;       // fitted to this population's own tails
  // The shipped model: a log-normal shape for each tail and the z of the median (see PopulationSkew).
  double lowerShape = 0.0;
  double upperShape = 0.0;
  double medianZ = 0.0;
  std::set<int> cycles;      // the NHANES cycles of the people measured
  bool designBased = false;  // the errors come from the survey's strata and PSUs
  std::string source;        // the survey and years, or the growth chart
  // Taken from a growth chart where the survey did not measure the band: no sample, no standard errors.
  bool fromGrowthChart = false;
};

// A value left out by the screening.
struct Exclusion {
  Survey survey = Survey::Published;
  std::string subject;
  std::string dimension;
  std::string value;
  std::string reason;
};

struct DataSet {
  std::string key;  // "adult" or "infant"
  Catalogue catalogue;
  std::vector<PopulationSpec> populations;
  SubjectSet subjects;
  std::vector<std::vector<std::size_t>> members;          // per population, subject indices
  std::vector<std::vector<Cell>> cells;                   // [population][dimension]
  std::vector<std::array<double, 2>> skewWeights;         // per dimension: male, female
  std::vector<std::array<double, 2>> earlierSkewWeights;  // the earlier fit, for the report's comparison
  std::vector<std::string> dropped;                       // report lines
  std::vector<Exclusion> excluded;
  std::vector<std::string> charted;  // report lines of the figures taken from a growth chart
};

bool HasMicrodata(const PopulationSpec& population) { return population.survey != Survey::Published; }

void FindMembers(DataSet& set) {
  set.members.assign(set.populations.size(), {});
  for (std::size_t p = 0; p < set.populations.size(); ++p) {
    const PopulationSpec& population = set.populations[p];
    if (!HasMicrodata(population)) continue;
    for (std::size_t s = 0; s < set.subjects.subjects.size(); ++s) {
      const Subject& subject = set.subjects.subjects[s];
      if (subject.survey == population.survey && subject.cycle >= population.firstCycle &&
          subject.cycle <= population.lastCycle &&
          population.Contains(subject.sex, subject.ageYears, subject.ageMonths)) {
        set.members[p].push_back(s);
      }
    }
  }
}

// ---- screening ----

// A value this many robust standard deviations from what the subject's body mass and height predict is
// taken for a recording error and left out.
constexpr double kScreeningLimit = 7.0;
// The robust standard deviation: 1.4826 times the median absolute deviation (equal to the SD for a normal).
constexpr double kMadToSd = 1.4826;

double Median(std::vector<double> values) {
  if (values.empty()) return 0.0;
  const std::size_t middle = values.size() / 2;
  std::nth_element(values.begin(), values.begin() + middle, values.end());
  const double upper = values[middle];
  if (values.size() % 2 == 1) return upper;
  return 0.5 * (*std::max_element(values.begin(), values.begin() + middle) + upper);
}

// Least squares of y on 1 and the predictors (up to two), by the normal equations.
std::vector<double> FitLine(const std::vector<std::vector<double>>& x, const std::vector<double>& y) {
  const std::size_t k = x.empty() ? 1 : x.front().size() + 1;
  std::vector<double> a(k * k, 0.0), b(k, 0.0);
  std::vector<double> row(k);
  for (std::size_t i = 0; i < y.size(); ++i) {
    row[0] = 1.0;
    for (std::size_t j = 1; j < k; ++j) row[j] = x[i][j - 1];
    for (std::size_t r = 0; r < k; ++r) {
      b[r] += row[r] * y[i];
      for (std::size_t c = 0; c < k; ++c) a[r * k + c] += row[r] * row[c];
    }
  }
  std::vector<double> factor;
  std::vector<double> coefficients(k, 0.0);
  if (!CholeskyFactor(a, static_cast<int>(k), 1e-9, &factor)) {
    coefficients[0] = y.empty() ? 0.0 : Median(y);
    return coefficients;
  }
  std::vector<double> t(k);
  for (std::size_t i = 0; i < k; ++i) {
    double sum = b[i];
    for (std::size_t j = 0; j < i; ++j) sum -= factor[i * k + j] * t[j];
    t[i] = sum / factor[i * k + i];
  }
  for (std::size_t i = k; i-- > 0;) {
    double sum = t[i];
    for (std::size_t j = i + 1; j < k; ++j) sum -= factor[j * k + i] * coefficients[j];
    coefficients[i] = sum / factor[i * k + i];
  }
  return coefficients;
}

// Within every stratum, each dimension is compared with what body mass and height (stature, or recumbent
// length for infants) predict by a straight line on logarithms (so that the long right tail of body mass
// and girths, which is real, does not look like error); a value more than kScreeningLimit robust SDs of the
// residuals from the median residual is left out everywhere. Body mass and height are screened on each
// other first. Subjects without the predictors are compared with the stratum's median instead.
void Screen(DataSet& set) {
  const int weight = set.catalogue.Find(kWeightDimensionName);
  int height = set.catalogue.Find("Stature");
  if (height < 0) height = set.catalogue.Find("Recumbent length");
  std::vector<int> order;
  for (const int d : {weight, height}) {
    if (d >= 0) order.push_back(d);
  }
  for (int d = 0; d < static_cast<int>(set.catalogue.dimensions.size()); ++d) {
    if (d != weight && d != height) order.push_back(d);
  }
  for (std::size_t p = 0; p < set.populations.size(); ++p) {
    const PopulationSpec& population = set.populations[p];
    if (!population.stratum || !HasMicrodata(population)) continue;
    for (const int d : order) {
      std::vector<int> predictors;
      for (const int e : {weight, height}) {
        if (e >= 0 && e != d) predictors.push_back(e);
      }
      std::vector<std::size_t> with, without;
      for (const std::size_t s : set.members[p]) {
        const Subject& subject = set.subjects.subjects[s];
        if (!IsPresent(subject.values[d])) continue;
        bool all = !predictors.empty();
        for (const int e : predictors) all = all && IsPresent(subject.values[e]);
        (all ? with : without).push_back(s);
      }
      auto screen = [&](const std::vector<std::size_t>& subjects, bool regress) {
        if (subjects.size() < kMinimumSubjects / 2) return;
        std::vector<std::vector<double>> x;
        std::vector<double> y;
        for (const std::size_t s : subjects) {
          const Subject& subject = set.subjects.subjects[s];
          std::vector<double> row;
          if (regress) {
            for (const int e : predictors) row.push_back(std::log(subject.values[e]));
          }
          x.push_back(row);
          y.push_back(std::log(subject.values[d]));
        }
        std::vector<double> residuals(y.size());
        std::vector<char> keep(y.size(), 1);
        double centre = 0.0, scale = 0.0;
        // Twice: the second line is fitted without what the first one flagged.
        for (int pass = 0; pass < 2; ++pass) {
          std::vector<std::vector<double>> fitX;
          std::vector<double> fitY;
          for (std::size_t i = 0; i < y.size(); ++i) {
            if (keep[i]) {
              fitX.push_back(x[i]);
              fitY.push_back(y[i]);
            }
          }
          const std::vector<double> line = regress ? FitLine(fitX, fitY) : std::vector<double>{Median(fitY)};
          for (std::size_t i = 0; i < y.size(); ++i) {
            double predicted = line[0];
            for (std::size_t j = 1; j < line.size(); ++j) predicted += line[j] * x[i][j - 1];
            residuals[i] = y[i] - predicted;
          }
          std::vector<double> kept;
          for (std::size_t i = 0; i < y.size(); ++i) {
            if (keep[i]) kept.push_back(residuals[i]);
          }
          centre = Median(kept);
          for (double& value : kept) value = std::fabs(value - centre);
          scale = kMadToSd * Median(kept);
          if (!(scale > 0.0)) return;
          for (std::size_t i = 0; i < y.size(); ++i)
            keep[i] = std::fabs(residuals[i] - centre) <= kScreeningLimit * scale;
        }
        for (std::size_t i = 0; i < y.size(); ++i) {
          if (keep[i]) continue;
          Subject& subject = set.subjects.subjects[subjects[i]];
          const std::string& name = set.catalogue.dimensions[d].name;
          std::string basis;
          for (const int e : predictors) {
            std::string predictor = set.catalogue.dimensions[e].name;
            predictor[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(predictor[0])));
            basis += (basis.empty() ? "" : " and ") + predictor;
          }
          set.excluded.push_back(
              {subject.survey, subject.id, name, Fixed(subject.values[d], DecimalsOf(name)),
               Fixed(std::fabs(residuals[i] - centre) / scale, 1) + " robust SD from " +
                   (regress ? "what " + basis + (predictors.size() > 1 ? " predict" : " predicts")
                            : "the median") +
                   " in " + population.name + " " + population.age});
          subject.values[d] = kMissing;
        }
      };
      screen(with, true);
      screen(without, false);
    }
  }
}

// A CDC 2000 growth chart; the repeated header line where the second sex begins is no data.
CsvTable ReadGrowthChart(const std::string& path) {
  const std::string raw = ReadTextFile(path);
  std::string cleaned;
  std::size_t start = 0;
  bool first = true;
  while (start < raw.size()) {
    std::size_t end = raw.find('\n', start);
    if (end == std::string::npos) end = raw.size() - 1;
    const std::string line = raw.substr(start, end - start + 1);
    if (first || line.rfind("Sex", 0) != 0) cleaned += line;
    first = false;
    start = end + 1;
  }
  return CsvTable::Parse(cleaned, path);
}

// The NHANES years of a set of cycles, runs joined: "2003-2006, 2011-2016".
std::string CycleYears(const std::set<int>& cycles) {
  std::string text;
  for (auto at = cycles.begin(); at != cycles.end();) {
    const int first = *at;
    int last = first;
    while (++at != cycles.end() && *at == last + 1) last = *at;
    text +=
        (text.empty() ? "" : ", ") + std::to_string(2003 + 2 * first) + "-" + std::to_string(2004 + 2 * last);
  }
  return text;
}

// ---- figures per population ----

// The bootstrap replicates behind every standard error.
constexpr int kBootstrapReplicates = 400;
// Fewer (effective) people than this beyond a percentile leave its bootstrap error unreliable.
constexpr double kFewBeyond = 10.0;

// A seed that depends on the text only (FNV-1a), so that every build draws the same replicates.
std::uint64_t StableSeed(const std::string& text) {
  std::uint64_t hash = 14695981039346656037ull;
  for (const char c : text) {
    hash ^= static_cast<unsigned char>(c);
    hash *= 1099511628211ull;
  }
  return hash;
}

void ComputeCells(DataSet& set) {
  const std::size_t dimensionCount = set.catalogue.dimensions.size();
  set.cells.assign(set.populations.size(), std::vector<Cell>(dimensionCount));
  for (std::size_t p = 0; p < set.populations.size(); ++p) {
    const PopulationSpec& population = set.populations[p];
    if (!HasMicrodata(population)) continue;
    for (std::size_t d = 0; d < dimensionCount; ++d) {
      const DimensionSpec& dimension = set.catalogue.dimensions[d];
      if (dimension.ColumnFor(population.survey).empty()) continue;
      Cell& cell = set.cells[p][d];
      WeightedSample sample;
      std::vector<DesignValue> design;
      bool surveyDesign = population.survey == Survey::Nhanes;
      std::size_t eligible = 0;
      for (const std::size_t s : set.members[p]) {
        const Subject& subject = set.subjects.subjects[s];
        if (population.survey == Survey::Nhanes && set.subjects.nhanesCycles[d].count(subject.cycle) == 0)
          continue;
        if (subject.pregnant && set.subjects.pregnancyAffected[d]) continue;
        ++eligible;
        if (!IsPresent(subject.values[d])) continue;
        sample.Add(subject.values[d], subject.weight);
        surveyDesign = surveyDesign && subject.designStratum >= 0;
        design.push_back({subject.values[d], subject.weight, subject.designStratum, subject.designUnit});
        cell.cycles.insert(subject.cycle);
      }
      // Without the survey's strata and PSUs, every person is a unit of one stratum.
      if (!surveyDesign) {
        for (std::size_t i = 0; i < design.size(); ++i)
          design[i].stratum = 0, design[i].unit = static_cast<int>(i);
      }
      cell.count = sample.size();
      cell.eligible = eligible;
      if (sample.size() < kMinimumSubjects ||
          static_cast<double>(sample.size()) < kMinimumCoverage * eligible) {
        if (sample.size() > 0) {
          set.dropped.push_back("| " + population.name + " | " + population.age + " | " + dimension.name +
                                " | " + std::to_string(sample.size()) + " | " + std::to_string(eligible) +
                                " |");
        }
        continue;
      }
      const SampleSummary summary = Summarise(sample);
      const int decimals = DecimalsOf(dimension.name);
      cell.kept = true;
      cell.designBased = surveyDesign;
      cell.source = SurveyTitle(population.survey, CycleYears(cell.cycles));
      cell.mean = RoundTo(summary.mean, decimals);
      cell.sd = RoundTo(summary.sd, decimals);
      cell.skewness = summary.skewness;
      cell.effectiveCount = EffectiveSampleSize(sample.weights);
      const std::vector<double> percents(std::begin(kFitPercentiles), std::end(kFitPercentiles));
      const std::vector<double> empirical =
          RoundedDistribution(design, RecordingStep(design)).Percentiles(percents);
      const std::vector<double> errors = BootstrapStandardErrors(
          design, percents, surveyDesign, kBootstrapReplicates,
          StableSeed(population.name + "\t" + population.age + "\t" + dimension.name));
      // No error below the last decimal the statistics print: a percentile is never known exactly.
      const double smallest = std::pow(10.0, -(decimals + 1));
      for (std::size_t i = 0; i < percents.size(); ++i) {
        cell.empirical[percents[i]] = empirical[i];
        double error = errors[i];
        // With few people beyond a percentile its bootstrap rests on the one or two outermost values and
        // says too little; it is then taken no smaller than the error of a normal distribution's percentile.
        const double p = percents[i] / 100.0;
        if (std::min(p, 1.0 - p) * cell.effectiveCount < kFewBeyond) {
          const double z = InverseNormal(p);
          const double density = std::exp(-0.5 * z * z) / std::sqrt(2.0 * std::numbers::pi);
          error = std::max(error, cell.sd * std::sqrt(p * (1.0 - p) / cell.effectiveCount) / density);
        }
        cell.standardError[percents[i]] = std::max(error, smallest);
      }
    }
  }
}

// ---- infant bands the survey did not measure: the growth chart ----

// The infant measures the civilian survey took at some ages only, and the CDC 2000 chart that covers them.
struct ChartFill {
  const char* dimension;
  const char* file;
  double scale;  // chart unit -> stored unit
  const char* source;
};
const ChartFill kChartFills[] = {
    {"Head circumference", "hcageinf.csv", 10.0, "CDC 2000 growth chart, head circumference-for-age"}};

// One component of a band's mixture: the chart's LMS at one sex and month, with its share of the band.
struct LmsComponent {
  double l = 1.0, m = 0.0, s = 0.0, share = 0.0;
  double ValueAt(double z) const {
    return std::fabs(l) < 1e-9 ? m * std::exp(s * z) : m * std::pow(1.0 + l * s * z, 1.0 / l);
  }
  double ZOf(double x) const {
    return std::fabs(l) < 1e-9 ? std::log(x / m) / s : (std::pow(x / m, l) - 1.0) / (l * s);
  }
};

// Where the survey has no figure for a band, the chart's distribution at each completed month of age
// (its half-month midpoint), mixed in the shares in which the band's examined infants (survey-weighted)
// are of that sex and month: its moments and percentiles stand in for the missing sample.
void FillFromGrowthCharts(DataSet& set, const std::string& rawFolder) {
  for (const ChartFill& fill : kChartFills) {
    const int d = set.catalogue.Find(fill.dimension);
    const std::string path = (std::filesystem::path(rawFolder) / "cdc2000" / fill.file).string();
    if (d < 0 || !std::filesystem::exists(path)) continue;
    const CsvTable chart = ReadGrowthChart(path);
    const int sexColumn = chart.Column("Sex"), ageColumn = chart.Column("Agemos");
    const int lColumn = chart.Column("L"), mColumn = chart.Column("M"), sColumn = chart.Column("S");
    std::map<std::pair<int, int>, LmsComponent> lms;  // (sex 0/1, completed month) -> parameters
    for (const auto& row : chart.Rows()) {
      double sex = 0, age = 0, l = 0, m = 0, sv = 0;
      if (!ParseNumber(row[sexColumn], sex) || !ParseNumber(row[ageColumn], age) ||
          !ParseNumber(row[lColumn], l) || !ParseNumber(row[mColumn], m) || !ParseNumber(row[sColumn], sv))
        continue;
      if (age - std::floor(age) != 0.5) continue;
      lms[{static_cast<int>(sex) - 1, static_cast<int>(std::floor(age))}] = {l, m * fill.scale, sv, 0.0};
    }
    for (std::size_t p = 0; p < set.populations.size(); ++p) {
      Cell& cell = set.cells[p][d];
      if (cell.kept || !set.populations[p].ageInMonths) continue;
      std::map<std::pair<int, int>, double> shares;
      double total = 0.0;
      for (const std::size_t s : set.members[p]) {
        const Subject& subject = set.subjects.subjects[s];
        if (!IsPresent(subject.ageMonths)) continue;
        shares[{subject.sex, static_cast<int>(subject.ageMonths)}] += subject.weight;
        total += subject.weight;
      }
      std::vector<LmsComponent> mixture;
      for (const auto& [key, weight] : shares) {
        const auto found = lms.find(key);
        if (found == lms.end()) continue;
        LmsComponent component = found->second;
        component.share = weight / total;
        mixture.push_back(component);
      }
      if (mixture.empty() || !(total > 0.0)) continue;
      // Moments by the midpoint rule over z in [-8, 8].
      double mean = 0.0, second = 0.0, third = 0.0;
      const double step = 0.001;
      for (double z = -8.0 + step / 2; z < 8.0; z += step) {
        const double density = std::exp(-0.5 * z * z) / std::sqrt(2.0 * std::numbers::pi) * step;
        for (const auto& c : mixture) {
          const double x = c.ValueAt(z);
          mean += c.share * density * x;
          second += c.share * density * x * x;
        }
      }
      const double variance = second - mean * mean;
      for (double z = -8.0 + step / 2; z < 8.0; z += step) {
        const double density = std::exp(-0.5 * z * z) / std::sqrt(2.0 * std::numbers::pi) * step;
        for (const auto& c : mixture) third += c.share * density * std::pow(c.ValueAt(z) - mean, 3);
      }
      auto cdf = [&](double x) {
        double sum = 0.0;
        for (const auto& c : mixture) sum += c.share * NormalCdf(c.ZOf(x));
        return sum;
      };
      const int decimals = DecimalsOf(set.catalogue.dimensions[d].name);
      cell.kept = true;
      cell.fromGrowthChart = true;
      cell.source = fill.source;
      cell.count = 0;
      cell.effectiveCount = 0.0;
      cell.mean = RoundTo(mean, decimals);
      cell.sd = RoundTo(std::sqrt(variance), decimals);
      cell.skewness = third / std::pow(variance, 1.5);
      for (const double percent : kFitPercentiles) {
        double low = mean - 10.0 * std::sqrt(variance), high = mean + 10.0 * std::sqrt(variance);
        for (int i = 0; i < 100; ++i)
          ((cdf(0.5 * (low + high)) < percent / 100.0) ? low : high) = 0.5 * (low + high);
        cell.empirical[percent] = 0.5 * (low + high);
        cell.standardError[percent] = 0.0;
      }
      set.charted.push_back("| " + set.populations[p].name + " | " + set.populations[p].age + " | " +
                            set.catalogue.dimensions[d].name + " | " + fill.file + " | " +
                            Fixed(cell.mean, decimals) + " | " + Fixed(cell.sd, decimals) + " |");
    }
  }
}

// ---- the two military surveys on one dimension ----

// A merged dimension whose 2012 mean moved this many 1988 SDs beyond what the change in stature and body
// mass predicts is taken to be measured differently by the two surveys.
constexpr double kProcedureShiftLimit = 0.5;

struct SurveyShift {
  bool known = false;
  double shift = 0.0;      // 2012 mean - 1988 mean
  double predicted = 0.0;  // from the change in stature and body mass, by the 1988 regression
  double sd = 0.0;         // of 1988
  double Residual() const { return sd > 0.0 ? (shift - predicted) / sd : 0.0; }
};

struct SurveyComparison {
  std::string dimension;
  SurveyShift sexes[2];
  bool Differs() const {
    for (const auto& s : sexes) {
      if (s.known && std::fabs(s.Residual()) > kProcedureShiftLimit) return true;
    }
    return false;
  }
};

std::vector<SurveyComparison> CompareMilitarySurveys(const DataSet& set) {
  std::vector<SurveyComparison> result;
  const int stature = set.catalogue.Find("Stature");
  const int weight = set.catalogue.Find(kWeightDimensionName);
  if (stature < 0 || weight < 0) return result;
  for (std::size_t d = 0; d < set.catalogue.dimensions.size(); ++d) {
    const DimensionSpec& spec = set.catalogue.dimensions[d];
    if (spec.ColumnFor(Survey::Ansur2).empty() || spec.ColumnFor(Survey::Ansur1988).empty() ||
        static_cast<int>(d) == stature || static_cast<int>(d) == weight) {
      continue;
    }
    SurveyComparison comparison;
    comparison.dimension = spec.name;
    for (int sex = 0; sex < 2; ++sex) {
      double sums[2][3] = {};  // per survey: dimension, stature, weight
      double counts[2] = {};
      std::vector<std::vector<double>> x;
      std::vector<double> y;
      for (const Subject& subject : set.subjects.subjects) {
        if (subject.sex != sex || (subject.survey != Survey::Ansur2 && subject.survey != Survey::Ansur1988))
          continue;
        const double values[3] = {subject.values[d], subject.values[stature], subject.values[weight]};
        if (!IsPresent(values[0]) || !IsPresent(values[1]) || !IsPresent(values[2])) continue;
        const int survey = subject.survey == Survey::Ansur2 ? 0 : 1;
        for (int k = 0; k < 3; ++k) sums[survey][k] += values[k];
        ++counts[survey];
        if (survey == 1) {
          x.push_back({values[1], values[2]});
          y.push_back(values[0]);
        }
      }
      if (counts[0] < kMinimumSubjects || counts[1] < kMinimumSubjects) continue;
      const std::vector<double> line = FitLine(x, y);
      double mean[2][3];
      for (int survey = 0; survey < 2; ++survey) {
        for (int k = 0; k < 3; ++k) mean[survey][k] = sums[survey][k] / counts[survey];
      }
      double squares = 0.0;
      for (const double value : y) squares += (value - mean[1][0]) * (value - mean[1][0]);
      SurveyShift& shift = comparison.sexes[sex];
      shift.known = line.size() == 3;
      shift.shift = mean[0][0] - mean[1][0];
      if (shift.known)
        shift.predicted = line[1] * (mean[0][1] - mean[1][1]) + line[2] * (mean[0][2] - mean[1][2]);
      shift.sd = std::sqrt(squares / (y.size() - 1.0));
    }
    result.push_back(comparison);
  }
  return result;
}

// The caveat a merged dimension's notes carry when the surveys evidently measured it differently.
std::string ProcedureCaveat(const SurveyComparison& comparison) {
  if (!comparison.Differs()) return "";
  std::string shifts;
  const char* sexes[] = {"men", "women"};
  for (int sex = 0; sex < 2; ++sex) {
    const SurveyShift& s = comparison.sexes[sex];
    if (!s.known) continue;
    shifts += std::string(shifts.empty() ? "" : ", ") + sexes[sex] + " " + (s.shift >= 0 ? "+" : "") +
              Fixed(s.shift, 1) + " mm";
  }
  return "The 1988 and 2012 Army surveys differ on this dimension by more than the change in stature and "
         "body mass explains (2012 against 1988: " +
         shifts + "), so their procedures probably differ: compare groups of the two surveys with care.";
}

// The percentile grid: fine in the tails, 0.1 apart between 1 and 99, in thousandths of a percent.
std::vector<int> PercentileGrid() {
  std::vector<int> grid;
  for (int k = 1; k < 10; ++k) grid.push_back(k);
  for (int k = 10; k < 1000; k += 10) grid.push_back(k);
  for (int k = 1000; k <= 99000; k += 100) grid.push_back(k);
  for (int k = 99010; k < 99991; k += 10) grid.push_back(k);
  for (int k = 99991; k <= 99999; ++k) grid.push_back(k);
  return grid;
}

struct PercentileRows {
  std::vector<PercentileTable::Row> rows;
  double maleShape = 0.0;
  double femaleShape = 0.0;
  double maleSkewness = 0.0;
  double femaleSkewness = 0.0;
};

// The skewed columns are a standardised log-normal per sex whose skewness is the mean skewness of body mass
// over the single-sex bands of the adult data set (children's body mass is the more skewed, and one skew
// weight per dimension must serve them too).
PercentileRows MakePercentileRows(const DataSet& adults) {
  PercentileRows result;
  const int weight = adults.catalogue.Find(kWeightDimensionName);
  double sums[2] = {0, 0};
  int counts[2] = {0, 0};
  for (std::size_t p = 0; p < adults.populations.size() && weight >= 0; ++p) {
    const PopulationSpec& population = adults.populations[p];
    const Cell& cell = adults.cells[p][weight];
    if (!cell.kept || !population.stratum || population.sex == SexFilter::Both) continue;
    const int sex = population.sex == SexFilter::Male ? 0 : 1;
    sums[sex] += cell.skewness;
    ++counts[sex];
  }
  result.maleSkewness = counts[0] > 0 ? sums[0] / counts[0] : 0.0;
  result.femaleSkewness = counts[1] > 0 ? sums[1] / counts[1] : 0.0;
  result.maleShape = LogNormalShapeForSkewness(result.maleSkewness);
  result.femaleShape = LogNormalShapeForSkewness(result.femaleSkewness);
  for (const int thousandths : PercentileGrid()) {
    const double percent = thousandths / 1000.0;
    double key = 0.0;
    ParseNumber(FormatReal(static_cast<float>(percent)), key);
    PercentileEntry entry;
    entry.normalZ = static_cast<float>(RoundTo(InverseNormal(percent / 100.0), 6));
    entry.maleSkewZ =
        static_cast<float>(RoundTo(StandardisedLogNormalZ(percent / 100.0, result.maleShape), 6));
    entry.femaleSkewZ =
        static_cast<float>(RoundTo(StandardisedLogNormalZ(percent / 100.0, result.femaleShape), 6));
    result.rows.push_back({static_cast<float>(key), entry});
  }
  return result;
}

const PercentileEntry& EntryAt(const PercentileRows& table, double percent) {
  const float key = static_cast<float>(percent);
  for (const auto& row : table.rows) {
    if (row.first == key) return row.second;
  }
  throw std::logic_error("percentile " + Fixed(percent, 3) + " is not tabulated");
}

// The terms of the least-squares fit of a skew weight w at one percentile of a population:
// (empirical - mean) / SD - normal z against w times (skewed z - normal z), the skewed z blended by the
// population's share of men as the program blends it.
struct FitTerm {
  double residual = 0.0;
  double direction = 0.0;
};

FitTerm TermAt(const Cell& cell, const PercentileEntry& entry, double percent, float maleShare,
               bool directionOnly = false) {
  const double skewZ = maleShare * entry.maleSkewZ + (1.0f - maleShare) * entry.femaleSkewZ;
  if (directionOnly) return {0.0, skewZ - entry.normalZ};
  return {(cell.empirical.at(percent) - cell.mean) / cell.sd - entry.normalZ, skewZ - entry.normalZ};
}

float MaleShareOf(const PopulationSpec& population) {
  return population.sex == SexFilter::Male ? 1.0f : population.sex == SexFilter::Female ? 0.0f : 0.5f;
}

double RoundedWeight(double weight, double low, double high) {
  weight = RoundTo(std::clamp(weight, low, high), 2);
  return std::fabs(weight) < 0.05 ? 0.0 : weight;
}

// Per dimension and sex, the least-squares weight of the skewed column over the populations of that sex
// with microdata, adults and children alike (one weight serves both), kept within [0, 1] and set to 0 when
// the fit hardly leaves the normal. Designers read the tails, so the fit takes the 1st to 5th and 95th to
// 99th percentiles, each population counting by its effective sample size; the earlier fit (every
// percentile from the 1st to the 99th, each population alike) is kept for the report's comparison.
void FitSkewWeights(DataSet& set, const PercentileRows& table) {
  const std::size_t dimensionCount = set.catalogue.dimensions.size();
  set.skewWeights.assign(dimensionCount, {0.0, 0.0});
  set.earlierSkewWeights.assign(dimensionCount, {0.0, 0.0});
  for (std::size_t d = 0; d < dimensionCount; ++d) {
    for (int sex = 0; sex < 2; ++sex) {
      double numerator = 0.0, denominator = 0.0;
      double earlierNumerator = 0.0, earlierDenominator = 0.0;
      for (std::size_t p = 0; p < set.populations.size(); ++p) {
        const PopulationSpec& population = set.populations[p];
        const Cell& cell = set.cells[p][d];
        if (!cell.kept || cell.fromGrowthChart ||
            population.sex != (sex == 0 ? SexFilter::Male : SexFilter::Female) || !(cell.sd > 0.0)) {
          continue;
        }
        const float share = sex == 0 ? 1.0f : 0.0f;
        for (const double percent : kFitPercentiles) {
          const FitTerm term = TermAt(cell, EntryAt(table, percent), percent, share);
          earlierNumerator += term.residual * term.direction;
          earlierDenominator += term.direction * term.direction;
        }
        for (const double percent : kTailPercentiles) {
          const FitTerm term = TermAt(cell, EntryAt(table, percent), percent, share);
          numerator += cell.effectiveCount * term.residual * term.direction;
          denominator += cell.effectiveCount * term.direction * term.direction;
        }
      }
      set.skewWeights[d][sex] = RoundedWeight(denominator > 0.0 ? numerator / denominator : 0.0, 0.0, 1.0);
      set.earlierSkewWeights[d][sex] =
          RoundedWeight(earlierDenominator > 0.0 ? earlierNumerator / earlierDenominator : 0.0, 0.0, 1.0);
    }
  }
}

// Whether the blended z rises over the whole table, which the conversion from measurement to percentile
// needs; a weight above 1 or below 0 can fold one tail back.
bool BlendRises(const PercentileRows& table, double weight, float maleShare) {
  double previous = -1e300;
  for (const auto& [key, entry] : table.rows) {
    const double skewZ = maleShare * entry.maleSkewZ + (1.0f - maleShare) * entry.femaleSkewZ;
    const double z = static_cast<float>((1.0 - weight) * entry.normalZ + weight * skewZ);
    if (!(z > previous)) return false;
    previous = z;
  }
  return true;
}

// Limits of a population's own weight: populations differ far more than one weight per sex allows (body
// mass of children wants well over 1), but the blend must keep rising.
constexpr double kLowestPopulationWeight = -1.0;
constexpr double kHighestPopulationWeight = 3.0;

// Per population and dimension, the least-squares weight over the population's own tails, each percentile
// counting by the inverse square of its standard error (the far tails are the least certain).
void FitPopulationSkewWeights(DataSet& set, const PercentileRows& table) {
  for (std::size_t p = 0; p < set.populations.size(); ++p) {
    const float share = MaleShareOf(set.populations[p]);
    for (std::size_t d = 0; d < set.catalogue.dimensions.size(); ++d) {
      Cell& cell = set.cells[p][d];
      if (!cell.kept || !(cell.sd > 0.0)) continue;
      double numerator = 0.0, denominator = 0.0;
      for (const double percent : kTailPercentiles) {
        const FitTerm term = TermAt(cell, EntryAt(table, percent), percent, share);
        const double error = cell.standardError.at(percent) / cell.sd;
        // A chart's percentiles carry no sampling error: each counts alike.
        const double precision = cell.fromGrowthChart ? 1.0 : error > 0.0 ? 1.0 / (error * error) : 0.0;
        numerator += precision * term.residual * term.direction;
        denominator += precision * term.direction * term.direction;
      }
      double weight = RoundedWeight(denominator > 0.0 ? numerator / denominator : 0.0,
                                    kLowestPopulationWeight, kHighestPopulationWeight);
      // Towards the normal until the blend rises everywhere.
      while (weight != 0.0 && !BlendRises(table, weight, share))
        weight = RoundedWeight(weight > 0.0 ? weight - 0.01 : weight + 0.01, -3.0, 3.0);
      cell.populationSkewWeight = weight;
    }
  }
}

// The z of the tail-shapes model at one percentile (see PopulationSkew): the standardised log-normal of the
// tail's shape at the normal z, moved so that the median falls at medianZ.
double TailShapeZ(double shape, double medianZ, double normalZ) {
  return StandardisedLogNormalAt(shape, normalZ) - StandardisedLogNormalAt(shape, 0.0) + medianZ;
}

// The tail shapes are searched over this range, in steps of the shapes' stored precision.
constexpr double kLargestTailShape = 2.0;
constexpr double kTailShapeStep = 0.005;

// Per population and dimension, the shipped model: the median where the data have it, and below and above it
// each tail's own log-normal shape, the one that fits the tail's 1st to 10th (90th to 99th) percentiles
// best, each counting by the inverse square of its standard error. One skewed column blended by a weight
// cannot follow a compressed lower tail and a long upper tail at once (its lower tail folds back beyond a
// weight of about 1.2); a shape per tail can, and never folds.
void FitTailShapes(DataSet& set) {
  for (std::size_t p = 0; p < set.populations.size(); ++p) {
    for (std::size_t d = 0; d < set.catalogue.dimensions.size(); ++d) {
      Cell& cell = set.cells[p][d];
      if (!cell.kept || !(cell.sd > 0.0)) continue;
      cell.medianZ = RoundTo((cell.empirical.at(50) - cell.mean) / cell.sd, 4);
      cell.medianZ =
          std::clamp(cell.medianZ, -static_cast<double>(kMedianZLimit), static_cast<double>(kMedianZLimit));
      for (const bool lower : {true, false}) {
        double best = 0.0, bestError = INFINITY;
        const int steps = static_cast<int>(std::lround(kLargestTailShape / kTailShapeStep));
        for (int k = -steps; k <= steps; ++k) {
          const double shape = k * kTailShapeStep;
          double error = 0.0;
          for (const double percent : kTwoTailPercentiles) {
            if ((percent < 50) != lower) continue;
            const double normalZ = InverseNormal(percent / 100.0);
            const double predicted = cell.mean + cell.sd * TailShapeZ(shape, cell.medianZ, normalZ);
            const double se = cell.fromGrowthChart ? cell.sd : cell.standardError.at(percent);
            error += (predicted - cell.empirical.at(percent)) * (predicted - cell.empirical.at(percent)) /
                     (se * se);
          }
          // The smallest shape of equal fit, so that a normal tail stays normal.
          if (error < bestError - 1e-12) {
            bestError = error;
            best = shape;
          }
        }
        (lower ? cell.lowerShape : cell.upperShape) = RoundTo(best, 3);
      }
    }
  }
}

void WriteStatistics(const DataSet& set, const std::string& path) {
  std::string text = CsvLine({"population",
                              "age",
                              "dimension",
                              "n",
                              "mean",
                              "sd",
                              "skewness",
                              "p1",
                              "p5",
                              "p50",
                              "p95",
                              "p99",
                              "effective n",
                              "se p1",
                              "se p5",
                              "se p50",
                              "se p95",
                              "se p99",
                              "lower skew shape",
                              "upper skew shape",
                              "median z",
                              "source"});
  for (std::size_t p = 0; p < set.populations.size(); ++p) {
    for (std::size_t d = 0; d < set.catalogue.dimensions.size(); ++d) {
      const Cell& cell = set.cells[p][d];
      if (!cell.kept) continue;
      const std::string& name = set.catalogue.dimensions[d].name;
      const int decimals = DecimalsOf(name);
      std::vector<std::string> fields{
          set.populations[p].name,    set.populations[p].age,     name,
          std::to_string(cell.count), Fixed(cell.mean, decimals), Fixed(cell.sd, decimals),
          Fixed(cell.skewness, 3)};
      for (const double percent : kReportPercentiles)
        fields.push_back(Fixed(cell.empirical.at(percent), decimals));
      fields.push_back(Fixed(cell.effectiveCount, 1));
      for (const double percent : kReportPercentiles)
        fields.push_back(Fixed(cell.standardError.at(percent), decimals + 1));
      fields.push_back(Fixed(cell.lowerShape, 3));
      fields.push_back(Fixed(cell.upperShape, 3));
      fields.push_back(Fixed(cell.medianZ, 4));
      fields.push_back(cell.source);
      text += CsvLine(fields);
    }
  }
  WriteTextFile(path, text);
}

// ---- correlation tables ----

struct Correlation {
  std::vector<int> dimensions;  // catalogue indices, in catalogue order
  std::vector<double> values;   // rounded, row-major
  std::vector<std::string> leftOut;
  std::vector<std::string> estimated;  // "<dimension> with <dimensions>": coefficients not measured
  std::size_t subjects = 0;
};

Correlation FromStrata(const DataSet& set, const std::vector<std::size_t>& strata) {
  const std::size_t n = set.catalogue.dimensions.size();
  std::vector<double> sxy(n * n, 0.0), sxx(n * n, 0.0), syy(n * n, 0.0);
  std::vector<std::size_t> pairs(n * n, 0);
  Correlation result;
  std::vector<double> z(n);
  std::vector<int> present;
  for (const std::size_t p : strata) {
    // Standardised within the stratum, so that differences between bands and sexes add nothing.
    std::vector<double> mean(n, 0.0), sd(n, 0.0);
    std::vector<bool> use(n, false);
    for (std::size_t d = 0; d < n; ++d) {
      if (!set.cells[p][d].kept) continue;
      WeightedSample sample;
      for (const std::size_t s : set.members[p]) {
        const Subject& subject = set.subjects.subjects[s];
        if (IsPresent(subject.values[d])) sample.Add(subject.values[d], subject.weight);
      }
      const SampleSummary summary = Summarise(sample);
      if (!(summary.sd > 0.0)) continue;
      use[d] = true;
      mean[d] = summary.mean;
      sd[d] = summary.sd;
    }
    for (const std::size_t s : set.members[p]) {
      const Subject& subject = set.subjects.subjects[s];
      present.clear();
      for (std::size_t d = 0; d < n; ++d) {
        if (use[d] && IsPresent(subject.values[d])) {
          z[d] = (subject.values[d] - mean[d]) / sd[d];
          present.push_back(static_cast<int>(d));
        }
      }
      if (present.empty()) continue;
      ++result.subjects;
      const double w = subject.weight;
      for (const int i : present) {
        for (const int j : present) {
          const std::size_t at = static_cast<std::size_t>(i) * n + j;
          sxy[at] += w * z[i] * z[j];
          sxx[at] += w * z[i] * z[i];
          syy[at] += w * z[j] * z[j];
          ++pairs[at];
        }
      }
    }
  }
  auto coefficient = [&](int i, int j) {
    const std::size_t at = static_cast<std::size_t>(i) * n + j;
    if (i == j) return 1.0;
    const double r = sxy[at] / std::sqrt(sxx[at] * syy[at]);
    return RoundTo(std::clamp(r, -1.0, 1.0), kCorrelationDecimals);
  };
  // Dimensions join in catalogue order while every pair is well observed and the table stays positive
  // definite.
  std::vector<int>& dims = result.dimensions;
  std::vector<double>& matrix = result.values;
  std::vector<char> observed;  // per pair of table dimensions: measured together (not estimated)
  auto grown = [&](const std::vector<double>& newRow) {
    const int k = static_cast<int>(dims.size());
    std::vector<double> trial(static_cast<std::size_t>(k + 1) * (k + 1));
    for (int a = 0; a < k; ++a) {
      for (int b = 0; b < k; ++b) trial[a * (k + 1) + b] = matrix[a * k + b];
      trial[a * (k + 1) + k] = trial[k * (k + 1) + a] = newRow[a];
    }
    trial[k * (k + 1) + k] = 1.0;
    return trial;
  };
  auto accept = [&](int d, std::vector<double> trial, const std::vector<char>& measured) {
    const int k = static_cast<int>(dims.size());
    std::vector<char> marks(static_cast<std::size_t>(k + 1) * (k + 1), 1);
    for (int a = 0; a < k; ++a) {
      for (int b = 0; b < k; ++b) marks[a * (k + 1) + b] = observed[a * k + b];
      marks[a * (k + 1) + k] = marks[k * (k + 1) + a] = measured[a];
    }
    dims.push_back(d);
    matrix = std::move(trial);
    observed = std::move(marks);
  };
  std::vector<int> unpaired;  // left out only for want of subjects measured with another table dimension
  for (std::size_t d = 0; d < n; ++d) {
    if (pairs[d * n + d] < kMinimumPairs) continue;
    bool allPaired = true;
    for (const int e : dims) allPaired = allPaired && pairs[d * n + e] >= kMinimumPairs;
    if (!allPaired) {
      unpaired.push_back(static_cast<int>(d));
      continue;
    }
    std::vector<double> row;
    for (const int e : dims) row.push_back(coefficient(static_cast<int>(d), e));
    std::vector<double> trial = grown(row);
    if (CholeskyFactor(trial, static_cast<int>(dims.size()) + 1, kMinimumPivot, nullptr)) {
      accept(static_cast<int>(d), std::move(trial), std::vector<char>(dims.size(), 1));
    } else {
      result.leftOut.push_back(set.catalogue.dimensions[d].name +
                               " (the table would not stay positive definite)");
    }
  }
  // A dimension never measured together with some table dimension (the surveys took them in different
  // years) joins with those coefficients estimated from the dimensions measured with both, C:
  // r(d, e) = r(d, C) R(C, C)^-1 r(C, e), the value under which d and e are independent given C.
  for (const int d : unpaired) {
    const int k = static_cast<int>(dims.size());
    std::vector<double> row(k, 0.0);
    std::vector<char> measured(k, 0);
    std::vector<std::string> estimated;
    std::string reason;
    for (int a = 0; a < k; ++a) {
      measured[a] = pairs[static_cast<std::size_t>(d) * n + dims[a]] >= kMinimumPairs;
      if (measured[a]) row[a] = coefficient(d, dims[a]);
    }
    for (int a = 0; a < k && reason.empty(); ++a) {
      if (measured[a]) continue;
      std::vector<int> common;
      for (int c = 0; c < k; ++c) {
        if (measured[c] && observed[c * k + a]) common.push_back(c);
      }
      if (common.size() < 2) {
        reason = "too few dimensions measured with both it and " + set.catalogue.dimensions[dims[a]].name;
        break;
      }
      const int m = static_cast<int>(common.size());
      std::vector<double> block(static_cast<std::size_t>(m) * m), factor;
      for (int i = 0; i < m; ++i) {
        for (int j = 0; j < m; ++j) block[i * m + j] = matrix[common[i] * k + common[j]];
      }
      if (!CholeskyFactor(block, m, kMinimumPivot, &factor)) {
        reason = "its estimate from the other dimensions is unstable";
        break;
      }
      // Solve R(C, C) x = r(C, e) by the two triangular systems, then r(d, C) . x.
      std::vector<double> x(m);
      for (int i = 0; i < m; ++i) {
        double sum = matrix[common[i] * k + a];
        for (int j = 0; j < i; ++j) sum -= factor[i * m + j] * x[j];
        x[i] = sum / factor[i * m + i];
      }
      for (int i = m - 1; i >= 0; --i) {
        double sum = x[i];
        for (int j = i + 1; j < m; ++j) sum -= factor[j * m + i] * x[j];
        x[i] = sum / factor[i * m + i];
      }
      double r = 0.0;
      for (int i = 0; i < m; ++i) r += row[common[i]] * x[i];
      row[a] = RoundTo(std::clamp(r, -1.0, 1.0), kCorrelationDecimals);
      estimated.push_back(set.catalogue.dimensions[dims[a]].name);
    }
    if (reason.empty()) {
      std::vector<double> trial = grown(row);
      if (CholeskyFactor(trial, k + 1, kMinimumPivot, nullptr)) {
        accept(d, std::move(trial), measured);
        std::string with;
        for (const auto& name : estimated) with += (with.empty() ? "" : ", ") + name;
        result.estimated.push_back(set.catalogue.dimensions[d].name + " with " + with);
        continue;
      }
      reason = "the table would not stay positive definite";
    }
    result.leftOut.push_back(set.catalogue.dimensions[d].name + " (" + reason + ")");
  }
  // Back into catalogue order.
  const int k = static_cast<int>(dims.size());
  std::vector<int> order(k);
  for (int i = 0; i < k; ++i) order[i] = i;
  std::sort(order.begin(), order.end(), [&](int a, int b) { return dims[a] < dims[b]; });
  std::vector<int> sortedDims(k);
  std::vector<double> sortedValues(static_cast<std::size_t>(k) * k);
  for (int i = 0; i < k; ++i) {
    sortedDims[i] = dims[order[i]];
    for (int j = 0; j < k; ++j) sortedValues[i * k + j] = matrix[order[i] * k + order[j]];
  }
  result.dimensions = std::move(sortedDims);
  result.values = std::move(sortedValues);
  return result;
}

Correlation Average(const Correlation& a, const Correlation& b) {
  Correlation result;
  for (const int d : a.dimensions) {
    if (std::find(b.dimensions.begin(), b.dimensions.end(), d) != b.dimensions.end())
      result.dimensions.push_back(d);
  }
  auto at = [](const Correlation& table, int d) {
    return static_cast<int>(std::find(table.dimensions.begin(), table.dimensions.end(), d) -
                            table.dimensions.begin());
  };
  const int k = static_cast<int>(result.dimensions.size());
  const int na = static_cast<int>(a.dimensions.size());
  const int nb = static_cast<int>(b.dimensions.size());
  result.values.resize(static_cast<std::size_t>(k) * k);
  for (int i = 0; i < k; ++i) {
    for (int j = 0; j < k; ++j) {
      const int d = result.dimensions[i];
      const int e = result.dimensions[j];
      const double va = a.values[at(a, d) * na + at(a, e)];
      const double vb = b.values[at(b, d) * nb + at(b, e)];
      result.values[i * k + j] = i == j ? 1.0 : RoundTo(0.5 * (va + vb), kCorrelationDecimals);
    }
  }
  if (!CholeskyFactor(result.values, k, kMinimumPivot, nullptr)) {
    throw std::runtime_error("the averaged correlation table is not positive definite");
  }
  result.subjects = a.subjects + b.subjects;
  return result;
}

std::string CorText(const Catalogue& catalogue, const Correlation& table) {
  std::string text;
  for (const int d : table.dimensions) text += "\t" + catalogue.dimensions[d].name;
  text += "\n";
  const std::size_t k = table.dimensions.size();
  for (std::size_t i = 0; i < k; ++i) {
    text += catalogue.dimensions[table.dimensions[i]].name;
    for (std::size_t j = 0; j < k; ++j) {
      text += "\t";
      text += i == j ? std::string("1") : Fixed(table.values[i * k + j], kCorrelationDecimals);
    }
    text += "\n";
  }
  return text;
}

struct TableOutcome {
  TableSpec spec;
  const DataSet* set = nullptr;
  Correlation table;
};

std::vector<TableOutcome> MakeTables(const std::vector<TableSpec>& specs, const DataSet& adults,
                                     const DataSet& infants) {
  std::vector<TableOutcome> outcomes;
  const DataSet* sets[] = {&adults, &infants};
  // Every table a population names must be listed.
  for (const DataSet* set : sets) {
    for (const auto& population : set->populations) {
      const std::string file = population.TableFile();
      if (std::none_of(specs.begin(), specs.end(),
                       [&](const TableSpec& spec) { return spec.file == file; })) {
        throw std::runtime_error("population \"" + population.name + "\", \"" + population.age + "\" uses " +
                                 file + ", which " + kTablesFile + " does not list");
      }
    }
  }
  for (const auto& spec : specs) {
    if (spec.recipe.rfind("average ", 0) == 0) continue;
    TableOutcome outcome;
    outcome.spec = spec;
    std::vector<std::size_t> strata;
    if (spec.recipe == "strata") {
      for (const DataSet* set : sets) {
        for (std::size_t p = 0; p < set->populations.size(); ++p) {
          const PopulationSpec& population = set->populations[p];
          if (population.stratum && HasMicrodata(population) && population.TableFile() == spec.file) {
            if (outcome.set != nullptr && outcome.set != set) {
              throw std::runtime_error(spec.file + ": populations of both data sets use it");
            }
            outcome.set = set;
            strata.push_back(p);
          }
        }
      }
    } else if (spec.recipe == "all strata adult" || spec.recipe == "all strata infant") {
      outcome.set = spec.recipe == "all strata adult" ? &adults : &infants;
      for (std::size_t p = 0; p < outcome.set->populations.size(); ++p) {
        if (outcome.set->populations[p].stratum && HasMicrodata(outcome.set->populations[p]))
          strata.push_back(p);
      }
    } else {
      throw std::runtime_error(spec.file + ": unknown recipe \"" + spec.recipe + "\"");
    }
    if (strata.empty() || outcome.set == nullptr)
      throw std::runtime_error(spec.file + ": no population with microdata feeds it");
    outcome.table = FromStrata(*outcome.set, strata);
    if (outcome.table.dimensions.empty())
      throw std::runtime_error(spec.file + ": no dimension has data for it");
    outcomes.push_back(std::move(outcome));
  }
  for (const auto& spec : specs) {
    if (spec.recipe.rfind("average ", 0) != 0) continue;
    const std::string rest = spec.recipe.substr(8);
    const std::size_t space = rest.find(' ');
    const std::string first = rest.substr(0, space);
    const std::string second = space == std::string::npos ? std::string() : rest.substr(space + 1);
    const TableOutcome* a = nullptr;
    const TableOutcome* b = nullptr;
    for (const auto& outcome : outcomes) {
      if (outcome.spec.file == first) a = &outcome;
      if (outcome.spec.file == second) b = &outcome;
    }
    if (a == nullptr || b == nullptr || a->set != b->set) {
      throw std::runtime_error(spec.file + ": the average needs two tables of one data set, not \"" + rest +
                               "\"");
    }
    TableOutcome outcome;
    outcome.spec = spec;
    outcome.set = a->set;
    outcome.table = Average(a->table, b->table);
    outcomes.push_back(std::move(outcome));
  }
  // Keep the list's order.
  std::vector<TableOutcome> ordered;
  for (const auto& spec : specs) {
    for (auto& outcome : outcomes) {
      if (outcome.spec.file == spec.file) ordered.push_back(std::move(outcome));
    }
  }
  return ordered;
}

// ---- quality report ----

// The models the report compares: the earlier fit of one weight per dimension and sex, the fit to the
// tails that the database's weights hold, that with one weight of each population's own, and the shipped
// one with a weight for each tail of each population.
enum Model { kEarlier, kPerDimension, kPerPopulation, kTailShapes, kModelCount };
constexpr Model kShipped = kTailShapes;

struct ReportRow {
  std::string family;
  std::string population;
  std::string age;
  std::string dimension;
  std::string unit;
  int decimals = 1;
  std::size_t count = 0;
  double effectiveCount = 0.0;
  double predicted[kModelCount][5] = {};
  double empirical[5] = {};
  double standardError[5] = {};
  double worst = 0.0;  // largest |error| / SE of the shipped model
  double worstInSd = 0.0;
  double worstAbsolute = 0.0;

  bool Within(Model model, int i) const {
    return std::fabs(predicted[model][i] - empirical[i]) <= 2.0 * standardError[i];
  }
};

// The population families the summary counts apart.
std::string FamilyOf(const PopulationSpec& population) {
  if (IsInfantName(population.name)) return "US infants";
  if (IsChildName(population.name)) return "US children";
  switch (population.survey) {
    case Survey::Ansur2:
      return "US Army 2012";
    case Survey::Ansur1988:
      return "US Army 1988";
    case Survey::Nhanes:
      return population.lastCycle >= static_cast<int>(NhanesCycleFiles().size())
                 ? "US civilians 2003-2018"
                 : "US civilians " + population.name.substr(population.name.rfind(' ') + 1);
    default:
      return "published";
  }
}

std::vector<ReportRow> ReportRows(const DataSet& set, const PercentileRows& table) {
  std::vector<ReportRow> rows;
  for (std::size_t p = 0; p < set.populations.size(); ++p) {
    const PopulationSpec& population = set.populations[p];
    for (std::size_t d = 0; d < set.catalogue.dimensions.size(); ++d) {
      const Cell& cell = set.cells[p][d];
      if (!cell.kept || cell.fromGrowthChart) continue;
      ReportRow row;
      row.family = FamilyOf(population);
      row.population = population.name;
      row.age = population.age;
      row.dimension = set.catalogue.dimensions[d].name;
      row.unit = row.dimension == kWeightDimensionName ? "kg" : "mm";
      row.decimals = DecimalsOf(row.dimension);
      row.count = cell.count;
      row.effectiveCount = cell.effectiveCount;
      Measurement models[kModelCount];
      for (Measurement& model : models) model.name = row.dimension;
      models[kEarlier].maleSkewWeight = static_cast<float>(set.earlierSkewWeights[d][0]);
      models[kEarlier].femaleSkewWeight = static_cast<float>(set.earlierSkewWeights[d][1]);
      for (const Model m : {kPerDimension, kPerPopulation, kTailShapes}) {
        models[m].maleSkewWeight = static_cast<float>(set.skewWeights[d][0]);
        models[m].femaleSkewWeight = static_cast<float>(set.skewWeights[d][1]);
      }
      const float own = static_cast<float>(cell.populationSkewWeight);
      models[kPerPopulation].populationSkewWeights = {PopulationSkew::Weights(own, own)};
      models[kTailShapes].populationSkewWeights = {PopulationSkew::Shapes(static_cast<float>(cell.lowerShape),
                                                                          static_cast<float>(cell.upperShape),
                                                                          static_cast<float>(cell.medianZ))};
      const int sexCode = SexCodeFromName(population.name);
      const float maleShare = MaleShareOf(population);
      for (int i = 0; i < 5; ++i) {
        const double percent = kReportPercentiles[i];
        for (int m = 0; m < kModelCount; ++m) {
          const float z = SkewedZ(EntryAt(table, percent), sexCode, models[m], maleShare, 0);
          row.predicted[m][i] = static_cast<float>(cell.mean) + static_cast<float>(cell.sd) * z;
        }
        row.empirical[i] = cell.empirical.at(percent);
        row.standardError[i] = cell.standardError.at(percent);
        const double error = std::fabs(row.predicted[kShipped][i] - row.empirical[i]);
        row.worstAbsolute = std::max(row.worstAbsolute, error);
        if (cell.sd > 0.0) row.worstInSd = std::max(row.worstInSd, error / cell.sd);
        if (row.standardError[i] > 0.0) row.worst = std::max(row.worst, error / row.standardError[i]);
      }
      rows.push_back(row);
    }
  }
  std::stable_sort(rows.begin(), rows.end(),
                   [](const ReportRow& a, const ReportRow& b) { return a.worst > b.worst; });
  return rows;
}

// The rows with the shipped model's predictions; an error beyond two standard errors is marked.
std::string ReportTable(const std::vector<ReportRow>& rows, std::size_t limit) {
  std::string text =
      "| population | age | dimension | n | effective n | P1 fit / data (SE) | P5 fit / data (SE) | "
      "P50 fit / data (SE) | P95 fit / data (SE) | P99 fit / data (SE) | largest error | in SE | in SD "
      "|\n|---|---|---|---|---|---|---|---|---|---|---|---|---|\n";
  for (std::size_t i = 0; i < rows.size() && i < limit; ++i) {
    const ReportRow& row = rows[i];
    text += "| " + row.population + " | " + row.age + " | " + row.dimension + " | " +
            std::to_string(row.count) + " | " + Fixed(row.effectiveCount, 0) + " |";
    for (int k = 0; k < 5; ++k) {
      text += " " + Fixed(row.predicted[kShipped][k], row.decimals) + " / " +
              Fixed(row.empirical[k], row.decimals) + " (" + Fixed(row.standardError[k], row.decimals) + ")" +
              (row.Within(kShipped, k) ? "" : " **") + " |";
    }
    text += " " + Fixed(row.worstAbsolute, row.decimals) + " " + row.unit + " | " + Fixed(row.worst, 2) +
            " | " + Fixed(row.worstInSd, 3) + " |\n";
  }
  return text;
}

// The two-sided p-value of a sign test: of `count` misfits, `above` lie above the data (ties left out).
double SignTestP(std::size_t above, std::size_t count) {
  if (count == 0) return 1.0;
  const std::size_t fewer = std::min(above, count - above);
  double tail = 0.0;
  for (std::size_t k = 0; k <= fewer; ++k) {
    tail += std::exp(std::lgamma(count + 1.0) - std::lgamma(k + 1.0) - std::lgamma(count - k + 1.0) -
                     count * std::log(2.0));
  }
  return std::min(1.0, 2.0 * tail);
}

// Per family: the share of P5 and P95 cells within two standard errors under each model, and sign tests
// of the shipped model's P5 and P95 misfits (a tail predicted too low or too high in most cells of a family
// is a bias the shares can hide).
std::string FamilySummary(const std::vector<ReportRow>& rows) {
  std::vector<std::string> families;
  for (const auto& row : rows) {
    if (std::find(families.begin(), families.end(), row.family) == families.end())
      families.push_back(row.family);
  }
  std::sort(families.begin(), families.end());
  auto share = [](std::size_t within, std::size_t cells) {
    return cells == 0 ? std::string("-") : Fixed(100.0 * within / cells, 1) + " %";
  };
  auto sign = [](std::size_t above, std::size_t count) {
    const double p = SignTestP(above, count);
    return std::to_string(above) + " of " + std::to_string(count) +
           " above, p = " + (p < 0.001 ? std::string("<0.001") : Fixed(p, 3)) + (p < 0.01 ? " **" : "");
  };
  std::string text =
      "| family | P5 and P95 cells | within 2 SE: earlier weights | one weight per dimension and sex (tail "
      "fit) | one weight per population | a log-normal shape per tail of each population (shipped) | all "
      "five "
      "percentiles within 2 SE, shipped | P5 misfits, sign test | P95 misfits, sign test "
      "|\n|---|---|---|---|---|---|---|---|---|\n";
  for (const auto& family : families) {
    std::size_t cells = 0, all = 0, allWithin = 0;
    std::size_t within[kModelCount] = {};
    std::size_t above[2] = {}, signed_[2] = {};
    for (const auto& row : rows) {
      if (row.family != family) continue;
      for (const int i : {1, 3}) {
        ++cells;
        for (int m = 0; m < kModelCount; ++m) within[m] += row.Within(static_cast<Model>(m), i) ? 1 : 0;
        const double misfit = row.predicted[kShipped][i] - row.empirical[i];
        if (misfit != 0.0) {
          ++signed_[i == 1 ? 0 : 1];
          above[i == 1 ? 0 : 1] += misfit > 0.0 ? 1 : 0;
        }
      }
      for (int i = 0; i < 5; ++i) {
        ++all;
        allWithin += row.Within(kShipped, i) ? 1 : 0;
      }
    }
    text += "| " + family + " | " + std::to_string(cells) + " | " + share(within[kEarlier], cells) + " | " +
            share(within[kPerDimension], cells) + " | " + share(within[kPerPopulation], cells) + " | " +
            share(within[kTailShapes], cells) + " | " + share(allWithin, all) + " | " +
            sign(above[0], signed_[0]) + " | " + sign(above[1], signed_[1]) + " |\n";
  }
  return text;
}

// Per population in column order: how many dimensions, the typical and the largest error.
std::string PopulationSummary(const DataSet& set, const std::vector<ReportRow>& rows) {
  std::string text =
      "| population | age | dimensions | median error in SE | largest error | dimension "
      "|\n|---|---|---|---|---|---|\n";
  for (const auto& population : set.populations) {
    std::vector<const ReportRow*> own;
    for (const auto& row : rows) {
      if (row.population == population.name && row.age == population.age) own.push_back(&row);
    }
    if (own.empty()) continue;
    // The rows are ordered by error, largest first.
    const ReportRow& worst = *own.front();
    const double median = own[own.size() / 2]->worst;
    text += "| " + population.name + " | " + population.age + " | " + std::to_string(own.size()) + " | " +
            Fixed(median, 2) + " | " + Fixed(worst.worstAbsolute, worst.decimals) + " " + worst.unit + " (" +
            Fixed(worst.worst, 2) + " SE) | " + worst.dimension + " |\n";
  }
  return text;
}

// The CDC 2000 growth curves (LMS) at the middle of a band, against the weighted survey median.
struct CurveCheck {
  std::string file;
  std::string dimension;
  double scale;  // curve unit -> stored unit
};

double LmsMedianOverBand(const CsvTable& curve, int sexCode, double fromMonths, double toMonths) {
  const int sex = curve.Column("Sex");
  const int age = curve.Column("Agemos");
  const int median = curve.Column("M");
  double sum = 0.0;
  int count = 0;
  for (const auto& row : curve.Rows()) {
    double rowSex = 0.0, rowAge = 0.0, value = 0.0;
    if (!ParseNumber(row[sex], rowSex) || !ParseNumber(row[age], rowAge) || !ParseNumber(row[median], value))
      continue;
    if (static_cast<int>(rowSex) != sexCode + 1) continue;
    // Half-month midpoints stand for whole months of age.
    if (rowAge >= fromMonths + 0.25 && rowAge <= toMonths + 0.75) {
      sum += value;
      ++count;
    }
  }
  return count > 0 ? sum / count : 0.0;
}

std::string CurveSection(const std::string& rawFolder, const DataSet& set,
                         const std::vector<CurveCheck>& checks, bool months) {
  std::string text =
      "| population | age | dimension | survey median | CDC 2000 median | difference "
      "|\n|---|---|---|---|---|---|\n";
  for (const auto& check : checks) {
    const std::string path = (std::filesystem::path(rawFolder) / "cdc2000" / check.file).string();
    if (!std::filesystem::exists(path)) continue;
    const CsvTable curve = ReadGrowthChart(path);
    const int d = set.catalogue.Find(check.dimension);
    if (d < 0) continue;
    for (std::size_t p = 0; p < set.populations.size(); ++p) {
      const PopulationSpec& population = set.populations[p];
      const Cell& cell = set.cells[p][d];
      if (!cell.kept || cell.fromGrowthChart || population.sex == SexFilter::Both ||
          population.ageInMonths != months || !IsChildName(population.name)) {
        continue;
      }
      const int sexCode = population.sex == SexFilter::Male ? 0 : 1;
      const double from = months ? population.ageFrom : population.ageFrom * 12.0;
      const double to = months ? population.ageTo : population.ageTo * 12.0 + 11.0;
      const double reference = LmsMedianOverBand(curve, sexCode, from, to) * check.scale;
      if (reference <= 0.0) continue;
      const int decimals = DecimalsOf(check.dimension);
      const double median = cell.empirical.at(50);
      text += "| " + population.name + " | " + population.age + " | " + check.dimension + " | " +
              Fixed(median, decimals) + " | " + Fixed(reference, decimals) + " | " +
              Fixed(median - reference, decimals) + " |\n";
    }
  }
  return text;
}

void WriteQuality(const std::string& rawFolder, const std::string& path, const DataSet& adults,
                  const DataSet& infants, const PercentileRows& table,
                  const std::vector<TableOutcome>& tables) {
  std::vector<ReportRow> all = ReportRows(adults, table);
  const std::vector<ReportRow> infantRows = ReportRows(infants, table);
  std::string text;
  text += "# Quality of the data set\n\n";
  text += "Written by the data compiler (`derive`); do not edit by hand.\n\n";
  text +=
      "For every population and dimension with microdata, the percentiles the program predicts "
      "(mean + SD x z, z from the shipped percentile table blended with the skew weights) against "
      "the empirical percentiles of the raw data (survey-weighted for NHANES), with the standard error of "
      "each empirical percentile from a bootstrap over the survey design, " +
      std::to_string(kBootstrapReplicates) +
      " replicates: Rao and Wu's rescaling bootstrap over the NHANES strata and PSUs, a plain bootstrap of "
      "persons for the Army surveys. Each rounded value stands for its weight spread over its recording step "
      "(whole millimetres, tenths of a kilogram), so that ties of rounded values neither give an error of 0 "
      "nor "
      "a misfit finer than the step; where fewer than " +
      Fixed(kFewBeyond, 0) +
      " effective persons lie beyond a percentile, its error is taken no smaller than a normal "
      "distribution's. The effective n is Kish's, from the survey weights (n where there are none). "
      "A prediction more than two standard errors from the data is marked **; the rows are ordered by the "
      "largest error in standard errors.\n\n";
  text +=
      "Skewed reference distributions: standardised log-normals whose skewness is the mean skewness of body "
      "mass over the single-sex bands of the adult data set, adults and children: men " +
      Fixed(table.maleSkewness, 3) + " (shape " + Fixed(table.maleShape, 4) + "), women " +
      Fixed(table.femaleSkewness, 3) + " (shape " + Fixed(table.femaleShape, 4) + ").\n\n";
  text +=
      "Four models are compared. *Earlier weights*: one weight per dimension and sex fitted to every "
      "percentile from the 1st to the 99th, each population alike (the data set's first fit, here on the "
      "screened data). *One weight per dimension and sex*: the database's weights, fitted to the 1st to 5th "
      "and 95th to 99th percentiles, each population counting by its effective sample size; this is what a "
      "data folder without the side files gives. *One weight per population*: each population and dimension "
      "with one weight of its own fitted to its own tails (the data set's earlier side files). *A log-normal "
      "shape per "
      "tail of each population* (shipped in the side files): the median where the data have it, and below "
      "(above) it the standardised log-normal z of the lower (upper) tail's own shape, a negative shape "
      "mirroring it; each shape is the one that fits its tail's 1st to 10th (90th to 99th) percentiles best "
      "by "
      "the inverse square of their standard errors. It cannot fold a tail, and it follows a compressed lower "
      "tail beside a long upper one, which the sex's skewed column blended by a weight cannot (its lower "
      "tail "
      "folds back beyond a weight of about 1.2). The "
      "tables below show this model.\n\n";
  std::vector<ReportRow> both = all;
  both.insert(both.end(), infantRows.begin(), infantRows.end());
  text += "## Summary: P5 and P95 within two standard errors\n\n" + FamilySummary(both) + "\n";
  std::size_t excluded = 0;
  for (const DataSet* set : {&adults, &infants}) excluded += set->excluded.size();
  text +=
      "## Screening\n\nIn every stratum each dimension is compared with what body mass and height "
      "(stature, or recumbent length for infants) predict by a straight line on the logarithms of all three; "
      "a value more than " +
      Fixed(kScreeningLimit, 0) +
      " robust standard deviations (1.4826 times the median absolute deviation of the residuals) from the "
      "median residual is taken for a recording error and left out (body mass and height are screened "
      "on each other first; subjects without them against the stratum's median). " +
      std::to_string(excluded) + " values were left out; `" + kExcludedFile +
      "` lists each.\n\n| survey | values left out |\n|---|---|\n";
  for (const Survey survey : {Survey::Ansur2, Survey::Ansur1988, Survey::Nhanes}) {
    std::size_t count = 0;
    for (const DataSet* set : {&adults, &infants}) {
      for (const auto& exclusion : set->excluded) count += exclusion.survey == survey ? 1 : 0;
    }
    text += "| " + SurveyTitle(survey) + " | " + std::to_string(count) + " |\n";
  }
  text += "\n";
  text += "## Largest error of each population\n\n" + PopulationSummary(adults, all) + "\n";
  text += "## Adult data set: the 40 largest errors\n\n" + ReportTable(all, 40) + "\n";
  text += "## Infant data set: all populations\n\n" + ReportTable(infantRows, infantRows.size()) + "\n";
  text += "## Growth curves: the survey medians against the CDC 2000 charts\n\n";
  text +=
      "The CDC medians are averaged over the whole months of each band; the survey medians are the weighted "
      "NHANES medians of the band.\n\n";
  text += CurveSection(rawFolder, infants,
                       {{"lenageinf.csv", "Recumbent length", 10.0},
                        {"wtageinf.csv", "Weight", 1.0},
                        {"hcageinf.csv", "Head circumference", 10.0}},
                       true);
  text += "\n";
  text += CurveSection(rawFolder, adults, {{"statage.csv", "Stature", 10.0}, {"wtage.csv", "Weight", 1.0}},
                       false);
  text +=
      "\n## Correlation tables\n\nCoefficients of dimensions that no subject had measured together (the "
      "civilian "
      "survey took some measures in a few cycles only) are estimated from the dimensions measured with both, "
      "as "
      "the value that makes the two independent given those; they are listed as estimated.\n\n"
      "| file | description | dimensions | subjects | estimated | left out |\n|---|---|---|---|---|---|\n";
  auto joined = [](const std::vector<std::string>& items) {
    std::string text;
    for (const auto& item : items) text += (text.empty() ? "" : "; ") + item;
    return text.empty() ? std::string("-") : text;
  };
  for (const auto& outcome : tables) {
    text += "| " + outcome.spec.file + " | " + outcome.spec.description + " | " +
            std::to_string(outcome.table.dimensions.size()) + " | " + std::to_string(outcome.table.subjects) +
            " | " + joined(outcome.table.estimated) + " | " + joined(outcome.table.leftOut) + " |\n";
  }
  text +=
      "\n## Figures left out\n\nA population gets no figure for a dimension when fewer than " +
      std::to_string(kMinimumSubjects) + " of its subjects were measured, or fewer than " +
      Fixed(kMinimumCoverage * 100, 0) +
      " % of those the survey meant to measure (so that a measure taken at "
      "only some ages of a band does not stand for the band).\n\n| population | age | dimension | measured | "
      "eligible |\n|---|---|---|---|---|\n";
  for (const DataSet* set : {&adults, &infants}) {
    for (const auto& line : set->dropped) text += line + "\n";
  }
  text +=
      "\n## Figures taken from a growth chart\n\nWhere the civilian survey did not measure an infant band, "
      "the band's distribution is the CDC 2000 chart's (LMS) at each completed month of age, mixed in the "
      "shares in which the band's examined infants are of that sex and month (survey-weighted).\n\n"
      "| population | age | dimension | chart | mean | SD |\n|---|---|---|---|---|---|\n";
  for (const auto& line : infants.charted) text += line + "\n";
  text +=
      "\n## Infant bands: who is in them\n\nThe survey-weighted mean age of each infant band in completed "
      "months at the examination (the notes of the 0-2 months bands say that few newborns are in them).\n\n"
      "| population | age | examined | mean age, months |\n|---|---|---|---|\n";
  for (std::size_t p = 0; p < infants.populations.size(); ++p) {
    double sum = 0.0, total = 0.0;
    std::size_t count = 0;
    for (const std::size_t s : infants.members[p]) {
      const Subject& subject = infants.subjects.subjects[s];
      if (!IsPresent(subject.ageMonths)) continue;
      sum += subject.weight * subject.ageMonths;
      total += subject.weight;
      ++count;
    }
    if (total > 0.0) {
      text += "| " + infants.populations[p].name + " | " + infants.populations[p].age + " | " +
              std::to_string(count) + " | " + Fixed(sum / total, 2) + " |\n";
    }
  }
  text +=
      "\n## The two Army surveys on one dimension\n\nFor every dimension that both Army surveys measured, "
      "the "
      "2012 mean against the 1988 one (all ages, per sex), and the shift that the change in stature and body "
      "mass predicts (the 1988 regression of the dimension on both). A shift more than " +
      Fixed(kProcedureShiftLimit, 1) +
      " SD (of 1988) beyond the predicted one in either sex is taken for a difference of procedure; the "
      "dimension's notes say so.\n\n| dimension | men: shift, predicted, beyond (SD) | women: shift, "
      "predicted, "
      "beyond (SD) | procedures |\n|---|---|---|---|\n";
  for (const auto& comparison : CompareMilitarySurveys(adults)) {
    text += "| " + comparison.dimension + " |";
    for (const auto& s : comparison.sexes) {
      text += s.known ? " " + Fixed(s.shift, 1) + " mm, " + Fixed(s.predicted, 1) + " mm, " +
                            Fixed(s.Residual(), 2) + " |"
                      : " - |";
    }
    text += std::string(comparison.Differs() ? " differ" : " agree") + " |\n";
  }
  text += "\n## Adult data set: every population and dimension\n\n" + ReportTable(all, all.size());
  WriteTextFile(path, text);
}

DataSet LoadSet(const std::string& key, const std::string& rawFolder, const std::string& dataFolder,
                const char* catalogueFile, const char* populationsFile) {
  DataSet set;
  set.key = key;
  set.catalogue = ReadCatalogue(dataFolder + catalogueFile);
  set.populations = ReadPopulations(dataFolder + populationsFile);
  set.subjects = LoadSubjects(rawFolder, set.catalogue);
  FindMembers(set);
  Screen(set);
  ComputeCells(set);
  FillFromGrowthCharts(set, rawFolder);
  return set;
}

}  // namespace

void Derive(const std::string& rawFolder, const std::string& dataFolder) {
  DataSet adults = LoadSet("adult", rawFolder, dataFolder, kAdultCatalogueFile, kAdultPopulationsFile);
  DataSet infants = LoadSet("infant", rawFolder, dataFolder, kInfantCatalogueFile, kInfantPopulationsFile);
  const std::vector<TableSpec> specs = ReadTables(dataFolder + kTablesFile);

  const PercentileRows table = MakePercentileRows(adults);
  // The engine's blend, which the report and the checks of the weights use, reads the process's table.
  PercentileTable::Process().Clear();
  for (const auto& [key, entry] : table.rows) PercentileTable::Process().Insert(key, entry);
  FitSkewWeights(adults, table);
  FitSkewWeights(infants, table);
  FitPopulationSkewWeights(adults, table);
  FitPopulationSkewWeights(infants, table);
  FitTailShapes(adults);
  FitTailShapes(infants);

  WriteStatistics(adults, dataFolder + kAdultStatisticsFile);
  WriteStatistics(infants, dataFolder + kInfantStatisticsFile);

  std::string skew = CsvLine({"data set", "dimension", "male skew", "female skew"});
  for (const DataSet* set : {&adults, &infants}) {
    for (std::size_t d = 0; d < set->catalogue.dimensions.size(); ++d) {
      skew += CsvLine({set->key, set->catalogue.dimensions[d].name, Fixed(set->skewWeights[d][0], 2),
                       Fixed(set->skewWeights[d][1], 2)});
    }
  }
  WriteTextFile(dataFolder + kSkewWeightsFile, skew);

  // The survey years behind each civilian dimension, for its notes: some measures were taken in a few
  // cycles only.
  const std::vector<SurveyComparison> comparisons = CompareMilitarySurveys(adults);
  std::string years = CsvLine({"data set", "dimension", "nhanes years", "caveat"});
  for (const DataSet* set : {&adults, &infants}) {
    for (std::size_t d = 0; d < set->catalogue.dimensions.size(); ++d) {
      const std::set<int>& cycles = set->subjects.nhanesCycles[d];
      std::string caveat;
      for (const auto& comparison : comparisons) {
        if (set == &adults && comparison.dimension == set->catalogue.dimensions[d].name)
          caveat = ProcedureCaveat(comparison);
      }
      if (cycles.empty() && caveat.empty()) continue;
      years += CsvLine({set->key, set->catalogue.dimensions[d].name, CycleYears(cycles), caveat});
    }
  }
  WriteTextFile(dataFolder + kSurveyYearsFile, years);

  std::string excluded = CsvLine({"survey", "subject", "dimension", "value", "reason"});
  for (const DataSet* set : {&adults, &infants}) {
    for (const auto& e : set->excluded)
      excluded += CsvLine({SurveyKey(e.survey), e.subject, e.dimension, e.value, e.reason});
  }
  WriteTextFile(dataFolder + kExcludedFile, excluded);

  std::string percentiles = CsvLine({"percentile", "normal z", "male skew z", "female skew z"});
  for (const auto& [key, entry] : table.rows) {
    percentiles += CsvLine(
        {FormatReal(key), Fixed(entry.normalZ, 6), Fixed(entry.maleSkewZ, 6), Fixed(entry.femaleSkewZ, 6)});
  }
  WriteTextFile(dataFolder + kPercentilesFile, percentiles);

  const std::vector<TableOutcome> tables = MakeTables(specs, adults, infants);
  const std::filesystem::path folder = std::filesystem::path(dataFolder) / kCorrelationFolder;
  std::filesystem::create_directories(folder);
  for (const auto& outcome : tables) {
    WriteTextFile((folder / outcome.spec.file).string(), CorText(outcome.set->catalogue, outcome.table));
  }
  WriteQuality(rawFolder, dataFolder + kQualityFile, adults, infants, table, tables);
}

}  // namespace quendalrix::data_compiler

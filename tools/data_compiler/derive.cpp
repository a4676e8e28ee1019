#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <numbers>
#include <random>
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
#include "data_compiler/own_population.h"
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
// The tail shapes' fit: each tail's 2nd, 5th and 10th (90th, 95th, 98th) percentiles, so that the 5th and
// 95th, which designers use most, lie inside the range each tail is fitted to rather than at its inner end;
// the 1st and 99th, the least certain (often a few persons beyond them), are left to the fit's reach.
const double kTwoTailPercentiles[] = {2, 5, 10, 90, 95, 98};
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
  double lowerScale = 1.0;
  double upperScale = 1.0;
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

// A value the screening looked at twice: left out, or extreme but kept.
struct Review {
  Survey survey = Survey::Published;
  std::string subject;
  std::string dimension;
  std::string value;
  std::string decision;  // "out" or "kept"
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
  std::vector<Review> reviewed;
  std::vector<std::string> charted;  // report lines of the figures taken from a growth chart  // A user's own
                                     // survey is smaller than ours: it sets its own floors.
  std::size_t minimumSubjects = kMinimumSubjects;
  std::size_t minimumPairs = kMinimumPairs;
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
constexpr double kScreeningLimit = 6.5;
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

// Each value is predicted from the person's own measurements that go most closely with it (up to this
// many, each correlated at least this much within the stratum), by a straight line fitted in the stratum.
constexpr std::size_t kSiblingCount = 5;
constexpr double kSiblingCorrelation = 0.3;
// A value this far (in robust SDs) from the stratum's median is extreme; the review list says of each such
// value that its siblings bear out why it stays.
constexpr double kExtremeLimit = 5.0;
// A value unusual in its stratum (this far from the median) needs its siblings' support: this far from
// their prediction, it goes, where two siblings or more predict it (one is too little to overrule it).
constexpr double kUnusualLimit = 3.0;
constexpr double kUnsupportedLimit = 4.5;
// Rounds of screening: each round leaves out at most one value per person (the one furthest from what its
// siblings predict), since one wrong value makes the predictions of its siblings wrong too.
constexpr int kScreeningRounds = 4;

// The robust centre and scale of residuals: the median and 1.4826 times the median absolute deviation.
std::pair<double, double> RobustCentreAndScale(std::vector<double> values) {
  const double centre = Median(values);
  for (double& value : values) value = std::fabs(value - centre);
  return {centre, kMadToSd * Median(values)};
}

// Pearson's correlation of two dimensions over the stratum's persons measured on both, and their number.
std::pair<double, std::size_t> PairCorrelation(const SubjectSet& subjects,
                                               const std::vector<std::size_t>& members, int d, int e) {
  double sx = 0, sy = 0, sxx = 0, syy = 0, sxy = 0;
  std::size_t n = 0;
  for (const std::size_t s : members) {
    const double x = subjects.subjects[s].values[d], y = subjects.subjects[s].values[e];
    if (!IsPresent(x) || !IsPresent(y)) continue;
    ++n;
    sx += x;
    sy += y;
    sxx += x * x;
    syy += y * y;
    sxy += x * y;
  }
  if (n < 3) return {0.0, n};
  const double vx = sxx - sx * sx / n, vy = syy - sy * sy / n;
  if (!(vx > 0.0) || !(vy > 0.0)) return {0.0, n};
  return {(sxy - sx * sy / n) / std::sqrt(vx * vy), n};
}

// The scale a dimension is compared on: logarithms for body mass and the circumferences, whose relations
// with each other are powers (mass grows with a girth squared), the raw values for lengths, so that a short
// distance is not made extreme by the logarithm.
bool OnLogScale(const DimensionSpec& dimension) {
  return dimension.name == kWeightDimensionName || dimension.name.find("ircumference") != std::string::npos;
}

// What one value's siblings say of it.
struct SiblingCheck {
  bool checked = false;
  double predicted = 0.0;
  double residualSds = 0.0;  // from the prediction, in robust SDs of the fit's residuals
  std::string basis;         // the siblings used, or "the median"
  std::size_t siblings = 0;  // how many
};

// Within every stratum, each value is compared with what the same person's most closely related
// measurements predict (a straight line on the raw values, fitted twice: the second time without what the
// first flagged; persons without any of those measurements are compared with the stratum's median). A
// value more than kScreeningLimit robust SDs from its prediction is taken for a recording error and left
// out of every group. Extremes that the person's other measurements bear out are real and stay; the review
// list says of every value left out, and of every extreme kept, why.
void Screen(DataSet& set) {
  const int dimensionCount = static_cast<int>(set.catalogue.dimensions.size());
  std::vector<bool> logScale(dimensionCount);
  for (int d = 0; d < dimensionCount; ++d) logScale[d] = OnLogScale(set.catalogue.dimensions[d]);
  // The values on their scales, for the fits; what the review says is on the recorded scale.
  SubjectSet scaled = set.subjects;
  for (Subject& subject : scaled.subjects) {
    for (int d = 0; d < dimensionCount; ++d) {
      if (logScale[d] && IsPresent(subject.values[d])) subject.values[d] = std::log(subject.values[d]);
    }
  }
  const auto recorded = [&](int d, double value) { return logScale[d] ? std::exp(value) : value; };
  for (std::size_t p = 0; p < set.populations.size(); ++p) {
    const PopulationSpec& population = set.populations[p];
    if (!population.stratum || !HasMicrodata(population)) continue;
    const std::vector<std::size_t>& members = set.members[p];
    const std::string where = population.name + " " + population.age;
    for (int round = 0; round < kScreeningRounds; ++round) {
      // checks[d][i]: what the siblings say of members[i]'s value of d.
      std::vector<std::vector<SiblingCheck>> checks(dimensionCount,
                                                    std::vector<SiblingCheck>(members.size()));
      std::vector<std::vector<int>> siblingsOf(dimensionCount);
      for (int d = 0; d < dimensionCount; ++d) {
        std::vector<std::pair<double, int>> ranked;
        for (int e = 0; e < dimensionCount; ++e) {
          if (e == d) continue;
          const auto [r, n] = PairCorrelation(scaled, members, d, e);
          if (n >= set.minimumSubjects / 2 && std::fabs(r) >= kSiblingCorrelation)
            ranked.push_back({-std::fabs(r), e});
        }
        std::sort(ranked.begin(), ranked.end());
        for (std::size_t k = 0; k < ranked.size() && k < kSiblingCount; ++k)
          siblingsOf[d].push_back(ranked[k].second);
        const std::vector<int>& siblings = siblingsOf[d];
        // Persons grouped by which siblings they have; a line per group of those siblings.
        std::map<unsigned, std::vector<std::size_t>> byPattern;
        for (std::size_t i = 0; i < members.size(); ++i) {
          const Subject& subject = scaled.subjects[members[i]];
          if (!IsPresent(subject.values[d])) continue;
          unsigned pattern = 0;
          for (std::size_t k = 0; k < siblings.size(); ++k)
            if (IsPresent(subject.values[siblings[k]])) pattern |= 1u << k;
          byPattern[pattern].push_back(i);
        }
        for (const auto& [pattern, own] : byPattern) {
          std::vector<int> used;
          for (std::size_t k = 0; k < siblings.size(); ++k)
            if (pattern & (1u << k)) used.push_back(siblings[k]);
          // The line is fitted over everybody who has the value and these siblings.
          std::vector<std::size_t> fitted;
          for (std::size_t i = 0; i < members.size(); ++i) {
            const Subject& subject = scaled.subjects[members[i]];
            bool all = IsPresent(subject.values[d]);
            for (const int e : used) all = all && IsPresent(subject.values[e]);
            if (all) fitted.push_back(i);
          }
          if (fitted.size() < set.minimumSubjects / 2) continue;
          std::vector<std::vector<double>> x;
          std::vector<double> y;
          for (const std::size_t i : fitted) {
            const Subject& subject = scaled.subjects[members[i]];
            std::vector<double> row;
            for (const int e : used) row.push_back(subject.values[e]);
            x.push_back(std::move(row));
            y.push_back(subject.values[d]);
          }
          std::vector<char> keep(y.size(), 1);
          std::vector<double> line, residuals(y.size());
          double centre = 0.0, scale = 0.0;
          for (int pass = 0; pass < 2; ++pass) {
            std::vector<std::vector<double>> fitX;
            std::vector<double> fitY;
            for (std::size_t j = 0; j < y.size(); ++j) {
              if (!keep[j]) continue;
              fitX.push_back(x[j]);
              fitY.push_back(y[j]);
            }
            line = used.empty() ? std::vector<double>{Median(fitY)} : FitLine(fitX, fitY);
            std::vector<double> kept;
            for (std::size_t j = 0; j < y.size(); ++j) {
              double predicted = line[0];
              for (std::size_t k = 1; k < line.size(); ++k) predicted += line[k] * x[j][k - 1];
              residuals[j] = y[j] - predicted;
              if (keep[j]) kept.push_back(residuals[j]);
            }
            std::tie(centre, scale) = RobustCentreAndScale(kept);
            if (!(scale > 0.0)) break;
            for (std::size_t j = 0; j < y.size(); ++j)
              keep[j] = std::fabs(residuals[j] - centre) <= kScreeningLimit * scale;
          }
          if (!(scale > 0.0)) continue;
          std::string basis;
          for (const int e : used) {
            std::string name = set.catalogue.dimensions[e].name;
            name[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(name[0])));
            basis += (basis.empty() ? "" : ", ") + name;
          }
          const std::set<std::size_t> mine(own.begin(), own.end());
          for (std::size_t j = 0; j < fitted.size(); ++j) {
            if (mine.count(fitted[j]) == 0) continue;
            SiblingCheck& check = checks[d][fitted[j]];
            check.checked = true;
            check.predicted = recorded(d, y[j] - residuals[j] + centre);
            check.residualSds = (residuals[j] - centre) / scale;
            check.basis = used.empty() ? "the median" : basis;
            check.siblings = used.size();
          }
        }
      }
      // How far each value lies from the stratum's median, in robust SDs (0 where it cannot be said).
      std::vector<std::vector<double>> fromMedian(dimensionCount, std::vector<double>(members.size(), 0.0));
      for (int d = 0; d < dimensionCount; ++d) {
        std::vector<double> values;
        for (const std::size_t s : members)
          if (IsPresent(scaled.subjects[s].values[d])) values.push_back(scaled.subjects[s].values[d]);
        if (values.size() < set.minimumSubjects / 2) continue;
        const auto [median, scale] = RobustCentreAndScale(values);
        if (!(scale > 0.0)) continue;
        for (std::size_t i = 0; i < members.size(); ++i) {
          const double value = scaled.subjects[members[i]].values[d];
          if (IsPresent(value)) fromMedian[d][i] = (value - median) / scale;
        }
      }
      const auto flagged = [&](int d, std::size_t i) {
        const SiblingCheck& check = checks[d][i];
        if (!check.checked) return false;
        const double residual = std::fabs(check.residualSds);
        return residual > kScreeningLimit ||
               (residual > kUnsupportedLimit && std::fabs(fromMedian[d][i]) > kUnusualLimit &&
                check.siblings >= 2);
      };
      // Per person, the most suspect value beyond the limits goes.
      bool removed = false;
      for (std::size_t i = 0; i < members.size(); ++i) {
        int worst = -1;
        for (int d = 0; d < dimensionCount; ++d) {
          // Of two values at odds with each other, the one that is also unusual in the stratum is the
          // suspect.
          const auto suspicion = [&](int e) {
            return std::fabs(checks[e][i].residualSds) + std::fabs(fromMedian[e][i]);
          };
          if (flagged(d, i) && (worst < 0 || suspicion(d) > suspicion(worst))) worst = d;
        }
        if (worst < 0) continue;
        Subject& subject = set.subjects.subjects[members[i]];
        scaled.subjects[members[i]].values[worst] = kMissing;
        const SiblingCheck& check = checks[worst][i];
        const std::string& name = set.catalogue.dimensions[worst].name;
        const bool median = check.basis == "the median";
        const std::string reason =
            (median ? std::string()
                    : Fixed(std::fabs(fromMedian[worst][i]), 1) + " robust SD from the median, ") +
            Fixed(std::fabs(check.residualSds), 1) + " robust SD " +
            (check.residualSds > 0 ? "above " : "below ") +
            (median ? std::string("the median") : "what the person's " + check.basis + " predict") + " (" +
            Fixed(check.predicted, DecimalsOf(name)) + ") in " + where;
        set.excluded.push_back(
            {subject.survey, subject.id, name, Fixed(subject.values[worst], DecimalsOf(name)), reason});
        set.reviewed.push_back({subject.survey, subject.id, name,
                                Fixed(subject.values[worst], DecimalsOf(name)), "out", reason});
        subject.values[worst] = kMissing;
        removed = true;
      }
      if (removed && round + 1 < kScreeningRounds) continue;
      // The extremes that stay: far from the stratum's median, near what the person's siblings predict.
      for (int d = 0; d < dimensionCount; ++d) {
        const std::string& name = set.catalogue.dimensions[d].name;
        for (std::size_t i = 0; i < members.size(); ++i) {
          const Subject& subject = set.subjects.subjects[members[i]];
          const SiblingCheck& check = checks[d][i];
          if (!IsPresent(subject.values[d]) || std::fabs(fromMedian[d][i]) <= kExtremeLimit ||
              !check.checked || check.basis == "the median")
            continue;
          set.reviewed.push_back(
              {subject.survey, subject.id, name, Fixed(subject.values[d], DecimalsOf(name)), "kept",
               Fixed(std::fabs(fromMedian[d][i]), 1) + " robust SD from the median of " + where + ", but " +
                   Fixed(std::fabs(check.residualSds), 1) + " from what the person's " + check.basis +
                   " predict (" + Fixed(check.predicted, DecimalsOf(name)) + ")"});
        }
      }
      break;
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
constexpr double kFewBeyond = 5.0;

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
      if (sample.size() < set.minimumSubjects ||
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
// A month of a band takes the survey's own infants where it measured this many, and most of those examined.
constexpr std::size_t kMinimumMonthSubjects = 30;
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
      // The months the survey measured well enough take its own infants; the others the chart.
      std::map<std::pair<int, int>, std::vector<DesignValue>> measured;
      std::map<std::pair<int, int>, std::size_t> examined;
      for (const std::size_t s : set.members[p]) {
        const Subject& subject = set.subjects.subjects[s];
        if (!IsPresent(subject.ageMonths) || set.subjects.nhanesCycles[d].count(subject.cycle) == 0) continue;
        const std::pair<int, int> key{subject.sex, static_cast<int>(subject.ageMonths)};
        ++examined[key];
        if (IsPresent(subject.values[d])) measured[key].push_back({subject.values[d], subject.weight, 0, 0});
      }
      std::vector<LmsComponent> mixture;
      std::vector<std::pair<double, std::vector<DesignValue>>> ownMonths;  // (share, the infants measured)
      std::set<int> ownMonthNumbers, chartMonthNumbers;
      for (const auto& [key, weight] : shares) {
        const auto values = measured.find(key);
        if (values != measured.end() && values->second.size() >= kMinimumMonthSubjects &&
            static_cast<double>(values->second.size()) >= kMinimumCoverage * examined[key]) {
          ownMonths.push_back({weight / total, values->second});
          ownMonthNumbers.insert(key.second);
          continue;
        }
        const auto found = lms.find(key);
        if (found == lms.end()) continue;
        LmsComponent component = found->second;
        component.share = weight / total;
        mixture.push_back(component);
        chartMonthNumbers.insert(key.second);
      }
      if ((mixture.empty() && ownMonths.empty()) || !(total > 0.0)) continue;
      // Moments by the midpoint rule over z in [-8, 8] for the chart's months, directly for the measured.
      double mean = 0.0, second = 0.0, third = 0.0;
      const double step = 0.001;
      const auto weightedSum = [](const std::vector<DesignValue>& values, auto f) {
        double sum = 0.0, weights = 0.0;
        for (const DesignValue& v : values) {
          sum += v.weight * f(v.value);
          weights += v.weight;
        }
        return sum / weights;
      };
      for (double z = -8.0 + step / 2; z < 8.0; z += step) {
        const double density = std::exp(-0.5 * z * z) / std::sqrt(2.0 * std::numbers::pi) * step;
        for (const auto& c : mixture) {
          const double x = c.ValueAt(z);
          mean += c.share * density * x;
          second += c.share * density * x * x;
        }
      }
      for (const auto& [share, values] : ownMonths) {
        mean += share * weightedSum(values, [](double x) { return x; });
        second += share * weightedSum(values, [](double x) { return x * x; });
      }
      const double variance = second - mean * mean;
      for (double z = -8.0 + step / 2; z < 8.0; z += step) {
        const double density = std::exp(-0.5 * z * z) / std::sqrt(2.0 * std::numbers::pi) * step;
        for (const auto& c : mixture) third += c.share * density * std::pow(c.ValueAt(z) - mean, 3);
      }
      for (const auto& [share, values] : ownMonths)
        third += share * weightedSum(values, [&](double x) { return std::pow(x - mean, 3); });
      // The measured values spread over their recording step, as everywhere.
      const auto percentilesOf = [&](const std::vector<std::pair<double, std::vector<DesignValue>>>& own) {
        auto cdf = [&](double x) {
          double sum = 0.0;
          for (const auto& c : mixture) sum += c.share * NormalCdf(c.ZOf(x));
          for (const auto& [share, values] : own) {
            const double recording = RecordingStep(values);
            double below = 0.0, weights = 0.0;
            for (const DesignValue& v : values) {
              weights += v.weight;
              if (recording > 0.0)
                below += v.weight * std::clamp((x - (v.value - 0.5 * recording)) / recording, 0.0, 1.0);
              else
                below += x >= v.value ? v.weight : 0.0;
            }
            sum += share * below / weights;
          }
          return sum;
        };
        std::vector<double> result;
        for (const double percent : kFitPercentiles) {
          double low = mean - 10.0 * std::sqrt(variance), high = mean + 10.0 * std::sqrt(variance);
          for (int i = 0; i < 100; ++i)
            ((cdf(0.5 * (low + high)) < percent / 100.0) ? low : high) = 0.5 * (low + high);
          result.push_back(0.5 * (low + high));
        }
        return result;
      };
      const int decimals = DecimalsOf(set.catalogue.dimensions[d].name);
      cell.kept = true;
      cell.fromGrowthChart = ownMonths.empty();
      cell.mean = RoundTo(mean, decimals);
      cell.sd = RoundTo(std::sqrt(variance), decimals);
      cell.skewness = third / std::pow(variance, 1.5);
      const std::vector<double> percentiles = percentilesOf(ownMonths);
      for (std::size_t i = 0; i < std::size(kFitPercentiles); ++i) {
        cell.empirical[kFitPercentiles[i]] = percentiles[i];
        cell.standardError[kFitPercentiles[i]] = 0.0;
      }
      const auto months = [](const std::set<int>& numbers) {
        std::string text;
        for (const int month : numbers) text += (text.empty() ? "" : ", ") + std::to_string(month);
        return text + (numbers.size() == 1 && *numbers.begin() == 1 ? " month" : " months");
      };
      if (cell.fromGrowthChart) {
        cell.source = fill.source;
        cell.count = 0;
        cell.effectiveCount = 0.0;
      } else {
        // The measured infants' share of the figures is a sample; the chart's months add no error.
        std::vector<double> weights;
        cell.count = 0;
        for (const auto& [share, values] : ownMonths) {
          cell.count += values.size();
          for (const DesignValue& v : values) weights.push_back(v.weight);
        }
        cell.effectiveCount = EffectiveSampleSize(weights);
        cell.source = SurveyTitle(Survey::Nhanes, CycleYears(set.subjects.nhanesCycles[d])) + " at " +
                      months(ownMonthNumbers) +
                      (chartMonthNumbers.empty()
                           ? std::string()
                           : "; " + std::string(fill.source) + " at " + months(chartMonthNumbers));
        std::mt19937_64 generator(StableSeed(set.populations[p].name + "\t" + set.populations[p].age + "\t" +
                                             set.catalogue.dimensions[d].name));
        std::vector<std::vector<double>> replicates;
        for (int r = 0; r < kBootstrapReplicates; ++r) {
          auto drawn = ownMonths;
          for (std::size_t k = 0; k < drawn.size(); ++k) {
            const auto& from = ownMonths[k].second;
            for (DesignValue& v : drawn[k].second) v = from[generator() % from.size()];
          }
          replicates.push_back(percentilesOf(drawn));
        }
        const double smallest = std::pow(10.0, -(decimals + 1));
        for (std::size_t i = 0; i < std::size(kFitPercentiles); ++i) {
          double average = 0.0, squares = 0.0;
          for (const auto& estimate : replicates) average += estimate[i] / kBootstrapReplicates;
          for (const auto& estimate : replicates)
            squares += (estimate[i] - average) * (estimate[i] - average);
          cell.standardError[kFitPercentiles[i]] =
              std::max(std::sqrt(squares / (kBootstrapReplicates - 1)), smallest);
        }
      }
      set.charted.push_back("| " + set.populations[p].name + " | " + set.populations[p].age + " | " +
                            set.catalogue.dimensions[d].name + " | " + cell.source + " | " +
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
// each tail's own log-normal shape and scale, the pair that fits the tail's percentiles best, each counting
// by the inverse square of its standard error (for each shape the best scale is found in closed form). One
// skewed column blended by a weight cannot follow a compressed lower tail and a long upper tail at once
// (its lower tail folds back beyond a weight of about 1.2); a shape per tail can, and never folds; the
// scale lets a tail be as long as the data say at the shape its curvature wants.
void FitTailShapes(DataSet& set) {
  for (std::size_t p = 0; p < set.populations.size(); ++p) {
    for (std::size_t d = 0; d < set.catalogue.dimensions.size(); ++d) {
      Cell& cell = set.cells[p][d];
      if (!cell.kept || !(cell.sd > 0.0)) continue;
      // A published table may give only some percentiles: each tail is fitted to those it has.
      cell.medianZ =
          cell.empirical.count(50) ? RoundTo((cell.empirical.at(50) - cell.mean) / cell.sd, 4) : 0.0;
      cell.medianZ =
          std::clamp(cell.medianZ, -static_cast<double>(kMedianZLimit), static_cast<double>(kMedianZLimit));
      const double median = cell.mean + cell.sd * cell.medianZ;
      for (const bool lower : {true, false}) {
        double bestShape = 0.0, bestScale = 1.0, bestError = INFINITY;
        const bool given = std::any_of(
            std::begin(kTwoTailPercentiles), std::end(kTwoTailPercentiles),
            [&](double percent) { return (percent < 50) == lower && cell.empirical.count(percent); });
        if (!given) {
          (lower ? cell.lowerShape : cell.upperShape) = 0.0;
          (lower ? cell.lowerScale : cell.upperScale) = 1.0;
          continue;
        }
        const int steps = static_cast<int>(std::lround(kLargestTailShape / kTailShapeStep));
        for (int k = -steps; k <= steps; ++k) {
          const double shape = k * kTailShapeStep;
          // For this shape the best scale is the weighted least-squares one, found in closed form.
          double aa = 0.0, ab = 0.0;
          std::vector<std::array<double, 3>> terms;  // reach of the shape, reach of the data, weight
          for (const double percent : kTwoTailPercentiles) {
            if ((percent < 50) != lower || !cell.empirical.count(percent)) continue;
            const double normalZ = InverseNormal(percent / 100.0);
            const double model = cell.sd * (TailShapeZ(shape, cell.medianZ, normalZ) - cell.medianZ);
            const double data = cell.empirical.at(percent) - median;
            const double se = cell.fromGrowthChart ? cell.sd : cell.standardError.at(percent);
            const double weight = 1.0 / (se * se);
            aa += weight * model * model;
            ab += weight * model * data;
            terms.push_back({model, data, weight});
          }
          const double scale =
              RoundTo(std::clamp(aa > 0.0 ? ab / aa : 1.0, static_cast<double>(kSmallestTailScale),
                                 static_cast<double>(kLargestTailScale)),
                      3);
          double error = 0.0;
          for (const auto& [model, data, weight] : terms)
            error += weight * (scale * model - data) * (scale * model - data);
          // The smallest shape of equal fit, so that a normal tail stays normal.
          if (error < bestError - 1e-12) {
            bestError = error;
            bestShape = shape;
            bestScale = scale;
          }
        }
        (lower ? cell.lowerShape : cell.upperShape) = RoundTo(bestShape, 3);
        (lower ? cell.lowerScale : cell.upperScale) = bestScale;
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
                              "lower scale",
                              "upper scale",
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
      fields.push_back(Fixed(cell.lowerScale, 3));
      fields.push_back(Fixed(cell.upperScale, 3));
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
    if (pairs[d * n + d] < set.minimumPairs) continue;
    bool allPaired = true;
    for (const int e : dims) allPaired = allPaired && pairs[d * n + e] >= set.minimumPairs;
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
      measured[a] = pairs[static_cast<std::size_t>(d) * n + dims[a]] >= set.minimumPairs;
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
  if (IsChildName(population.name))
    return population.lastCycle >= static_cast<int>(NhanesCycleFiles().size()) && population.firstCycle == 0
               ? "US children"
               : "US children 2015-2018";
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
      models[kTailShapes].populationSkewWeights = {
          PopulationSkew::Shapes(static_cast<float>(cell.lowerShape), static_cast<float>(cell.upperShape),
                                 static_cast<float>(cell.medianZ), static_cast<float>(cell.lowerScale),
                                 static_cast<float>(cell.upperScale))};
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
      "shape per tail of each population* (shipped in the side files): the median where the data have it, "
      "and below (above) it the standardised log-normal z of the lower (upper) tail's own shape, a negative "
      "shape mirroring it, stretched by the tail's own scale; each tail's shape and scale are the pair that "
      "fits its 2nd, 5th and 10th (90th, 95th and 98th) percentiles best by the inverse square of their "
      "standard errors (the 1st and 99th, often resting on a few persons, are left to the fit's reach). It "
      "cannot fold a tail, and it follows a compressed lower tail beside a long upper one, which the sex's "
      "skewed column blended by a weight cannot (its lower tail folds back beyond a weight of about 1.2). "
      "The "
      "tables below show this model.\n\n";
  std::vector<ReportRow> both = all;
  both.insert(both.end(), infantRows.begin(), infantRows.end());
  text += "## Summary: P5 and P95 within two standard errors\n\n" + FamilySummary(both) + "\n";
  std::size_t excluded = 0;
  for (const DataSet* set : {&adults, &infants}) excluded += set->excluded.size();
  text +=
      "## Screening\n\nIn every stratum each value is compared with what the same person's most closely "
      "related measurements predict: up to " +
      std::to_string(kSiblingCount) + " dimensions correlated at least " + Fixed(kSiblingCorrelation, 1) +
      " with it in the stratum, by a straight line fitted twice (the second time without what the first "
      "flagged), on logarithms for body mass and the circumferences and on the recorded values for lengths "
      "(so that a short distance is not made extreme by the logarithm). A value more than " +
      Fixed(kScreeningLimit, 1) +
      " robust standard deviations (1.4826 times the median absolute deviation of the residuals) from its "
      "prediction is taken for a recording error and left out; so is one more than " +
      Fixed(kUnsupportedLimit, 1) + " from it that lies more than " + Fixed(kUnusualLimit, 0) +
      " robust SD from the stratum's median, where two or more of the person's measurements predict it. "
      "Each round leaves out at most the one value of a person furthest from its prediction, since one wrong "
      "value throws out the predictions of the others; persons without any related measurement are "
      "compared with the stratum's median. Extremes that the person's other measurements bear out are the "
      "real tails and stay. " +
      std::to_string(excluded) + " values were left out; `" + kExcludedFile + "` lists each, and `" +
      kScreeningReviewFile + "` says of each value left out and of each value kept more than " +
      Fixed(kExtremeLimit, 0) +
      " robust SD from its stratum's median why.\n\n| survey | values left out | extremes kept "
      "|\n|---|---|---|\n";
  for (const Survey survey : {Survey::Ansur2, Survey::Ansur1988, Survey::Nhanes}) {
    std::size_t count = 0, kept = 0;
    for (const DataSet* set : {&adults, &infants}) {
      for (const auto& exclusion : set->excluded) count += exclusion.survey == survey ? 1 : 0;
      for (const auto& review : set->reviewed)
        kept += review.survey == survey && review.decision == "kept" ? 1 : 0;
    }
    text +=
        "| " + SurveyTitle(survey) + " | " + std::to_string(count) + " | " + std::to_string(kept) + " |\n";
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
      "\n## Figures taken from a growth chart\n\nWhere the civilian survey did not measure enough of an "
      "infant "
      "band, the band's distribution mixes, in the shares in which the band's examined infants are of each "
      "sex "
      "and completed month of age (survey-weighted), the survey's own infants for the months it measured (at "
      "least " +
      std::to_string(kMinimumMonthSubjects) + " and " + Fixed(kMinimumCoverage * 100, 0) +
      " % of those examined) and the CDC 2000 chart's distribution (LMS) for the others. The standard errors "
      "of such a mixture come from a bootstrap of the measured infants within each month; the chart adds "
      "none, and a band from the chart alone has no sample.\n\n"
      "| population | age | dimension | source | mean | SD |\n|---|---|---|---|---|---|\n";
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

OwnCompilation CompileOwnRecords(const std::vector<std::string>& dimensionNames,
                                 std::vector<Subject> subjects, const std::string& name,
                                 const std::string& age, std::size_t minimumSubjects) {
  DataSet set;
  set.key = "adult";
  set.minimumSubjects = minimumSubjects;
  set.minimumPairs = minimumSubjects;
  for (const std::string& dimension : dimensionNames) {
    DimensionSpec spec;
    spec.name = dimension;
    spec.sourceColumns = {dimension, dimension, dimension};
    set.catalogue.dimensions.push_back(spec);
  }
  PopulationSpec population;
  population.name = name;
  population.age = age;
  // The compiler's path for a survey of plain records: no survey design, no cycles, no pregnancy rule.
  population.survey = Survey::Ansur2;
  population.stratum = true;
  set.populations.push_back(population);
  set.subjects.subjects = std::move(subjects);
  for (Subject& subject : set.subjects.subjects) subject.survey = Survey::Ansur2;
  set.subjects.nhanesCycles.assign(dimensionNames.size(), {});
  set.subjects.pregnancyAffected.assign(dimensionNames.size(), false);
  set.members.assign(1, {});
  for (std::size_t s = 0; s < set.subjects.subjects.size(); ++s) set.members[0].push_back(s);
  Screen(set);
  ComputeCells(set);
  FitTailShapes(set);
  OwnCompilation result;
  for (std::size_t d = 0; d < dimensionNames.size(); ++d) {
    const Cell& cell = set.cells[0][d];
    OwnCell own;
    own.dimension = dimensionNames[d];
    own.kept = cell.kept;
    own.count = cell.count;
    own.effectiveCount = cell.effectiveCount;
    own.mean = cell.mean;
    own.sd = cell.sd;
    own.lowerShape = cell.lowerShape;
    own.upperShape = cell.upperShape;
    own.medianZ = cell.medianZ;
    own.lowerScale = cell.lowerScale;
    own.upperScale = cell.upperScale;
    own.empirical = cell.empirical;
    own.standardError = cell.standardError;
    result.cells.push_back(own);
  }
  for (const Exclusion& exclusion : set.excluded)
    result.review.push_back(exclusion.subject + "\t" + exclusion.dimension + "\t" + exclusion.value + "\t" +
                            exclusion.reason);
  const Correlation table = FromStrata(set, {0});
  for (const int d : table.dimensions) result.tableDimensions.push_back(dimensionNames[d]);
  result.table = table.values;
  result.leftOut = table.leftOut;
  return result;
}

void FitOwnTailShapes(OwnCell& own) {
  DataSet set;
  set.catalogue.dimensions.push_back({});
  set.catalogue.dimensions[0].name = own.dimension;
  set.populations.push_back({});
  Cell cell;
  cell.kept = true;
  cell.mean = own.mean;
  cell.sd = own.sd;
  cell.empirical = own.empirical;
  cell.standardError = own.standardError;
  set.cells = {{cell}};
  FitTailShapes(set);
  const Cell& fitted = set.cells[0][0];
  own.medianZ = fitted.medianZ;
  // A table gives few points per tail, which a shape and a scale can always pass through: a tail stays
  // normal unless it has two points and fits clearly better (by more than one unit of the squared standard
  // errors) than the normal does.
  for (const bool lower : {true, false}) {
    const double shape = lower ? fitted.lowerShape : fitted.upperShape;
    const double scale = lower ? fitted.lowerScale : fitted.upperScale;
    auto misfit = [&](double trial, double stretch) {
      double error = 0.0;
      for (const double percent : kTwoTailPercentiles) {
        if ((percent < 50) != lower || !own.empirical.count(percent)) continue;
        const double reach = TailShapeZ(trial, own.medianZ, InverseNormal(percent / 100.0)) - own.medianZ;
        const double predicted = own.mean + own.sd * (own.medianZ + stretch * reach);
        const double se = own.standardError.at(percent);
        error +=
            (predicted - own.empirical.at(percent)) * (predicted - own.empirical.at(percent)) / (se * se);
      }
      return error;
    };
    const auto points = std::count_if(std::begin(kTwoTailPercentiles), std::end(kTwoTailPercentiles),
                                      [&](double p) { return (p < 50) == lower && own.empirical.count(p); });
    const bool normal = points < 2 || misfit(0.0, 1.0) - misfit(shape, scale) <= 1.0;
    (lower ? own.lowerShape : own.upperShape) = normal ? 0.0 : shape;
    (lower ? own.lowerScale : own.upperScale) = normal ? 1.0 : scale;
  }
}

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
  std::string review = CsvLine({"survey", "subject", "dimension", "value", "decision", "reason"});
  for (const DataSet* set : {&adults, &infants}) {
    for (const auto& r : set->reviewed)
      review += CsvLine({SurveyKey(r.survey), r.subject, r.dimension, r.value, r.decision, r.reason});
  }
  WriteTextFile(dataFolder + kScreeningReviewFile, review);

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

#include "data_compiler/own_population.h"

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <numbers>
#include <optional>
#include <set>
#include <sstream>

#include "core/base/ignore_case.h"
#include "core/data/data_set_version.h"
#include "core/data/database_writer.h"
#include "core/data/monte_carlo_matrix.h"
#include "core/data/people_data.h"
#include "core/data/population.h"
#include "core/data/population_figures.h"
#include "data_compiler/csv_table.h"
#include "data_compiler/numerics.h"

namespace quendalrix::data_compiler {

namespace fs = std::filesystem;

namespace {

constexpr const char* kGroupsFolder = "groups/";
constexpr const char* kSystemFolder = "SYSTEM/";
constexpr const char* kCurrentFolder = "current/";
constexpr const char* kGroupExtension = ".txt";
const double kSummaryPercentiles[] = {1, 2, 5, 10, 25, 50, 75, 90, 95, 98, 99};

std::string Lower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

std::string Trim(std::string_view text) {
  std::size_t from = 0, to = text.size();
  while (from < to && std::isspace(static_cast<unsigned char>(text[from]))) ++from;
  while (to > from && std::isspace(static_cast<unsigned char>(text[to - 1]))) --to;
  return std::string(text.substr(from, to - from));
}

[[noreturn]] void Refuse(const std::string& file, std::size_t line, std::size_t column,
                         const std::string& what) {
  std::string where = file;
  if (line > 0) where += " line " + std::to_string(line);
  if (column > 0) where += " column " + std::to_string(column);
  throw ImportError(where + ": " + what);
}

CsvTable ReadCsv(const std::string& path) {
  try {
    return CsvTable::Read(path);
  } catch (const std::runtime_error& error) {
    throw ImportError(error.what());
  }
}

// Every row as long as the header.
void CheckRagged(const CsvTable& table, const std::string& path) {
  for (std::size_t r = 0; r < table.Rows().size(); ++r) {
    const std::size_t cells = table.Rows()[r].size();
    if (cells != table.Header().size()) {
      Refuse(path, table.RowLine(r), std::min(cells, table.Header().size()) + 1,
             std::to_string(cells) + " cells where the header has " + std::to_string(table.Header().size()));
    }
  }
}

// Millimetres (or kilograms, for the mass) per unit.
std::optional<double> UnitFactor(const std::string& unit, bool mass) {
  const std::string u = Lower(Trim(unit));
  if (mass) {
    if (u == "kg") return 1.0;
    if (u == "g") return 0.001;
    if (u == "lb" || u == "lbs") return 0.45359237;
    return std::nullopt;
  }
  if (u == "mm") return 1.0;
  if (u == "cm") return 10.0;
  if (u == "m") return 1000.0;
  if (u == "in") return 25.4;
  return std::nullopt;
}

double Number(const std::string& text, const std::string& file, std::size_t line, std::size_t column,
              const std::string& what) {
  double value = 0.0;
  if (!ParseNumber(Trim(text), value) || !std::isfinite(value))
    Refuse(file, line, column, what + " \"" + text + "\" is not a number");
  return value;
}

// "Stature [mm]" -> ("Stature", "mm"); no brackets -> (text, "").
std::pair<std::string, std::string> SplitHeader(const std::string& cell) {
  const std::string text = Trim(cell);
  const std::size_t open = text.rfind('[');
  if (open == std::string::npos || text.empty() || text.back() != ']') return {text, ""};
  return {Trim(text.substr(0, open)), Trim(text.substr(open + 1, text.size() - open - 2))};
}

// The shipped dimension of that name, ignoring case; empty when there is none.
std::string KnownDimension(const PeopleData& data, const std::string& name) {
  for (const auto& dimension : data.Dimensions()) {
    if (dimension.get() != &data.NotFound() && EqualIgnoringCase(dimension->name, name))
      return dimension->name;
  }
  return "";
}

std::map<std::string, std::string> ReadMap(const std::string& path, const PeopleData& data) {
  std::map<std::string, std::string> map;
  if (path.empty()) return map;
  const CsvTable table = ReadCsv(path);
  CheckRagged(table, path);
  if (table.Header().size() != 2) Refuse(path, 1, 0, "a mapping file has two columns: column, dimension");
  for (std::size_t r = 0; r < table.Rows().size(); ++r) {
    const std::string key = Lower(SplitHeader(table.Rows()[r][0]).first);
    const std::string dimension = KnownDimension(data, Trim(table.Rows()[r][1]));
    if (dimension.empty())
      Refuse(path, table.RowLine(r), 2, "\"" + table.Rows()[r][1] + "\" is no dimension of the data set");
    if (!map.emplace(key, dimension).second)
      Refuse(path, table.RowLine(r), 1, "the column \"" + table.Rows()[r][0] + "\" is mapped twice");
  }
  return map;
}

double NormalDensity(double z) { return std::exp(-0.5 * z * z) / std::sqrt(2.0 * std::numbers::pi); }

// The standard error of a percentile of a normal distribution with that SD, from n subjects.
double NormalPercentileError(double sd, double percent, double n) {
  const double p = percent / 100.0;
  return sd * std::sqrt(p * (1.0 - p) / n) / NormalDensity(InverseNormal(p));
}

int SexOf(const std::string& sex) {
  return sex == "male" ? kSexMale : sex == "female" ? kSexFemale : kSexMixed;
}

// The name the group is stored under: it must carry the word that gives the program its sex.
std::string GroupName(const ImportRequest& request) {
  const std::string name = Trim(request.name);
  if (name.empty()) throw ImportError("the group needs a name");
  if (Trim(request.age).empty()) throw ImportError("the group needs an age label");
  for (const std::string& text : {name, request.age}) {
    if (text.find_first_of("\t\n\r") != std::string::npos)
      throw ImportError("a name or age label holds no tabs or line breaks");
  }
  const int wanted = SexOf(request.sex);
  const int implied = SexCodeFromName(name);
  if (wanted == kSexMixed || implied == wanted) return name;
  if (implied != kSexMixed) {
    throw ImportError("the name \"" + name + "\" says " + (implied == kSexMale ? "male" : "female") +
                      " but --sex says " + request.sex);
  }
  return name + (wanted == kSexMale ? " Male" : " Female");
}

std::string Hex(const std::string& text) {
  std::uint64_t hash = 14695981039346656037ull;
  for (const char c : text) {
    hash ^= static_cast<unsigned char>(c);
    hash *= 1099511628211ull;
  }
  std::ostringstream out;
  out << std::hex << hash;
  return out.str();
}

std::string GroupKey(const std::string& name, const std::string& age) {
  return "own" + Hex(name + "\t" + age);
}

std::string SourceText(const OwnGroup& group) {
  std::string text =
      "Own population from " + fs::path(group.source).filename().string() + ", imported " + group.date;
  if (!group.ownTable) text += "; correlations borrowed from " + group.table;
  return text;
}

// ---- a correlation matrix given by the user ----

// Eigenvalues and eigenvectors (columns of vectors) of a symmetric matrix, by Jacobi rotations.
void SymmetricEigen(std::vector<double> a, int n, std::vector<double>& values, std::vector<double>& vectors) {
  vectors.assign(static_cast<std::size_t>(n) * n, 0.0);
  for (int i = 0; i < n; ++i) vectors[i * n + i] = 1.0;
  for (int sweep = 0; sweep < 100; ++sweep) {
    double off = 0.0;
    for (int i = 0; i < n; ++i)
      for (int j = i + 1; j < n; ++j) off += a[i * n + j] * a[i * n + j];
    if (off < 1e-22) break;
    for (int p = 0; p < n; ++p) {
      for (int q = p + 1; q < n; ++q) {
        if (std::fabs(a[p * n + q]) < 1e-300) continue;
        const double theta = (a[q * n + q] - a[p * n + p]) / (2.0 * a[p * n + q]);
        const double t = (theta >= 0 ? 1.0 : -1.0) / (std::fabs(theta) + std::sqrt(theta * theta + 1.0));
        const double c = 1.0 / std::sqrt(t * t + 1.0), s = t * c;
        for (int k = 0; k < n; ++k) {
          const double akp = a[k * n + p], akq = a[k * n + q];
          a[k * n + p] = c * akp - s * akq;
          a[k * n + q] = s * akp + c * akq;
        }
        for (int k = 0; k < n; ++k) {
          const double apk = a[p * n + k], aqk = a[q * n + k];
          a[p * n + k] = c * apk - s * aqk;
          a[q * n + k] = s * apk + c * aqk;
        }
        for (int k = 0; k < n; ++k) {
          const double vkp = vectors[k * n + p], vkq = vectors[k * n + q];
          vectors[k * n + p] = c * vkp - s * vkq;
          vectors[k * n + q] = s * vkp + c * vkq;
        }
      }
    }
  }
  values.resize(n);
  for (int i = 0; i < n; ++i) values[i] = a[i * n + i];
}

}  // namespace

// The nearest correlation matrix (Higham's alternating projections with Dykstra's correction), its
// eigenvalues kept at or above floor so that the result factors safely.
std::vector<double> NearestCorrelationMatrix(const std::vector<double>& matrix, int n, double floor) {
  std::vector<double> y = matrix, x, correction(matrix.size(), 0.0), values, vectors;
  for (int iteration = 0; iteration < 2000; ++iteration) {
    std::vector<double> r(y.size());
    for (std::size_t i = 0; i < y.size(); ++i) r[i] = y[i] - correction[i];
    SymmetricEigen(r, n, values, vectors);
    x.assign(y.size(), 0.0);
    for (int k = 0; k < n; ++k) {
      const double lambda = std::max(values[k], floor);
      for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j) x[i * n + j] += lambda * vectors[i * n + k] * vectors[j * n + k];
    }
    for (std::size_t i = 0; i < y.size(); ++i) correction[i] = x[i] - r[i];
    double change = 0.0;
    for (int i = 0; i < n; ++i) {
      for (int j = 0; j < n; ++j) {
        const double next = i == j ? 1.0 : x[i * n + j];
        change = std::max(change, std::fabs(next - y[i * n + j]));
        y[i * n + j] = next;
      }
    }
    if (change < 1e-10) break;
  }
  return y;
}

namespace {

void ReadCorrelations(const std::string& path, const std::vector<std::string>& known, OwnGroup& group) {
  const CsvTable table = ReadCsv(path);
  CheckRagged(table, path);
  const auto& header = table.Header();
  const std::size_t n = header.size() - 1;
  if (n == 0) Refuse(path, 1, 0, "the matrix names no dimension");
  if (n != table.Rows().size()) {
    Refuse(path, 0, 0,
           "the matrix is not square: " + std::to_string(n) + " columns and " +
               std::to_string(table.Rows().size()) + " rows");
  }
  std::vector<std::string> names;
  for (std::size_t c = 1; c <= n; ++c) {
    const std::string name = Trim(header[c]);
    const auto found = std::find_if(known.begin(), known.end(),
                                    [&](const std::string& k) { return EqualIgnoringCase(k, name); });
    if (found == known.end()) Refuse(path, 1, c + 1, "\"" + name + "\" is no dimension of the summary table");
    if (std::find(names.begin(), names.end(), *found) != names.end())
      Refuse(path, 1, c + 1, "the column \"" + name + "\" is given twice");
    names.push_back(*found);
  }
  std::vector<double> values(n * n);
  for (std::size_t r = 0; r < n; ++r) {
    const auto& row = table.Rows()[r];
    if (!EqualIgnoringCase(Trim(row[0]), names[r]))
      Refuse(path, table.RowLine(r), 1, "the row \"" + row[0] + "\" is not the column \"" + names[r] + "\"");
    for (std::size_t c = 0; c < n; ++c) {
      const double value = Number(row[c + 1], path, table.RowLine(r), c + 2, "the coefficient");
      if (value < -1.0 || value > 1.0)
        Refuse(path, table.RowLine(r), c + 2, "the coefficient is not within -1..1");
      if (r == c && std::fabs(value - 1.0) > 1e-9)
        Refuse(path, table.RowLine(r), c + 2, "the diagonal is not 1");
      values[r * n + c] = value;
    }
  }
  for (std::size_t r = 0; r < n; ++r) {
    for (std::size_t c = 0; c < r; ++c) {
      if (std::fabs(values[r * n + c] - values[c * n + r]) > 1e-9)
        Refuse(path, table.RowLine(r), c + 2, "the matrix is not symmetric");
    }
  }
  for (const std::string& dimension : known) {
    if (std::find(names.begin(), names.end(), dimension) == names.end())
      Refuse(path, 1, 0, "the matrix lacks " + dimension + ", which the summary table gives");
  }
  if (!CholeskyFactor(values, static_cast<int>(n), 1e-4, nullptr))
    values = NearestCorrelationMatrix(values, static_cast<int>(n), 1e-3);
  group.tableDimensions = names;
  group.tableValues = values;
}

ImportOutcome ImportIndividuals(const ImportRequest& request, const PeopleData& shipped) {
  const std::string& path = request.file;
  const CsvTable table = ReadCsv(path);
  const std::map<std::string, std::string> map = ReadMap(request.mapFile, shipped);
  ImportOutcome outcome;
  const auto& header = table.Header();
  int sexColumn = -1, weightColumn = -1;
  std::vector<int> columns;  // csv column per dimension
  std::vector<double> factors;
  std::vector<std::string> dimensions;
  for (std::size_t c = 0; c < header.size(); ++c) {
    const auto [title, unit] = SplitHeader(header[c]);
    const std::string key = Lower(title);
    if (unit.empty() && key == "sex") {
      sexColumn = static_cast<int>(c);
      continue;
    }
    if (unit.empty() && key == "weight") {
      weightColumn = static_cast<int>(c);
      continue;
    }
    const auto mapped = map.find(key);
    const std::string dimension = KnownDimension(shipped, mapped != map.end() ? mapped->second : title);
    if (dimension.empty()) {
      outcome.unknownColumns.push_back(Trim(header[c]));
      continue;
    }
    if (std::find(dimensions.begin(), dimensions.end(), dimension) != dimensions.end())
      Refuse(path, 1, c + 1, "the dimension " + dimension + " is given twice");
    const std::optional<double> factor = UnitFactor(unit, dimension == kWeightDimensionName);
    if (!factor) {
      Refuse(path, 1, c + 1,
             unit.empty() ? "the column \"" + title + "\" names no unit, e.g. \"" + title + " [mm]\""
                          : "unknown unit \"" + unit + "\" for " + dimension);
    }
    columns.push_back(static_cast<int>(c));
    factors.push_back(*factor);
    dimensions.push_back(dimension);
  }
  if (dimensions.empty()) Refuse(path, 1, 0, "no column names a dimension of the data set");
  CheckRagged(table, path);
  const int wanted = SexOf(request.sex);
  std::vector<Subject> subjects;
  std::vector<std::size_t> counts(dimensions.size(), 0);
  for (std::size_t r = 0; r < table.Rows().size(); ++r) {
    const auto& row = table.Rows()[r];
    const std::size_t line = table.RowLine(r);
    Subject subject;
    subject.id = "line " + std::to_string(line);
    if (sexColumn >= 0) {
      const std::string sex = Lower(Trim(row[sexColumn]));
      if (sex == "male" || sex == "m")
        subject.sex = kSexMale;
      else if (sex == "female" || sex == "f")
        subject.sex = kSexFemale;
      else
        Refuse(path, line, sexColumn + 1, "the sex \"" + row[sexColumn] + "\" is not male or female");
      if (wanted != kSexMixed && subject.sex != wanted) continue;
    }
    if (weightColumn >= 0) {
      subject.weight = Number(row[weightColumn], path, line, weightColumn + 1, "the survey weight");
      if (!(subject.weight > 0.0)) Refuse(path, line, weightColumn + 1, "the survey weight is not above 0");
    }
    subject.ageYears = 30.0;
    for (std::size_t d = 0; d < dimensions.size(); ++d) {
      const std::string& cell = row[columns[d]];
      if (Trim(cell).empty()) {
        subject.values.push_back(kMissing);
        continue;
      }
      const double value = Number(cell, path, line, columns[d] + 1, "the " + dimensions[d]);
      if (!(value > 0.0)) Refuse(path, line, columns[d] + 1, "the " + dimensions[d] + " is not above 0");
      subject.values.push_back(value * factors[d]);
      ++counts[d];
    }
    subjects.push_back(std::move(subject));
  }
  for (std::size_t d = 0; d < dimensions.size(); ++d) {
    if (counts[d] < kMinimumOwnValues) {
      Refuse(path, 0, columns[d] + 1,
             dimensions[d] + " has " + std::to_string(counts[d]) + " values, fewer than " +
                 std::to_string(kMinimumOwnValues));
    }
  }
  OwnGroup& group = outcome.group;
  group.name = GroupName(request);
  group.age = Trim(request.age);
  OwnCompilation compiled =
      CompileOwnRecords(dimensions, std::move(subjects), group.name, group.age, kMinimumOwnValues);
  for (const OwnCell& cell : compiled.cells) {
    if (!cell.kept) {
      outcome.leftOut.push_back(cell.dimension + " (too few values beside the empty cells)");
      continue;
    }
    group.figures.push_back({cell.dimension, cell.mean, cell.sd, cell.count, cell.effectiveCount,
                             cell.standardError.at(5), cell.standardError.at(95), cell.lowerShape,
                             cell.upperShape, cell.medianZ, cell.lowerScale, cell.upperScale});
  }
  if (group.figures.empty()) Refuse(path, 0, 0, "no dimension has enough values");
  for (const std::string& reason : compiled.leftOut)
    outcome.leftOut.push_back(reason + " in the correlations");
  outcome.review = std::move(compiled.review);
  outcome.cells = std::move(compiled.cells);
  group.tableDimensions = std::move(compiled.tableDimensions);
  group.tableValues = std::move(compiled.table);
  group.ownTable = true;
  group.kind = "individuals";
  return outcome;
}

ImportOutcome ImportSummary(const ImportRequest& request, const PeopleData& shipped) {
  const std::string& path = request.file;
  const CsvTable table = ReadCsv(path);
  CheckRagged(table, path);
  ImportOutcome outcome;
  const auto& header = table.Header();
  auto column = [&](const std::string& name, bool needed) {
    int found = -1;
    for (std::size_t c = 0; c < header.size(); ++c) {
      if (!EqualIgnoringCase(Trim(header[c]), name)) continue;
      if (found >= 0) Refuse(path, 1, c + 1, "the column \"" + name + "\" is given twice");
      found = static_cast<int>(c);
    }
    if (found < 0 && needed) Refuse(path, 1, 0, "no column \"" + name + "\"");
    return found;
  };
  const int dimensionColumn = column("dimension", true), unitColumn = column("unit", true);
  const int meanColumn = column("mean", true), sdColumn = column("sd", true), nColumn = column("n", true);
  std::vector<std::pair<double, int>> percentiles;
  for (const double p : kSummaryPercentiles) {
    const int c = column("P" + std::to_string(static_cast<int>(p)), false);
    if (c >= 0) percentiles.push_back({p, c});
  }
  OwnGroup& group = outcome.group;
  std::vector<std::string> dimensions;
  for (std::size_t r = 0; r < table.Rows().size(); ++r) {
    const auto& row = table.Rows()[r];
    const std::size_t line = table.RowLine(r);
    const std::string dimension = KnownDimension(shipped, Trim(row[dimensionColumn]));
    if (dimension.empty()) {
      outcome.unknownColumns.push_back(Trim(row[dimensionColumn]));
      continue;
    }
    if (std::find(dimensions.begin(), dimensions.end(), dimension) != dimensions.end())
      Refuse(path, line, dimensionColumn + 1, "the dimension " + dimension + " is given twice");
    const std::optional<double> factor = UnitFactor(row[unitColumn], dimension == kWeightDimensionName);
    if (!factor)
      Refuse(path, line, unitColumn + 1, "unknown unit \"" + row[unitColumn] + "\" for " + dimension);
    const double mean = Number(row[meanColumn], path, line, meanColumn + 1, "the mean");
    const double sd = Number(row[sdColumn], path, line, sdColumn + 1, "the SD");
    const double n = Number(row[nColumn], path, line, nColumn + 1, "n");
    if (!(mean > 0.0)) Refuse(path, line, meanColumn + 1, "the mean is not above 0");
    if (sd < 0.0) Refuse(path, line, sdColumn + 1, "the SD is negative");
    if (n < static_cast<double>(kMinimumOwnValues) || n != std::floor(n))
      Refuse(path, line, nColumn + 1,
             "n is not a whole number of at least " + std::to_string(kMinimumOwnValues));
    OwnCell cell;
    cell.dimension = dimension;
    cell.mean = mean * *factor;
    cell.sd = sd * *factor;
    double previous = -INFINITY;
    for (const auto& [percent, c] : percentiles) {
      if (Trim(row[c]).empty()) continue;
      const double value = Number(row[c], path, line, c + 1, "the percentile");
      if (value < previous) Refuse(path, line, c + 1, "the percentiles decrease");
      previous = value;
      cell.empirical[percent] = value * *factor;
      cell.standardError[percent] = std::max(NormalPercentileError(cell.sd, percent, n), 1e-3);
    }
    // The tails' shapes where the table gives percentiles to fit them to.
    if (cell.sd > 0.0) FitOwnTailShapes(cell);
    dimensions.push_back(dimension);
    group.figures.push_back({dimension, cell.mean, cell.sd, static_cast<std::size_t>(n), n,
                             NormalPercentileError(cell.sd, 5, n), NormalPercentileError(cell.sd, 95, n),
                             cell.lowerShape, cell.upperShape, cell.medianZ, cell.lowerScale,
                             cell.upperScale});
    cell.kept = true;
    cell.count = static_cast<std::size_t>(n);
    cell.effectiveCount = n;
    outcome.cells.push_back(std::move(cell));
  }
  if (group.figures.empty()) Refuse(path, 0, 0, "no row names a dimension of the data set");
  group.name = GroupName(request);
  group.age = Trim(request.age);
  group.kind = "summary";
  if (!request.correlationsFile.empty()) {
    ReadCorrelations(request.correlationsFile, dimensions, group);
    group.ownTable = true;
  } else {
    std::string borrowed = request.borrowTable;
    if (borrowed.empty()) {
      const int sex = SexCodeFromName(group.name);
      borrowed = sex == kSexMale ? "male.cor" : sex == kSexFemale ? "female.cor" : "mixed.cor";
    }
    if (!borrowed.ends_with(".cor")) borrowed += ".cor";
    if (borrowed.find('/') != std::string::npos || !fs::is_regular_file(shipped.DataFolder() + borrowed))
      throw ImportError("there is no shipped correlation table \"" + borrowed + "\"");
    group.table = borrowed;
  }
  return outcome;
}

// ---- the readable group file ----

std::string GroupText(const OwnGroup& group) {
  std::ostringstream out;
  out << "# own population\n";
  out << "name\t" << group.name << "\nage\t" << group.age << "\nsex\t" << group.sex << "\nkind\t"
      << group.kind << "\nsource\t" << group.source << "\nimported\t" << group.date << "\ntable\t"
      << (group.ownTable ? "own" : group.table) << "\n";
  out << "# dimension\tmean\tsd\tn\teffective n\tSE of P5\tSE of P95\tlower skew shape\tupper skew "
         "shape\tmedian z\tlower scale\tupper scale\n";
  for (const auto& f : group.figures) {
    out << "figures\t" << f.dimension << '\t' << Fixed(f.mean, 3) << '\t' << Fixed(f.sd, 3) << '\t' << f.count
        << '\t' << Fixed(f.effectiveCount, 1) << '\t' << Fixed(f.standardErrorP5, 3) << '\t'
        << Fixed(f.standardErrorP95, 3) << '\t' << Fixed(f.lowerShape, 3) << '\t' << Fixed(f.upperShape, 3)
        << '\t' << Fixed(f.medianZ, 4) << '\t' << Fixed(f.lowerScale, 3) << '\t' << Fixed(f.upperScale, 3)
        << '\n';
  }
  return out.str();
}

std::string CorText(const OwnGroup& group) {
  std::string text;
  for (const auto& name : group.tableDimensions) text += "\t" + name;
  text += "\n";
  const std::size_t k = group.tableDimensions.size();
  for (std::size_t i = 0; i < k; ++i) {
    text += group.tableDimensions[i];
    for (std::size_t j = 0; j < k; ++j)
      text += "\t" + (i == j ? std::string("1") : Fixed(group.tableValues[i * k + j], 5));
    text += "\n";
  }
  return text;
}

std::vector<std::string> SplitTabs(const std::string& line) {
  std::vector<std::string> cells;
  std::size_t from = 0;
  while (true) {
    const std::size_t tab = line.find('\t', from);
    cells.push_back(line.substr(from, tab == std::string::npos ? std::string::npos : tab - from));
    if (tab == std::string::npos) return cells;
    from = tab + 1;
  }
}

OwnGroup ReadGroup(const std::string& path) {
  OwnGroup group;
  std::istringstream in(ReadTextFile(path));
  std::string line;
  int number = 0;
  while (std::getline(in, line)) {
    ++number;
    if (line.empty() || line[0] == '#') continue;
    const std::vector<std::string> cells = SplitTabs(line);
    const std::string& key = cells[0];
    auto damaged = [&] { throw ImportError(path + " line " + std::to_string(number) + ": damaged"); };
    if (key == "figures") {
      if (cells.size() != 13) damaged();
      OwnGroup::Figures f;
      f.dimension = cells[1];
      double v[11];
      for (int i = 0; i < 11; ++i) {
        if (!ParseNumber(cells[i + 2], v[i])) damaged();
      }
      f.mean = v[0], f.sd = v[1], f.count = static_cast<std::size_t>(v[2]), f.effectiveCount = v[3];
      f.standardErrorP5 = v[4], f.standardErrorP95 = v[5], f.lowerShape = v[6], f.upperShape = v[7];
      f.medianZ = v[8], f.lowerScale = v[9], f.upperScale = v[10];
      group.figures.push_back(f);
      continue;
    }
    if (cells.size() != 2) damaged();
    const std::string& value = cells[1];
    if (key == "name")
      group.name = value;
    else if (key == "age")
      group.age = value;
    else if (key == "sex")
      group.sex = value;
    else if (key == "kind")
      group.kind = value;
    else if (key == "source")
      group.source = value;
    else if (key == "imported")
      group.date = value;
    else if (key == "table")
      group.ownTable = value == "own", group.table = value == "own" ? "" : value;
    else
      damaged();
  }
  if (group.name.empty() || group.age.empty() || group.figures.empty())
    throw ImportError(path + ": damaged (no name, age or figures)");
  if (group.ownTable) {
    const std::string corPath = path.substr(0, path.size() - std::string(kGroupExtension).size()) + ".cor";
    MonteCarloMatrix matrix(corPath);
    std::vector<std::string> names;
    matrix.RowNames(names);
    group.tableDimensions.clear();
    for (const auto& [name, index] : matrix.Columns()) {
      (void)index;
      group.tableDimensions.push_back(name);
    }
    // In the order of the table's columns.
    std::sort(group.tableDimensions.begin(), group.tableDimensions.end(),
              [&](const std::string& a, const std::string& b) {
                return matrix.Columns().at(a) < matrix.Columns().at(b);
              });
    for (const auto& a : group.tableDimensions)
      for (const auto& b : group.tableDimensions) group.tableValues.push_back(matrix.Lookup(a, b));
  }
  return group;
}

// The shipped adult data set as the writer takes it, every dimension read.
DatabaseSource SourceOf(PeopleData& data) {
  DatabaseSource source;
  std::vector<const Population*> measured;
  for (const auto& population : data.Populations()) {
    if (AsComposite(*population) == nullptr) measured.push_back(population.get());
  }
  std::sort(measured.begin(), measured.end(),
            [](const Population* a, const Population* b) { return a->column < b->column; });
  for (const Population* population : measured) {
    std::string table = population->correlationFile;
    if (table == kDefaultCorrelationFile) table.clear();
    if (table.ends_with(".cor")) table.resize(table.size() - 4);
    source.columns.push_back({population->name, population->age, table});
  }
  source.adjustmentCaptions = data.AdjustmentCaptions();
  std::vector<std::string> names;
  for (const auto& dimension : data.Dimensions()) {
    if (dimension.get() != &data.NotFound()) names.push_back(dimension->name);
  }
  for (const std::string& name : names) {
    const Measurement& m = data.FindDimension(name);
    if (&m == &data.NotFound()) throw ImportError("the shipped data set cannot read " + name);
    DatabaseSource::Dimension d;
    d.name = m.name;
    d.id = m.id;
    d.maleSkewWeight = m.maleSkewWeight;
    d.femaleSkewWeight = m.femaleSkewWeight;
    d.slumpApplies = m.slumpApplies;
    for (int i = 0; i < kAdjustmentCount; ++i) {
      if (m.noAdjustments)
        d.adjustments[i] = i == 0 ? "n/a" : "";
      else
        d.adjustments[i] = m.adjustmentPresent[i] ? FormatReal(m.adjustments[i]) : "";
    }
    for (std::size_t c = 0; c < measured.size(); ++c) {
      d.means.push_back(m.MeanAt(static_cast<int>(c)));
      d.sds.push_back(m.SdAt(static_cast<int>(c)));
    }
    d.notes = m.notes;
    source.dimensions.push_back(std::move(d));
  }
  return source;
}

std::string Today() {
  const std::time_t now = std::time(nullptr);
  char text[16];
  std::strftime(text, sizeof text, "%Y-%m-%d", std::gmtime(&now));
  return text;
}

// Builds the data set of the shipped one and the groups into folder (which ends in a separator).
void BuildDataSet(const std::string& shippedFolder, const std::vector<OwnGroup>& groups,
                  const std::string& folder) {
  fs::create_directories(folder);
  for (const auto& entry : fs::directory_iterator(shippedFolder)) {
    // The pictures' folders too: the built set is the whole data folder the program reads.
    fs::copy(entry.path(), folder + entry.path().filename().string(), fs::copy_options::recursive);
  }
  PeopleData shipped(shippedFolder, false);
  DatabaseSource source = SourceOf(shipped);
  std::string skew = ReadTextFile(shippedFolder + kAdultSkewFile);
  std::string sample = ReadTextFile(shippedFolder + kAdultSampleFile);
  // Older shipped sets have no scales: the own groups' lines follow the set's heading.
  const bool scaled = skew.starts_with(kScaledTailShapesHeading);
  if ((!scaled && !skew.starts_with(kTailShapesHeading)) || !sample.starts_with(kSourcedSampleHeading))
    throw ImportError("the shipped data set is older than own populations allow");
  std::string list = ReadTextFile(shippedFolder + kCorrelationListFile);
  if (!list.empty() && list.back() != '\n') list += '\n';
  for (const OwnGroup& group : groups) {
    const std::string key = GroupKey(group.name, group.age);
    std::string table = group.ownTable ? key : group.table.substr(0, group.table.size() - 4);
    source.columns.push_back({group.name, group.age, table});
    for (auto& dimension : source.dimensions) {
      const auto f = std::find_if(group.figures.begin(), group.figures.end(),
                                  [&](const OwnGroup::Figures& x) { return x.dimension == dimension.name; });
      dimension.means.push_back(f == group.figures.end() ? 0.0f : static_cast<float>(f->mean));
      dimension.sds.push_back(f == group.figures.end() ? 0.0f : static_cast<float>(f->sd));
    }
    const std::string source = SourceText(group);
    for (const auto& f : group.figures) {
      const std::string who = group.name + "\t" + group.age + "\t" + f.dimension + "\t";
      skew += who + Fixed(f.lowerShape, 3) + "\t" + Fixed(f.upperShape, 3) + "\t" + Fixed(f.medianZ, 4);
      if (scaled) skew += "\t" + Fixed(f.lowerScale, 3) + "\t" + Fixed(f.upperScale, 3);
      skew += "\n";
      sample += who + std::to_string(f.count) + "\t" + Fixed(f.effectiveCount, 1) + "\t" +
                Fixed(f.standardErrorP5, 2) + "\t" + Fixed(f.standardErrorP95, 2) + "\t" + source + "\n";
    }
    if (group.ownTable) {
      WriteTextFile(folder + key + ".cor", CorText(group));
      list += "Own " + group.name + " " + group.age + "\t" + key + ".cor\n";
    }
  }
  // Records and reports name the data set they come from: the shipped version, with the user's own groups.
  const std::string version = ReadDataSetVersion(shippedFolder) + " + own populations";
  if (version.size() <= 64) WriteTextFile(folder + kDataSetVersionFile, version + "\n");
  WriteDatabase(folder, false, source);
  WriteTextFile(folder + kAdultSkewFile, skew);
  WriteTextFile(folder + kAdultSampleFile, sample);
  WriteTextFile(folder + kCorrelationListFile, list);
  // Read back whole before it is used.
  PeopleData built(folder, false);
  for (const auto& dimension : source.dimensions) {
    if (&built.FindDimension(dimension.name) == &built.NotFound())
      throw ImportError("the built data set cannot read " + dimension.name);
  }
  if (!built.Notices().Empty()) throw ImportError("the built data set does not read back whole");
}

}  // namespace

OwnPopulations::OwnPopulations(std::string folder, std::string shippedFolder)
    : folder_(std::move(folder)), shipped_(std::move(shippedFolder)) {}

std::string OwnPopulations::DataFolder() const {
  const std::string built = folder_ + kCurrentFolder + kSystemFolder;
  return fs::is_regular_file(built + kAdultDataFile) ? built : shipped_;
}

namespace {

constexpr const char* kShippedStamp = "shipped.txt";

// What the built set was made from: the shipped data set's version and its database's size and time.
std::string ShippedStamp(const std::string& shipped) {
  std::string stamp;
  std::error_code error;
  if (fs::is_regular_file(shipped + kDataSetVersionFile, error))
    stamp = ReadTextFile(shipped + kDataSetVersionFile);
  for (const char* file : {kAdultDataFile, kAdultIndexFile, kCorrelationListFile}) {
    const auto size = fs::file_size(shipped + file, error);
    stamp += std::string(file) + " " + std::to_string(error ? 0 : size) + "\n";
  }
  return stamp;
}

}  // namespace

std::string OwnPopulations::RefreshUnguarded() {
  const std::string built = folder_ + kCurrentFolder;
  if (fs::is_regular_file(built + kSystemFolder + kAdultDataFile)) {
    std::error_code error;
    const bool same = fs::is_regular_file(built + kShippedStamp, error) &&
                      ReadTextFile(built + kShippedStamp) == ShippedStamp(shipped_);
    if (!same) Commit(ListUnguarded());
  }
  return DataFolder();
}

std::vector<OwnGroup> OwnPopulations::ListUnguarded() const {
  std::vector<OwnGroup> groups;
  const fs::path folder = folder_ + kCurrentFolder + kGroupsFolder;
  std::error_code error;
  if (!fs::is_directory(folder, error)) return groups;
  std::vector<fs::path> files;
  for (const auto& entry : fs::directory_iterator(folder)) {
    if (entry.path().extension() == kGroupExtension) files.push_back(entry.path());
  }
  std::sort(files.begin(), files.end());
  for (const auto& file : files) groups.push_back(ReadGroup(file.string()));
  std::sort(groups.begin(), groups.end(), [](const OwnGroup& a, const OwnGroup& b) {
    return std::tie(a.name, a.age) < std::tie(b.name, b.age);
  });
  return groups;
}

double ModelValue(const OwnGroup::Figures& figures, double percent) {
  const double z = InverseNormal(percent / 100.0);
  const double shape = z < 0.0 ? figures.lowerShape : figures.upperShape;
  const double scale = z < 0.0 ? figures.lowerScale : figures.upperScale;
  return figures.mean + figures.sd * (figures.medianZ + scale * (StandardisedLogNormalAt(shape, z) -
                                                                 StandardisedLogNormalAt(shape, 0.0)));
}

ImportOutcome OwnPopulations::PreviewUnguarded(const ImportRequest& request) const {
  PeopleData shipped(shipped_, false);
  ImportOutcome outcome = request.kind == ImportKind::Individuals ? ImportIndividuals(request, shipped)
                                                                  : ImportSummary(request, shipped);
  OwnGroup& group = outcome.group;
  if (shipped.FindPopulation(group.name, group.age) != nullptr)
    throw ImportError("the shipped data set has a group \"" + group.name + "\", \"" + group.age +
                      "\" already");
  group.sex = request.sex;
  group.source = fs::absolute(request.file).string();
  group.date = request.date.empty() ? Today() : request.date;
  return outcome;
}

ImportOutcome OwnPopulations::ImportUnguarded(const ImportRequest& request) {
  ImportOutcome outcome = PreviewUnguarded(request);
  const OwnGroup& group = outcome.group;
  std::vector<OwnGroup> groups = ListUnguarded();
  std::erase_if(groups, [&](const OwnGroup& g) { return g.name == group.name && g.age == group.age; });
  groups.push_back(group);
  Commit(groups);
  return outcome;
}

void OwnPopulations::RemoveUnguarded(const std::string& name, const std::string& age) {
  std::vector<OwnGroup> groups = List();
  const std::size_t before = groups.size();
  std::erase_if(groups, [&](const OwnGroup& g) { return g.name == name && g.age == age; });
  if (groups.size() == before)
    throw ImportError("there is no own population \"" + name + "\", \"" + age + "\"");
  Commit(groups);
}

void OwnPopulations::Commit(const std::vector<OwnGroup>& groups) {
  fs::create_directories(folder_);
  const std::string suffix = std::to_string(::getpid());
  const std::string fresh = folder_ + ".new-" + suffix + "/";
  const std::string old = folder_ + ".old-" + suffix;
  const std::string current = folder_ + "current";
  fs::remove_all(fresh);
  try {
    fs::create_directories(fresh + kGroupsFolder);
    for (const OwnGroup& group : groups) {
      const std::string key = GroupKey(group.name, group.age);
      WriteTextFile(fresh + kGroupsFolder + key + kGroupExtension, GroupText(group));
      if (group.ownTable) WriteTextFile(fresh + kGroupsFolder + key + ".cor", CorText(group));
    }
    if (!groups.empty()) {
      BuildDataSet(shipped_, groups, fresh + kSystemFolder);
      WriteTextFile(fresh + kShippedStamp, ShippedStamp(shipped_));
    }
  } catch (...) {
    fs::remove_all(fresh);
    throw;
  }
  const bool had = fs::exists(current);
  if (had) fs::rename(current, old);
  try {
    if (groups.empty()) {
      fs::remove_all(fresh);
    } else {
      fs::rename(fresh, current);
    }
  } catch (...) {
    // The earlier set stays in use.
    if (had) fs::rename(old, current);
    fs::remove_all(fresh);
    throw;
  }
  std::error_code ignored;
  fs::remove_all(old, ignored);
}

namespace {

// Whatever else goes wrong on the way (a file that cannot be written, a data set that cannot be read)
// reaches the front ends as an import error too, with its own text.
template <typename Work>
auto Guarded(Work work) -> decltype(work()) {
  try {
    return work();
  } catch (const ImportError&) {
    throw;
  } catch (const std::exception& error) {
    throw ImportError(error.what());
  }
}

}  // namespace

std::string OwnPopulations::Refresh() {
  return Guarded([&] { return RefreshUnguarded(); });
}
std::vector<OwnGroup> OwnPopulations::List() const {
  return Guarded([&] { return ListUnguarded(); });
}
ImportOutcome OwnPopulations::Preview(const ImportRequest& request) const {
  return Guarded([&] { return PreviewUnguarded(request); });
}
ImportOutcome OwnPopulations::Import(const ImportRequest& request) {
  return Guarded([&] { return ImportUnguarded(request); });
}
void OwnPopulations::Remove(const std::string& name, const std::string& age) {
  Guarded([&] { RemoveUnguarded(name, age); });
}

std::string DefaultPopulationsFolder() {
  const char* xdg = std::getenv("XDG_DATA_HOME");
  std::string base;
  if (xdg != nullptr && *xdg == '/') {
    base = xdg;
  } else {
    const char* home = std::getenv("HOME");
    base = std::string(home != nullptr ? home : ".") + "/.local/share";
  }
  return base + "/quendalrix/populations/";
}

}  // namespace quendalrix::data_compiler

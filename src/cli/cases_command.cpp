#include <cmath>
#include <optional>

#include "cli/command_support.h"
#include "cli/commands.h"
#include "core/base/engine_error.h"
#include "core/base/number_text.h"
#include "core/data/measurement_format.h"
#include "core/design/boundary_cases.h"
#include "core/design/monte_carlo_model.h"

namespace quendalrix::cli {

namespace {

double ReadAccommodation(const Arguments& args) {
  const auto text = args.Value("--accommodate");
  if (!text) return kDefaultCaseAccommodation;
  const double level = ParseNumber("--accommodate", *text);
  if (!(level >= kLowestCaseAccommodation && level <= kHighestCaseAccommodation)) {
    throw UsageError("--accommodate is a percentage from 50 to 99.9, not \"" + *text + "\"");
  }
  return level;
}

// The coefficient of two dimensions in the group's table; a data error naming the pair when it has none.
double RequiredCoefficient(MonteCarloModel& model, const std::string& tableFile, const Measurement& a,
                           const Measurement& b) {
  if (&a == &b) return 1.0;
  double r = 0.0;
  if (!model.Coefficient(a.name, b.name, r)) {
    throw DataError("the correlation table " + tableFile + " has no coefficient of " + a.name + " and " +
                    b.name);
  }
  return r;
}

}  // namespace

Table CasesCommand(Session& session, const Arguments& args) {
  Settings& settings = session.Options();
  session.ApplyGroup(args);
  const auto names = RequiredDimensions(args, "cases");
  if (names.size() < kFewestCaseDimensions || names.size() > kMostCaseDimensions) {
    throw UsageError("cases takes 2 to 5 --dimension");
  }
  Population& group = RequiredGroup(settings.CurrentLargest(), "Largest User");
  const std::string tableFile = DefaultCorrelationFile(group);
  MonteCarloModel model(tableFile, settings.SystemFolder(), MonteCarloParameters{});
  RequireTable(model, tableFile, group);

  BoundaryCaseRequest request;
  request.group = &group;
  request.accommodate = ReadAccommodation(args);
  for (const std::string& name : names) {
    const Measurement& dimension = session.FindDimension(name);
    for (const Measurement* chosen : request.dimensions) {
      if (chosen == &dimension) throw UsageError("--dimension " + dimension.name + " is given twice");
    }
    if (!IsDimensionAvailable(dimension, group)) {
      throw DataError(GroupText(&group) + " has no data for " + dimension.name);
    }
    request.dimensions.push_back(&dimension);
  }
  for (const std::string& name : args.Values("--predict")) {
    const Measurement& dimension = session.FindDimension(name);
    if (!IsDimensionAvailable(dimension, group)) {
      throw DataError(GroupText(&group) + " has no data for " + dimension.name);
    }
    request.predicted.push_back(&dimension);
  }
  for (const Measurement* a : request.dimensions) {
    for (const Measurement* b : request.dimensions) {
      request.correlation.push_back(RequiredCoefficient(model, tableFile, *a, *b));
    }
  }
  for (const Measurement* p : request.predicted) {
    for (const Measurement* b : request.dimensions) {
      request.predictedCorrelation.push_back(RequiredCoefficient(model, tableFile, *p, *b));
    }
  }

  BoundaryCaseSet set;
  try {
    set = ComputeBoundaryCases(request);
  } catch (const EngineError& error) {
    throw DataError(std::string("boundary cases of ") + GroupText(&group) + ": " + error.what());
  }

  const bool metric = settings.metricUnits;
  const bool infant = group.isInfant;
  std::vector<const Measurement*> all = request.dimensions;
  all.insert(all.end(), request.predicted.begin(), request.predicted.end());
  std::vector<Column> scoreMembers;
  std::vector<Column> valueMembers;
  std::vector<Column> unitMembers;
  for (const Measurement* dimension : all) {
    scoreMembers.push_back(Column(dimension->name, dimension->name));
    valueMembers.push_back(Column::Figure(dimension->name, dimension->name));
    unitMembers.push_back(Column(dimension->name, dimension->name));
  }
  Table table;
  table.blocks = true;
  table.columns = {{"name", "Case"},
                   {"group", "User Group"},
                   Column::Figure("accommodate", "Accommodates %"),
                   Column::Object("z", "z", scoreMembers),
                   Column::Object("values", "Value", valueMembers),
                   Column::Object("units", "Unit", unitMembers)};
  std::vector<Cell> units;
  for (const Measurement* dimension : all)
    units.push_back(Cell::Word(UnitName(metric, !dimension->IsMass())));
  for (const BoundaryCase& bc : set.cases) {
    std::vector<Cell> scores;
    std::vector<Cell> values;
    for (std::size_t i = 0; i < all.size(); ++i) {
      const double z = i < bc.z.size() ? bc.z[i] : bc.predictedZ[i - bc.z.size()];
      scores.push_back(Cell::Number(FixedText(z, 3), z));
      const bool length = !all[i]->IsMass();
      values.push_back(bc.values[i] ? Cell::Number(FormatMeasurement(*bc.values[i], metric, length, infant),
                                                   InUnits(*bc.values[i], metric, length))
                                    : Cell::Missing());
    }
    table.AddRow({Cell::Word(bc.name), Cell::Word(GroupText(&group)),
                  Cell::Number(FixedText(set.accommodate, 1), set.accommodate), Cell::List("", {scores}),
                  Cell::List("", {values}), Cell::List("", {units})});
  }
  return table;
}

}  // namespace quendalrix::cli

#include "cli/commands.h"

#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <optional>

#include "cli/design_progress.h"
#include "core/data/data_set_version.h"
#include "core/data/number_text.h"
#include "core/calc/dimension_results.h"
#include "core/calc/sample_notes.h"
#include "core/data/measurement_format.h"
#include "core/data/number_input.h"
#include "core/data/scrambled_line_reader.h"
#include "core/design/design_results.h"
#include "core/design/design_trace.h"
#include "core/design/limit_effects.h"
#include "core/design/monte_carlo_matrix.h"
#include "core/design/monte_carlo_model.h"
#include "core/engine_error.h"

namespace quendalrix::cli {

namespace {

constexpr const char* kInitialOptionalName = "enter optional item";
constexpr const char* kInitialSmallestOptional = "-0";
constexpr const char* kInitialLargestOptional = "+0";

Cell PercentileCell(float percentile, bool suffix) {
  const std::string text = FormatPercentile(percentile);
  return Cell::Number(suffix ? OrdinalSuffix(text) : text, percentile);
}

std::string Printf(const char* format, double value) {
  char text[64];
  std::snprintf(text, sizeof text, format, value);
  return text;
}

Population& RequiredGroup(const UserSide& side, const char* user) {
  if (side.population == nullptr) throw DataError(std::string("the ") + user + " has no User Group");
  return *side.population;
}

// The optional item options of both Users, checked as the windows check what is typed.
struct OptionalItem {
  std::string name = kInitialOptionalName;
  std::string smallest = kInitialSmallestOptional;
  std::string largest = kInitialLargestOptional;

  // Into an exported record (its isLength set), with the values read as the windows read them.
  void WriteTo(LogData& record, bool metric) const {
    record.optionalItem = name;
    SetOptionalValues(record, smallest, largest, metric);
  }
};

OptionalItem ReadOptionalItem(const Arguments& args) {
  OptionalItem item;
  if (const auto name = args.Value("--optional-name")) item.name = *name;
  if (item.name.size() >= kLogNameSize) throw UsageError("--optional-name: at most 254 characters");
  if (const auto value = args.Value("--optional-smallest")) item.smallest = *value;
  if (const auto value = args.Value("--optional-largest")) item.largest = *value;
  // The engine adds any number; the windows' narrower typing rules are theirs.
  ParseNumber("--optional-smallest", item.smallest);
  ParseNumber("--optional-largest", item.largest);
  return item;
}

std::vector<std::string> RequiredDimensions(const Arguments& args, const char* command) {
  auto names = args.Values("--dimension");
  if (names.empty()) throw UsageError(std::string(command) + " needs --dimension NAME");
  return names;
}

Column AdjustmentsColumn() {
  return Column::List("adjustments", "Adjustment",
                      {Column("label"), Column::Figure("smallest", " Smallest User"),
                       Column::Figure("largest", " Largest User")},
                      std::tuple_size_v<AdjustmentRows>, true);
}

// The rows under the results that hold figures, or "No adjustment"; their changes in the units on display.
Cell AdjustmentsCell(const AdjustmentRows& rows, bool metric) {
  const auto change = [metric](const std::string& text, const std::optional<float>& value) {
    return value ? Cell::Number(text, InUnits(*value, metric, true)) : Cell::Missing(text);
  };
  std::vector<std::vector<Cell>> items;
  std::string shown;
  for (const AdjustmentRow& row : rows) {
    if (row.label.empty()) continue;
    // " (none)" only fills the window's empty first row.
    if (!row.smallestChange && !row.largestChange && row.smallest.empty() && row.label != "No adjustment") {
      shown = row.label;
      continue;
    }
    items.push_back({Cell::Word(row.label), change(row.smallest, row.smallestChange),
                     change(row.largest, row.largestChange)});
  }
  return Cell::List(shown, std::move(items));
}

// The figure cells of one side's measurement and total, in the units on display.
void AddSideCells(std::vector<Cell>& row, const std::optional<SideResult>& result, bool metric, bool length,
                  bool infant) {
  if (result) {
    row.push_back(Cell::Number(FormatMeasurement(result->measurement, metric, length, infant),
                               InUnits(result->measurement, metric, length)));
    row.push_back(Cell::Number(FormatMeasurement(result->total, metric, length, infant),
                               InUnits(result->total, metric, length)));
  } else {
    row.push_back(Cell::Missing());
    row.push_back(Cell::Missing());
  }
}

// A table that cannot be used ends the command: its answers would all be missing.
void RequireTable(MonteCarloModel& model, const std::string& tableFile, const Population& group) {
  try {
    model.Table();
  } catch (const EngineError& error) {
    throw DataError("correlation table " + tableFile + " of " + GroupText(&group) + ": " + error.what());
  }
}

}  // namespace

Table GroupsCommand(Session& session) {
  Table table;
  table.columns = {{"name", "User Group"},
                   {"age", "Age"},
                   {"sex_code", "Sex"},
                   {"child", "Child"},
                   {"infant", "Infant"},
                   {"composite", "Composite"},
                   {"correlation_table", "Correlation table"}};
  for (const auto& group : session.Data().Populations()) {
    table.AddRow({Cell::Word(group->name), Cell::Word(group->age), Cell::Integer(group->sexCode),
                  Cell::Bool(group->isChild), Cell::Bool(group->isInfant),
                  Cell::Bool(AsComposite(*group) != nullptr), Cell::Word(DefaultCorrelationFile(*group))});
  }
  return table;
}

Table DimensionsCommand(Session& session, const Arguments& args) {
  session.ApplyGroup(args);
  const Population* group = session.Options().CurrentLargest().population;
  Table table;
  table.columns = {{"name", "Dimension"}, {"unit", "Unit"}, {"group", "User Group"}, {"available", "Data"}};
  const Settings& settings = session.Options();
  for (const auto& entry : session.Data().Dimensions()) {
    if (entry.get() == &session.Data().NotFound()) continue;
    const Measurement& dimension = session.Data().FindDimension(entry->name);
    const bool available = group != nullptr && IsDimensionAvailable(dimension, *group);
    table.AddRow({Cell::Word(entry->name), Cell::Word(UnitName(settings.metricUnits, !entry->IsMass())),
                  Cell::Word(GroupText(group)), Cell::Bool(available)});
  }
  return table;
}

Table FromCommand(Session& session, const Arguments& args, const RecordSink& sink) {
  Settings& settings = session.Options();
  session.ApplyGroup(args);
  if (const auto p = args.Value("--smallest")) {
    settings.SmallestSideForEdit(session.Infant()).percentile = Session::ParsePercentile("--smallest", *p);
  }
  if (const auto p = args.Value("--largest")) {
    settings.LargestSideForEdit(session.Infant()).percentile = Session::ParsePercentile("--largest", *p);
  }
  const OptionalItem optional = ReadOptionalItem(args);
  const auto names = RequiredDimensions(args, "from");

  Table table;
  table.blocks = true;
  table.columns = {{"dimension", "Dimension"},
                   {"unit", "Unit"},
                   {"smallest_group", "Smallest User group"},
                   Column::Figure("smallest_percentile", "Smallest User percentile"),
                   Column::Figure("smallest_measurement", "Smallest User measurement"),
                   Column::Figure("smallest_total", "Smallest User TOTAL"),
                   {"largest_group", "Largest User group"},
                   Column::Figure("largest_percentile", "Largest User percentile"),
                   Column::Figure("largest_measurement", "Largest User measurement"),
                   Column::Figure("largest_total", "Largest User TOTAL"),
                   AdjustmentsColumn(),
                   {"notes", "Notes"}};

  for (const std::string& name : names) {
    const Measurement& dimension = session.SelectDimension(name);
    const bool length = settings.IsLength();
    const UserSide& smallest = settings.CurrentSmallest();
    const UserSide& largest = settings.CurrentLargest();
    const auto smallResult = ComputeSide(settings, false, optional.smallest);
    const auto largeResult = ComputeSide(settings, true, optional.largest);

    std::vector<Cell> row = {Cell::Word(dimension.name), Cell::Word(UnitName(settings.metricUnits, length)),
                             Cell::Word(GroupText(smallest.population)),
                             PercentileCell(smallest.percentile, true)};
    AddSideCells(row, smallResult, settings.metricUnits, length, settings.infantMode);
    row.push_back(Cell::Word(GroupText(largest.population)));
    row.push_back(PercentileCell(largest.percentile, true));
    AddSideCells(row, largeResult, settings.metricUnits, length, settings.infantMode);
    row.push_back(AdjustmentsCell(FillAdjustmentRows(settings), settings.metricUnits));
    row.push_back(Cell::Word(dimension.notes + SampleNotes(settings)));

    if (sink) {
      LogData record;
      record.notes.push_back(DataSetNote(settings.SystemFolder()));
      for (std::string& line : SampleNoteLines(settings)) record.notes.push_back(std::move(line));
      record.dimension = dimension.name;
      record.largestGroup = GroupText(largest.population);
      record.largestPercentile = OrdinalSuffix(FormatPercentile(largest.percentile));
      record.largestValue = row[9].text;
      record.smallestGroup = GroupText(smallest.population);
      record.smallestPercentile = OrdinalSuffix(FormatPercentile(smallest.percentile));
      record.smallestValue = row[5].text;
      record.isLength = length;
      optional.WriteTo(record, settings.metricUnits);
      sink(record);
    }
    table.AddRow(std::move(row));
  }
  return table;
}

Table ToCommand(Session& session, const Arguments& args, const RecordSink& sink) {
  Settings& settings = session.Options();
  session.ApplyGroup(args);
  const auto names = RequiredDimensions(args, "to");
  const auto values = args.Values("--value");
  if (values.empty()) throw UsageError("to needs --value V");
  if (values.size() != 1 && values.size() != names.size()) {
    throw UsageError("give one --value for all dimensions or one for each --dimension");
  }
  const std::string person = args.Value("--name").value_or("");
  // The person's name box of the window holds 49 characters.
  if (person.size() > 49) throw UsageError("--name: at most 49 characters");

  Table table;
  table.columns = {{"dimension", "Dimension"},
                   {"group", "User Group"},
                   Column::Figure("value", "Measurement"),
                   {"unit", "Unit"},
                   Column::Figure("percentile", "Percentile"),
                   Column::Hidden("bound")};
  for (std::size_t i = 0; i < names.size(); ++i) {
    const Measurement& dimension = session.SelectDimension(names[i]);
    const std::string& value = values.size() == 1 ? values[0] : values[i];
    const bool length = settings.IsLength();
    const double typed = ParseNumber("--value", value);
    if (typed <= 0.0)
      throw UsageError("--value \"" + value + "\" for " + dimension.name + ": a measurement above 0");
    const PercentileAnswer answer = ComputePercentile(settings, value);
    const Population* group = settings.CurrentLargest().population;
    std::vector<Cell> row = {Cell::Word(dimension.name), Cell::Word(GroupText(group)),
                             Cell::Number(value, static_cast<float>(typed)),
                             Cell::Word(UnitName(settings.metricUnits, length))};
    if (answer.percentile) {
      const FoundPercentile found = TabulateFoundPercentile(*answer.percentile);
      row.push_back(Cell::Number(answer.text, found.figure));
      row.push_back(Cell::Word(found.bound != 0 ? std::string(1, found.bound) : std::string()));
    } else {
      row.push_back(Cell::Missing(answer.text));
      row.push_back(Cell::Word(""));
    }
    table.AddRow(std::move(row));
    if (sink && answer.success) {
      LogData record;
      record.notes.push_back(DataSetNote(settings.SystemFolder()));
      record.dimension = dimension.name;
      record.largestGroup = GroupText(group);
      record.largestPercentile = OrdinalSuffix(answer.text);
      record.largestValue = value;
      record.smallestGroup = person;
      record.isLength = length;
      sink(record);
    } else if (sink) {
      throw DataError("nothing exported for " + dimension.name + ": no data for " + GroupText(group));
    }
  }
  return table;
}

Table ConnectedCommand(Session& session, const Arguments& args, const RecordSink& sink) {
  Settings& settings = session.Options();
  session.ApplyGroup(args);
  const auto names = RequiredDimensions(args, "connected");
  if (names.size() != 1) throw UsageError("connected takes one --dimension");
  const auto connectedNames = args.Values("--connected");
  if (connectedNames.empty()) throw UsageError("connected needs --connected NAME");
  const auto at = args.Value("--at");
  if (!at) throw UsageError("connected needs --at P (the percentile in the first dimension)");
  const float primaryPercentile = Session::ParsePercentile("--at", *at);
  float smallPercentile = settings.CurrentSmallest().percentile;
  float largePercentile = settings.CurrentLargest().percentile;
  if (const auto p = args.Value("--smallest")) smallPercentile = Session::ParsePercentile("--smallest", *p);
  if (const auto p = args.Value("--largest")) largePercentile = Session::ParsePercentile("--largest", *p);
  const OptionalItem optional = ReadOptionalItem(args);

  const Measurement& primary = session.SelectDimension(names[0]);
  Population& largestGroup = RequiredGroup(settings.CurrentLargest(), "Largest User");
  const std::string tableFile = DefaultCorrelationFile(largestGroup);
  MonteCarloModel model(session.Front(), tableFile, settings.SystemFolder(), MonteCarloParameters{});
  RequireTable(model, tableFile, largestGroup);

  Table table;
  table.blocks = true;
  table.columns = {{"dimension", "Dimension"},
                   {"connected", "Connected dimension"},
                   Column::Figure("percentile", "Percentile in dimension"),
                   {"unit", "Unit"},
                   {"group", "User Group"},
                   Column::Figure("smallest_percentile", "Smallest %ile"),
                   Column::Figure("smallest_value", "Smallest value"),
                   Column::Figure("smallest_total", "Smallest TOTAL"),
                   Column::Figure("largest_percentile", "Largest %ile"),
                   Column::Figure("largest_value", "Largest value"),
                   Column::Figure("largest_total", "Largest TOTAL"),
                   AdjustmentsColumn()};

  for (const std::string& connectedName : connectedNames) {
    const Measurement& connected = session.FindDimension(connectedName);
    const bool length = !connected.IsMass();
    std::optional<double> correlation;
    double r = 0.0;
    if (model.Coefficient(primary.name, connected.name, r)) correlation = r;

    ConnectedInputs inputs;
    inputs.primary = &primary;
    inputs.connected = &connected;
    inputs.primaryPercentile = primaryPercentile;
    inputs.metric = settings.metricUnits;
    inputs.correlation = correlation;
    inputs.side = &settings.CurrentSmallest();
    inputs.sidePercentile = smallPercentile;
    inputs.optionalText = optional.smallest;
    const auto smallResult = ConnectedValue(inputs);
    inputs.side = &settings.CurrentLargest();
    inputs.sidePercentile = largePercentile;
    inputs.optionalText = optional.largest;
    const auto largeResult = ConnectedValue(inputs);

    std::vector<Cell> row = {Cell::Word(primary.name),
                             Cell::Word(connected.name),
                             PercentileCell(primaryPercentile, true),
                             Cell::Word(UnitName(settings.metricUnits, length)),
                             Cell::Word(GroupText(&largestGroup)),
                             PercentileCell(smallPercentile, false)};
    AddSideCells(row, smallResult, settings.metricUnits, length, settings.infantMode);
    row.push_back(PercentileCell(largePercentile, false));
    AddSideCells(row, largeResult, settings.metricUnits, length, settings.infantMode);
    row.push_back(AdjustmentsCell(ConnectedAdjustmentRows(settings, connected), settings.metricUnits));

    if (sink) {
      DependentData record;
      record.notes.push_back(DataSetNote(settings.SystemFolder()));
      record.dimension = primary.name;
      record.connected = &connected;
      record.largestGroup = record.smallestGroup = GroupText(&largestGroup);
      record.largestPercentile = record.smallestPercentile =
          OrdinalSuffix(FormatPercentile(primaryPercentile));
      record.smallestConnectedPercentile = FormatPercentile(smallPercentile);
      record.largestConnectedPercentile = FormatPercentile(largePercentile);
      record.smallestValue = row[7].text;
      record.largestValue = row[10].text;
      record.isLength = length;
      optional.WriteTo(record, settings.metricUnits);
      sink(record);
    }
    table.AddRow(std::move(row));
  }
  return table;
}

namespace {

struct DesignSide {
  std::vector<MonteCarloDimension> dimensions;
  std::vector<std::string> names;
  bool search = false;
  float target = 0.0f;
  std::vector<bool> searched;  // the Auto dimensions
  bool done = false;
  double designPercentile = 0.0;
  std::optional<MonteCarloResult> result;  // none when a single dimension needed no run
};

DesignSide ReadDesignSide(Session& session, const Arguments& args, const char* option,
                          MonteCarloModel& model) {
  DesignSide side;
  for (const std::string& spec : args.Values(option)) {
    const auto equals = spec.rfind('=');
    if (equals == std::string::npos || equals == 0) {
      throw UsageError(std::string(option) + " \"" + spec + "\": give NAME=P or NAME=auto");
    }
    const std::string name = spec.substr(0, equals);
    const std::string percentile = spec.substr(equals + 1);
    const Measurement& dimension = session.FindDimension(name);
    for (const std::string& other : side.names) {
      if (other == dimension.name) throw UsageError(std::string(option) + ": " + other + " is given twice");
    }
    if (side.names.size() == kMaxMonteCarloDimensions) {
      throw UsageError(std::string(option) + ": at most 5 dimensions a side");
    }
    if (const std::string problem = model.CorrelationProblem(side.names, dimension.name); !problem.empty()) {
      throw DataError(std::string(option) + ": " + problem);
    }
    MonteCarloDimension entry;
    entry.measurement = &dimension;
    entry.percentile = percentile == "auto" || percentile == "Auto"
                           ? -1.0f
                           : Session::ParsePercentile(std::string(option) + " " + name, percentile);
    if (entry.IsAuto()) side.search = true;
    side.searched.push_back(entry.IsAuto());
    side.dimensions.push_back(entry);
    side.names.push_back(dimension.name);
  }
  return side;
}

Column DimensionsColumn(std::string key, std::string caption) {
  return Column::List(std::move(key), std::move(caption),
                      {Column("dimension"), Column::Figure("percentile", ""), Column("auto")},
                      kMaxMonteCarloDimensions, false);
}

// "Stature=95; Sitting height=97.5" in text, with the percentiles an Auto search found.
Cell DimensionsCell(const DesignSide& side) {
  std::string text;
  std::vector<std::vector<Cell>> items;
  for (std::size_t i = 0; i < side.dimensions.size(); ++i) {
    const float percentile = side.dimensions[i].percentile;
    const std::string shown = FormatPercentile(percentile);
    if (i) text += "; ";
    text += side.names[i] + "=" + shown;
    items.push_back(
        {Cell::Word(side.names[i]), Cell::Number(shown, percentile), Cell::Bool(side.searched[i])});
  }
  return Cell::List(text, std::move(items));
}

Column LimitsColumn(std::string key, std::string caption) {
  return Column::List(std::move(key), std::move(caption),
                      {Column("dimension"), Column("percentile"), Column("excluded_alone"),
                       Column("gain_if_removed"), Column("binding")},
                      kMaxMonteCarloDimensions, false);
}

// What each limit of a side costs, binding first: a line each in text, as the results window shows them.
Cell LimitsCell(const std::vector<LimitEffect>& effects, bool shown) {
  if (!shown) return Cell::List("", {});
  std::string text;
  std::vector<std::vector<Cell>> items;
  for (const LimitEffect& effect : effects) {
    if (!text.empty()) text += "; ";
    text += LimitEffectLine(effect);
    items.push_back({Cell::Word(effect.name), Cell::Number(FormatPercentile(effect.percentile), effect.percentile),
                     Cell::Number(FixedText(effect.excludedAlone, 1), effect.excludedAlone),
                     Cell::Number(FixedText(effect.gainIfRemoved, 1), effect.gainIfRemoved),
                     Cell::Bool(effect.binding)});
  }
  return Cell::List(text, std::move(items));
}

}  // namespace

Table DesignCommand(Session& session, const Arguments& args, const RecordSink& sink, bool& stopped) {
  stopped = false;
  Settings& settings = session.Options();
  session.ApplyGroup(args);

  MonteCarloParameters parameters = settings.DesignParameters();
  const auto bounded = [](const char* option, const std::string& text, double low, double high) {
    const double value = ParseNumber(option, text);
    if (value < low || value > high) {
      throw UsageError(std::string(option) + " " + text + ": from " + Printf("%g", low) + " to " +
                       Printf("%g", high));
    }
    return value;
  };
  const auto whole = [&](const char* option, const std::string& text, long long low, long long high) {
    const long long value = ParseInteger(option, text);
    if (value < low || value > high) {
      throw UsageError(std::string(option) + " " + text + ": from " + std::to_string(low) + " to " +
                       std::to_string(high));
    }
    return value;
  };
  if (const auto v = args.Value("--points"))
    parameters.dataPointsPerSample = static_cast<std::uint32_t>(whole("--points", *v, 10000, 10000000));
  if (const auto v = args.Value("--samples"))
    parameters.numberOfSamples = static_cast<std::int16_t>(whole("--samples", *v, 5, 1000));
  if (const auto v = args.Value("--consistency"))
    parameters.consistency = static_cast<float>(bounded("--consistency", *v, 0.01, 5));
  if (const auto v = args.Value("--factor"))
    parameters.sampleSizeFactor = static_cast<float>(bounded("--factor", *v, 1, 5));
  if (const auto v = args.Value("--range"))
    parameters.sampleRange = static_cast<std::int16_t>(whole("--range", *v, 3, 10));
  if (const auto v = args.Value("--max-samples")) {
    parameters.maximumSamples =
        static_cast<std::int32_t>(whole("--max-samples", *v, kMinMaximumSamples, kMaxMaximumSamples));
  }
  if (const auto v = args.Value("--method")) {
    if (*v == "exact") {
      parameters.method = DesignMethod::Exact;
    } else if (*v == "monte-carlo") {
      parameters.method = DesignMethod::MonteCarlo;
    } else {
      throw UsageError("--method " + *v + ": give exact or monte-carlo");
    }
  }

  Population& group = RequiredGroup(settings.CurrentLargest(), "Largest User");
  const std::string tableFile = DefaultCorrelationFile(group);
  std::unique_ptr<MonteCarloModel> model;
  if (const auto seed = args.Value("--seed")) {
    const long long value = whole("--seed", *seed, 1, 2147483646);
    model = std::make_unique<MonteCarloModel>(session.Front(), tableFile, settings.SystemFolder(), parameters,
                                              static_cast<std::int32_t>(value));
  } else {
    model =
        std::make_unique<MonteCarloModel>(session.Front(), tableFile, settings.SystemFolder(), parameters);
  }
  RequireTable(*model, tableFile, group);

  DesignSide small = ReadDesignSide(session, args, "--smallest", *model);
  DesignSide large = ReadDesignSide(session, args, "--largest", *model);
  if (small.dimensions.empty() && large.dimensions.empty()) {
    throw UsageError("design needs --smallest NAME=P or --largest NAME=P");
  }
  small.target = settings.CurrentSmallest().percentile;
  large.target = settings.CurrentLargest().percentile;
  if (const auto t = args.Value("--target-smallest"))
    small.target = Session::ParsePercentile("--target-smallest", *t);
  if (const auto t = args.Value("--target-largest"))
    large.target = Session::ParsePercentile("--target-largest", *t);
  for (const auto& [option, side] :
       {std::pair{"--target-smallest", &small}, std::pair{"--target-largest", &large}}) {
    if (args.Has(option) && !side->search) {
      throw UsageError(std::string(option) + " needs an auto dimension on its side");
    }
  }
  for (const auto& [side, smallest] : {std::pair{&small, true}, std::pair{&large, false}}) {
    if (side->dimensions.empty()) continue;
    const DesignSideCheck check = CheckDesignSide(side->dimensions, side->search, side->target, smallest);
    if (!check.valid) {
      std::string messages = check.messages;
      for (std::size_t at; (at = messages.find("\r\n")) != std::string::npos;) messages.replace(at, 2, "; ");
      messages.resize(messages.size() - 2);
      // A target the named percentiles already pass is an answer about the data, not a mistake in the call.
      if (check.unachievable) throw DataError(messages);
      throw UsageError(messages);
    }
  }

  InstallStopSignal();
  // Searches run Smallest then Largest, plain calculations Largest then Smallest, as the two windows do.
  const auto searchSide = [&](DesignSide& side, bool smallest) {
    if (side.dimensions.empty() || !side.search || stopped) return;
    MonteCarloResult result;
    float achieved = 0.0f;
    DesignProgress progress(result, true);
    try {
      if (!model->AutoSearch(progress, side.dimensions, side.target, achieved, result, smallest)) {
        stopped = true;
      }
    } catch (const EngineError& error) {
      throw DataError(error.what());
    }
  };
  const auto runSide = [&](DesignSide& side, bool smallest) {
    if (side.dimensions.empty() || stopped) return;
    if (side.dimensions.size() == 1) {
      side.designPercentile = side.dimensions[0].percentile;
      side.done = true;
      return;
    }
    MonteCarloResult result;
    DesignProgress progress(result, false);
    if (!model->Run(progress, side.dimensions, result, smallest)) {
      if (StopRequested()) {
        stopped = true;
        return;
      }
      throw DataError("the design calculation failed: " + model->FailureText());
    }
    side.designPercentile = result.percentile;
    side.result = result;
    side.done = true;
  };
  searchSide(small, true);
  searchSide(large, false);
  // A search ends one step past the target; the design's own figures come from a run at the found
  // percentiles.
  runSide(large, false);
  runSide(small, true);
  // Which limit binds: the side again without each of its limits in turn.
  const auto effectsOf = [&](const DesignSide& side, bool smallest) {
    std::vector<LimitEffect> effects;
    if (!side.done || stopped) return effects;
    MonteCarloResult result;
    DesignProgress progress(result, false);
    const double inside = smallest ? 100.0 - side.designPercentile : side.designPercentile;
    const auto found =
        LimitEffects(side.dimensions, smallest, inside, ModelSideShare(*model, progress, smallest));
    if (found) return *found;
    if (StopRequested()) {
      stopped = true;
      return effects;
    }
    throw DataError("the design calculation failed: missing or identical correlations");
  };
  const std::vector<LimitEffect> largeEffects = effectsOf(large, false);
  const std::vector<LimitEffect> smallEffects = effectsOf(small, true);
  if (stopped) return {};

  Table table;
  table.blocks = true;
  table.columns = {{"group", "User Group"},
                   {"correlation_table", "Correlation table"},
                   DimensionsColumn("smallest_dimensions", "Smallest User dimensions"),
                   Column::Figure("lower_design_percentile", "Lower Design Percentile"),
                   Column::Figure("smallest_standard_error", "Lower standard error"),
                   {"smallest_sample_count", "Lower sample count"},
                   DimensionsColumn("largest_dimensions", "Largest User dimensions"),
                   Column::Figure("upper_design_percentile", "Upper Design Percentile"),
                   Column::Figure("largest_standard_error", "Upper standard error"),
                   {"largest_sample_count", "Upper sample count"},
                   Column::Figure("accommodated", "Accommodated altogether"),
                   {"method", "Method"},
                   {"smallest_settled", "Lower settled"},
                   {"largest_settled", "Upper settled"},
                   LimitsColumn("largest_limits", "Largest User limit"),
                   LimitsColumn("smallest_limits", "Smallest User limit"),
                   {"seed", "Seed"},
                   {"data_set_version", "Data set"}};
  const std::string description = DescriptionOfTable(settings.SystemFolder(), tableFile);
  std::vector<Cell> row = {Cell::Word(GroupText(&group)), Cell::Word(description)};
  const auto addSide = [&row](const DesignSide& side) {
    row.push_back(DimensionsCell(side));
    if (!side.done) {
      row.insert(row.end(), 3, Cell::Missing(""));
      return;
    }
    row.push_back(Cell::Number(DesignPercentileText(side.designPercentile), side.designPercentile));
    if (side.result) {
      row.push_back(Cell::Number(Printf("%2.2f", side.result->standardError), side.result->standardError));
      row.push_back(Cell::Integer(side.result->sampleCount));
    } else {
      row.insert(row.end(), 2, Cell::Missing(""));
    }
  };
  addSide(small);
  addSide(large);
  if (small.done && large.done) {
    row.push_back(Cell::Number(AccommodatedText(large.designPercentile, small.designPercentile),
                               Accommodated(large.designPercentile, small.designPercentile)));
  } else {
    row.push_back(Cell::Missing(""));
  }
  const std::string methods = DesignMethodsText(small.result ? &*small.result : nullptr,
                                                large.result ? &*large.result : nullptr);
  row.push_back(methods.empty() ? Cell::Missing("") : Cell::Word(methods));
  for (const DesignSide* side : {&small, &large}) {
    row.push_back(side->result ? Cell::Bool(side->result->settled) : Cell::Missing(""));
  }
  row.push_back(LimitsCell(largeEffects, large.done));
  row.push_back(LimitsCell(smallEffects, small.done));
  const MonteCarloResult* smallRun = small.result ? &*small.result : nullptr;
  const MonteCarloResult* largeRun = large.result ? &*large.result : nullptr;
  const std::vector<std::string> trace = DesignTraceNotes(smallRun, largeRun, model->Seed(), settings.SystemFolder());
  // A seed only where a side was sampled: the exact method takes none.
  row.push_back(AnySideSampled(smallRun, largeRun) ? Cell::Integer(model->Seed()) : Cell::Missing(""));
  row.push_back(Cell::Word(ReadDataSetVersion(settings.SystemFolder())));

  if (sink) {
    MultipleData record;
    record.largestGroup = GroupText(&group);
    for (std::size_t i = 0; i < small.dimensions.size(); ++i) {
      record.smallDimensions.push_back({small.names[i], small.dimensions[i].percentile});
    }
    for (std::size_t i = 0; i < large.dimensions.size(); ++i) {
      record.largeDimensions.push_back({large.names[i], large.dimensions[i].percentile});
    }
    record.combinedSmall = row[3].text;
    record.combinedLarge = row[7].text;
    record.usersCovered = row[10].text;
    record.correlationTable = description;
    for (const auto& [user, effects] :
         {std::pair{"Largest", &largeEffects}, std::pair{"Smallest", &smallEffects}}) {
      for (const LimitEffect& effect : *effects) {
        record.notes.push_back(std::string(user) + " user limit " + LimitEffectLine(effect));
      }
    }
    if (!methods.empty()) record.notes.push_back("Method: " + methods);
    record.notes.insert(record.notes.end(), trace.begin(), trace.end());
    sink(record);
  }
  table.AddRow(std::move(row));
  return table;
}

}  // namespace quendalrix::cli

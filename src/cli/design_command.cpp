#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <optional>

#include "cli/command_support.h"
#include "cli/commands.h"
#include "cli/design_progress.h"
#include "core/base/engine_error.h"
#include "core/base/number_text.h"
#include "core/data/data_set_version.h"
#include "core/data/measurement_format.h"
#include "core/data/monte_carlo_matrix.h"
#include "core/data/number_input.h"
#include "core/design/design_results.h"
#include "core/design/design_trace.h"
#include "core/design/limit_effects.h"
#include "core/design/monte_carlo_model.h"
#include "core/formats/scrambled_line_reader.h"
#include "core/study/dimension_results.h"
#include "core/study/sample_notes.h"

namespace quendalrix::cli {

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
    items.push_back(
        {Cell::Word(effect.name), Cell::Number(FormatPercentile(effect.percentile), effect.percentile),
         Cell::Number(FixedText(effect.excludedAlone, 1), effect.excludedAlone),
         Cell::Number(FixedText(effect.gainIfRemoved, 1), effect.gainIfRemoved), Cell::Bool(effect.binding)});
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
  const std::string methods =
      DesignMethodsText(small.result ? &*small.result : nullptr, large.result ? &*large.result : nullptr);
  row.push_back(methods.empty() ? Cell::Missing("") : Cell::Word(methods));
  for (const DesignSide* side : {&small, &large}) {
    row.push_back(side->result ? Cell::Bool(side->result->settled) : Cell::Missing(""));
  }
  row.push_back(LimitsCell(largeEffects, large.done));
  row.push_back(LimitsCell(smallEffects, small.done));
  const MonteCarloResult* smallRun = small.result ? &*small.result : nullptr;
  const MonteCarloResult* largeRun = large.result ? &*large.result : nullptr;
  const std::vector<std::string> trace =
      DesignTraceNotes(smallRun, largeRun, model->Seed(), settings.SystemFolder());
  // A seed only where a side was sampled: the exact method takes none.
  row.push_back(AnySideSampled(smallRun, largeRun) ? Cell::Integer(model->Seed()) : Cell::Missing(""));
  row.push_back(Cell::Word(ReadDataSetVersion(settings.SystemFolder())));

  if (sink) {
    DesignRecord record;
    record.group = GroupText(&group);
    for (std::size_t i = 0; i < small.dimensions.size(); ++i) {
      record.smallDimensions.push_back({small.names[i], small.dimensions[i].percentile});
    }
    for (std::size_t i = 0; i < large.dimensions.size(); ++i) {
      record.largeDimensions.push_back({large.names[i], large.dimensions[i].percentile});
    }
    if (small.done) record.lowerPercentile = small.designPercentile;
    if (large.done) record.upperPercentile = large.designPercentile;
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

/*
 * Runs the design study from the command line and turns its report into a table of one wide row.
 * Options are laid over a copy of the stored parameters, each side's NAME=P list is checked
 * against its correlation table, and both sides go into one request. The study reports progress
 * through a callback that also passes Ctrl+C on as a stop request. The helpers come in pairs, one
 * declaring a column and one filling its cell, and both must keep the same field order. A stopped
 * run yields an empty table and no record for the sink.
 */
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <optional>
#include <stop_token>

#include "cli/command_support.h"
#include "cli/commands.h"
#include "cli/design_progress.h"
#include "core/base/number_text.h"
#include "core/data/measurement.h"
#include "core/data/measurement_format.h"
#include "core/design/design_results.h"
#include "core/design/limit_effects.h"
#include "core/study/design_record.h"
#include "core/study/design_study.h"

namespace quendalrix::cli {

namespace {

// One side's options: "NAME=P" or "NAME=auto" each, at most five, every one with coefficients in the
// side's table with the others.
DesignSideRequest ReadDesignSide(Session& session, const Arguments& args, const char* option,
                                 DesignSideRequest side, const std::string& systemFolder) {
  // Holds the names as the measurements spell them, not as typed, for the duplicate and
  // correlation checks below.
  std::vector<std::string> names;
  // Built at the first dimension that needs it and then reused, so a side without dimensions opens
  // no table.
  std::optional<MonteCarloModel> model;
  for (const std::string& spec : args.Values(option)) {
    // Splits at the last equals sign, so a name may contain one itself: "A=B=95" gives the name
    // "A=B" and the percentile "95". A position of 0 means the name is empty and is refused.
    const auto equals = spec.rfind('=');
    if (equals == std::string::npos || equals == 0) {
      throw UsageError(std::string(option) + " \"" + spec + "\": give NAME=P or NAME=auto");
    }
    const std::string name = spec.substr(0, equals);
    const std::string percentile = spec.substr(equals + 1);
    const Measurement& dimension = session.FindDimension(name);
    // Compares the name found, so two spellings that lead to the same measurement count as a
    // repeat.
    for (const std::string& other : names) {
      if (other == dimension.name) throw UsageError(std::string(option) + ": " + other + " is given twice");
    }
    // Checked before the new entry is added: with five names stored, the sixth is refused.
    if (names.size() == kMaxMonteCarloDimensions) {
      throw UsageError(std::string(option) + ": at most 5 dimensions a side");
    }
    // Without a group the side has no table; the study says so.
    if (!model && side.group != nullptr && !side.table.empty()) {
      // The condition above guarantees a group here, which RequireTable needs since it takes the
      // group by reference.
      model.emplace(side.table, systemFolder, MonteCarloParameters{});
      RequireTable(*model, side.table, *side.group);
    }
    if (model) {
      // Tests the new dimension against those accepted so far. As this runs for each one, every
      // pair of the side has been covered by the end of the loop. An empty text means there is no
      // problem.
      if (const std::string problem = model->CorrelationProblem(names, dimension.name); !problem.empty())
        throw DataError(std::string(option) + ": " + problem);
    }
    // The entry keeps a pointer to the session's measurement, not a copy. The measurement must
    // stay alive through the study and while the report's names are read.
    MonteCarloDimension entry;
    entry.measurement = &dimension;
    // -1 marks an auto dimension, whose percentile the study has to find. "Stature=auto" stores -1
    // and turns on the side's search; "Stature=95" stores the parsed 95 and leaves the search flag
    // as it was.
    entry.percentile = percentile == "auto" || percentile == "Auto"
                           ? -1.0f
                           : Session::ParsePercentile(std::string(option) + " " + name, percentile);
    if (entry.IsAuto()) side.search = true;
    side.dimensions.push_back(entry);
    names.push_back(dimension.name);
  }
  return side;
}

// The three fields line up with the name, percentile and searched flag that DimensionsCell puts
// into each item.
Column DimensionsColumn(std::string key, std::string caption) {
  return Column::List(std::move(key), std::move(caption),
                      {Column("dimension"), Column::Figure("percentile", ""), Column("auto")},
                      kMaxMonteCarloDimensions, false);
}

// "Stature=95; Sitting height=97.5" in text, with the percentiles an Auto search found.
Cell DimensionsCell(const DesignSideReport& side) {
  std::string text;
  std::vector<std::vector<Cell>> items;
  // dimensions and searched are parallel lists: searched[i] says whether the percentile of
  // dimensions[i] came from a search, so both need the same length and order.
  for (std::size_t i = 0; i < side.dimensions.size(); ++i) {
    const float percentile = side.dimensions[i].percentile;
    const std::string shown = FormatPercentile(percentile);
    const std::string& name = side.dimensions[i].measurement->name;
    if (i) text += "; ";
    text += name + "=" + shown;
    items.push_back({Cell::Word(name), Cell::Number(shown, percentile), Cell::Bool(side.searched[i])});
  }
  return Cell::List(text, std::move(items));
}

// The seven fields follow the order of the cells in LimitsCell; changing one list means changing
// the other.
Column LimitsColumn(std::string key, std::string caption) {
  return Column::List(std::move(key), std::move(caption),
                      {Column("dimension"), Column("percentile"), Column("excluded_alone"),
                       Column("gain_if_removed"), Column("gain_error"), Column("binding"), Column("tied")},
                      kMaxMonteCarloDimensions, false);
}

// What each limit of a side costs, binding first: a line each in text, as the results window shows them.
Cell LimitsCell(const std::vector<LimitEffect>& effects, bool shown) {
  // The caller passes the side's done flag here. A side that was not calculated still gets an
  // empty list, which keeps the later cells of the row under their columns.
  if (!shown) return Cell::List("", {});
  std::string text;
  std::vector<std::vector<Cell>> items;
  for (const LimitEffect& effect : effects) {
    if (!text.empty()) text += "; ";
    text += LimitEffectLine(effect);
    // Number cells carry the formatted text together with the value it was made from, so the
    // figure itself is not reduced to its displayed decimals.
    items.push_back({Cell::Word(effect.name),
                     Cell::Number(FormatPercentile(effect.percentile), effect.percentile),
                     Cell::Number(FixedText(effect.excludedAlone, 1), effect.excludedAlone),
                     Cell::Number(FixedText(effect.gainIfRemoved, 1), effect.gainIfRemoved),
                     Cell::Number(FixedText(effect.gainError, 2), effect.gainError),
                     Cell::Bool(effect.binding), Cell::Bool(effect.tied)});
  }
  return Cell::List(text, std::move(items));
}

// The csv columns of the box's groups: the Users' groups or a composite's constituents, and the mix.
constexpr std::size_t kMaxBoxGroups = 2 * 8 + 1;

// Expects a share already in percent: 12.5 becomes "12.5 %". A fraction such as 0.125 would not be
// scaled up.
std::string PercentText(double share) { return FixedText(share, 1) + " %"; }

// The design's box: each group's share and the mix's (last), who is left out, what relaxing a limit buys,
// and the paragraph; nothing but the note's reason where the box could not be had.
void AddBoxCells(std::vector<Cell>& row, const DesignReport& report) {
  // Both paths of this function add exactly four cells, for the shares, the left out, the relax
  // gains and the summary. Without a box the note takes the place of the shares' text.
  if (!report.box) {
    row.push_back(Cell::List(report.boxNote, {}));
    row.push_back(Cell::List("", {}));
    row.push_back(Cell::List("", {}));
    // With a note the summary is an empty text, since the reason is already given in the first
    // cell; without one it is marked as missing.
    row.push_back(report.boxNote.empty() ? Cell::Missing("") : Cell::Word(""));
    return;
  }
  const DesignBoxReport& box = *report.box;
  std::string text;
  std::vector<std::vector<Cell>> shares;
  // Lists the groups and then the mix, which is added only if there are several groups: one group
  // gives one item, two groups give three. The pointers refer into the report's box, which
  // outlives the loop.
  for (const DesignBoxReport::Share* share : [&box] {
         std::vector<const DesignBoxReport::Share*> all;
         for (const auto& group : box.groups) all.push_back(&group);
         if (box.groups.size() > 1) all.push_back(&box.mix);
         return all;
       }()) {
    if (!text.empty()) text += "; ";
    text += share->group + " " + PercentText(share->share);
    shares.push_back({Cell::Word(share->group), Cell::Number(FixedText(share->share, 1), share->share),
                      Cell::Number(FixedText(share->error, 3), share->error)});
  }
  row.push_back(Cell::List(text, std::move(shares)));

  // The pairs become a single text inside the structured item; the cell's readable text leaves
  // them out and shows just the two totals.
  std::string pairs;
  for (const DesignBoxReport::Pair& pair : box.pairs) {
    if (!pairs.empty()) pairs += "; ";
    pairs += pair.first + " with " + pair.second + " " + PercentText(pair.share);
  }
  // One item with three fields, as the "left_out" object column declares them.
  row.push_back(Cell::List(
      PercentText(box.byOneLimit) + " by one limit, " + PercentText(box.byTwoOrMore) + " by two or more",
      {{Cell::Number(FixedText(box.byOneLimit, 1), box.byOneLimit),
        Cell::Number(FixedText(box.byTwoOrMore, 1), box.byTwoOrMore), Cell::Word(pairs)}}));

  // The same string served the shares above and must be emptied, or the gains would be appended to
  // them.
  text.clear();
  std::vector<std::vector<Cell>> gains;
  for (const DesignBoxLimit& limit : box.limits) {
    // Limits without a relaxed percentile are left out, so the list can be shorter than the box's
    // limits or empty.
    if (!limit.relaxedPercentile) continue;
    if (!text.empty()) text += "; ";
    text += limit.Name() + " to " + FormatPercentile(static_cast<float>(*limit.relaxedPercentile)) + ": +" +
            FixedText(limit.gain, 1) + " +/- " + FixedText(limit.gainError, 3) + " points";
    // The text uses the limit's combined name, while the item splits it into the dimension and the
    // side it belongs to.
    gains.push_back({Cell::Word(limit.dimension->name), Cell::Word(limit.upper ? "largest" : "smallest"),
                     Cell::Number(FormatPercentile(limit.percentile), limit.percentile),
                     Cell::Number(GeneralText(*limit.relaxedPercentile), *limit.relaxedPercentile),
                     Cell::Number(FixedText(limit.gain, 1), limit.gain),
                     Cell::Number(FixedText(limit.gainError, 3), limit.gainError)});
  }
  row.push_back(Cell::List(text, std::move(gains)));
  row.push_back(Cell::Word(box.summaryText));
}

}  // namespace

Table DesignCommand(Session& session, const Arguments& args, const RecordSink& sink, bool& stopped) {
  // Set at once so that the caller never sees an old value, even if an exception leaves the
  // function early.
  stopped = false;
  Settings& settings = session.Options();
  session.ApplyGroup(args);

  // A copy: the options below change this run and leave the stored parameters as they are.
  MonteCarloParameters parameters = settings.DesignParameters();
  // Both ends are allowed. For example --factor 5 passes, while --factor 6 throws "--factor 6:
  // from 1 to 5".
  const auto bounded = [](const char* option, const std::string& text, double low, double high) {
    const double value = ParseNumber(option, text);
    if (value < low || value > high) {
      throw UsageError(std::string(option) + " " + text + ": from " + Printf("%g", low) + " to " +
                       Printf("%g", high));
    }
    return value;
  };
  // The check happens on the wide integer, before the callers cast to smaller types. Cast first,
  // 70000 samples would wrap to 4464 in a 16-bit field. Any limit passed in must therefore fit the
  // target field.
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
  // The spelling must match exactly; without the option the method from the settings stays.
  if (const auto v = args.Value("--method")) {
    if (*v == "exact") {
      parameters.method = DesignMethod::Exact;
    } else if (*v == "monte-carlo") {
      parameters.method = DesignMethod::MonteCarlo;
    } else {
      throw UsageError("--method " + *v + ": give exact or monte-carlo");
    }
  }

  DesignRequest request;
  // Must be set before the sides are read, because ReadDesignSide opens the tables with this
  // folder.
  request.systemFolder = settings.SystemFolder();
  request.parameters = parameters;
  // The upper limit is one below the largest 32-bit signed value, so the cast keeps the number.
  // Without the option the request keeps its own initial seed.
  if (const auto seed = args.Value("--seed"))
    request.seed = static_cast<std::int32_t>(whole("--seed", *seed, 1, 2147483646));
  const bool infant = settings.infantMode;
  request.smallest =
      ReadDesignSide(session, args, "--smallest", DesignSideOf(settings, infant, true), request.systemFolder);
  request.largest =
      ReadDesignSide(session, args, "--largest", DesignSideOf(settings, infant, false), request.systemFolder);
  // One side is enough; the other may stay without dimensions.
  if (request.smallest.dimensions.empty() && request.largest.dimensions.empty()) {
    throw UsageError("design needs --smallest NAME=P or --largest NAME=P");
  }
  // The targets are set after the sides are read, since the assignments above replace each side as
  // a whole and would discard earlier values.
  request.smallest.target = settings.CurrentSmallest().percentile;
  request.largest.target = settings.CurrentLargest().percentile;
  if (const auto t = args.Value("--target-smallest"))
    request.smallest.target = Session::ParsePercentile("--target-smallest", *t);
  if (const auto t = args.Value("--target-largest"))
    request.largest.target = Session::ParsePercentile("--target-largest", *t);
  // A target has a use only where a percentile is searched for. The check relies on the search
  // flag that ReadDesignSide sets, so it has to follow both calls.
  for (const auto& [option, side] :
       {std::pair{"--target-smallest", &request.smallest}, std::pair{"--target-largest", &request.largest}}) {
    if (args.Has(option) && !side->search) {
      throw UsageError(std::string(option) + " needs an auto dimension on its side");
    }
  }

  InstallStopSignal();
  std::stop_source stop;
  ProgressBar bar;
  // The callback is the only place where Ctrl+C is looked at: it turns the signal into a stop
  // request on the token the study holds. A stop therefore waits for the next progress report. The
  // bar and the stop source are captured by reference and must live until the study returns.
  const StudyOutcome<DesignReport> outcome = RunDesignStudy(
      request,
      [&stop, &bar](const DesignProgress& progress) {
        bar.Show(progress);
        if (StopRequested()) stop.request_stop();
      },
      stop.get_token());
  if (!outcome) {
    const StudyError& error = outcome.Error();
    // Every case throws. A new kind needs a case here too, or control would go on to read a report
    // that does not exist.
    switch (error.kind) {
      case StudyError::Kind::Request:
        throw UsageError(error.text);
      case StudyError::Kind::Table:
        throw DataError("correlation table: " + error.text);
      case StudyError::Kind::Calculation:
        throw DataError("the design calculation failed: " + error.text);
      case StudyError::Kind::Group:
      case StudyError::Kind::Unachievable:
      case StudyError::Kind::Search:
        // A target the named percentiles already pass is an answer about the data, not a mistake in the call.
        throw DataError(error.text);
    }
  }
  const DesignReport& report = *outcome;
  // Notices go to the error stream, apart from the table, and are printed before the stop check,
  // so a stopped run shows them as well.
  for (const Notice& notice : report.notices)
    std::cerr << "quendalrix-cli: " << notice.caption << ": " << notice.text << '\n';
  // Leaves before any row is built or the sink is called, so partial results are not exported.
  if (report.stopped) {
    stopped = true;
    return {};
  }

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
                   {"data_set_version", "Data set"},
                   {"smallest_group", "Smallest User Group"},
                   {"smallest_correlation_table", "Smallest User table"},
                   Column::List("box_accommodation", "Box accommodation",
                                {Column("group"), Column("share"), Column("error")}, kMaxBoxGroups, false),
                   Column::Object("left_out", "Left out",
                                  {Column("by_one_limit", "by one limit"),
                                   Column("by_two_or_more", "by two or more"), Column("pairs", "pairs")}),
                   Column::List("relax_gain", "Relax gain",
                                {Column("dimension"), Column("user"), Column("percentile"),
                                 Column("relaxed_percentile"), Column("gain"), Column("error")},
                                2 * kMaxMonteCarloDimensions, false),
                   {"summary_text", "Summary"}};
  // The first two cells describe the Largest User; the Smallest User's group and table follow near
  // the end of the row, and only for mixed Users.
  std::vector<Cell> row = {Cell::Word(report.largest.group), Cell::Word(report.largest.tableDescription)};
  // Adds four cells in every case: the dimensions, then percentile, standard error and sample
  // count. A side that is not done gets three missing cells, and one with a percentile but no
  // sampling run gets two.
  const auto addSide = [&row](const DesignSideReport& side) {
    row.push_back(DimensionsCell(side));
    if (!side.done) {
      row.insert(row.end(), 3, Cell::Missing(""));
      return;
    }
    row.push_back(Cell::Number(DesignPercentileText(side.percentile), side.percentile));
    if (side.run) {
      row.push_back(Cell::Number(Printf("%2.2f", side.run->standardError), side.run->standardError));
      row.push_back(Cell::Integer(side.run->sampleCount));
    } else {
      row.insert(row.end(), 2, Cell::Missing(""));
    }
  };
  addSide(report.smallest);
  addSide(report.largest);
  if (report.accommodated) {
    row.push_back(Cell::Number(DesignPercentileText(*report.accommodated), *report.accommodated));
  } else {
    row.push_back(Cell::Missing(""));
  }
  const std::string methods = report.MethodsText();
  row.push_back(methods.empty() ? Cell::Missing("") : Cell::Word(methods));
  // The smallest side comes first here, but the limits below start with the largest, as the
  // columns do. Swapping either pair would put values under the wrong heading without any error.
  for (const DesignSideReport* side : {&report.smallest, &report.largest}) {
    row.push_back(side->run ? Cell::Bool(side->run->settled) : Cell::Missing(""));
  }
  row.push_back(LimitsCell(report.largest.effects, report.largest.done));
  row.push_back(LimitsCell(report.smallest.effects, report.smallest.done));
  // A seed only where a side was sampled: the exact method takes none.
  row.push_back(report.sampled ? Cell::Integer(report.seed) : Cell::Missing(""));
  row.push_back(Cell::Word(report.dataSetVersion));
  // Mixed Users: the Smallest User's own group and table.
  row.push_back(report.mixed ? Cell::Word(report.smallest.group) : Cell::Missing(""));
  row.push_back(report.mixed ? Cell::Word(report.smallest.TableName()) : Cell::Missing(""));

  AddBoxCells(row, report);

  // The sink may be empty, and calling an empty std::function would throw. It receives the report
  // itself, independent of the table's texts.
  if (sink) sink(DesignExportRecord(report));
  table.AddRow(std::move(row));
  return table;
}

}  // namespace quendalrix::cli

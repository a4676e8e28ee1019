/*
 * Turns a design request into a report of how much of each User's group its dimension limits hold,
 * and into the text lines that present it. Study drives the work: it starts from the blank report,
 * checks both sides and reads their tables, then searches Auto percentiles, runs the sides, builds
 * the box and costs the limits. Later steps read percentiles and figures that earlier ones wrote
 * into the report, so their order matters. The correlation models are shared between steps through
 * one cache, and their random generators carry their state from call to call. A refusal comes back
 * as a StudyError, a stop as a partly filled report.
 */
#include "core/study/design_study.h"

#include <algorithm>
#include <array>
#include <ctime>
#include <memory>
#include <utility>

#include "core/base/engine_error.h"
#include "core/base/number_text.h"
#include "core/data/data_set_version.h"
#include "core/data/measurement_format.h"
#include "core/data/monte_carlo_matrix.h"
#include "core/data/percentile_table.h"
#include "core/data/population.h"
#include "core/design/design_results.h"
#include "core/settings/settings.h"
#include "core/study/dimension_results.h"

namespace quendalrix {

namespace {

// Hands the model's reports to the study's sink, with the step they belong to, and answers the stop token.
class StudyProgress : public MonteCarloProgress {
 public:
  StudyProgress(const DesignProgressSink& sink, std::stop_token stop) : sink_(sink), stop_(std::move(stop)) {}

  // Has to be called before a step's first Report. The figures pointer is kept, not copied, so it
  // must stay valid until the next At.
  void At(DesignProgress::Step step, bool smallest, const MonteCarloResult* figures) {
    step_ = step;
    smallest_ = smallest;
    figures_ = figures;
  }
  // Copies the current figures into the message, so the sink may keep them while the run goes on
  // changing its own. The result is true when the run should stop, and it is read after the sink
  // returns, so a stop requested during the call counts at once.
  bool Report(int percent) override {
    if (sink_) {
      DesignProgress progress;
      progress.step = step_;
      progress.smallest = smallest_;
      progress.percent = percent;
      if (figures_ != nullptr) progress.figures = *figures_;
      sink_(progress);
    }
    return stop_.stop_requested();
  }
  bool StopRequested() const { return stop_.stop_requested(); }

 private:
  // Held by reference: the sink must outlive this object.
  const DesignProgressSink& sink_;
  std::stop_token stop_;
  DesignProgress::Step step_ = DesignProgress::Step::Run;
  bool smallest_ = false;
  const MonteCarloResult* figures_ = nullptr;
};

const char* UserName(bool smallest) { return smallest ? "Smallest User" : "Largest User"; }

// The messages of a side check on one line: "a; b".
std::string OneLine(std::string messages) {
  // Line breaks become separators first, then a trailing one is cut: "a\r\nb\r\n" becomes "a; b; "
  // and then "a; b".
  for (std::size_t at; (at = messages.find("\r\n")) != std::string::npos;) messages.replace(at, 2, "; ");
  if (messages.size() >= 2 && messages.compare(messages.size() - 2, 2, "; ") == 0)
    messages.resize(messages.size() - 2);
  return messages;
}

// One model per correlation table, all from the same seed: with one table for both Users the generator
// runs on from one side to the next, as a single model's would.
class Models {
 public:
  Models(const DesignRequest& request, std::int32_t seed) : request_(request), seed_(seed) {}

  // Returns the same model for the same table name, which keeps one generator running across sides
  // and steps. A second model for a table would start again from the seed and repeat its random
  // numbers.
  MonteCarloModel& For(const std::string& table) {
    for (auto& [name, model] : models_) {
      if (name == table) return *model;
    }
    auto model = std::make_unique<MonteCarloModel>(table, request_.systemFolder, request_.parameters, seed_);
    // A thread count of 0 leaves the model at its own default.
    if (request_.threads != 0) model->SetThreads(request_.threads);
    models_.emplace_back(table, std::move(model));
    return *models_.back().second;
  }

 private:
  const DesignRequest& request_;
  std::int32_t seed_;
  // Models sit behind pointers because Study and its helpers keep references to them while later
  // calls to For may grow the vector and move its elements.
  std::vector<std::pair<std::string, std::unique_ptr<MonteCarloModel>>> models_;
};

// One measured group of a User's mix: its share (any positive weight) and its correlation table.
struct MixturePart {
  const Population* group = nullptr;
  double weight = 1.0;
  std::string table;
};

// A composite User is the mix of its constituents, each with its own table; a measured one is itself.
std::vector<MixturePart> MixtureOf(const Population& group, const std::string& ownTable) {
  // Weights are the raw proportions here, not scaled to 1; a caller that needs shares of a whole
  // scales them itself. The table passed in is used for a measured group, while constituents take
  // their own default tables.
  std::vector<MixturePart> parts;
  if (const MultiplePopulation* composite = AsComposite(group); composite != nullptr) {
    for (const MultiPop& constituent : composite->Constituents()) {
      // A constituent without a share would add nothing to the weighted sum, yet its table would
      // still have to be read and could fail the design.
      if (constituent.proportion <= 0) continue;
      const Population& measured = constituent.Group();
      parts.push_back(
          {&measured, static_cast<double>(constituent.proportion), DefaultCorrelationFile(measured)});
    }
    // With this throw the result is never empty, so Study can use an empty mixture to mean a
    // measured group.
    if (parts.empty()) throw EngineError(group.name + " has no constituent with a share of the group");
    return parts;
  }
  parts.push_back({&group, 1.0, ownTable});
  return parts;
}

// The correlation matrix of the dimensions (k x k, row-major) by one table; EngineError naming the table
// and the pair it lacks.
std::vector<double> CorrelationMatrix(MonteCarloModel& model, const std::string& table,
                                      const std::vector<const Measurement*>& dimensions) {
  const std::size_t k = dimensions.size();
  // Filling with 1.0 sets the diagonal, which the loop then skips; a dimension's correlation with
  // itself is not looked up.
  std::vector<double> matrix(k * k, 1.0);
  for (std::size_t i = 0; i < k; ++i) {
    for (std::size_t j = 0; j < k; ++j) {
      if (i == j) continue;
      double r = 0.0;
      if (!model.Coefficient(dimensions[i]->name, dimensions[j]->name, r)) {
        throw EngineError("the correlation table " + table + " has no coefficient of " + dimensions[i]->name +
                          " and " + dimensions[j]->name);
      }
      matrix[i * k + j] = r;
    }
  }
  return matrix;
}

// The mix's parts as the box takes them, each with its matrix over the limits' dimensions.
std::vector<AccommodationGroup> BoxGroups(Models& models, const std::vector<MixturePart>& parts,
                                          const std::vector<DesignLimit>& limits) {
  // Rows and columns follow the order of the limits, so the matrices and the limits must be passed
  // on together and neither reordered alone.
  std::vector<const Measurement*> dimensions;
  for (const DesignLimit& limit : limits) dimensions.push_back(limit.dimension);
  std::vector<AccommodationGroup> groups;
  for (const MixturePart& part : parts)
    groups.push_back(
        {part.group, part.weight, CorrelationMatrix(models.For(part.table), part.table, dimensions)});
  return groups;
}

// A User's measurement at a percentile (the FROM figure); EngineError when its group has no data.
float UserValue(const Population& group, const Measurement& dimension, float percentile) {
  const std::optional<float> value =
      GroupValueAtPercentile(group, dimension, percentile, ToleranceMode::Graded);
  if (!value) throw EngineError(group.name + " " + group.age + " has no data for " + dimension.name);
  return *value;
}

// The share of a composite User inside its side's limits (all at or below them for the Largest User, all at
// or above for the Smallest): the limits are the composite's measurements at their percentiles, and the
// share is the weighted sum of each constituent's box probability.
SideShareFigure MixtureSideShare(Models& models, const Population& group,
                                 const std::vector<MixturePart>& parts,
                                 const std::vector<MonteCarloDimension>& dimensions, bool smallest) {
  std::vector<DesignLimit> limits;
  for (const MonteCarloDimension& dimension : dimensions) {
    // One bound is set and the other stays empty, so the box is open on the side this User does
    // not limit.
    DesignLimit limit;
    limit.dimension = dimension.measurement;
    // Read from the composite group, not from the constituents: every constituent is measured
    // against the same limit.
    const float value = UserValue(group, *dimension.measurement, dimension.percentile);
    (smallest ? limit.lower : limit.upper) = value;
    limits.push_back(limit);
  }
  const BoxAccommodation box = ComputeBoxAccommodation(limits, BoxGroups(models, parts, limits));
  // The last field says whether the figure was sampled; a box probability is not.
  return {box.mix.share, box.mix.error, false};
}

}  // namespace

DesignSideRequest DesignSideOf(const Settings& settings, bool infant, bool smallest) {
  DesignSideRequest side;
  // A side without a group keeps an empty table name, and Study refuses it if it is calculated.
  side.group = (smallest ? settings.SmallestSide(infant) : settings.LargestSide(infant)).population;
  // Each User's dimensions correlate as in its own group: the women's side of a design by the women's table.
  if (side.group != nullptr) side.table = DefaultCorrelationFile(*side.group);
  return side;
}

// Without a dimension just the User's part is left, with its leading space.
std::string DesignBoxLimit::Name() const {
  return (dimension != nullptr ? dimension->name : std::string()) +
         (upper ? " (Largest User)" : " (Smallest User)");
}

namespace {
std::string Percent(double share) { return FixedText(share, 1) + " %"; }
}  // namespace

std::string DesignBoxReport::SharesText() const {
  std::string text;
  for (const Share& share : groups)
    text += (text.empty() ? "" : "; ") + share.group + " " + Percent(share.share);
  // With a single group the mix would repeat that group's figure, so it is left off.
  if (groups.size() > 1) text += "; mix " + Percent(mix.share);
  return text;
}

std::string DesignBoxReport::LeftOutText() const {
  std::string text = Percent(byOneLimit) + " by one limit, " + Percent(byTwoOrMore) + " by two or more";
  // Pairs that leave out (next to) nobody are not worth a word.
  bool first = true;
  for (std::size_t i = 0; i < pairs.size(); ++i) {
    // Shares are printed with one decimal, so a pair at 0.04 would read as 0.0 %.
    if (pairs[i].share < 0.05) continue;
    // The exchange gives the first pair printed the heading and later ones a comma, even when
    // earlier pairs were skipped.
    text += (std::exchange(first, false) ? "; most together: " : ", ") + pairs[i].first + " with " +
            pairs[i].second + " " + Percent(pairs[i].share);
  }
  return text;
}

std::string DesignBoxReport::RelaxGainsText() const {
  std::string text;
  for (const DesignBoxLimit& limit : limits) {
    // A limit at the end of the percentile ladder has no step to gain from. If that holds for all
    // of them the text is empty, and Lines drops its line.
    if (!limit.relaxedPercentile) continue;
    text += (text.empty() ? "" : "; ") + limit.Name() + " " + FormatPercentile(limit.percentile) + " to " +
            FormatPercentile(static_cast<float>(*limit.relaxedPercentile)) + ": +" +
            FixedText(limit.gain, 1) + " +/- " + FixedText(limit.gainError, 3) + " points";
  }
  return text;
}

std::vector<std::string> DesignBoxReport::Lines() const {
  std::vector<std::string> lines = {"Box accommodation: " + SharesText(), "Left out: " + LeftOutText()};
  if (const std::string gains = RelaxGainsText(); !gains.empty()) lines.push_back("Relax gain: " + gains);
  lines.push_back("Summary: " + summaryText);
  return lines;
}

std::string DesignReport::MethodsText() const {
  // A null pointer stands for a side without a run, which includes a side of one dimension.
  return DesignMethodsText(smallest.run ? &*smallest.run : nullptr, largest.run ? &*largest.run : nullptr);
}

std::vector<std::string> DesignReport::TraceNotes() const {
  std::vector<std::string> notes;
  if (mixed) {
    for (const auto& [user, side] :
         {std::pair{"Smallest User: ", &smallest}, std::pair{"Largest User: ", &largest}}) {
      notes.push_back(user + side->group + ", correlation table: " + side->TableName());
    }
  }
  // Exact figures do not depend on the seed, so it is named just for a sampled design.
  if (sampled) notes.push_back("Seed: " + std::to_string(seed));
  notes.push_back(dataSetNote);
  return notes;
}

std::string DesignReport::TraceLine() const {
  std::string line;
  if (!mixed) {
    // Unmixed Users share one table, or one side alone is calculated. The Largest User's is named
    // unless the Smallest is the one calculated; when neither is, it is still the Largest's. Mixed
    // Users get their tables from TraceNotes instead.
    const DesignSideReport& named = largest.calculated || !smallest.calculated ? largest : smallest;
    line = "Correlation table: " + named.TableName();
  }
  for (const std::string& note : TraceNotes()) line += (line.empty() ? "" : "; ") + note;
  return line;
}

DesignReport BlankDesignReport(const DesignRequest& request) {
  DesignReport report;
  // The seed is settled once and kept in the report. Study builds its models from this value and
  // not from the request, so the seed shown is the one that was used, even when the clock supplied
  // it.
  report.seed = request.seed.value_or(static_cast<std::int32_t>(std::time(nullptr)));
  report.dataSetVersion = ReadDataSetVersion(request.systemFolder);
  report.dataSetNote = DataSetNote(request.systemFolder);
  for (const auto& [side, out] :
       {std::pair{&request.smallest, &report.smallest}, std::pair{&request.largest, &report.largest}}) {
    out->calculated = side->calculate && !side->dimensions.empty();
    // This copy is what a search writes its percentiles into and what later steps read; the
    // request keeps its Auto marks.
    out->dimensions = side->dimensions;
    // Noted before any search, because afterwards the Auto marks in the report's dimensions have
    // been replaced by percentiles.
    for (const MonteCarloDimension& dimension : side->dimensions)
      out->searched.push_back(side->search && dimension.IsAuto());
    out->group = GroupText(side->group);
    out->table = side->table;
    if (!side->table.empty()) out->tableDescription = DescriptionOfTable(request.systemFolder, side->table);
  }
  // The record and the trace name the Largest User's group and table; a Smallest User of another group
  // (or table) is named on its own.
  report.mixed = report.smallest.calculated && (request.smallest.group != request.largest.group ||
                                                request.smallest.table != request.largest.table);
  return report;
}

namespace {

// A User whose figures are done, as the box takes it.
struct BoxUser {
  const Population* group = nullptr;
  std::string table;
  // Points at the report's dimensions, which hold searched percentiles, not at the request's.
  const std::vector<MonteCarloDimension>* dimensions = nullptr;
  bool smallest = false;
};

// The design's box in real units: for each dimension the Smallest User's measurement at its percentile and
// the Largest User's at its; the share of each group involved (the Users' groups, or a composite's
// constituents) and of their mix (the Users in equal shares, a composite by its own proportions) inside
// every limit; who is left out; what relaxing each limit one step buys. EngineError naming what stops it.
DesignBoxReport DesignBox(Models& models, const std::vector<BoxUser>& users) {
  std::vector<DesignLimit> limits;
  std::vector<DesignBoxLimit> named;
  // Finds a dimension's limit by pointer, or adds an open one. A dimension used by both Users thus
  // becomes one limit with a lower and an upper bound. The reference is good until the next
  // addition.
  const auto limitOf = [&limits](const Measurement* dimension) -> DesignLimit& {
    for (DesignLimit& limit : limits) {
      if (limit.dimension == dimension) return limit;
    }
    limits.push_back({dimension, std::nullopt, std::nullopt});
    return limits.back();
  };
  std::vector<MixturePart> parts;
  for (const BoxUser& user : users) {
    for (const MonteCarloDimension& dimension : *user.dimensions) {
      const float value = UserValue(*user.group, *dimension.measurement, dimension.percentile);
      (user.smallest ? limitOf(dimension.measurement).lower : limitOf(dimension.measurement).upper) = value;
    }
    const std::vector<MixturePart> own = MixtureOf(*user.group, user.table);
    // Scales a User's weights to 1 and then by the number of Users. With two Users, a composite of
    // proportions 3 and 1 gives 0.375 and 0.125, and a measured group gives 0.5, which adds up to
    // 1.
    double total = 0.0;
    for (const MixturePart& part : own) total += part.weight;
    for (const MixturePart& part : own) {
      const double weight = part.weight / total / static_cast<double>(users.size());
      auto same = std::find_if(parts.begin(), parts.end(),
                               [&part](const MixturePart& p) { return p.group == part.group; });
      if (same != parts.end()) {
        // A group that occurs in both Users is entered once with its weights added: 0.375 as a
        // constituent and 0.5 as the other User make 0.875. It keeps the table it was first
        // entered with.
        same->weight += weight;
      } else {
        parts.push_back({part.group, weight, part.table});
      }
    }
  }
  // Counts distinct dimensions of both Users together, so two sides of three different dimensions
  // each make six and are refused, though each side alone would fit.
  if (limits.size() > kMaxMonteCarloDimensions)
    throw EngineError("the design's box takes at most five dimensions, not " + std::to_string(limits.size()));
  // Applies where both bounds are set; equal bounds pass. Crossed ones would leave no room between
  // them.
  for (const DesignLimit& limit : limits) {
    if (limit.lower && limit.upper && *limit.lower > *limit.upper)
      throw EngineError("the Smallest User's limit of " + limit.dimension->name +
                        " lies above the Largest User's");
  }
  const std::vector<AccommodationGroup> groups = BoxGroups(models, parts, limits);
  const BoxAccommodation box = ComputeBoxAccommodation(limits, groups);

  DesignBoxReport report;
  std::vector<RelaxGain> gains;
  for (std::size_t i = 0; i < limits.size(); ++i) {
    for (const BoxUser& user : users) {
      for (const MonteCarloDimension& dimension : *user.dimensions) {
        if (dimension.measurement != limits[i].dimension) continue;
        DesignBoxLimit limit;
        limit.dimension = dimension.measurement;
        limit.upper = !user.smallest;
        limit.percentile = dimension.percentile;
        // The first loop set this bound from the same User and dimension, so it holds a value.
        limit.value = *(user.smallest ? limits[i].lower : limits[i].upper);
        limit.relaxedPercentile = RelaxedPercentile(dimension.percentile, limit.upper);
        if (limit.relaxedPercentile) {
          // The relaxed limit is read from the same User's group as the original one, so the gain
          // reflects the percentile step alone.
          const float relaxed =
              UserValue(*user.group, *dimension.measurement, static_cast<float>(*limit.relaxedPercentile));
          // The unrelaxed box is passed in as the base the gain is measured from.
          RelaxGain gain = ComputeRelaxGain(limits, groups, {i, limit.upper}, relaxed, box);
          // The calculation was given a measurement, not a percentile, so the percentile is filled
          // in here for the summary text.
          gain.relaxedPercentile = *limit.relaxedPercentile;
          limit.gain = gain.gain;
          limit.gainError = gain.error;
          gains.push_back(gain);
        }
        report.limits.push_back(limit);
      }
    }
  }
  std::sort(report.limits.begin(), report.limits.end(),
            [&limits](const DesignBoxLimit& a, const DesignBoxLimit& b) {
              const auto at = [&limits](const DesignBoxLimit& l) {
                return std::find_if(limits.begin(), limits.end(),
                                    [&l](const DesignLimit& d) { return d.dimension == l.dimension; }) -
                       limits.begin();
              };
              // Orders by the dimension's place in the limits, then lower before upper. For equal
              // limits both comparisons give false, as the sort requires.
              return at(a) != at(b) ? at(a) < at(b) : !a.upper && b.upper;
            });
  std::vector<std::string> names;
  // The box's groups come in the order of the parts they were built from, so one index serves
  // both, and the names as well.
  for (std::size_t g = 0; g < box.groups.size(); ++g) {
    names.push_back(GroupText(parts[g].group));
    report.groups.push_back({names.back(), parts[g].weight, box.groups[g].share, box.groups[g].error});
  }
  report.mix = {"mix", 1.0, box.mix.share, box.mix.error};
  report.byOneLimit = box.mix.leftOut.byOneLimit;
  report.byTwoOrMore = box.mix.leftOut.byTwoOrMore;
  // Builds a limit just to take its Name, so pairs are worded exactly as the limits are.
  const auto nameOf = [&limits](const LimitRef& ref) {
    DesignBoxLimit limit;
    limit.dimension = limits[ref.dimension].dimension;
    limit.upper = ref.upper;
    return limit.Name();
  };
  for (const LeftOut::Pair& pair : box.mix.leftOut.pairs)
    report.pairs.push_back({nameOf(pair.first), nameOf(pair.second), pair.share});
  report.summaryText = AccommodationSummaryText(box, limits, names, gains);

  for (const DesignLimit& limit : limits) report.dimensions.push_back(limit.dimension);
  if (limits.size() >= kFewestCaseDimensions) {
    // Reuses the matrices already built for the box, whose row order matches the report's
    // dimensions.
    for (std::size_t g = 0; g < groups.size(); ++g) {
      BoundaryCaseRequest cases;
      cases.group = groups[g].group;
      cases.dimensions = report.dimensions;
      cases.correlation = groups[g].correlation;
      report.cases.push_back({names[g], ComputeBoundaryCases(cases)});
    }
  }
  return report;
}

StudyOutcome<DesignReport> Study(const DesignRequest& request, const DesignProgressSink& sink,
                                 std::stop_token stop) {
  DesignReport report = BlankDesignReport(request);

  // Ties a side's request to the part of the report it fills. The model is owned by the cache.
  struct Side {
    const DesignSideRequest& request;
    DesignSideReport& report;
    bool smallest;
    MonteCarloModel* model = nullptr;
    // A composite User's constituents: its figures are their mixture's.
    std::vector<MixturePart> mixture;
  };
  std::array<Side, 2> sides = {Side{request.smallest, report.smallest, true, nullptr, {}},
                               Side{request.largest, report.largest, false, nullptr, {}}};
  Side& small = sides[0];
  Side& large = sides[1];
  if (!small.report.calculated && !large.report.calculated) {
    return StudyError{StudyError::Kind::Request,
                      "A design needs a dimension of the Smallest or the Largest User"};
  }

  // Everything that would stop the calculation half-way is checked before it starts.
  Models models(request, report.seed);
  for (Side& side : sides) {
    if (!side.report.calculated) continue;
    // Comes first because later steps dereference the group.
    if (side.request.group == nullptr) {
      return StudyError{StudyError::Kind::Group,
                        std::string("The ") + UserName(side.smallest) + " has no User Group"};
    }
    if (side.request.table.empty()) {
      return StudyError{StudyError::Kind::Group,
                        "The Largest User has no User Group, whose correlation table the design takes"};
    }
    for (const MonteCarloDimension& dimension : side.request.dimensions) {
      if (dimension.measurement == nullptr)
        return StudyError{StudyError::Kind::Request, "Unselected dimension accessed"};
    }
    const DesignSideCheck check =
        CheckDesignSide(side.request.dimensions, side.request.search, side.request.target, side.smallest);
    // A target that cannot be reached is told apart from a malformed request, so a front end can
    // treat the two differently.
    if (!check.valid) {
      return StudyError{check.unachievable ? StudyError::Kind::Unachievable : StudyError::Kind::Request,
                        OneLine(check.messages)};
    }
    side.model = &models.For(side.request.table);
    try {
      // Called for its effect: a table that cannot be read is reported here as a table error,
      // before any long calculation starts.
      side.model->Table();
    } catch (const EngineError& error) {
      return StudyError{StudyError::Kind::Table, error.what()};
    }
    if (AsComposite(*side.request.group) != nullptr) {
      try {
        side.mixture = MixtureOf(*side.request.group, side.request.table);
        // The constituents' tables are tried now too, since the box probabilities will need them.
        for (const MixturePart& part : side.mixture) models.For(part.table).Table();
      } catch (const EngineError& error) {
        return StudyError{StudyError::Kind::Table, error.what()};
      }
    }
    // With a shared table the Smallest User's pass has already collected these notices, and they
    // would appear twice.
    if (&side == &large && small.model == side.model) continue;
    for (Notice& notice : side.model->TableNotices()) report.notices.push_back(notice);
  }
  // A single dimension is its own percentile and a composite goes through the box, so neither
  // draws samples in its design run.
  for (const Side& side : sides) {
    if (side.report.calculated && side.request.dimensions.size() >= 2 && side.mixture.empty() &&
        request.parameters.method == DesignMethod::MonteCarlo)
      report.sampled = true;
  }

  StudyProgress progress(sink, std::move(stop));
  // With a shared model the generator runs on from side to side, so swapping the Users here or in
  // the run below would change sampled figures for the same seed.
  for (Side* side : {&small, &large}) {
    if (!side->report.calculated || !side->request.search) continue;
    MonteCarloResult result;
    float achieved = 0.0f;
    progress.At(DesignProgress::Step::Search, side->smallest, &result);
    try {
      // The percentiles found are written straight into the report's dimensions. A false return
      // means stopped; failures arrive as exceptions.
      if (!side->model->AutoSearch(progress, side->report.dimensions, side->request.target, achieved, result,
                                   side->smallest)) {
        report.stopped = true;
        return report;
      }
    } catch (const EngineError& error) {
      return StudyError{StudyError::Kind::Search, error.what()};
    }
    side->report.search = result;
  }
  if (!request.designRun) return report;

  for (Side* side : {&large, &small}) {
    if (!side->report.calculated) continue;
    const std::vector<MonteCarloDimension>& dimensions = side->report.dimensions;
    // The people percentile of a single limit is the dimension's percentile: one limit at the 95th
    // gives 95. Nothing is run, so the run stays empty.
    if (dimensions.size() == 1) {
      side->report.percentile = dimensions.front().percentile;
      side->report.done = true;
      continue;
    }
    MonteCarloResult result;
    progress.At(DesignProgress::Step::Run, side->smallest, &result);
    if (!side->mixture.empty()) {
      // The box probability does not report progress itself, so the stop request is checked before
      // it begins.
      if (progress.Report(0)) {
        report.stopped = true;
        return report;
      }
      const SideShareFigure inside =
          MixtureSideShare(models, *side->request.group, side->mixture, dimensions, side->smallest);
      result.method = DesignMethod::Exact;
      result.mixtureGroups = static_cast<int>(side->mixture.size());
      // The Smallest User's figure is the share its limits leave out: with 93.2 % inside, the
      // Lower Design Percentile is 6.8. The limit effects below turn it back.
      result.percentile = side->smallest ? 100.0 - inside.share : inside.share;
      result.standardError = inside.error;
      // The answer is ignored because the figure is already computed and worth keeping; a stop is
      // noticed at the next report.
      progress.Report(100);
    } else if (!side->model->Run(progress, dimensions, result, side->smallest)) {
      // A false return covers both cases, and the failure text tells them apart: with text the
      // calculation failed, without it the run was stopped.
      if (!side->model->FailureText().empty())
        return StudyError{StudyError::Kind::Calculation, side->model->FailureText()};
      report.stopped = true;
      return report;
    }
    side->report.percentile = result.percentile;
    side->report.run = result;
    side->report.done = true;
  }
  if (small.report.done && large.report.done)
    report.accommodated = Accommodated(large.report.percentile, small.report.percentile);
  if (request.box) {
    // Every calculated side is done by now and at least one was calculated, so the list is not
    // empty and the weights can be divided by its size.
    std::vector<BoxUser> users;
    for (const Side* side : {&small, &large}) {
      if (side->report.done)
        users.push_back({side->request.group, side->request.table, &side->report.dimensions, side->smallest});
    }
    // Caught here because the handler in RunDesignStudy would replace the whole report with an
    // error.
    try {
      report.box = DesignBox(models, users);
    } catch (const EngineError& error) {
      // The design figures stand without the box; the note says why it is missing.
      report.boxNote = error.what();
    }
  }
  if (!request.limitEffects) return report;

  for (Side* side : {&large, &small}) {
    if (!side->report.done) continue;
    const std::optional<MonteCarloResult>& run = side->report.run;
    // Converts the design figure to a share inside the limits: a Lower percentile of 6.8 becomes
    // 93.2. A side of one dimension has no run, so it counts as unsampled with no error.
    const SideShareFigure inside{side->smallest ? 100.0 - side->report.percentile : side->report.percentile,
                                 run ? run->standardError : 0.0,
                                 run && run->method == DesignMethod::MonteCarlo};
    progress.At(DesignProgress::Step::LimitEffects, side->smallest, run ? &*run : nullptr);
    SideShare share = ModelSideShare(*side->model, progress, side->smallest);
    if (!side->mixture.empty()) {
      // A composite's shares must come from its constituents, as its design figure did; taking
      // them from the side's single model would compare figures made in two ways.
      share = [&models, &progress,
               side](const std::vector<MonteCarloDimension>& dimensions) -> std::optional<SideShareFigure> {
        // An empty answer passes the stop request up through the effects calculation, which then
        // yields nothing.
        if (progress.Report(0)) return std::nullopt;
        return MixtureSideShare(models, *side->request.group, side->mixture, dimensions, side->smallest);
      };
    }
    const auto effects = LimitEffects(side->report.dimensions, side->smallest, inside, share);
    if (!effects) {
      // An empty result is read as after a run: a failure text means an error, otherwise the study
      // was stopped and keeps its design figures and box.
      if (!side->model->FailureText().empty())
        return StudyError{StudyError::Kind::Calculation, side->model->FailureText()};
      report.stopped = true;
      return report;
    }
    side->report.effects = *effects;
    side->report.effectsDone = true;
  }
  return report;
}

}  // namespace

StudyOutcome<DesignReport> RunDesignStudy(const DesignRequest& request, const DesignProgressSink& sink,
                                          std::stop_token stop) {
  try {
    // Turns an EngineError into a result; exceptions of other types pass through to the caller.
    return Study(request, sink, std::move(stop));
  } catch (const EngineError& error) {
    // Whatever the engine refuses on the way ends the study with its reason, never the program.
    return StudyError{StudyError::Kind::Calculation, error.what()};
  }
}

}  // namespace quendalrix

#include "core/study/design_study.h"

#include <array>
#include <ctime>
#include <memory>

#include "core/base/engine_error.h"
#include "core/data/data_set_version.h"
#include "core/data/monte_carlo_matrix.h"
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

  void At(DesignProgress::Step step, bool smallest, const MonteCarloResult* figures) {
    step_ = step;
    smallest_ = smallest;
    figures_ = figures;
  }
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
  const DesignProgressSink& sink_;
  std::stop_token stop_;
  DesignProgress::Step step_ = DesignProgress::Step::Run;
  bool smallest_ = false;
  const MonteCarloResult* figures_ = nullptr;
};

const char* UserName(bool smallest) { return smallest ? "Smallest User" : "Largest User"; }

// The messages of a side check on one line: "a; b".
std::string OneLine(std::string messages) {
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

  MonteCarloModel& For(const std::string& table) {
    for (auto& [name, model] : models_) {
      if (name == table) return *model;
    }
    auto model = std::make_unique<MonteCarloModel>(table, request_.systemFolder, request_.parameters, seed_);
    if (request_.threads != 0) model->SetThreads(request_.threads);
    models_.emplace_back(table, std::move(model));
    return *models_.back().second;
  }

 private:
  const DesignRequest& request_;
  std::int32_t seed_;
  std::vector<std::pair<std::string, std::unique_ptr<MonteCarloModel>>> models_;
};

}  // namespace

DesignSideRequest DesignSideOf(const Settings& settings, bool infant, bool smallest) {
  DesignSideRequest side;
  side.group = (smallest ? settings.SmallestSide(infant) : settings.LargestSide(infant)).population;
  // Both Users' dimensions correlate by the Largest User's group's table, so that a design's figures
  // stay what they have always been; the request could take a table per side.
  if (const Population* largest = settings.LargestSide(infant).population; largest != nullptr)
    side.table = DefaultCorrelationFile(*largest);
  return side;
}

std::string DesignReport::MethodsText() const {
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
  if (sampled) notes.push_back("Seed: " + std::to_string(seed));
  notes.push_back(dataSetNote);
  return notes;
}

std::string DesignReport::TraceLine() const {
  std::string line;
  if (!mixed) {
    const DesignSideReport& named = largest.calculated || !smallest.calculated ? largest : smallest;
    line = "Correlation table: " + named.TableName();
  }
  for (const std::string& note : TraceNotes()) line += (line.empty() ? "" : "; ") + note;
  return line;
}

DesignReport BlankDesignReport(const DesignRequest& request) {
  DesignReport report;
  report.seed = request.seed.value_or(static_cast<std::int32_t>(std::time(nullptr)));
  report.dataSetVersion = ReadDataSetVersion(request.systemFolder);
  report.dataSetNote = DataSetNote(request.systemFolder);
  for (const auto& [side, out] :
       {std::pair{&request.smallest, &report.smallest}, std::pair{&request.largest, &report.largest}}) {
    out->calculated = side->calculate && !side->dimensions.empty();
    out->dimensions = side->dimensions;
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

StudyOutcome<DesignReport> Study(const DesignRequest& request, const DesignProgressSink& sink,
                                 std::stop_token stop) {
  DesignReport report = BlankDesignReport(request);

  struct Side {
    const DesignSideRequest& request;
    DesignSideReport& report;
    bool smallest;
    MonteCarloModel* model = nullptr;
  };
  std::array<Side, 2> sides = {Side{request.smallest, report.smallest, true},
                               Side{request.largest, report.largest, false}};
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
    if (!check.valid) {
      return StudyError{check.unachievable ? StudyError::Kind::Unachievable : StudyError::Kind::Request,
                        OneLine(check.messages)};
    }
    side.model = &models.For(side.request.table);
    try {
      side.model->Table();
    } catch (const EngineError& error) {
      return StudyError{StudyError::Kind::Table, error.what()};
    }
    if (&side == &large && small.model == side.model) continue;
    for (Notice& notice : side.model->TableNotices()) report.notices.push_back(notice);
  }
  for (const Side& side : sides) {
    if (side.report.calculated && side.request.dimensions.size() >= 2 &&
        request.parameters.method == DesignMethod::MonteCarlo)
      report.sampled = true;
  }

  StudyProgress progress(sink, std::move(stop));
  for (Side* side : {&small, &large}) {
    if (!side->report.calculated || !side->request.search) continue;
    MonteCarloResult result;
    float achieved = 0.0f;
    progress.At(DesignProgress::Step::Search, side->smallest, &result);
    try {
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
    if (dimensions.size() == 1) {
      side->report.percentile = dimensions.front().percentile;
      side->report.done = true;
      continue;
    }
    MonteCarloResult result;
    progress.At(DesignProgress::Step::Run, side->smallest, &result);
    if (!side->model->Run(progress, dimensions, result, side->smallest)) {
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
  if (!request.limitEffects) return report;

  for (Side* side : {&large, &small}) {
    if (!side->report.done) continue;
    const std::optional<MonteCarloResult>& run = side->report.run;
    const SideShareFigure inside{side->smallest ? 100.0 - side->report.percentile : side->report.percentile,
                                 run ? run->standardError : 0.0,
                                 run && run->method == DesignMethod::MonteCarlo};
    progress.At(DesignProgress::Step::LimitEffects, side->smallest, run ? &*run : nullptr);
    const auto effects = LimitEffects(side->report.dimensions, side->smallest, inside,
                                      ModelSideShare(*side->model, progress, side->smallest));
    if (!effects) {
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
    return Study(request, sink, std::move(stop));
  } catch (const EngineError& error) {
    // Whatever the engine refuses on the way ends the study with its reason, never the program.
    return StudyError{StudyError::Kind::Calculation, error.what()};
  }
}

}  // namespace quendalrix

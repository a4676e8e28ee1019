#include "core/design/monte_carlo_model.h"

#include <algorithm>
#include <cmath>
#include <condition_variable>
#include <cstdio>
#include <ctime>
#include <deque>
#include <exception>
#include <limits>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <utility>

#include "core/base/engine_error.h"
#include "core/base/extended_real.h"
#include "core/base/notice.h"
#include "core/base/number_text.h"
#include "core/base/portable_math.h"
#include "core/data/measurement.h"
#include "core/data/monte_carlo_matrix.h"
#include "core/data/percentile_table.h"
#include "core/stats/box_probability.h"

namespace quendalrix {

namespace {

// The percentile-table code that takes the unskewed z of a row.
constexpr int kNormalColumn = 3;

// Points per chunk of a sample: the unit of work of the threads. Fixed, so that the figures do not depend
// on how many threads share the chunks.
constexpr std::uint32_t kChunkPoints = 4096;

// A coordinate uniform between -range and +range standard deviations.
inline double Coordinate(double uniform, std::int32_t twiceRange, std::int32_t range) {
  return uniform * twiceRange - range;
}

// Fixed-size loops are unrolled whatever the optimisation level: the point loop is the program's one long
// computation.
#define QUENDALRIX_UNROLL _Pragma("GCC unroll 32")

// The point loop with fixed bounds, in blocks: first the points and their quadratic forms, then their
// densities, then the sums. Keeping the calls of exp out of the extended-precision loops lets those keep
// their values in registers. The arithmetic is the Matrix products' own (each product term in extended
// precision, summed in increasing index order, stored as a double) and the sums take the weights in point
// order; adding 0.0 to the sum that a point does not belong to leaves that sum bit for bit unchanged.
template <int N>
void FixedPointLoop(std::uint32_t count, Xoshiro256& random, const double* inverse, const double* limits,
                    std::int32_t twiceRange, std::int32_t range, bool smallest, ExtendedReal& in,
                    ExtendedReal& out) {
  constexpr std::uint32_t kBlock = 256;
  // Read from memory at every use: otherwise the compiler keeps the inverse as hoisted 80-bit values,
  // and loading those costs more than a double operand does.
  volatile double inv[N * N];
  double lim[N];
  QUENDALRIX_UNROLL
  for (int k = 0; k < N * N; ++k) inv[k] = inverse[k];
  QUENDALRIX_UNROLL
  for (int k = 0; k < N; ++k) lim[k] = limits[k];
  double uniform[kBlock * N];
  double quadratic[kBlock];
  double share[kBlock];  // 1 inside the limits, 0 outside
  for (std::uint32_t done = 0; done < count; done += kBlock) {
    const std::uint32_t block = count - done < kBlock ? count - done : kBlock;
    const std::uint32_t draws = block * N;
    for (std::uint32_t d = 0; d < draws; ++d) uniform[d] = random.NextUniform();
    for (std::uint32_t b = 0; b < block; ++b) {
      double p[N];
      QUENDALRIX_UNROLL
      for (int i = 0; i < N; ++i) p[i] = Coordinate(uniform[b * N + i], twiceRange, range);
      // The sums start from their first term rather than from 0 + first term: the two differ at most in
      // the sign of a zero, and exp(-0.5 x q) is 1 for either zero.
      ExtendedReal q = 0.0;
      QUENDALRIX_UNROLL
      for (int j = 0; j < N; ++j) {
        ExtendedReal row = ExtendedReal(p[0]) * inv[j];
        QUENDALRIX_UNROLL
        for (int k = 1; k < N; ++k) row += ExtendedReal(p[k]) * inv[k * N + j];
        const ExtendedReal term = ExtendedReal(static_cast<double>(row)) * p[j];
        q = j == 0 ? term : q + term;
      }
      quadratic[b] = static_cast<double>(q);
      bool within = true;
      if (smallest) {
        QUENDALRIX_UNROLL
        for (int i = 0; i < N; ++i) within &= p[i] >= lim[i];
      } else {
        QUENDALRIX_UNROLL
        for (int i = 0; i < N; ++i) within &= p[i] <= lim[i];
      }
      share[b] = within ? 1.0 : 0.0;
    }
    for (std::uint32_t b = 0; b < block; ++b) quadratic[b] = portable::Exp(-0.5 * quadratic[b]);
    // w x 1 and w - w are exact, so each sum takes exactly the weights of its own points.
    for (std::uint32_t b = 0; b < block; ++b) {
      const double w = quadratic[b];
      const double wIn = w * share[b];
      in += wIn;
      out += w - wIn;
    }
  }
}

// "A", "A and B", "A, B and C".
std::string NameList(const std::vector<std::string>& names) {
  std::string text;
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (i > 0) text += i + 1 == names.size() ? " and " : ", ";
    text += names[i];
  }
  return text;
}

// The correlation tables of the process, keyed by their full paths. A table that failed to load is
// remembered with its reason, so that it is not read again on every query. Shared by the window thread
// and the calculations running on workers.
struct CachedTable {
  std::shared_ptr<const MonteCarloMatrix> table;
  std::string failure;
  std::vector<Notice> notices;
};

struct TableCache {
  std::mutex mutex;
  std::map<std::string, CachedTable> tables;
};

TableCache& Cache() {
  static TableCache cache;
  return cache;
}

CachedTable& LoadCached(const std::string& path) {
  TableCache& cache = Cache();
  CachedTable& entry = cache.tables[path];
  if (entry.table == nullptr && entry.failure.empty()) {
    try {
      entry.table = std::make_shared<MonteCarloMatrix>(path, &entry.notices);
    } catch (const EngineError& error) {
      // A NoticeError's text is its notice's: the reason travels with the run's failure.
      entry.failure = error.what();
    }
  }
  return entry;
}

std::string SearchFailedText(float percentile) {
  return "Search failed, unable to find a solution at " + FixedText(percentile, 2, 3) + ",\r\n ";
}

const std::string& NameOf(const MonteCarloDimension& dimension) {
  if (dimension.measurement == nullptr) throw EngineError("Unselected dimension accessed");
  return dimension.measurement->name;
}

}  // namespace

int ProgressValue(std::int32_t i, std::int32_t minimumSamples, double standardError, float consistency) {
  const long long m = minimumSamples;
  double p = i < m ? static_cast<double>(((static_cast<long long>(i) * 100) / m) * 2 / 3) : 66.0;
  if (i > m / 2) {
    double a = standardError - consistency;
    if (a < 0.0) a = 0.0;
    double b = (1.0 - std::sqrt(a / consistency)) * 33.0;
    if (!(b >= 0.0)) b = 0.0;  // also a consistency of 0
    p = p >= 66.0 ? p + b : p + b * p / 66.0;
  }
  if (p < 0.0) p = 0.0;
  if (p > 100.0) p = 100.0;
  return static_cast<int>(p);
}

namespace {

// All cores; one in the web page, whose WebAssembly has no threads (the figures are the same).
unsigned DefaultThreads() {
#ifdef __EMSCRIPTEN__
  return 1;
#else
  return std::max(1u, std::thread::hardware_concurrency());
#endif
}

}  // namespace

MonteCarloModel::MonteCarloModel(std::string tableFileName, std::string systemFolder,
                                 const MonteCarloParameters& parameters)
    : MonteCarloModel(std::move(tableFileName), std::move(systemFolder), parameters,
                      static_cast<std::int32_t>(std::time(nullptr))) {}

MonteCarloModel::MonteCarloModel(std::string tableFileName, std::string systemFolder,
                                 const MonteCarloParameters& parameters, std::int32_t seed)
    : tableFileName_(std::move(tableFileName)),
      systemFolder_(std::move(systemFolder)),
      parameters_(parameters),
      seed_(seed),
      random_(static_cast<std::uint64_t>(static_cast<std::uint32_t>(seed))),
      threads_(DefaultThreads()) {}

const MonteCarloMatrix& MonteCarloModel::Table() {
  // Asked of the cache every time, so that a released cache reads a changed file again; the model keeps
  // the table it was given alive while another thread releases the cache.
  const std::lock_guard lock(Cache().mutex);
  const CachedTable& entry = LoadCached(systemFolder_ + tableFileName_);
  if (entry.table == nullptr) throw EngineError(entry.failure);
  table_ = entry.table;
  return *table_;
}

std::vector<Notice> MonteCarloModel::TableNotices() {
  const std::lock_guard lock(Cache().mutex);
  return LoadCached(systemFolder_ + tableFileName_).notices;
}

void MonteCarloModel::ReleaseTable() {
  TableCache& cache = Cache();
  const std::lock_guard lock(cache.mutex);
  cache.tables.clear();
}

bool MonteCarloModel::Coefficient(const std::string& rowName, const std::string& columnName, double& value) {
  try {
    value = Table().Lookup(rowName, columnName);
    return true;
  } catch (const EngineError&) {
    return false;
  }
}

bool MonteCarloModel::HasCorrelations(const std::string& name) {
  try {
    return Table().HasUsableRow(name);
  } catch (const EngineError&) {
    return false;
  }
}

bool MonteCarloModel::CorrelatesWithAll(const std::vector<std::string>& names, const std::string& name) {
  return CorrelationProblem(names, name).empty();
}

std::string MonteCarloModel::PairText(const std::string& name, const std::string& other, double r) const {
  if (std::fabs(r) < kLeastCoefficient) {
    return "the correlation table " + tableFileName_ + " has no coefficient of " + name + " with " + other;
  }
  return "the coefficient of " + name + " with " + other + " in the correlation table " + tableFileName_ +
         " is " + GeneralText(r) + ", too close to " + (r > 0.0 ? "1" : "-1") +
         " (a design takes at most 0.999 either way)";
}

std::string MonteCarloModel::CorrelationProblem(const std::vector<std::string>& names,
                                                const std::string& name) {
  if (names.empty()) return "";
  try {
    Table();
  } catch (const EngineError& error) {
    return error.what();
  }
  for (const std::string& listed : names) {
    double r = 0.0;
    if (!Coefficient(name, listed, r)) r = 0.0;  // a name the table lacks: no coefficient
    if (!IsUsableCoefficient(r)) return PairText(name, listed, r);
  }
  return "";
}

void MonteCarloModel::ListDimensionNames(std::vector<std::string>& list) {
  try {
    Table().RowNames(list);
  } catch (const EngineError&) {
    // An unusable table has no names to offer.
  }
}

std::uint32_t MonteCarloModel::PointsPerSample(std::size_t dimensionCount) const {
  std::uint32_t points = parameters_.dataPointsPerSample;
  for (std::size_t k = 2; k < dimensionCount; ++k) {
    const float grown = static_cast<float>(points) * parameters_.sampleSizeFactor;
    // Kept within the counter's range; a factor from a damaged settings file must not wrap it.
    if (!(grown >= 0.0f)) {
      points = 0;
    } else if (grown >= 4294967295.0f) {
      points = 4294967295u;
    } else {
      points = static_cast<std::uint32_t>(grown);
    }
  }
  return points;
}

void MonteCarloModel::Prepare(const std::vector<MonteCarloDimension>& dimensions) {
  Table();  // a table that cannot be used fails the run with the reader's reason
  const auto n = static_cast<std::int32_t>(dimensions.size());
  dimensionCount_ = n;
  correlation_.assign(static_cast<std::size_t>(n) * n, 0.0);
  limits_.assign(static_cast<std::size_t>(n), 0.0);
  names_.clear();
  for (std::int32_t i = 0; i < n; ++i) {
    names_.push_back(NameOf(dimensions[i]));
    for (std::int32_t j = 0; j < n; ++j) {
      double value = 1.0;
      if (i != j) {
        if (!Coefficient(NameOf(dimensions[i]), NameOf(dimensions[j]), value)) {
          throw EngineError("Unable to create initial correlation matrix");
        }
        if (value > 0.999 && value < 1.001)
          throw EngineError("Cannot correlate dimensions that are identical");
        // Nearly opposite dimensions leave as little to integrate over as nearly identical ones.
        if (value < -kMostCoefficient && value >= -1.0)
          throw EngineError(PairText(NameOf(dimensions[i]), NameOf(dimensions[j]), value));
        // A value such as NaN or 5 is no correlation; its inverse would give figures without meaning.
        if (!(value >= -1.0 && value <= 1.0))
          throw EngineError("Unable to create initial correlation matrix");
      }
      correlation_[static_cast<std::size_t>(i) * n + j] = value;
    }
    limits_[i] = ZAtPercentile(dimensions[i].percentile, kNormalColumn, *dimensions[i].measurement, 0.0f);
  }
  // Coefficients that cannot belong together (from a table that is no correlation matrix) give negative
  // quadratic forms; nearly dependent ones give weights that crowd into a sliver of the box. Either way
  // the figures would have no meaning.
  const double least = SmallestEigenvalue(correlation_, static_cast<std::size_t>(n));
  if (!(least > 0.0)) {
    throw EngineError("The correlations of " + NameList(names_) +
                      " cannot belong together (their matrix is not positive definite): the correlation "
                      "table " +
                      tableFileName_ + " is damaged");
  }
  if (least < kLeastCorrelationEigenvalue) {
    const std::string figures = " (smallest eigenvalue " + GeneralText(least, 2) + ", below " +
                                GeneralText(kLeastCorrelationEigenvalue) + ")";
    throw EngineError("The correlations of " + NameList(names_) +
                      " nearly determine one of them from the others" + figures + ": leave one of them out");
  }
}

void MonteCarloModel::ReleaseWorkArrays() {
  correlation_.clear();
  correlation_.shrink_to_fit();
  limits_.clear();
  limits_.shrink_to_fit();
}

MonteCarloModel::Sums MonteCarloModel::DrawChunk(std::uint32_t count, Xoshiro256 random,
                                                 bool smallest) const {
  if (pointLoop_ == PointLoop::Straightforward) return DrawChunkStraightforward(count, random, smallest);
  const double* inv = inverse_.Elements();
  const double* lim = limits_.data();
  Sums sums;
  switch (dimensionCount_) {
    case 1:
      FixedPointLoop<1>(count, random, inv, lim, twiceRange_, range_, smallest, sums.in, sums.out);
      break;
    case 2:
      FixedPointLoop<2>(count, random, inv, lim, twiceRange_, range_, smallest, sums.in, sums.out);
      break;
    case 3:
      FixedPointLoop<3>(count, random, inv, lim, twiceRange_, range_, smallest, sums.in, sums.out);
      break;
    case 4:
      FixedPointLoop<4>(count, random, inv, lim, twiceRange_, range_, smallest, sums.in, sums.out);
      break;
    case 5:
      FixedPointLoop<5>(count, random, inv, lim, twiceRange_, range_, smallest, sums.in, sums.out);
      break;
    default:
      throw EngineError("Too many dimensions");
  }
  return sums;
}

MonteCarloModel::Sums MonteCarloModel::DrawChunkStraightforward(std::uint32_t count, Xoshiro256 random,
                                                                bool smallest) const {
  const std::int32_t n = dimensionCount_;
  std::vector<double> point(static_cast<std::size_t>(n));
  Sums sums;
  for (std::uint32_t c = 0; c < count; ++c) {
    for (std::int32_t i = 0; i < n; ++i) point[i] = Coordinate(random.NextUniform(), twiceRange_, range_);
    const Matrix quadratic = Matrix(1, n, point.data()) * inverse_ * Matrix(n, 1, point.data());
    const double w = portable::Exp(-0.5 * quadratic(1, 1));
    bool inside = true;
    for (std::int32_t i = 0; i < n && inside; ++i) {
      inside = smallest ? point[i] >= limits_[i] : point[i] <= limits_[i];
    }
    if (inside) {
      sums.in += w;
    } else {
      sums.out += w;
    }
  }
  return sums;
}

// Draws the chunks of the samples ahead of the one the run waits for, on worker threads. A sample's chunk
// sums are kept per chunk and added in chunk order by the run, so the threads change nothing but the time.
class MonteCarloModel::Workers {
 public:
  Workers(const MonteCarloModel& model, unsigned threads, std::uint32_t points, bool smallest)
      : model_(model),
        points_(points),
        smallest_(smallest),
        chunks_((points + kChunkPoints - 1) / kChunkPoints) {
    for (unsigned t = 0; t < threads; ++t) threads_.emplace_back([this] { Work(); });
  }
  Workers(const Workers&) = delete;
  Workers& operator=(const Workers&) = delete;
  ~Workers() {
    {
      const std::lock_guard lock(mutex_);
      ending_ = true;
    }
    wake_.notify_all();
    for (std::thread& thread : threads_) thread.join();
  }

  // Queues the chunks of the next sample, drawn from `base` and its jumps.
  void Issue(Xoshiro256 base) {
    Slot slot;
    slot.sums.resize(chunks_);
    slot.left = chunks_;
    std::vector<Task> tasks;
    for (std::uint32_t c = 0; c < chunks_; ++c) {
      const std::uint32_t count = c + 1 == chunks_ ? points_ - c * kChunkPoints : kChunkPoints;
      tasks.push_back({issued_, c, count, base});
      base.Jump();
    }
    {
      const std::lock_guard lock(mutex_);
      slots_.push_back(std::move(slot));
      for (Task& task : tasks) tasks_.push_back(task);
    }
    ++issued_;
    wake_.notify_all();
  }

  std::uint64_t Issued() const { return issued_; }

  // The sums of the oldest issued sample, once all its chunks are drawn. A failure in a worker is passed
  // on here.
  Sums Take() {
    std::unique_lock lock(mutex_);
    done_.wait(lock, [this] { return slots_.front().left == 0 || failure_; });
    if (failure_) std::rethrow_exception(failure_);
    Sums sums;
    for (const Sums& part : slots_.front().sums) {
      sums.in += part.in;
      sums.out += part.out;
    }
    slots_.pop_front();
    ++taken_;
    return sums;
  }

 private:
  struct Task {
    std::uint64_t sample;
    std::uint32_t chunk;
    std::uint32_t count;
    Xoshiro256 random;
  };
  struct Slot {
    std::vector<Sums> sums;
    std::uint32_t left = 0;
  };

  void Work() {
    std::unique_lock lock(mutex_);
    while (true) {
      wake_.wait(lock, [this] { return ending_ || !tasks_.empty(); });
      if (ending_) return;
      const Task task = tasks_.front();
      tasks_.pop_front();
      lock.unlock();
      Sums sums;
      std::exception_ptr failure;
      try {
        sums = model_.DrawChunk(task.count, task.random, smallest_);
      } catch (...) {
        failure = std::current_exception();
      }
      lock.lock();
      if (failure) failure_ = failure;
      Slot& slot = slots_[static_cast<std::size_t>(task.sample - taken_)];
      slot.sums[task.chunk] = sums;
      if (--slot.left == 0 || failure) done_.notify_one();
    }
  }

  const MonteCarloModel& model_;
  const std::uint32_t points_;
  const bool smallest_;
  const std::uint32_t chunks_;
  std::mutex mutex_;
  std::condition_variable wake_;
  std::condition_variable done_;
  std::deque<Task> tasks_;
  std::deque<Slot> slots_;  // from the oldest sample not yet taken
  std::uint64_t issued_ = 0;
  std::uint64_t taken_ = 0;
  bool ending_ = false;
  std::exception_ptr failure_;
  std::vector<std::thread> threads_;
};

std::int32_t LeastSamples(const MonteCarloParameters& parameters) {
  return std::max<std::int32_t>(parameters.numberOfSamples, kLeastMonteCarloSamples);
}

std::int32_t MostSamples(const MonteCarloParameters& parameters) {
  return std::max(parameters.maximumSamples, LeastSamples(parameters));
}

bool MonteCarloModel::Run(MonteCarloProgress& progress, const std::vector<MonteCarloDimension>& dimensions,
                          MonteCarloResult& result, bool smallest) {
  const std::time_t start = std::time(nullptr);
  const std::function<std::int32_t()> elapsed = [start] {
    return static_cast<std::int32_t>(std::time(nullptr) - start);
  };
  struct Release {
    MonteCarloModel& model;
    ~Release() { model.ReleaseWorkArrays(); }
  } release{*this};
  failure_.clear();
  if (dimensions.empty() || dimensions.size() > kMaxMonteCarloDimensions) {
    failure_ = "Too many dimensions";
    return false;
  }
  try {
    Prepare(dimensions);
    result.method = parameters_.method;
    result.settled = true;
    return parameters_.method == DesignMethod::Exact ? RunExact(progress, result, smallest, elapsed)
                                                     : RunMonteCarlo(progress, result, smallest, elapsed);
  } catch (const std::exception& error) {
    failure_ = error.what();
    return false;
  }
}

bool MonteCarloModel::RunExact(MonteCarloProgress& progress, MonteCarloResult& result, bool smallest,
                               const std::function<std::int32_t()>& elapsed) {
  result.percentile = 0.0;
  result.standardError = 0.0;
  result.sampleCount = 0;
  result.seconds = elapsed();
  if (progress.Report(0)) return false;
  constexpr double kInfinity = std::numeric_limits<double>::infinity();
  const std::vector<double> open(limits_.size(), smallest ? kInfinity : -kInfinity);
  // The Smallest User: 100 minus the share at or above every limit.
  // Four and five dimensions take long enough to be worth reporting: each new whole percent, and a stop
  // asked for in answer ends the integration.
  std::stop_source stopping;
  int reported = 0;
  const BoxProgress report = [&](double done) {
    const int value = static_cast<int>(done * 99.0);
    if (value == reported || stopping.stop_requested()) return;
    reported = value;
    if (progress.Report(value)) stopping.request_stop();
  };
  const BoxProbabilityResult box =
      smallest ? BoxProbability(correlation_, limits_, open, kDefaultBoxError, report, stopping.get_token())
               : BoxProbability(correlation_, open, limits_, kDefaultBoxError, report, stopping.get_token());
  if (box.stopped) return false;
  result.percentile = (smallest ? 1.0 - box.probability : box.probability) * 100.0;
  result.standardError = box.error * 100.0;
  result.seconds = elapsed();
  progress.Report(100);
  return true;
}

bool MonteCarloModel::RunMonteCarlo(MonteCarloProgress& progress, MonteCarloResult& result, bool smallest,
                                    const std::function<std::int32_t()>& elapsed) {
  const std::uint32_t points = PointsPerSample(static_cast<std::size_t>(dimensionCount_));
  range_ = parameters_.sampleRange;
  twiceRange_ = 2 * range_;
  const std::int32_t minimumSamples = LeastSamples(parameters_);
  const std::int32_t maximumSamples = MostSamples(parameters_);
  const double c = parameters_.consistency * 0.01;
  inverse_ = Inv(Matrix(dimensionCount_, dimensionCount_, correlation_.data()));

  result.percentile = 0.0;
  result.standardError = 1.0;
  result.sampleCount = static_cast<std::int32_t>(points);
  result.seconds = elapsed();
  if (progress.Report(0)) return false;

  // Worker threads draw while this thread adds up and reports; enough samples are queued ahead for each
  // thread to have two chunks. The straightforward loop and a single thread draw here, one sample at a
  // time.
  const bool parallel = pointLoop_ == PointLoop::Fast && threads_ > 1;
  const std::uint32_t chunks = (points + kChunkPoints - 1) / kChunkPoints;
  const std::uint64_t ahead = 1 + (2ull * threads_ + chunks - 1) / std::max<std::uint32_t>(chunks, 1);
  std::int32_t i = 0;
  std::optional<Workers> workers;
  if (parallel) workers.emplace(*this, threads_, points, smallest);
  Xoshiro256 next = random_;  // the stream of the next sample to issue
  const auto drawSample = [&]() -> Sums {
    if (!parallel) {
      Sums sums;
      Xoshiro256 chunk = random_;
      for (std::uint32_t done = 0; done < points; done += kChunkPoints) {
        const Sums part = DrawChunk(std::min(kChunkPoints, points - done), chunk, smallest);
        sums.in += part.in;
        sums.out += part.out;
        chunk.Jump();
      }
      return sums;
    }
    // Keep every thread busy with samples ahead; those past the end are dropped unused.
    while (workers->Issued() < static_cast<std::uint64_t>(i) + ahead &&
           workers->Issued() < static_cast<std::uint64_t>(maximumSamples)) {
      workers->Issue(next);
      next.LongJump();
    }
    return workers->Take();
  };

  ExtendedReal sumIn = 0.0;     // of the per-sample mean weights inside
  ExtendedReal sumTotal = 0.0;  // and of all points
  ExtendedReal sumInSquares = 0.0;
  ExtendedReal sumCross = 0.0;
  ExtendedReal sumTotalSquares = 0.0;
  double fraction = 0.0;
  double error = 1.0;
  while (true) {
    const Sums sums = drawSample();
    random_.LongJump();
    pointsDrawn_ += points;
    ++i;
    const ExtendedReal a = sums.in / points;
    const ExtendedReal b = (sums.in + sums.out) / points;
    sumIn += a;
    sumTotal += b;
    sumInSquares += a * a;
    sumCross += a * b;
    sumTotalSquares += b * b;
    // No weight at all (no points, or every weight underflowed) gives no estimate.
    if (!(sumTotal > 0.0)) {
      failure_ = "No sample point carried any weight";
      return false;
    }
    const ExtendedReal ratio = sumIn / sumTotal;
    fraction = static_cast<double>(smallest ? 1.0 - ratio : ratio);
    if (i > 1) {
      // The delta method: the spread of a_k - R b_k over the samples, divided by the mean total weight.
      ExtendedReal spread = sumInSquares - 2.0 * ratio * sumCross + ratio * ratio * sumTotalSquares;
      if (spread < 0.0) spread = 0.0;
      const ExtendedReal meanTotal = sumTotal / i;
      error = static_cast<double>(ExtendedSqrt(spread / (ExtendedReal(i) * (i - 1))) / meanTotal);
    }
    result.percentile = fraction * 100.0;
    result.standardError = error * 100.0;
    result.sampleCount = i;
    result.seconds = elapsed();
    const int value = ProgressValue(i, minimumSamples, result.standardError, parameters_.consistency);
    if (progress.Report(value)) return false;
    if (i >= minimumSamples && error <= c) break;
    if (i >= maximumSamples) {
      result.settled = false;
      break;
    }
  }
  result.percentile = fraction * 100.0;
  result.standardError = error * 100.0;
  result.sampleCount = i;
  result.seconds = elapsed();
  progress.Report(100);
  return true;
}

float MonteCarloModel::InitialGuess(const std::vector<MonteCarloDimension>& dimensions, float target,
                                    bool smallest) {
  float low = 0.0f;
  float high = 100.0f;
  int pass = 0;
  const float wanted = smallest ? 100.0f - target : target;
  float guess = wanted;
  float estimate = 0.0f;
  do {
    guess = pass == 0 ? wanted : (low + high) * 0.5f;
    ++pass;
    float product = 1.0f;
    float smallestShare = 1.0f;
    float sumR2 = 0.0f;
    int pairs = 0;
    for (std::size_t i = 0; i < dimensions.size(); ++i) {
      float p = dimensions[i].IsAuto() ? guess : dimensions[i].percentile;
      p = p * 0.01f;
      product = product * p;
      if (p < smallestShare) smallestShare = p;
      for (std::size_t j = 0; j < i; ++j) {
        double r = 0.0;
        if (!Coefficient(NameOf(dimensions[i]), NameOf(dimensions[j]), r)) {
          throw EngineError("Unable to process - can't find a correlation coefficient.");
        }
        ++pairs;
        sumR2 = static_cast<float>(sumR2 + r * r);
      }
    }
    // A single dimension has no pairs: its estimate is its own percentile.
    const float moved = pairs == 0 ? 0.0f : (smallestShare - product) * sumR2 / static_cast<float>(pairs);
    estimate = (moved + product) * 100.0f;
    if (estimate < wanted) {
      low = guess;
    } else {
      high = guess;
    }
  } while (std::fabs(wanted - estimate) > 0.5f && pass <= 5);
  return smallest ? 100.0f - guess : guess;
}

bool MonteCarloModel::RunStep(MonteCarloProgress& progress,
                              const std::vector<MonteCarloDimension>& dimensions, MonteCarloResult& result,
                              bool smallest) {
  if (Run(progress, dimensions, result, smallest)) return true;
  // A stop ends the search quietly; a matrix that no figure can come from ends it with the reason.
  if (!failure_.empty()) throw EngineError(failure_);
  return false;
}

bool MonteCarloModel::AutoSearch(MonteCarloProgress& progress, std::vector<MonteCarloDimension>& dimensions,
                                 float target, float& achieved, MonteCarloResult& result, bool smallest) {
  if (dimensions.size() < 2) {
    // One dimension needs no run: its percentile is the people percentile, and the pair set is the target.
    if (dimensions.size() == 1 && dimensions[0].IsAuto()) dimensions[0].percentile = target;
    if (dimensions.size() == 1) {
      result = MonteCarloResult{};
      result.method = parameters_.method;
      result.autoPercentile = dimensions[0].percentile;
      result.percentile = dimensions[0].percentile;
      achieved = dimensions[0].percentile;
    }
    return true;
  }
  const std::time_t start = std::time(nullptr);
  std::vector<MonteCarloDimension> copy = dimensions;
  const auto giveAuto = [&dimensions](std::vector<MonteCarloDimension>& list, float percentile) {
    for (std::size_t k = 0; k < list.size(); ++k) {
      if (dimensions[k].IsAuto()) list[k].percentile = percentile;
    }
  };

  const float guess = InitialGuess(dimensions, target, smallest);
  const int rowCount = static_cast<int>(PercentileTable::Process().Rows().size());
  int c = CountTabulatedUpTo(guess);
  if (c >= rowCount) throw EngineError(SearchFailedText(guess));
  result.autoPercentile = SnapToTabulated(guess);
  result.seconds = static_cast<std::int32_t>(std::time(nullptr) - start);
  if (progress.Report(100)) return false;

  giveAuto(copy, TabulatedPercentileAt(c));
  if (!RunStep(progress, copy, result, smallest)) return false;
  achieved = static_cast<float>(result.percentile);

  if (target > achieved) {
    while (target > achieved) {
      ++c;
      if (c >= rowCount) throw EngineError(SearchFailedText(TabulatedPercentileAt(c - 1)));
      giveAuto(copy, TabulatedPercentileAt(c));
      result.autoPercentile = TabulatedPercentileAt(c);
      if (!RunStep(progress, copy, result, smallest)) return false;
      achieved = static_cast<float>(result.percentile);
    }
    giveAuto(dimensions, TabulatedPercentileAt(c));
  } else {
    // The answer is the last percentile whose run still met the target, and its run is the one
    // reported, so that the figures shown belong to the percentile set.
    const int start = c;
    MonteCarloResult reached = result;
    while (target < achieved) {
      reached = result;
      --c;
      if (c < 0) throw EngineError(SearchFailedText(TabulatedPercentileAt(c + 1)));
      giveAuto(copy, TabulatedPercentileAt(c));
      result.autoPercentile = TabulatedPercentileAt(c);
      if (!RunStep(progress, copy, result, smallest)) return false;
      achieved = static_cast<float>(result.percentile);
    }
    const int chosen = c == start ? start : c + 1;
    reached.autoPercentile = TabulatedPercentileAt(chosen);
    result = reached;
    achieved = static_cast<float>(result.percentile);
    giveAuto(dimensions, TabulatedPercentileAt(chosen));
  }
  return true;
}

}  // namespace quendalrix

#pragma once

#include <istream>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace quendalrix {

class Population;
struct Measurement;

// One row of the percentile table: the z-scores of one percentile.
struct PercentileEntry {
  float normalZ = 0.0f;
  float maleSkewZ = 0.0f;
  float femaleSkewZ = 0.0f;
};

// The tabulated percentiles (in percent, ascending) and their z-scores. A percentile between two
// tabulated ones takes z-scores interpolated between its neighbours. One table serves the whole
// process; it is loaded once, at start-up.
class PercentileTable {
 public:
  using Row = std::pair<float, PercentileEntry>;

  static PercentileTable& Process();

  // Reads "ztable.dat" from the data folder. A file that is missing, cannot be read, holds a field that is
  // no number, lacks a percentile the windows list or whose z-scores do not increase throws FatalDataError.
  void Load(const std::string& dataFolder);
  // Stores a row; a percentile stored twice keeps the later row.
  void Insert(float percentile, const PercentileEntry& entry);
  void Clear();

  bool IsLoaded() const { return loaded_; }
  const std::vector<Row>& Rows() const { return rows_; }
  const PercentileEntry* Find(float percentile) const;
  // The row of the 50th percentile (zeros while the table has none): the two-tail blend turns there.
  const PercentileEntry& Median() const { return median_; }
  // The row of a tabulated percentile, or one interpolated between the two tabulated neighbours of an
  // untabulated one; nothing outside the table.
  std::optional<PercentileEntry> EntryAt(float percentile) const;

 private:
  // The reason the file is unusable, empty when it is fine.
  std::string ReadRows(std::istream& file);
  std::string ProblemOfRows() const;

  std::vector<Row> rows_;
  PercentileEntry median_;
  bool loaded_ = false;
};

inline constexpr const char* kPercentileTableFile = "ztable.dat";

// The z-score of a row for a group of the given sex code and male share, blending the normal and the
// skewed columns by the dimension's skew weights. A measured population's column, where the data set gives
// that population a skew weight of its own, uses that weight for both sexes' shares instead. Where the
// population's lower and upper weights differ, each tail is the one-weight blend of its own weight, the
// two moved to meet at the median, which takes the mean of both weights:
//   z = normal z + (lower + upper) / 2 x d(50) + (lower or upper) x (d - d(50)),
// d being the blend's skewed z less the normal z (the sexes' columns mixed by the male share).
float SkewedZ(const PercentileEntry& entry, int sexCode, const Measurement& dimension, float maleShare,
              int column = -1);
// The z-score of a percentile, interpolated between tabulated neighbours; 0 (the mean) outside the table.
float ZAtPercentile(float percentile, int sexCode, const Measurement& dimension, float maleShare,
                    int column = -1);
// The largest tabulated percentile whose z does not exceed z at three decimals; 0 below the table,
// 100 above it.
float PercentileAtZ(float z, int sexCode, const Measurement& dimension, float maleShare, int column = -1);

int CountTabulatedUpTo(float percentile);
float TabulatedPercentileAt(int position);
// The smallest tabulated percentile not less than the given one, kept within the table.
float SnapToTabulated(float percentile);

// The single-population conversions; ValueAtPercentile gives nothing when the population has no data.
std::optional<float> ValueAtPercentile(const Population& population, const Measurement& dimension,
                                       float percentile);
float PercentileOfValue(const Population& population, const Measurement& dimension, float value);
// The percentile of a measurement in one measured population without snapping to the table: the
// percentile whose interpolated z-score (as ZAtPercentile gives it) meets the value's, in percent; the
// table's first or last percentile beyond its ends. Nothing when the population has no data.
std::optional<double> ContinuousPercentileOfValue(const Population& population, const Measurement& dimension,
                                                  float value);
// PercentileOfValue without the test for missing data, for callers that tested already.
float PercentileOfValueUnchecked(const Population& population, const Measurement& dimension, float value);

}  // namespace quendalrix

#pragma once

#include <map>
#include <string>
#include <vector>

#include "core/data/measurement.h"

namespace quendalrix {

class PeopleData;

// Files a data set may hold beside its database, one line per population and dimension measured from
// microdata: name, age and dimension, then the figures, separated by tabs. The first line is the heading
// that says which figures follow; later lines starting with "#" are comments, empty lines are passed over.
// Older data folders have none, and then the model is the database's alone.
inline constexpr const char* kAdultSkewFile = "anthrop_skew.txt";
inline constexpr const char* kInfantSkewFile = "infthrop_skew.txt";
inline constexpr const char* kAdultSampleFile = "anthrop_sample.txt";
inline constexpr const char* kInfantSampleFile = "infthrop_sample.txt";
// The skew file's headings: one weight for both tails (older data sets), a weight for the percentiles
// below the median and one for those above, or a log-normal shape for each tail and the z of the median
// (see PopulationSkew).
inline constexpr const char* kPopulationSkewHeading = "# population\tage\tdimension\tskew weight\n";
inline constexpr const char* kTwoTailSkewHeading =
    "# population\tage\tdimension\tlower skew weight\tupper skew weight\n";
inline constexpr const char* kTailShapesHeading =
    "# population\tage\tdimension\tlower skew shape\tupper skew shape\tmedian z\n";
inline constexpr const char* kScaledTailShapesHeading =
    "# population\tage\tdimension\tlower skew shape\tupper skew shape\tmedian z\tlower scale\tupper scale\n";
// The sample file's headings: n, the effective n and the standard errors of the 5th and 95th percentiles,
// then (in newer data sets) where the figures come from. A line with n 0 is a figure with no sample of its
// own (a growth chart's): its effective n is 0, its standard errors "-" and its source says what it is.
inline constexpr const char* kSampleHeading =
    "# population\tage\tdimension\tn\teffective n\tSE of P5\tSE of P95\n";
inline constexpr const char* kSourcedSampleHeading =
    "# population\tage\tdimension\tn\teffective n\tSE of P5\tSE of P95\tsource\n";
// The standard errors of a figure with no sample of its own.
inline constexpr const char* kNoStandardError = "-";

// A population's own skew weight or shape outside these bounds is not taken (a weight would fold a tail of
// the blend; a shape beyond them is no body dimension's), nor a median further than this from the mean.
inline constexpr float kPopulationSkewWeightLimit = 3.0f;
inline constexpr float kMedianZLimit = 1.0f;
// A tail's scale: how far it reaches against its log-normal's.
inline constexpr float kSmallestTailScale = 0.5f;
inline constexpr float kLargestTailScale = 2.0f;

// Below this effective sample size the 5th and 95th percentiles are uncertain enough to warn about.
inline constexpr float kFewSubjectsWarning = 200.0f;

// The side files of one data set, read once. A file that is there must be whole: a line that does not
// parse, names no population or dimension of the data set, repeats one, or gives a weight that would fold
// a tail makes the whole file unusable, as does a file without its heading.
class PopulationFigures {
 public:
  // Reads the files of the data set that are present; the reason the first damaged one cannot be used,
  // naming the file and the line, or empty. The data set's index and header must have been read.
  std::string Read(const PeopleData& data);
  // Fills the dimension's per-column figures from what was read.
  void Apply(Measurement& dimension, int populationCount) const;
  // The side files that were read, by file name.
  const std::vector<std::string>& FilesRead() const { return filesRead_; }

 private:
  std::string ReadSkew(const PeopleData& data, const std::string& file);
  std::string ReadSample(const PeopleData& data, const std::string& file);

  std::map<std::string, std::vector<std::pair<int, PopulationSkew>>> skew_;   // lower-case dimension name
  std::map<std::string, std::vector<std::pair<int, SampleFigures>>> sample_;  // -> (column, figures)
  std::vector<std::string> filesRead_;
};

}  // namespace quendalrix

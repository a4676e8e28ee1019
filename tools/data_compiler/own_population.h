#pragma once

#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "data_compiler/subjects.h"

namespace quendalrix::data_compiler {

// ---- compiling a user's own survey with the data compiler's own steps ----

// One dimension of a compiled group, as the statistics files hold it.
struct OwnCell {
  std::string dimension;
  bool kept = false;  // enough values to stand for the group
  std::size_t count = 0;
  double effectiveCount = 0.0;
  double mean = 0.0;
  double sd = 0.0;
  double lowerShape = 0.0;
  double upperShape = 0.0;
  double medianZ = 0.0;
  double lowerScale = 1.0;
  double upperScale = 1.0;
  std::map<double, double> empirical;      // percentile -> value of the records
  std::map<double, double> standardError;  // percentile -> its standard error
};

struct OwnCompilation {
  std::vector<OwnCell> cells;       // in the order of the dimension names given
  std::vector<std::string> review;  // values the screening left out: subject, dimension, value, reason
  std::vector<std::string> tableDimensions;  // the correlation table's dimensions
  std::vector<double> table;                 // row-major, positive definite
  std::vector<std::string> leftOut;          // dimensions the table could not keep, with the reason
};

// Screens the records, computes each dimension's figures and tail shapes and the correlation table, as
// Derive does for the shipped surveys, with minimumSubjects values per dimension and pair.
OwnCompilation CompileOwnRecords(const std::vector<std::string>& dimensionNames,
                                 std::vector<Subject> subjects, const std::string& name,
                                 const std::string& age, std::size_t minimumSubjects);

// The tail shapes and median z of a dimension known by its mean, SD and some tabulated percentiles (with
// their standard errors), fitted as FitTailShapes fits the surveys' own; a tail without percentiles stays
// normal.
void FitOwnTailShapes(OwnCell& cell);

// The nearest correlation matrix to a symmetric matrix of unit diagonal (alternating projections with
// Dykstra's correction), its eigenvalues kept at or above floor.
std::vector<double> NearestCorrelationMatrix(const std::vector<double>& matrix, int n, double floor);

// ---- importing ----

// An import refused whole; the text names the file, line and column.
class ImportError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A dimension needs this many values before its figures are taken.
inline constexpr std::size_t kMinimumOwnValues = 30;

enum class ImportKind { Individuals, Summary };

struct ImportRequest {
  ImportKind kind = ImportKind::Individuals;
  std::string file;
  std::string mapFile;           // individuals: header name -> dimension name; optional
  std::string correlationsFile;  // summary: a correlation matrix; optional
  std::string borrowTable;  // summary without a matrix: a shipped table's file name; empty for the default
  std::string name;
  std::string age;
  std::string sex;   // "male", "female" or empty
  std::string date;  // the import date, YYYY-MM-DD
};

// One imported group as its readable file in the populations folder holds it.
struct OwnGroup {
  struct Figures {
    std::string dimension;
    double mean = 0.0, sd = 0.0;
    std::size_t count = 0;
    double effectiveCount = 0.0, standardErrorP5 = 0.0, standardErrorP95 = 0.0;
    double lowerShape = 0.0, upperShape = 0.0, medianZ = 0.0;
    double lowerScale = 1.0, upperScale = 1.0;
  };
  std::string name, age, sex, kind, source, date;
  std::string table;  // the correlation table's file name: the group's own or a borrowed shipped one
  bool ownTable = false;
  std::vector<Figures> figures;
  std::vector<std::string> tableDimensions;
  std::vector<double> tableValues;
};

// What an import tells the user besides the group itself.
struct ImportOutcome {
  OwnGroup group;
  std::vector<std::string> unknownColumns;  // left out
  std::vector<std::string> review;          // screened-out values
  std::vector<std::string> leftOut;         // dimensions too thin for the figures or the table
  std::vector<OwnCell> cells;               // the figures with the records' empirical percentiles
};

// The user's own populations: readable group files in `folder`/current/groups and the data set built from
// the shipped one with them, in `folder`/current/SYSTEM. Every change is built beside and swapped in whole;
// every failure, bad input or not, is an ImportError.
class OwnPopulations {
 public:
  // Both folders end in a separator; the shipped folder is only read.
  OwnPopulations(std::string folder, std::string shippedFolder);

  // The data folder to load: the built set when there are own populations, the shipped folder otherwise.
  std::string DataFolder() const;
  // DataFolder, after building the set again when the shipped data set changed since it was built (a new
  // version of the program); throws ImportError when that fails.
  std::string Refresh();
  std::vector<OwnGroup> List() const;
  // Compiles the group as Import would, and writes nothing.
  ImportOutcome Preview(const ImportRequest& request) const;
  // Compiles and adds (or replaces) the group; throws ImportError and writes nothing on bad input.
  ImportOutcome Import(const ImportRequest& request);
  // Throws ImportError when there is no own group of that name and age.
  void Remove(const std::string& name, const std::string& age);

 private:
  std::string RefreshUnguarded();
  std::vector<OwnGroup> ListUnguarded() const;
  ImportOutcome PreviewUnguarded(const ImportRequest& request) const;
  ImportOutcome ImportUnguarded(const ImportRequest& request);
  void RemoveUnguarded(const std::string& name, const std::string& age);
  void Commit(const std::vector<OwnGroup>& groups);

  std::string folder_;
  std::string shipped_;
};

// The group's measurement at a percentile (0 < percent < 100) by its own model: mean, SD, tail shapes and
// scales.
double ModelValue(const OwnGroup::Figures& figures, double percent);

// The populations folder of the tool: $XDG_DATA_HOME/quendalrix/populations/, else
// ~/.local/share/quendalrix/populations/.
std::string DefaultPopulationsFolder();

}  // namespace quendalrix::data_compiler

#pragma once

#include <array>
#include <string>
#include <vector>

#include "core/data/measurement.h"
#include "core/data/percentile_table.h"

namespace quendalrix {

// The plain content of one data set, as the data compiler assembles it, and the writer of the scrambled
// data and index files that PeopleData reads.
struct DatabaseSource {
  struct Column {
    std::string name;
    std::string age;
    std::string correlationTable;  // file name without ".cor"; empty for the default table
  };
  struct Dimension {
    std::string name;
    int id = 0;
    float maleSkewWeight = 0.0f;
    float femaleSkewWeight = 0.0f;
    int slumpApplies = 0;
    // Multiplier texts of the five adjustment columns: a number, "" for none, or "n/a" in the first.
    std::array<std::string, kAdjustmentCount> adjustments;
    std::vector<float> means;  // per column; 0 where the population was not measured
    std::vector<float> sds;
    std::string notes;
  };

  std::vector<Column> columns;
  std::array<std::string, kAdjustmentCount> adjustmentCaptions;
  std::vector<Dimension> dimensions;
};

// The stored (scrambled) bytes of the data file and of its index.
struct EncodedDatabase {
  std::string dataFile;
  std::string indexFile;
};

EncodedDatabase EncodeDatabase(const DatabaseSource& source);
// The stored bytes of "ztable.dat", headings line first.
std::string EncodePercentileTable(const std::vector<PercentileTable::Row>& rows);
// The shortest text that reads back as the same 32-bit real.
std::string FormatReal(float value);

// Writes the files of one data set (anthrop.* or infthrop.*) into the folder; throws on a write failure.
void WriteDatabase(const std::string& folder, bool infants, const DatabaseSource& source);
void WritePercentileTable(const std::string& folder, const std::vector<PercentileTable::Row>& rows);
void WriteBinaryFile(const std::string& path, const std::string& bytes);

}  // namespace quendalrix

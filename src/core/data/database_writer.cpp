#include "core/data/database_writer.h"

#include <charconv>
#include <fstream>
#include <stdexcept>

#include "core/base/number_text.h"
#include "core/data/people_data.h"
#include "core/formats/scrambled_line_reader.h"

namespace quendalrix {

std::string FormatReal(float value) { return ShortestText(value); }

EncodedDatabase EncodeDatabase(const DatabaseSource& source) {
  EncodedDatabase encoded;

  std::vector<std::string> populationHeader{"Id", "Male skew", "Female skew", "Dimension", "Slump"};
  for (const auto& caption : source.adjustmentCaptions) populationHeader.push_back(caption);
  std::vector<std::string> columnHeader{"", "", "", "", ""};
  for (const auto& caption : source.adjustmentCaptions) columnHeader.push_back(caption);
  for (const auto& column : source.columns) {
    populationHeader.push_back(column.name);
    populationHeader.push_back(column.age);
    columnHeader.push_back("Mean");
    columnHeader.push_back(column.correlationTable.empty() ? "SD" : column.correlationTable);
  }
  encoded.dataFile = EncodeDataLine(populationHeader) + EncodeDataLine(columnHeader);

  for (const auto& dimension : source.dimensions) {
    std::vector<std::string> fields{std::to_string(dimension.id), FormatReal(dimension.maleSkewWeight),
                                    FormatReal(dimension.femaleSkewWeight), dimension.name,
                                    std::to_string(dimension.slumpApplies)};
    for (const auto& adjustment : dimension.adjustments) fields.push_back(adjustment);
    std::string availability;
    for (std::size_t column = 0; column < source.columns.size(); ++column) {
      const float mean = column < dimension.means.size() ? dimension.means[column] : 0.0f;
      const float sd = column < dimension.sds.size() ? dimension.sds[column] : 0.0f;
      fields.push_back(FormatReal(mean));
      fields.push_back(FormatReal(sd));
      availability.push_back(mean != 0.0f ? 'Y' : 'N');
    }
    fields.push_back(dimension.notes);

    const std::size_t offset = encoded.dataFile.size();
    encoded.dataFile += EncodeDataLine(fields);
    encoded.indexFile += EncodeDataLine({dimension.name, std::to_string(offset), availability});
  }
  return encoded;
}

std::string EncodePercentileTable(const std::vector<PercentileTable::Row>& rows) {
  std::string stored = EncodeDataLine({"Percentile", "Normal z", "Male skew z", "Female skew z"});
  for (const auto& [percentile, entry] : rows) {
    std::vector<std::string> fields{FormatReal(percentile), FormatReal(entry.normalZ),
                                    FormatReal(entry.maleSkewZ), FormatReal(entry.femaleSkewZ)};
    // A line as short as "50 0 0 0" would not count as a line; trailing spaces after a number read the same.
    std::size_t length = fields.size();
    for (const std::string& field : fields) length += field.size();
    if (length < kMinCountingLineBytes) fields.back().append(kMinCountingLineBytes - length, ' ');
    stored += EncodeDataLine(fields);
  }
  return stored;
}

void WriteBinaryFile(const std::string& path, const std::string& bytes) {
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  file.close();
  if (!file) throw std::runtime_error("Cannot write " + path);
}

void WriteDatabase(const std::string& folder, bool infants, const DatabaseSource& source) {
  const EncodedDatabase encoded = EncodeDatabase(source);
  WriteBinaryFile(folder + (infants ? kInfantDataFile : kAdultDataFile), encoded.dataFile);
  WriteBinaryFile(folder + (infants ? kInfantIndexFile : kAdultIndexFile), encoded.indexFile);
}

void WritePercentileTable(const std::string& folder, const std::vector<PercentileTable::Row>& rows) {
  WriteBinaryFile(folder + kPercentileTableFile, EncodePercentileTable(rows));
}

}  // namespace quendalrix

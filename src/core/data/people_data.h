#pragma once

#include <array>
#include <fstream>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/base/notice.h"
#include "core/data/measurement.h"
#include "core/data/population.h"
#include "core/data/population_figures.h"

namespace quendalrix {

inline constexpr const char* kAdultDataFile = "anthrop.dat";
inline constexpr const char* kAdultIndexFile = "anthrop.idx";
inline constexpr const char* kInfantDataFile = "infthrop.dat";
inline constexpr const char* kInfantIndexFile = "infthrop.idx";

// One data set (adult or infant): its populations, composite User Groups and dimension index. The index
// and both header lines are read at construction; a dimension's numbers are read when first asked for.
class PeopleData {
 public:
  // Loads the data set from the data folder (which also loads the percentile table, if the process has
  // none yet). A missing or unreadable data, index or percentile file throws FatalDataError.
  PeopleData(const std::string& dataFolder, bool infants);
  PeopleData(const PeopleData&) = delete;
  PeopleData& operator=(const PeopleData&) = delete;

  // The dimension of that name, ignoring case, with its record read; the placeholder when there is none
  // or its record cannot be read.
  Measurement& FindDimension(std::string_view name);

  int populationCount() const { return populationCount_; }
  // Measured populations and composites, ordered by name and then ordinal.
  const std::vector<std::unique_ptr<Population>>& Populations() const { return populations_; }
  // The dimensions in index order; the placeholder is the last entry.
  const std::vector<std::unique_ptr<Measurement>>& Dimensions() const { return dimensions_; }
  const std::array<std::string, kAdjustmentCount>& AdjustmentCaptions() const { return adjustmentCaptions_; }
  const std::string& DataFolder() const { return dataFolder_; }
  bool Infants() const { return infants_; }
  Measurement& NotFound() const { return *dimensions_.back(); }
  // The files of the data folder the data set was read from: the percentile table, the database and its
  // index, and the side files that are present.
  std::vector<std::string> FilesRead() const;
  // What went wrong with a dimension's record since the notices were last taken (a dimension not found, an
  // index that points wrong, a damaged record): the dimension reads as the placeholder meanwhile.
  NoticeList& Notices() { return notices_; }

  // The first group of that name and age, compared exactly; null when there is none.
  Population* FindPopulation(std::string_view name, std::string_view age) const;
  // Creates an empty composite User Group and places it in the population list.
  MultiplePopulation& CreateComposite(const std::string& name);
  // Takes a composite out of the list and destroys it. Measured populations stay.
  void RemoveComposite(const Population& composite);
  // Places many composites in the list at once, each after the groups that order equal to it, as
  // CreateComposite would one by one; linear in the list's length after a sort of the new ones.
  void AddComposites(std::vector<std::unique_ptr<MultiplePopulation>> composites);
  void RemoveAllComposites();

 private:
  void ReadPopulationHeader(class ScrambledLineReader& reader);
  void ReadColumnHeader(ScrambledLineReader& reader);
  void ReadIndex();
  void ReadIndexLines(std::istream& file);
  void AddPlaceholder();
  Population& InsertPopulation(std::unique_ptr<Population> population);
  bool LoadDimensionRecord(Measurement& dimension);
  bool ReadDimensionRecord(std::ifstream& file, Measurement& dimension);
  std::string DataFilePath() const;
  std::string DataFileLabel() const;

  NoticeList notices_;
  int populationCount_ = 0;
  std::vector<std::unique_ptr<Population>> populations_;
  std::vector<std::unique_ptr<Measurement>> dimensions_;
  std::array<std::string, kAdjustmentCount> adjustmentCaptions_;
  std::string dataFolder_;
  bool infants_;
  PopulationFigures figures_;
};

}  // namespace quendalrix

#include "core/data/people_data.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <fstream>
#include <iterator>
#include <optional>

#include "core/base/ignore_case.h"
#include "core/base/notice.h"
#include "core/base/number_text.h"
#include "core/data/percentile_table.h"
#include "core/formats/scrambled_line_reader.h"

namespace quendalrix {

namespace {

constexpr const char* kCannotRunCaption = "QUENDALRIX CANNOT RUN:";
constexpr const char* kDamagedRecordCaption = "Damaged data file:";
// Fields 1 to 10 of the population header and 1 to 5 of the column header are headings; a cursor starts
// on field 1, so skipping them takes one step less than their count.
constexpr int kPopulationHeaderHeadings = 10;
constexpr int kColumnHeaderHeadings = 5;
constexpr const char* kStandardDeviationHeading = "SD";
constexpr const char* kCorrelationExtension = ".cor";

// No measurement or adjustment of a body comes near this, in mm or kg; a larger figure is damage.
constexpr double kLargestPlausibleValue = 100000.0;

void SkipFields(FieldCursor& field, int count) {
  for (int i = 0; i < count; ++i) field.NextField();
}

// The number a field reads as, unless it is an infinity, a NaN or absurdly large (a text that is no number
// at all reads as 0, as everywhere in the data files).
std::optional<float> PlausibleNumber(std::string_view text) {
  std::size_t start = 0;
  while (start < text.size() && (text[start] == ' ' || text[start] == '\t')) ++start;
  if (start < text.size() && text[start] == '+') ++start;
  double value = 0.0;
  const auto result = ReadReal(text.data() + start, text.data() + text.size(), value);
  if (result.error == std::errc::result_out_of_range) return std::nullopt;
  if (result.error != std::errc()) return 0.0f;
  if (!std::isfinite(value) || std::fabs(value) > kLargestPlausibleValue) return std::nullopt;
  return static_cast<float>(value);
}

std::string CannotReadText(const std::string& label, const std::string& reason) {
  return "Cannot read file\n" + label + "\n\n" + reason + "\n\nTry re-installing Quendalrix";
}

}  // namespace

PeopleData::PeopleData(const std::string& dataFolder, bool infants)
    : dataFolder_(dataFolder), infants_(infants) {
  populations_.reserve(200);
  dimensions_.reserve(200);

  PercentileTable& table = PercentileTable::Process();
  if (!table.IsLoaded()) table.Load(dataFolder_);

  std::ifstream file(DataFilePath(), std::ios::binary);
  if (!file) {
    throw FatalDataError({"Cannot open file\n" + DataFileLabel() +
                              " \n\nPlease check the file's permissions in your file manager,\n"
                              "or try re-installing Quendalrix ",
                          kCannotRunCaption, MessageIcon::Error});
  }
  try {
    ScrambledLineReader reader(file);
    ReadPopulationHeader(reader);
    ReadColumnHeader(reader);
  } catch (const DataReadError& error) {
    throw FatalDataError(
        {CannotReadText(DataFileLabel(), error.what()), kCannotRunCaption, MessageIcon::Error});
  }
  file.close();

  ReadIndex();
  AddPlaceholder();
  if (const std::string fault = figures_.Read(*this); !fault.empty()) {
    // A damaged side file would change figures silently; a missing one leaves the database's model.
    throw FatalDataError({CannotReadText(fault.substr(0, fault.find_first_of(", ")), fault),
                          kCannotRunCaption, MessageIcon::Error});
  }
}

std::vector<std::string> PeopleData::FilesRead() const {
  std::vector<std::string> files = {kPercentileTableFile, infants_ ? kInfantDataFile : kAdultDataFile,
                                    infants_ ? kInfantIndexFile : kAdultIndexFile};
  for (const std::string& file : figures_.FilesRead()) files.push_back(file);
  return files;
}

std::string PeopleData::DataFilePath() const {
  return dataFolder_ + (infants_ ? kInfantDataFile : kAdultDataFile);
}

std::string PeopleData::DataFileLabel() const { return infants_ ? "INFTHROP.DAT" : "ANTHROP.DAT"; }

void PeopleData::ReadPopulationHeader(ScrambledLineReader& reader) {
  if (!reader.ReadDataLine()) return;
  FieldCursor field = reader.Fields();
  SkipFields(field, kPopulationHeaderHeadings - 1);
  for (int column = 0;; ++column) {
    if (!field.NextField()) break;
    const std::string name(field.Text());
    if (!field.NextField()) break;  // a name without an age ends the list
    auto population = std::make_unique<Population>();
    population->ordinal = static_cast<int>(std::count_if(populations_.begin(), populations_.end(),
                                                         [&](const auto& p) { return p->name == name; }));
    population->name = name;
    population->age = std::string(field.Text());
    population->column = column;
    population->isChild = IsChildName(name);
    population->SetInfant(IsInfantName(name));
    population->sexCode = SexCodeFromName(name);
    InsertPopulation(std::move(population));
    ++populationCount_;
  }
}

void PeopleData::ReadColumnHeader(ScrambledLineReader& reader) {
  if (!reader.ReadDataLine()) return;
  FieldCursor field = reader.Fields();
  SkipFields(field, kColumnHeaderHeadings - 1);
  for (int i = 0; i < kAdjustmentCount; ++i) {
    if (!field.NextField()) return;
    adjustmentCaptions_[i] = std::string(field.Text());
  }
  for (int column = 0;; ++column) {
    if (!field.NextField() || !field.NextField()) return;
    const std::string_view table = field.Text();
    if (table.empty() || table == kStandardDeviationHeading) continue;
    for (const auto& population : populations_) {
      if (population->column == column)
        population->correlationFile = std::string(table) + kCorrelationExtension;
    }
  }
}

void PeopleData::ReadIndex() {
  const std::string label = infants_ ? "INFTHROP.IDX" : "ANTHROP.IDX";
  std::ifstream file(dataFolder_ + (infants_ ? kInfantIndexFile : kAdultIndexFile), std::ios::binary);
  if (!file) {
    throw FatalDataError({"Cannot open file\n" + label + " \n\nTry re-installing Quendalrix ",
                          kCannotRunCaption, MessageIcon::Error});
  }
  try {
    ReadIndexLines(file);
  } catch (const DataReadError& error) {
    throw FatalDataError({CannotReadText(label, error.what()), kCannotRunCaption, MessageIcon::Error});
  }
}

void PeopleData::ReadIndexLines(std::istream& file) {
  ScrambledLineReader reader(file);
  while (reader.ReadNextCountingLine()) {
    FieldCursor field = reader.Fields();
    auto dimension = std::make_unique<Measurement>();
    dimension->name = std::string(field.Text());
    if (EqualIgnoringCase(dimension->name, kCorrelationExtension)) continue;
    field.NextField();
    dimension->fileOffset = field.Integer();
    field.NextField();
    const std::string_view availability = field.Text();
    dimension->available.assign(populationCount_, false);
    for (int column = 0; column < populationCount_ && static_cast<std::size_t>(column) < availability.size();
         ++column) {
      dimension->available[column] = availability[column] == 'Y';
    }
    dimensions_.push_back(std::move(dimension));
  }
}

void PeopleData::AddPlaceholder() {
  auto placeholder = std::make_unique<Measurement>();
  placeholder->name = "PeopleData Not Found, please see Notes below";
  placeholder->notes =
      "This dimension could not be found in the database.\n\nTry re-installing Quendalrix."
      " see the Help, About menu";
  placeholder->means.assign(populationCount_, 0.0f);
  placeholder->sds.assign(populationCount_, 0.0f);
  placeholder->available.assign(populationCount_, false);
  dimensions_.push_back(std::move(placeholder));
}

Population& PeopleData::InsertPopulation(std::unique_ptr<Population> population) {
  auto at = std::upper_bound(populations_.begin(), populations_.end(), population,
                             [](const auto& a, const auto& b) { return PopulationLess(*a, *b); });
  return **populations_.insert(at, std::move(population));
}

Population* PeopleData::FindPopulation(std::string_view name, std::string_view age) const {
  for (const auto& population : populations_) {
    if (population->name == name && population->age == age) return population.get();
  }
  return nullptr;
}

MultiplePopulation& PeopleData::CreateComposite(const std::string& name) {
  auto composite = std::make_unique<MultiplePopulation>(name, *this);
  MultiplePopulation& created = *composite;
  InsertPopulation(std::move(composite));
  return created;
}

void PeopleData::AddComposites(std::vector<std::unique_ptr<MultiplePopulation>> composites) {
  auto less = [](const auto& a, const auto& b) { return PopulationLess(*a, *b); };
  std::stable_sort(composites.begin(), composites.end(), less);
  std::vector<std::unique_ptr<Population>> merged;
  merged.reserve(populations_.size() + composites.size());
  // Equal groups: those already in the list come first, as upper_bound insertion places them.
  std::merge(std::make_move_iterator(populations_.begin()), std::make_move_iterator(populations_.end()),
             std::make_move_iterator(composites.begin()), std::make_move_iterator(composites.end()),
             std::back_inserter(merged), less);
  populations_ = std::move(merged);
}

void PeopleData::RemoveAllComposites() {
  std::erase_if(populations_, [](const auto& p) { return AsComposite(*p) != nullptr; });
}

void PeopleData::RemoveComposite(const Population& composite) {
  if (AsComposite(composite) == nullptr) return;
  std::erase_if(populations_, [&](const auto& p) { return p.get() == &composite; });
}

Measurement& PeopleData::FindDimension(std::string_view name) {
  // The placeholder (last entry) is not a dimension of the data set.
  for (std::size_t i = 0; i + 1 < dimensions_.size(); ++i) {
    Measurement& dimension = *dimensions_[i];
    if (!EqualIgnoringCase(dimension.name, name)) continue;
    if (!dimension.loaded && !LoadDimensionRecord(dimension)) return NotFound();
    return dimension;
  }
  notices_.Add({"The database could not find this dimension.\n\nTry re-installing Quendalrix).",
                "Dimension not found:", MessageIcon::Warning});
  return NotFound();
}

bool PeopleData::LoadDimensionRecord(Measurement& dimension) {
  std::ifstream file(DataFilePath(), std::ios::binary);
  if (!file) {
    notices_.Add({"Cannot open file\n" + DataFileLabel() +
                      " \n\nTry re-installing Quendalrix, \nor consult your network administrator.",
                  kCannotRunCaption, MessageIcon::Error});
    return false;
  }
  try {
    return ReadDimensionRecord(file, dimension);
  } catch (const DataReadError& error) {
    // The program goes on without this dimension, as when the file is missing.
    notices_.Add({CannotReadText(DataFileLabel(), error.what()), kCannotRunCaption, MessageIcon::Error});
    return false;
  }
}

bool PeopleData::ReadDimensionRecord(std::ifstream& file, Measurement& dimension) {
  const std::string notIndexed = dimension.name + " is not properly indexed.\n\nTry re-installing Quendalrix";
  ScrambledLineReader reader(file);
  if (dimension.fileOffset < 0 || !file.seekg(dimension.fileOffset) || !reader.ReadDataLine()) {
    notices_.Add({notIndexed, "Index line not found:", MessageIcon::None});
    return false;
  }

  std::string damage;
  auto number = [&damage](std::string_view text, const char* what) {
    const std::optional<float> value = PlausibleNumber(text);
    if (!value && damage.empty()) damage = std::string(what) + " \"" + std::string(text) + "\"";
    return value.value_or(0.0f);
  };
  FieldCursor field = reader.Fields();
  const std::int32_t id = field.Integer();
  field.NextField();
  const float maleSkewWeight = number(field.Text(), "male skew weight");
  field.NextField();
  const float femaleSkewWeight = number(field.Text(), "female skew weight");
  field.NextField();
  if (field.Text() != dimension.name) {
    notices_.Add({notIndexed, "Index item not found:", MessageIcon::None});
    return false;
  }
  Measurement read;
  read.id = id;
  read.maleSkewWeight = maleSkewWeight;
  read.femaleSkewWeight = femaleSkewWeight;
  field.NextField();
  read.slumpApplies = field.Integer();

  for (int i = 0; i < kAdjustmentCount; ++i) {
    field.NextField();
    const std::string_view text = field.Text();
    if (i == 0 && EqualIgnoringCase(text, "n/a")) read.noAdjustments = true;
    const bool present = !read.noAdjustments && !text.empty();
    read.adjustmentPresent[i] = present;
    read.adjustments[i] = present ? number(text, "adjustment") : 0.0f;
  }

  read.means.assign(populationCount_, 0.0f);
  read.sds.assign(populationCount_, 0.0f);
  for (int column = 0; column < populationCount_; ++column) {
    field.NextField();
    read.means[column] = number(field.Text(), "mean");
    field.NextField();
    read.sds[column] = number(field.Text(), "standard deviation");
    if (read.sds[column] < 0.0f && damage.empty()) damage = "negative standard deviation";
  }
  for (float weight : {maleSkewWeight, femaleSkewWeight}) {
    if (!(weight >= 0.0f && weight <= 1.0f) && damage.empty()) damage = "skew weight outside 0 to 1";
  }
  if (!damage.empty()) {
    // Wrong figures would follow from it; the dimension stays unread, like one that cannot be found.
    notices_.Add({dimension.name + ": its record in " + DataFileLabel() + " is damaged (" + damage +
                      ").\n\nTry re-installing Quendalrix",
                  kDamagedRecordCaption, MessageIcon::Error});
    return false;
  }
  field.NextField();
  dimension.id = read.id;
  dimension.maleSkewWeight = read.maleSkewWeight;
  dimension.femaleSkewWeight = read.femaleSkewWeight;
  dimension.slumpApplies = read.slumpApplies;
  dimension.noAdjustments = read.noAdjustments;
  dimension.adjustmentPresent = read.adjustmentPresent;
  dimension.adjustments = read.adjustments;
  dimension.means = std::move(read.means);
  dimension.sds = std::move(read.sds);
  dimension.notes = std::string(field.Text());
  figures_.Apply(dimension, populationCount_);
  dimension.loaded = true;
  return true;
}

}  // namespace quendalrix

#include <algorithm>
#include <filesystem>
#include <map>
#include <set>
#include <sstream>
#include <stdexcept>
#include <tuple>

#include "core/data/data_set_version.h"
#include "core/data/database_writer.h"
#include "core/data/people_data.h"
#include "core/data/percentile_table.h"
#include "core/data/population.h"
#include "core/data/population_figures.h"
#include "core/formats/scrambled_line_reader.h"
#include "data_compiler/csv_table.h"
#include "data_compiler/recipe.h"
#include "data_compiler/stages.h"

namespace quendalrix::data_compiler {

namespace {

using Key = std::tuple<std::string, std::string, std::string>;  // population, age, dimension

struct Figures {
  double mean = 0.0;
  double sd = 0.0;
  // From microdata only: the sample behind the figures and the population's own skew weight.
  bool sampled = false;
  std::string count, effectiveCount, standardErrorP5, standardErrorP95;
  std::vector<std::string> skew;  // the population's own weight, or its tail shapes and median z
  std::string source;             // empty where the statistics do not say
};

// What the statistics files hold beyond the figures: tail shapes (or one weight), and each figure's source.
struct StatisticsLayout {
  bool tailShapes = false;
  bool sources = false;
};

void ReadStatistics(const std::string& path, const Catalogue& catalogue,
                    const std::vector<PopulationSpec>& populations, bool published,
                    std::map<Key, Figures>& figures, StatisticsLayout* layout = nullptr) {
  const CsvTable table = CsvTable::Read(path);
  const int population = table.Column("population");
  const int age = table.Column("age");
  const int dimension = table.Column("dimension");
  const int mean = table.Column("mean");
  const int sd = table.Column("sd");
  const int count = table.FindColumn("n");
  // One weight for both tails in older statistics.
  const bool tailShapes = table.FindColumn("lower skew shape") >= 0;
  std::vector<int> sample = {table.FindColumn("effective n"), table.FindColumn("se p5"),
                             table.FindColumn("se p95")};
  if (tailShapes) {
    for (const char* column : {"lower skew shape", "upper skew shape", "median z", "lower scale", "upper scale"})
      sample.push_back(table.FindColumn(column));
  } else {
    sample.push_back(table.FindColumn("skew weight"));
  }
  const bool sampled = count >= 0 && std::find(sample.begin(), sample.end(), -1) == sample.end();
  const int source = table.FindColumn("source");
  if (layout != nullptr) *layout = {tailShapes, source >= 0};
  int line = 1;
  for (const auto& row : table.Rows()) {
    ++line;
    const std::string where = path + " line " + std::to_string(line);
    const auto spec =
        std::find_if(populations.begin(), populations.end(), [&](const PopulationSpec& candidate) {
          return candidate.name == row[population] && candidate.age == row[age];
        });
    // Rows of the other data set's populations belong to its own build.
    if (spec == populations.end()) {
      if (published) continue;
      throw std::runtime_error(where + ": no population \"" + row[population] + "\", \"" + row[age] + "\"");
    }
    if (published != (spec->survey == Survey::Published)) {
      throw std::runtime_error(where + ": \"" + row[population] + "\" is " +
                               (published ? "derived from microdata" : "a published population"));
    }
    if (catalogue.Find(row[dimension]) < 0) {
      throw std::runtime_error(where + ": no dimension \"" + row[dimension] + "\" in the catalogue");
    }
    Figures value;
    if (!ParseNumber(row[mean], value.mean) || !ParseNumber(row[sd], value.sd) || !(value.mean > 0.0) ||
        value.sd < 0.0) {
      throw std::runtime_error(where +
                               ": the mean must be a positive number and the SD a number not below 0");
    }
    if (sampled) {
      value.sampled = true;
      value.count = row[count];
      value.effectiveCount = row[sample[0]];
      value.standardErrorP5 = row[sample[1]];
      value.standardErrorP95 = row[sample[2]];
      for (std::size_t i = 3; i < sample.size(); ++i) value.skew.push_back(row[sample[i]]);
      if (source >= 0) value.source = row[source];
      double number = 0.0;
      std::vector<const std::string*> numbers = {&value.count, &value.effectiveCount, &value.standardErrorP5,
                                                 &value.standardErrorP95};
      for (const std::string& text : value.skew) numbers.push_back(&text);
      for (const std::string* text : numbers) {
        if (!ParseNumber(*text, number))
          throw std::runtime_error(where +
                                   ": n, effective n, the standard "
                                   "errors and the skew weight are numbers");
      }
    }
    if (!figures.emplace(Key{row[population], row[age], row[dimension]}, value).second) {
      throw std::runtime_error(where + ": the figures of this population and dimension are given twice");
    }
  }
}

struct SetFiles {
  const char* key;
  const char* catalogue;
  const char* populations;
  const char* statistics;
  bool infants;
};

struct BuiltSet {
  DatabaseSource source;
  std::vector<PopulationSpec> populations;
  EncodedDatabase encoded;
  // The side files beside the database: the populations' own skew weights and their samples.
  std::string skewText;
  std::string sampleText;
};

// Reads the encoded files back the way the program does: every line fits its reader, every index line
// leads to its dimension's line, and every line holds all its fields.
void VerifyEncoded(const EncodedDatabase& encoded, const DatabaseSource& source, const std::string& label) {
  std::size_t start = 0;
  const char terminator = static_cast<char>('\n' + kScrambleOffset);
  while (start < encoded.dataFile.size()) {
    const std::size_t end = encoded.dataFile.find(terminator, start);
    if (end == std::string::npos || end - start + 1 > kMaxLineBytes) {
      throw std::runtime_error(label + ": a data line is longer than the program reads");
    }
    start = end + 1;
  }
  std::istringstream index(encoded.indexFile);
  std::istringstream data(encoded.dataFile);
  ScrambledLineReader indexReader(index);
  std::size_t count = 0;
  const std::size_t fields = 10 + 2 * source.columns.size() + 1;
  while (indexReader.ReadNextCountingLine()) {
    FieldCursor entry = indexReader.Fields();
    const std::string name(entry.Text());
    entry.NextField();
    const int offset = entry.Integer();
    if (count >= source.dimensions.size() || name != source.dimensions[count].name) {
      throw std::runtime_error(label + ": the index does not follow the dimensions");
    }
    data.clear();
    data.seekg(offset);
    ScrambledLineReader dataReader(data);
    if (!dataReader.ReadDataLine()) throw std::runtime_error(label + ": no data line for " + name);
    FieldCursor field = dataReader.Fields();
    std::size_t seen = 1;
    std::string fourth;
    do {
      if (seen == 4) fourth = std::string(field.Text());
    } while (field.NextField() && ++seen);
    if (fourth != name || seen != fields) {
      throw std::runtime_error(label + ": the data line of " + name + " does not read back");
    }
    ++count;
  }
  if (count != source.dimensions.size()) throw std::runtime_error(label + ": the index misses dimensions");
}

BuiltSet BuildSet(const std::string& dataFolder, const SetFiles& files, const CsvTable& skew,
                  const std::map<std::string, std::string>& nhanesYears,
                  const std::map<std::string, std::string>& caveats) {
  BuiltSet built;
  const Catalogue catalogue = ReadCatalogue(dataFolder + files.catalogue);
  built.populations = ReadPopulations(dataFolder + files.populations);
  // The program takes a population for an infant group exactly when its name says "Infant".
  for (const auto& population : built.populations) {
    if (IsInfantName(population.name) != files.infants) {
      throw std::runtime_error(
          std::string(files.populations) + ": \"" + population.name + "\" " +
          (files.infants ? "must say Infant in its name" : "says Infant but is not an infant group"));
    }
  }
  std::map<Key, Figures> figures;
  StatisticsLayout layout;
  ReadStatistics(dataFolder + files.statistics, catalogue, built.populations, false, figures, &layout);
  if (std::filesystem::exists(dataFolder + kPublishedStatisticsFile)) {
    ReadStatistics(dataFolder + kPublishedStatisticsFile, catalogue, built.populations, true, figures);
  }

  std::map<std::string, std::pair<float, float>> weights;
  const int setColumn = skew.Column("data set");
  const int nameColumn = skew.Column("dimension");
  const int maleColumn = skew.Column("male skew");
  const int femaleColumn = skew.Column("female skew");
  for (const auto& row : skew.Rows()) {
    if (row[setColumn] != files.key) continue;
    double male = 0.0, female = 0.0;
    if (!ParseNumber(row[maleColumn], male) || !ParseNumber(row[femaleColumn], female)) {
      throw std::runtime_error(skew.Label() + ": the skew weights of \"" + row[nameColumn] +
                               "\" are not numbers");
    }
    weights[row[nameColumn]] = {static_cast<float>(male), static_cast<float>(female)};
  }

  DatabaseSource& source = built.source;
  source.adjustmentCaptions = catalogue.captions;
  for (const auto& population : built.populations) {
    source.columns.push_back({population.name, population.age, population.correlationTable});
  }
  std::vector<bool> populationHasData(built.populations.size(), false);
  built.skewText = layout.tailShapes ? kScaledTailShapesHeading : kPopulationSkewHeading;
  built.sampleText = layout.sources ? kSourcedSampleHeading : kSampleHeading;
  for (std::size_t d = 0; d < catalogue.dimensions.size(); ++d) {
    const DimensionSpec& spec = catalogue.dimensions[d];
    for (const auto& population : built.populations) {
      const auto found = figures.find(Key{population.name, population.age, spec.name});
      if (found == figures.end() || !found->second.sampled) continue;
      const Figures& f = found->second;
      const std::string key = population.name + "\t" + population.age + "\t" + spec.name + "\t";
      built.skewText += key;
      for (std::size_t i = 0; i < f.skew.size(); ++i) built.skewText += (i == 0 ? "" : "\t") + f.skew[i];
      built.skewText += "\n";
      const std::string source = layout.sources ? "\t" + f.source : std::string();
      // A figure from a growth chart has no sample behind it; older files leave it out.
      if (f.count == "0") {
        if (layout.sources) {
          built.sampleText += key + "0\t0\t" + kNoStandardError + "\t" + kNoStandardError + source + "\n";
        }
        continue;
      }
      built.sampleText += key + f.count + "\t" + f.effectiveCount + "\t" + f.standardErrorP5 + "\t" +
                          f.standardErrorP95 + source + "\n";
    }
    DatabaseSource::Dimension dimension;
    dimension.name = spec.name;
    dimension.id = static_cast<int>(d) + 1;
    const auto weight = weights.find(spec.name);
    if (weight == weights.end())
      throw std::runtime_error(std::string(kSkewWeightsFile) + ": no skew weights for \"" + spec.name + "\"");
    dimension.maleSkewWeight = weight->second.first;
    dimension.femaleSkewWeight = weight->second.second;
    dimension.slumpApplies = spec.slump;
    dimension.adjustments = spec.adjustments;
    // Which survey gives which groups their figures: the notes are the same for every group.
    std::set<Survey> surveys;
    bool charted = false, ownYears = false;
    for (std::size_t p = 0; p < built.populations.size(); ++p) {
      const PopulationSpec& population = built.populations[p];
      const auto found = figures.find(Key{population.name, population.age, spec.name});
      dimension.means.push_back(found == figures.end() ? 0.0f : static_cast<float>(found->second.mean));
      dimension.sds.push_back(found == figures.end() ? 0.0f : static_cast<float>(found->second.sd));
      if (found == figures.end()) continue;
      populationHasData[p] = true;
      if (found->second.sampled && found->second.count == "0") {
        charted = true;
        continue;
      }
      surveys.insert(population.survey);
      ownYears = ownYears || (population.survey == Survey::Nhanes &&
                              (population.firstCycle > 0 || population.lastCycle < 1000));
    }
    const auto years = nhanesYears.find(std::string(files.key) + "\t" + spec.name);
    const bool several = surveys.size() + (charted ? 1 : 0) > 1;
    std::string sources;
    for (const Survey survey : surveys) {
      std::string source = SurveyTitle(survey, years == nhanesYears.end() ? std::string() : years->second);
      if (several && survey == Survey::Ansur2) source += " for the Army 2012 groups";
      if (several && survey == Survey::Ansur1988) source += " for the Army 1988 groups";
      if (several && survey == Survey::Nhanes) source += " for the civilian groups";
      if (several && survey == Survey::Published) source += " for the groups typed in from reports";
      if (survey == Survey::Nhanes && ownYears)
        source += ", the groups whose names give years from those years only";
      sources += (sources.empty() ? "" : "; ") + source;
    }
    if (charted) {
      sources += std::string(sources.empty() ? "" : "; ") + "the CDC 2000 growth chart" +
                 (several ? " for the bands the survey did not measure" : "");
    }
    dimension.notes =
        spec.notes + (sources.empty() ? std::string(" No survey data yet.") : " Sources: " + sources + ".");
    if (const auto caveat = caveats.find(std::string(files.key) + "\t" + spec.name); caveat != caveats.end())
      dimension.notes += " " + caveat->second;
    source.dimensions.push_back(std::move(dimension));
  }
  for (std::size_t p = 0; p < built.populations.size(); ++p) {
    if (!populationHasData[p]) {
      throw std::runtime_error("population \"" + built.populations[p].name + "\", \"" +
                               built.populations[p].age + "\" has no figures for any dimension");
    }
  }
  built.encoded = EncodeDatabase(source);
  VerifyEncoded(built.encoded, source, files.populations);
  return built;
}

std::vector<PercentileTable::Row> ReadPercentiles(const std::string& path) {
  const CsvTable table = CsvTable::Read(path);
  const int percentile = table.Column("percentile");
  const int normal = table.Column("normal z");
  const int male = table.Column("male skew z");
  const int female = table.Column("female skew z");
  std::vector<PercentileTable::Row> rows;
  for (const auto& row : table.Rows()) {
    double p = 0.0, zn = 0.0, zm = 0.0, zf = 0.0;
    if (!ParseNumber(row[percentile], p) || !ParseNumber(row[normal], zn) || !ParseNumber(row[male], zm) ||
        !ParseNumber(row[female], zf) || !(p > 0.0 && p < 100.0)) {
      throw std::runtime_error(path + ": a row is not four numbers with a percentile between 0 and 100");
    }
    if (!rows.empty() && !(static_cast<float>(p) > rows.back().first)) {
      throw std::runtime_error(path + ": the percentiles must rise from row to row");
    }
    rows.push_back({static_cast<float>(p),
                    PercentileEntry{static_cast<float>(zn), static_cast<float>(zm), static_cast<float>(zf)}});
  }
  if (rows.empty()) throw std::runtime_error(path + ": no percentiles");
  return rows;
}

// The factory-default groups: four lines of key, population name and age band, each naming a population.
void CheckDefaults(const std::string& text, const BuiltSet& adults, const BuiltSet& infants) {
  const std::vector<std::string> keys = {"adult-smallest", "adult-largest", "infant-smallest",
                                         "infant-largest"};
  std::set<std::string> seen;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos)
      throw std::runtime_error(std::string(kDefaultsFile) + ": the last line has no line feed");
    const std::string line = text.substr(start, end - start);
    start = end + 1;
    const std::size_t tab1 = line.find('\t');
    const std::size_t tab2 = tab1 == std::string::npos ? tab1 : line.find('\t', tab1 + 1);
    if (tab2 == std::string::npos || line.find('\t', tab2 + 1) != std::string::npos ||
        line.find('\r') != std::string::npos) {
      throw std::runtime_error(std::string(kDefaultsFile) + ": \"" + line +
                               "\" is not key, name and age separated by tabs");
    }
    const std::string key = line.substr(0, tab1);
    const std::string name = line.substr(tab1 + 1, tab2 - tab1 - 1);
    const std::string age = line.substr(tab2 + 1);
    if (std::find(keys.begin(), keys.end(), key) == keys.end() || !seen.insert(key).second) {
      throw std::runtime_error(std::string(kDefaultsFile) + ": unknown or repeated key \"" + key + "\"");
    }
    const BuiltSet& set = key.rfind("infant", 0) == 0 ? infants : adults;
    if (std::none_of(set.populations.begin(), set.populations.end(),
                     [&](const PopulationSpec& p) { return p.name == name && p.age == age; })) {
      throw std::runtime_error(std::string(kDefaultsFile) + ": no population \"" + name + "\", \"" + age +
                               "\" for " + key);
    }
  }
  if (seen.size() != keys.size())
    throw std::runtime_error(std::string(kDefaultsFile) + ": four groups are needed");
}

// The data set's version: one line of a short label, which the records of every answer carry.
std::string ReadVersion(const std::string& path) {
  const std::string text = ReadTextFile(path);
  const std::size_t end = text.find('\n');
  const std::string line = text.substr(0, end);
  bool clean = !line.empty() && line.size() <= 64 && end == text.size() - 1;
  for (const char c : line) clean = clean && static_cast<unsigned char>(c) >= 0x20;
  if (!clean)
    throw std::runtime_error(std::string(kVersionFile) + ": one line of up to 64 characters is needed");
  return line;
}

}  // namespace

void Build(const std::string& dataFolder, const std::string& systemFolder) {
  const CsvTable skew = CsvTable::Read(dataFolder + kSkewWeightsFile);
  // Optional: the civilian survey years per dimension (data set, a tab, dimension -> years).
  // Optional too: a caveat per dimension that its notes end with.
  std::map<std::string, std::string> nhanesYears, caveats;
  if (std::filesystem::exists(dataFolder + kSurveyYearsFile)) {
    const CsvTable years = CsvTable::Read(dataFolder + kSurveyYearsFile);
    const int set = years.Column("data set"), dimension = years.Column("dimension");
    const int text = years.Column("nhanes years"), caveat = years.FindColumn("caveat");
    for (const auto& row : years.Rows()) {
      if (!row[text].empty()) nhanesYears[row[set] + "\t" + row[dimension]] = row[text];
      if (caveat >= 0 && !row[caveat].empty()) caveats[row[set] + "\t" + row[dimension]] = row[caveat];
    }
  }
  const BuiltSet adults =
      BuildSet(dataFolder, {"adult", kAdultCatalogueFile, kAdultPopulationsFile, kAdultStatisticsFile, false},
               skew, nhanesYears, caveats);
  const BuiltSet infants = BuildSet(
      dataFolder, {"infant", kInfantCatalogueFile, kInfantPopulationsFile, kInfantStatisticsFile, true}, skew,
      nhanesYears, caveats);
  const std::vector<PercentileTable::Row> percentiles = ReadPercentiles(dataFolder + kPercentilesFile);
  const std::vector<TableSpec> tables = ReadTables(dataFolder + kTablesFile);
  const std::string defaults = ReadTextFile(dataFolder + kDefaultsFile);
  CheckDefaults(defaults, adults, infants);
  const std::string version = ReadVersion(dataFolder + kVersionFile);

  std::map<std::string, std::string> tableTexts;
  std::string list = "# Correlation tables: description, a tab, the file name.\n";
  for (const auto& table : tables) {
    tableTexts[table.file] =
        ReadTextFile((std::filesystem::path(dataFolder) / kCorrelationFolder / table.file).string());
    list += table.description + "\t" + table.file + "\n";
  }
  for (const BuiltSet* set : {&adults, &infants}) {
    for (const auto& population : set->populations) {
      if (tableTexts.count(population.TableFile()) == 0) {
        throw std::runtime_error("population \"" + population.name + "\" uses " + population.TableFile() +
                                 ", which is not listed");
      }
    }
  }

  // Everything is checked; now the files are written.
  std::filesystem::create_directories(systemFolder);
  WriteBinaryFile(systemFolder + kAdultDataFile, adults.encoded.dataFile);
  WriteBinaryFile(systemFolder + kAdultIndexFile, adults.encoded.indexFile);
  WriteBinaryFile(systemFolder + kInfantDataFile, infants.encoded.dataFile);
  WriteBinaryFile(systemFolder + kInfantIndexFile, infants.encoded.indexFile);
  WriteTextFile(systemFolder + kAdultSkewFile, adults.skewText);
  WriteTextFile(systemFolder + kAdultSampleFile, adults.sampleText);
  WriteTextFile(systemFolder + kInfantSkewFile, infants.skewText);
  WriteTextFile(systemFolder + kInfantSampleFile, infants.sampleText);
  WritePercentileTable(systemFolder, percentiles);
  for (const auto& [file, text] : tableTexts) WriteTextFile(systemFolder + file, text);
  WriteTextFile(systemFolder + kTableListFile, list);
  WriteTextFile(systemFolder + kDefaultsFile, defaults);
  WriteTextFile(systemFolder + kDataSetVersionFile, version + "\n");
}

}  // namespace quendalrix::data_compiler

#include "core/settings/settings.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <fstream>
#include <type_traits>
#include <unordered_set>

#include "core/base/engine_error.h"
#include "core/base/file_replacement.h"
#include "core/base/folders.h"
#include "core/base/ignore_case.h"
#include "core/base/notice.h"
#include "core/base/number_text.h"
#include "core/data/monte_carlo_matrix.h"
#include "core/data/people_data.h"
#include "core/data/population.h"
#include "core/settings/clothing_input.h"
#include "core/settings/settings_file.h"
#include "core/settings/settings_save_name.h"

namespace quendalrix {

namespace {

constexpr float kLowestSidePercentile = 0.001f;
constexpr float kHighestSidePercentile = 99.999f;

// The ranges the advanced parameters window accepts; a file's value outside them is replaced by the default.
constexpr std::uint32_t kMinDataPoints = 10000;
constexpr std::uint32_t kMaxDataPoints = 10000000;
constexpr std::int16_t kMinSamples = 5;
constexpr std::int16_t kMaxSamples = 1000;
constexpr float kMinConsistency = 0.01f;
constexpr float kMaxConsistency = 5.0f;
constexpr float kMinSampleSizeFactor = 1.0f;
constexpr float kMaxSampleSizeFactor = 5.0f;
constexpr std::int16_t kMinSampleRange = 3;
constexpr std::int16_t kMaxSampleRange = 10;

constexpr const char* kNotFoundCaption = "Settings file not found";
constexpr const char* kUnusableFileText =
    "Unable to use the settings file\n\nUsing built-in defaults to get you started";
constexpr const char* kSettingsErrorCaption = "Settings Error";
constexpr const char* kSaveSettingsCaption = "Save settings:";
constexpr const char* kInvalidSaveNameText =
    "That isn't a valid filename: please re-specify as abcdefgh.qdx\nor enter only the first part of the "
    "file name.";
constexpr const char* kNotSavedCaption = "Settings not saved:";
// Followed by the cause the file system gave.
constexpr const char* kCannotCreateText = "Unable to create or open the file.\n";
constexpr const char* kInvalidLoadNameText =
    "That is not a valid settings file name. Please re-specify as abcdefgh.qdx, \nor enter only the first "
    "part of "
    "the file name";
constexpr const char* kLoadFailedText =
    "The specified Settings file could not be found. Please check, and try again";

struct FactorySide {
  SideSlot slot;
  std::int16_t slumped;
  std::int16_t slumpValue;
  float percentile;
};
constexpr std::array<FactorySide, 4> kFactorySides = {{
    {SideSlot::AdultSmallest, 1, 40, 1.0f},
    {SideSlot::AdultLargest, 0, 40, 99.0f},
    {SideSlot::InfantSmallest, 1, 10, 1.0f},
    {SideSlot::InfantLargest, 0, 10, 99.0f},
}};

std::string FormatSignificant(float value, int digits) { return GeneralText(value, digits); }

// Reads the whole file, refusing one too large to be a settings file.
bool ReadWholeFile(const std::string& path, std::string& bytes, std::string& problem) {
  std::ifstream file(path, std::ios::binary);
  if (!file) {
    problem = "it cannot be opened";
    return false;
  }
  bytes.clear();
  char chunk[64 * 1024];
  while (file.read(chunk, sizeof chunk) || file.gcount() > 0) {
    bytes.append(chunk, static_cast<std::size_t>(file.gcount()));
    if (bytes.size() > kMaxSettingsFileSize) {
      problem = "it is far too large for a settings file";
      return false;
    }
  }
  if (file.bad()) {
    problem = "it cannot be read";
    return false;
  }
  return true;
}

// Collects the first value of a settings file that lies outside the range its window allows.
class RangeCheck {
 public:
  template <typename Number>
  void Check(const std::string& field, Number value, Number low, Number high) {
    // Written so that a value that is not a number fails too.
    if (!problem_.empty() || (value >= low && value <= high)) return;
    problem_ = field + " is " + Text(value) + ", outside " + Text(low) + " to " + Text(high);
  }
  // A percentile that may also be negative, meaning none or Auto.
  void CheckOptional(const std::string& field, float value, float low, float high) {
    if (value < 0.0f) return;
    Check(field, value, low, high);
  }
  void Fail(std::string problem) {
    if (problem_.empty()) problem_ = std::move(problem);
  }
  const std::string& Problem() const { return problem_; }

 private:
  template <typename Number>
  static std::string Text(Number value) {
    if constexpr (std::is_floating_point_v<Number>) {
      return FormatSettingsReal(value);
    } else {
      return std::to_string(value);
    }
  }

  std::string problem_;
};

constexpr std::size_t kMaxShownGroupName = 100;
constexpr std::array<const char*, 4> kSideNames = {"the adult Smallest User's", "the adult Largest User's",
                                                   "the infant Smallest User's", "the infant Largest User's"};

void ThrowUnselected() { throw EngineError("Unselected dimension accessed"); }

}  // namespace

std::string ClothingItemLabel(const std::string& name, float multiplier) {
  return name + "  (" + FormatSignificant(multiplier, 3) + " x)";
}

Settings::Settings(PeopleData& adultData, PeopleData& infantData, SettingsEnvironment environment)
    : adultData_(&adultData),
      infantData_(&infantData),
      monteCarlo_{MonteCarloSettings(false), MonteCarloSettings(true)},
      poorDisplay_(environment.poorDisplay),
      reevaluateExportFile_(std::move(environment.reevaluateExportFile)) {
  selection_.settings = this;
  if (poorDisplay_) illustrationStyle = kLineDrawings;
  startFolder_ = WithTrailingSeparator(environment.startFolder);
  settingsFolder_ = startFolder_;
  systemFolder_ = environment.systemFolder.empty() ? adultData.DataFolder()
                                                   : WithTrailingSeparator(environment.systemFolder);
  factoryDefaults_ = ReadFactoryDefaultGroups(systemFolder_);
  if (const std::string problem =
          FactoryDefaultGroupsProblem(factoryDefaults_, adultData.Populations(), infantData.Populations());
      !problem.empty()) {
    // A reset on a damaged list would leave the Users without groups.
    throw FatalDataError({"Cannot read file\n" + std::string(kFactoryDefaultsFile) + "\n\n" + problem +
                              "\n\nTry re-installing Quendalrix",
                          "QUENDALRIX CANNOT RUN:", MessageIcon::Error});
  }

  const std::string& named = environment.commandLineFile;
  const std::string startup =
      !named.empty() && FileExists(named) ? named : settingsFolder_ + kDefaultSettingsFile;
  mustApply_ = environment.startupFileMustApply;
  if (!Load(startup)) ResetToFactoryDefaults(true);
  mustApply_ = false;
}

UserSide& Settings::SmallestSideForEdit(bool infant) {
  modified_ = true;
  return SmallestSide(infant);
}

UserSide& Settings::LargestSideForEdit(bool infant) {
  modified_ = true;
  return LargestSide(infant);
}

UserSide& Settings::SideAt(SideSlot slot) {
  switch (slot) {
    case SideSlot::AdultSmallest:
      return userSides_[kAdultSmallestSide];
    case SideSlot::AdultLargest:
      return userSides_[kAdultLargestSide];
    case SideSlot::InfantSmallest:
      return userSides_[kInfantSmallestSide];
    case SideSlot::InfantLargest:
      break;
  }
  return userSides_[kInfantLargestSide];
}

const UserSide& Settings::SideAt(SideSlot slot) const { return const_cast<Settings*>(this)->SideAt(slot); }

const std::vector<std::unique_ptr<Population>>& Settings::PopulationList(bool infant) const {
  return Data(infant).Populations();
}

void Settings::NoteSettingsFolder(const std::string& path) {
  const auto last = LastPathSeparator(path);
  // A bare file name lies in the working folder, which the empty folder text stands for.
  settingsFolder_ = last == std::string::npos ? std::string() : path.substr(0, last + 1);
}

// ---- current dimension ----

void Settings::SelectDimension(const std::string& name) {
  selection_.name = name;
  selection_.measurement = &CurrentData().FindDimension(name);
  selection_.isLength = name != kWeightDimensionName;
}

void Settings::ClearSelection() {
  selection_.name.reset();
  selection_.isLength = false;
  selection_.measurement = nullptr;
}

Measurement& Settings::SelectedDimension() const {
  if (selection_.measurement == nullptr) ThrowUnselected();
  return *selection_.measurement;
}

bool Settings::SlumpApplies() const { return SelectedDimension().slumpApplies != 0; }

bool Settings::NoAdjustment() const { return SelectedDimension().noAdjustments; }

bool Settings::ClothingApplies(int item) const { return SelectedDimension().adjustmentPresent.at(item); }

float Settings::ClothingMultiplier(int item) const { return SelectedDimension().adjustments.at(item); }

const std::string& Settings::ClothingItemName(int item) const {
  return CurrentData().AdjustmentCaptions().at(item);
}

std::string Settings::ClothingItemLabel(int item) const {
  return quendalrix::ClothingItemLabel(ClothingItemName(item), ClothingMultiplier(item));
}

// ---- life cycle ----

void Settings::ResetToFactoryDefaults(bool clearComposites) {
  if (poorDisplay_) illustrationStyle = kLineDrawings;
  // Composites go before the groups are chosen: a default group must not be a composite about to be
  // destroyed (a user may name a composite like a factory-default group).
  if (clearComposites) RemoveAllComposites();
  for (const FactorySide& factory : kFactorySides) {
    UserSide& side = SideAt(factory.slot);
    side.population =
        FindFactoryDefaultGroup(factoryDefaults_, factory.slot, PopulationList(IsInfantSlot(factory.slot)));
    side.slumped = factory.slumped;
    side.slumpValue = factory.slumpValue;
    side.percentile = factory.percentile;
    side.adjustments.fill(0.0f);
  }
  ResetMonteCarloParameters();
  metricUnits = true;
  exportOptions = ExportOptions{};
  ReevaluateExportFile();
  for (MonteCarloSettings& record : monteCarlo_) record.Reset();
}

void Settings::ResetMonteCarloParameters() {
  dataPointsPerSample = kDefaultDataPointsPerSample;
  numberOfSamples = kDefaultNumberOfSamples;
  consistency = kDefaultConsistency;
  sampleSizeFactor = kDefaultSampleSizeFactor;
  sampleRange = kDefaultSampleRange;
  designMethod = kDefaultDesignMethod;
  maximumSamples = kDefaultMaximumSamples;
}

void Settings::ReevaluateExportFile() {
  if (reevaluateExportFile_) reevaluateExportFile_();
}

void Settings::RemoveAllComposites() {
  // No side may be left pointing at a destroyed group.
  for (UserSide& side : userSides_) {
    if (side.population != nullptr && AsComposite(*side.population) != nullptr) side.population = nullptr;
  }
  for (bool infant : {true, false}) Data(infant).RemoveAllComposites();
}

void Settings::DeleteComposite(bool infant, const Population& composite) {
  if (AsComposite(composite) == nullptr) return;
  PeopleData& data = Data(infant);
  const auto& list = data.Populations();
  if (std::none_of(list.begin(), list.end(), [&](const auto& p) { return p.get() == &composite; })) return;
  for (SideSlot slot : kAllSideSlots) {
    UserSide& side = SideAt(slot);
    if (side.population != &composite) continue;
    Population* replacement = FindFactoryDefaultGroup(factoryDefaults_, slot, list);
    if (replacement == &composite) replacement = nullptr;
    if (replacement == nullptr) {
      for (const auto& p : list) {
        if (AsComposite(*p) == nullptr) {
          replacement = p.get();
          break;
        }
      }
    }
    side.population = replacement;
  }
  modified_ = true;
  data.RemoveComposite(composite);
}

// ---- settings files ----

bool Settings::Load(const std::optional<std::string>& fileName) {
  loadProblem_.clear();
  loadRefused_ = false;
  if (fileName) {
    settingsFileName_ = *fileName;
  } else if (!settingsFileName_) {
    const std::string inSettingsFolder = settingsFolder_ + kDefaultSettingsFile;
    settingsFileName_ = FileExists(inSettingsFolder) ? inSettingsFolder : startFolder_ + kDefaultSettingsFile;
  }
  const std::string path = *settingsFileName_;

  std::string bytes;
  std::string problem;
  std::optional<SettingsFileContent> content;
  if (ReadWholeFile(path, bytes, problem)) content = ParseSettingsFile(bytes, problem);
  if (!content) {
    loadProblem_ = "The settings file " + path + " was not loaded: " + problem + ".";
    return false;
  }
  if (const std::string refusal = RefusalOf(*content); !refusal.empty()) {
    loadProblem_ = "The settings file " + path + " was not loaded: " + refusal + ".";
    if (!mustApply_) notices_.Add({loadProblem_, kSettingsErrorCaption, MessageIcon::Warning});
    loadRefused_ = true;
    return false;
  }
  if (const std::string unusable = ApplyFileContent(*content); !unusable.empty()) {
    loadProblem_ = "The settings file " + path + " cannot be used: " + unusable + ".";
    return false;
  }
  NoteSettingsFolder(path);
  return true;
}

std::string Settings::ApplyFileContent(const SettingsFileContent& content) {
  metricUnits = content.metricUnits != 0;
  illustrationStyle = content.illustrationStyle;
  if (poorDisplay_) illustrationStyle = kLineDrawings;

  ExportOptions loaded;
  loaded.content = content.exportContent;
  loaded.includeAdjustments = content.exportIncludeAdjustments != 0;
  loaded.format = content.exportFormat;
  loaded.toFile = content.exportToFile != 0;
  loaded.accumulateClipboard = content.exportAccumulateClipboard != 0;

  for (SideSlot slot : kAllSideSlots) {
    const SideRecord& record = content.sides[SlotIndex(slot)];
    UserSide& side = SideAt(slot);
    side.slumped = record.slumped != 0 ? 1 : 0;
    side.slumpValue = record.slumpValue;
    side.percentile = record.percentile;
    side.adjustments = record.adjustments;
  }

  ApplyMonteCarloParameters(content);

  MonteCarloSettings& adult = monteCarlo_[0];
  const MonteCarloSettings& stored = content.monteCarlo;
  adult.smallestCount = stored.smallestCount;
  adult.largestCount = stored.largestCount;
  const std::array<std::int32_t, 2> counts = {stored.smallestCount, stored.largestCount};
  for (int row : {kSmallestRow, kLargestRow}) {
    for (int i = 0; i < counts[row] && i < kMaxDesignDimensions; ++i) {
      adult.dimensionNames[row][i] = stored.dimensionNames[row][i];
      adult.dimensionPercentiles[row][i] = stored.dimensionPercentiles[row][i];
    }
  }
  adult.adjustAuto = stored.adjustAuto;
  adult.targetFrom = stored.targetFrom;
  adult.targetTo = stored.targetTo;
  adult.largestGroupName = stored.largestGroupName;
  adult.smallestGroupName = stored.smallestGroupName;
  adult.largestPercentile = stored.largestPercentile;
  adult.smallestPercentile = stored.smallestPercentile;
  monteCarlo_[1].Reset();

  if (std::string ignored = LoadComposites(content); !ignored.empty() && mustApply_) return ignored;

  if (std::string missing = FindSideGroups(content); !missing.empty()) {
    if (mustApply_) return missing;
    notices_.Add({kUnusableFileText, kNotFoundCaption, MessageIcon::None});
    ResetToFactoryDefaults(true);
    return "";
  }
  modified_ = false;
  const bool rtfChanged = (exportOptions.format & kFormatRtf) != (loaded.format & kFormatRtf);
  exportOptions = loaded;
  if (rtfChanged) ReevaluateExportFile();
  return "";
}

void Settings::ApplyMonteCarloParameters(const SettingsFileContent& content) {
  dataPointsPerSample = content.dataPointsPerSample;
  numberOfSamples = content.numberOfSamples;
  consistency = content.consistency;
  sampleSizeFactor = content.sampleSizeFactor;
  sampleRange = content.sampleRange;
  designMethod = static_cast<DesignMethod>(
      content.designMethod.value_or(static_cast<std::int32_t>(kDefaultDesignMethod)));
  maximumSamples = content.maximumSamples.value_or(kDefaultMaximumSamples);
}

std::string Settings::RefusalOf(const SettingsFileContent& content) const {
  RangeCheck check;
  for (std::size_t i = 0; i < content.sides.size(); ++i) {
    const SideRecord& side = content.sides[i];
    const std::string name = kSideNames[i];
    check.Check(name + " percentile", side.percentile, kLowestSidePercentile, kHighestSidePercentile);
    check.Check<std::int16_t>(name + " slump", side.slumpValue, kSmallestSlump, kLargestSlump);
    for (int item = 0; item < kAdjustmentCount; ++item) {
      check.Check(name + " adjustment " + std::to_string(item + 1), side.adjustments[item], 0.0f,
                  static_cast<float>(adjustmentLimits[item]));
    }
  }
  check.Check<std::int16_t>("the illustration style", content.illustrationStyle, kColourIllustrations,
                            kMaleLineDrawings);
  check.Check("the export content", content.exportContent, kExportLargestOnly, kExportBoth);
  check.Check("the export format", content.exportFormat, 0, kFormatAllBits);
  check.Check("the data points per sample", content.dataPointsPerSample, kMinDataPoints, kMaxDataPoints);
  check.Check("the number of samples", content.numberOfSamples, kMinSamples, kMaxSamples);
  check.Check("the consistency", content.consistency, kMinConsistency, kMaxConsistency);
  check.Check("the sample size factor", content.sampleSizeFactor, kMinSampleSizeFactor, kMaxSampleSizeFactor);
  check.Check("the sample range", content.sampleRange, kMinSampleRange, kMaxSampleRange);
  if (content.designMethod) {
    check.Check("the design method", *content.designMethod, static_cast<std::int32_t>(DesignMethod::Exact),
                static_cast<std::int32_t>(DesignMethod::MonteCarlo));
  }
  if (content.maximumSamples) {
    check.Check("the most samples", *content.maximumSamples, kMinMaximumSamples, kMaxMaximumSamples);
  }
  const MonteCarloSettings& design = content.monteCarlo;
  const std::array<std::int32_t, 2> counts = {design.smallestCount, design.largestCount};
  for (int row : {kSmallestRow, kLargestRow}) {
    for (int i = 0; i < counts[row]; ++i) {
      check.CheckOptional("the Design percentile of " + design.dimensionNames[row][i],
                          design.dimensionPercentiles[row][i], kLowestSidePercentile, kHighestSidePercentile);
    }
  }
  check.CheckOptional("the first target percentile", design.targetFrom, 0.0f, 100.0f);
  check.CheckOptional("the second target percentile", design.targetTo, 0.0f, 100.0f);
  check.Check("the Design percentiles Largest User percentile", design.largestPercentile, 0.0f,
              kHighestSidePercentile);
  check.Check("the Design percentiles Smallest User percentile", design.smallestPercentile, 0.0f,
              kHighestSidePercentile);

  // A table is opened by its name in the data folder: only the program's own tables may be named.
  std::unordered_set<std::string> tables;
  for (const name_pair& entry : ReadCorrelationTableList(systemFolder_ + kCorrelationListFile)) {
    if (IsPlainFileName(entry.fileName)) tables.insert(entry.fileName);
  }
  std::array<std::unordered_set<std::string>, 2> names;
  for (const CompositeRecord& record : content.composites) {
    if (!record.readable) continue;
    const std::string group = "the User Group '" + record.name.substr(0, kMaxShownGroupName) + "'";
    if (record.correlationFile != kDefaultCorrelationFile && tables.count(record.correlationFile) == 0) {
      check.Fail(group + " names the correlation table '" + record.correlationFile +
                 "', which is not one of " + kCorrelationListFile);
    }
    if (!names[record.infant ? 1 : 0].insert(record.name).second) check.Fail(group + " is defined twice");
    for (const ConstituentRecord& constituent : record.constituents) {
      check.Check("the proportion of " + constituent.name + " in " + group, constituent.proportion, 0, 100);
    }
    if (!check.Problem().empty()) break;
  }
  return check.Problem();
}

std::string Settings::LoadComposites(const SettingsFileContent& content) {
  RemoveAllComposites();
  std::string ignored;
  // The groups join their lists all at once, in file order: one insertion each would make loading many
  // groups quadratic, and the constituents are looked up among the measured groups only.
  std::array<std::vector<std::unique_ptr<MultiplePopulation>>, 2> loaded;
  for (const CompositeRecord& record : content.composites) {
    PeopleData& data = Data(record.infant);
    try {
      if (!record.readable) throw EngineError("unreadable composite line");
      auto group = std::make_unique<MultiplePopulation>(record.name, data);
      group->age = record.age;
      group->correlationFile = record.correlationFile;
      for (const ConstituentRecord& constituent : record.constituents) {
        group->AddConstituent(constituent.name, constituent.age, constituent.proportion);
      }
      // The calculations assume what the User Definition dialog enforces.
      const auto& constituents = group->Constituents();
      int sum = 0;
      for (const MultiPop& constituent : constituents) {
        if (AsComposite(constituent.Group()) != nullptr || constituent.proportion < 0) {
          throw EngineError("bad constituent");
        }
        sum += constituent.proportion;
      }
      if (constituents.empty() || constituents.size() > kMaxConstituents || sum != 100) {
        throw EngineError("bad proportions");
      }
      loaded[record.infant ? 1 : 0].push_back(std::move(group));
    } catch (const EngineError& error) {
      if (ignored.empty()) {
        ignored = "its composite User Group '" + record.name.substr(0, kMaxShownGroupName) +
                  "' cannot be used (" + error.what() + ")";
      }
      if (!mustApply_) {
        notices_.Add({"There was a problem loading a composite User Definition\n'" + record.name +
                          "' has been ignored",
                      kSettingsErrorCaption, MessageIcon::None});
      }
    }
  }
  adultData_->AddComposites(std::move(loaded[0]));
  infantData_->AddComposites(std::move(loaded[1]));
  return ignored;
}

std::string Settings::FindSideGroups(const SettingsFileContent& content) {
  for (UserSide& side : userSides_) side.population = nullptr;
  for (bool infant : {false, true}) {
    const SideSlot smallestSlot = infant ? SideSlot::InfantSmallest : SideSlot::AdultSmallest;
    const SideSlot largestSlot = infant ? SideSlot::InfantLargest : SideSlot::AdultLargest;
    UserSide& smallest = SideAt(smallestSlot);
    UserSide& largest = SideAt(largestSlot);
    const SideRecord& smallestRecord = content.sides[SlotIndex(smallestSlot)];
    const SideRecord& largestRecord = content.sides[SlotIndex(largestSlot)];
    for (const auto& entry : PopulationList(infant)) {
      if (smallest.population == nullptr && EqualIgnoringCase(entry->name, smallestRecord.groupName) &&
          EqualIgnoringCase(entry->age, smallestRecord.groupAge)) {
        smallest.population = entry.get();
      }
      if (largest.population == nullptr && EqualIgnoringCase(entry->name, largestRecord.groupName) &&
          EqualIgnoringCase(entry->age, largestRecord.groupAge)) {
        largest.population = entry.get();
      }
      if (smallest.population != nullptr && largest.population != nullptr) break;
    }
  }
  for (SideSlot slot : kAllSideSlots) {
    if (SideAt(slot).population != nullptr) continue;
    const SideRecord& record = content.sides[SlotIndex(slot)];
    std::string group = record.groupName.substr(0, kMaxShownGroupName);
    if (!record.groupAge.empty()) group += " " + record.groupAge.substr(0, kMaxShownGroupName);
    return std::string(kSideNames[SlotIndex(slot)]) + " group '" + group + "' is not in the data set";
  }
  return "";
}

SettingsFileContent Settings::ToFileContent() const {
  SettingsFileContent content;
  for (SideSlot slot : kAllSideSlots) {
    const UserSide& side = SideAt(slot);
    SideRecord& record = content.sides[SlotIndex(slot)];
    record.slumped = side.slumped;
    record.slumpValue = side.slumpValue;
    record.percentile = side.percentile;
    record.adjustments = side.adjustments;
    if (side.population != nullptr) {
      record.groupName = side.population->name;
      record.groupAge = side.population->age;
    }
  }
  content.metricUnits = metricUnits ? 1 : 0;
  content.illustrationStyle = static_cast<std::int16_t>(illustrationStyle);
  content.exportContent = exportOptions.content;
  content.exportIncludeAdjustments = exportOptions.includeAdjustments ? 1 : 0;
  content.exportFormat = exportOptions.format;
  content.exportToFile = exportOptions.toFile ? 1 : 0;
  content.exportAccumulateClipboard = exportOptions.accumulateClipboard ? 1 : 0;
  content.dataPointsPerSample = dataPointsPerSample;
  content.numberOfSamples = numberOfSamples;
  content.consistency = consistency;
  content.sampleSizeFactor = sampleSizeFactor;
  content.sampleRange = sampleRange;
  if (designMethod != kDefaultDesignMethod || maximumSamples != kDefaultMaximumSamples) {
    content.designMethod = static_cast<std::int32_t>(designMethod);
    content.maximumSamples = maximumSamples;
  }
  content.monteCarlo = monteCarlo_[0];
  for (bool infant : {true, false}) {
    for (const auto& entry : PopulationList(infant)) {
      const MultiplePopulation* composite = AsComposite(*entry);
      if (composite == nullptr) continue;
      CompositeRecord record{composite->name, composite->age, infant, composite->correlationFile, {}, true};
      for (const MultiPop& constituent : composite->Constituents()) {
        record.constituents.push_back({constituent.name, constituent.age, constituent.proportion});
      }
      content.composites.push_back(std::move(record));
    }
  }
  return content;
}

bool Settings::SaveTo(const std::string& path) {
  std::string bytes;
  try {
    bytes = EncodeSettingsFile(ToFileContent());
  } catch (const EngineError& error) {
    notices_.Add({error.what(), kNotSavedCaption, MessageIcon::Warning});
    return false;
  }
  bool written;
  std::string problem;
  written = ReplaceFileContents(path, bytes, &problem);
  if (!written) {
    notices_.Add({kCannotCreateText + problem, kNotSavedCaption, MessageIcon::Warning});
    return false;
  }
  settingsFileName_ = path;
  modified_ = false;
  NoteSettingsFolder(path);
  return true;
}

bool Settings::SaveAs(const std::string& typedName) {
  const std::optional<std::string> path = SettingsFilePath(typedName);
  if (!path) {
    notices_.Add({kInvalidSaveNameText, kSaveSettingsCaption, MessageIcon::Warning});
    return false;
  }
  return SaveTo(*path);
}

bool Settings::LoadChosenFile(const std::string& typedName) {
  const std::optional<std::string> path = SettingsFilePath(typedName);
  if (!path) {
    notices_.Add({kInvalidLoadNameText, kLoadSettingsCaption, MessageIcon::Warning});
    return false;
  }
  bool loaded;
  SetSettingsFileName(*path);
  loaded = Load(*path);
  if (!loaded && !loadRefused_) notices_.Add({kLoadFailedText, kLoadSettingsCaption, MessageIcon::Warning});
  return loaded;
}

}  // namespace quendalrix

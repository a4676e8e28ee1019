#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/base/notice.h"
#include "core/data/measurement.h"
#include "core/design/monte_carlo_parameters.h"
#include "core/settings/export_options.h"
#include "core/settings/factory_default_groups.h"
#include "core/settings/monte_carlo_settings.h"
#include "core/settings/user_side.h"

namespace quendalrix {

// The caption of the messages and questions about loading a settings file.
inline constexpr const char* kLoadSettingsCaption = "Load settings:";

class PeopleData;
class Population;
struct SettingsFileContent;

// Positions in Settings' array of sides.
inline constexpr int kInfantSmallestSide = 0;
inline constexpr int kInfantLargestSide = 1;
inline constexpr int kAdultLargestSide = 2;
inline constexpr int kAdultSmallestSide = 3;

// The Monte Carlo parameters after a reset.
inline constexpr std::uint32_t kDefaultDataPointsPerSample = MonteCarloParameters{}.dataPointsPerSample;
inline constexpr std::int16_t kDefaultNumberOfSamples = MonteCarloParameters{}.numberOfSamples;
inline constexpr float kDefaultConsistency = MonteCarloParameters{}.consistency;
inline constexpr float kDefaultSampleSizeFactor = MonteCarloParameters{}.sampleSizeFactor;
inline constexpr std::int16_t kDefaultSampleRange = MonteCarloParameters{}.sampleRange;
inline constexpr DesignMethod kDefaultDesignMethod = MonteCarloParameters{}.method;
inline constexpr std::int32_t kDefaultMaximumSamples = MonteCarloParameters{}.maximumSamples;

inline constexpr std::int32_t kColourIllustrations = 0;
inline constexpr std::int32_t kLineDrawings = 1;
inline constexpr std::int32_t kMaleLineDrawings = 2;

// The application's re-evaluation of the export file for a changed format (SetExportFile with no name);
// the owner of the export writer supplies it.
using ExportFileReevaluation = std::function<void()>;

// "Headwear  (2 x)": a clothing item's caption and the layers a dimension takes of it.
std::string ClothingItemLabel(const std::string& name, float multiplier);

// What the front-end knows about where and how the program runs.
struct SettingsEnvironment {
  // The data folder with its trailing separator; empty: the adult data set's folder.
  std::string systemFolder;
  // The working folder at start-up; "default.qdx" is looked for here.
  std::string startFolder;
  // The settings file named on the command line, or empty.
  std::string commandLineFile;
  // The start-up file must apply in full, as a script needs it: a file that is refused, names a group
  // the data set lacks or holds a composite that cannot be used shows no message and leaves LoadProblem()
  // saying why (the caller refuses to go on), in place of the window's warning and factory defaults.
  bool startupFileMustApply = false;
  // A display with too few colours for the colour illustrations: line drawings are forced.
  bool poorDisplay = false;
  ExportFileReevaluation reevaluateExportFile;
};

// Everything the user chooses, for both data sets, and its settings files.
class Settings {
 public:
  // The current dimension.
  struct Selection {
    Measurement* measurement = nullptr;  // a record of the current data set; not owned
    bool isLength = true;
    std::optional<std::string> name;
    Settings* settings = nullptr;
  };

  // Loads the command line's settings file, or "default.qdx" from the start folder, or falls back to the
  // factory defaults silently.
  // What went wrong since the notices were last taken (a file not loaded or not saved, a composite
  // ignored); notices of the construction wait here too.
  Settings(PeopleData& adultData, PeopleData& infantData, SettingsEnvironment environment);
  Settings(const Settings&) = delete;
  Settings& operator=(const Settings&) = delete;
  NoticeList& Notices() { return notices_; }

  // ---- sides ----
  UserSide& SmallestSide(bool infant) {
    return userSides_[infant ? kInfantSmallestSide : kAdultSmallestSide];
  }
  const UserSide& SmallestSide(bool infant) const {
    return userSides_[infant ? kInfantSmallestSide : kAdultSmallestSide];
  }
  UserSide& LargestSide(bool infant) { return userSides_[infant ? kInfantLargestSide : kAdultLargestSide]; }
  const UserSide& LargestSide(bool infant) const {
    return userSides_[infant ? kInfantLargestSide : kAdultLargestSide];
  }
  UserSide& CurrentSmallest() { return SmallestSide(infantMode); }
  const UserSide& CurrentSmallest() const { return SmallestSide(infantMode); }
  UserSide& CurrentLargest() { return LargestSide(infantMode); }
  const UserSide& CurrentLargest() const { return LargestSide(infantMode); }
  // For editors: the side, marked as changed.
  UserSide& SmallestSideForEdit(bool infant);
  UserSide& LargestSideForEdit(bool infant);
  // The side a settings file record or a factory default belongs to.
  UserSide& SideAt(SideSlot slot);
  const UserSide& SideAt(SideSlot slot) const;

  PeopleData& Data(bool infant) const { return infant ? *infantData_ : *adultData_; }
  PeopleData& CurrentData() const { return Data(infantMode); }
  const std::vector<std::unique_ptr<Population>>& PopulationList(bool infant) const;
  MonteCarloSettings& MonteCarloFor(bool infant) { return monteCarlo_[infant ? 1 : 0]; }
  const MonteCarloSettings& MonteCarloFor(bool infant) const { return monteCarlo_[infant ? 1 : 0]; }

  void ToggleUnits() { metricUnits = !metricUnits; }
  void SetCurrentSideOnly(bool only) { currentSideOnly_ = only; }
  bool CurrentSideOnly() const { return currentSideOnly_; }
  bool IsModified() const { return modified_; }
  const std::optional<std::string>& SettingsFileName() const { return settingsFileName_; }
  void SetSettingsFileName(const std::string& path) { settingsFileName_ = path; }
  // Makes the folder of `path` (with its trailing separator) the one settings and export dialogs open in.
  void NoteSettingsFolder(const std::string& path);
  const std::string& SystemFolder() const { return systemFolder_; }
  const std::string& StartFolder() const { return startFolder_; }
  const std::string& SettingsFolder() const { return settingsFolder_; }

  // ---- current dimension ----
  // Makes the dimension of that name in the current data set the current one.
  void SelectDimension(const std::string& name);
  void ClearSelection();
  const Selection& CurrentSelection() const { return selection_; }
  // The current dimension's record; raises EngineError("Unselected dimension accessed") when there is none.
  Measurement& SelectedDimension() const;
  const std::optional<std::string>& DimensionName() const { return selection_.name; }
  bool IsLength() const { return selection_.isLength; }
  bool SlumpApplies() const;
  bool NoAdjustment() const;
  bool ClothingApplies(int item) const;
  float ClothingMultiplier(int item) const;
  const std::string& ClothingItemName(int item) const;
  // "Headwear  (2 x)": the caption and the current dimension's multiplier.
  std::string ClothingItemLabel(int item) const;

  // ---- User Groups ----
  // Takes a composite out of the data set and destroys it. A side that held it gets its factory-default
  // group (or the data set's first group), so that no side is left pointing at the destroyed object.
  void DeleteComposite(bool infant, const Population& composite);
  // A composite was defined or redefined: the settings differ from their file.
  void NoteGroupsChanged() { modified_ = true; }

  // ---- life cycle ----
  void ResetToFactoryDefaults(bool clearComposites);
  void ResetMonteCarloParameters();
  // The Monte Carlo parameters with the method, as the design calculations take them.
  MonteCarloParameters DesignParameters() const {
    return {dataPointsPerSample, numberOfSamples, consistency,   sampleSizeFactor,
            sampleRange,         designMethod,    maximumSamples};
  }

  // Loads a settings file: the one named, else the last one used, else "default.qdx" of the settings or
  // start folder. False when it cannot be opened, is not a settings file, or is refused (LoadProblem()
  // says why); nothing has then changed except the remembered file name. A file is refused, with a
  // "Settings Error" message naming the field, when a value lies outside the range its window allows,
  // a composite names a correlation table that is not one of "correlat.dat", or two composites of a data
  // set share a name.
  bool Load(const std::optional<std::string>& fileName = std::nullopt);
  // Why the last Load returned false.
  const std::string& LoadProblem() const { return loadProblem_; }
  // The Load Settings command after its file dialog: the name rules, the load and their messages.
  bool LoadChosenFile(const std::string& typedName);
  // The Save Settings command after its file dialog: the name rules ("Save settings:" warning), then SaveTo.
  bool SaveAs(const std::string& typedName);
  // Writes the settings file, replacing any old one only when complete; a failure shows the
  // "Settings not saved:" warning and leaves the old file and `modified` as they were.
  bool SaveTo(const std::string& path);

  // ---- the front-end's part ----
  void SetPoorDisplay(bool poor) { poorDisplay_ = poor; }
  bool PoorDisplay() const { return poorDisplay_; }
  void SetExportFileReevaluation(ExportFileReevaluation reevaluate) {
    reevaluateExportFile_ = std::move(reevaluate);
  }
  const FactoryDefaultGroups& FactoryDefaults() const { return factoryDefaults_; }

  // ---- plain fields ----
  // Upper limit, in millimetres, of each clothing adjustment.
  std::array<std::int32_t, kAdjustmentCount> adjustmentLimits = {400, 150, 9, 120, 40};
  bool metricUnits = true;
  ExportOptions exportOptions;
  bool infantMode = false;
  std::int32_t illustrationStyle = kColourIllustrations;
  std::uint32_t dataPointsPerSample = kDefaultDataPointsPerSample;
  std::int16_t numberOfSamples = kDefaultNumberOfSamples;
  float consistency = kDefaultConsistency;
  float sampleSizeFactor = kDefaultSampleSizeFactor;
  std::int16_t sampleRange = kDefaultSampleRange;
  DesignMethod designMethod = kDefaultDesignMethod;
  std::int32_t maximumSamples = kDefaultMaximumSamples;

 private:
  void ReevaluateExportFile();
  void RemoveAllComposites();
  SettingsFileContent ToFileContent() const;
  // Each returns what could not be applied, or an empty text.
  std::string ApplyFileContent(const SettingsFileContent& content);
  void ApplyMonteCarloParameters(const SettingsFileContent& content);
  std::string LoadComposites(const SettingsFileContent& content);
  std::string RefusalOf(const SettingsFileContent& content) const;
  std::string FindSideGroups(const SettingsFileContent& content);

  NoticeList notices_;
  PeopleData* adultData_;
  PeopleData* infantData_;
  std::array<UserSide, 4> userSides_;
  Selection selection_;
  std::array<MonteCarloSettings, 2> monteCarlo_;
  std::string systemFolder_;
  std::string startFolder_;
  std::string settingsFolder_;
  bool modified_ = false;
  std::optional<std::string> settingsFileName_;
  bool currentSideOnly_ = false;
  bool poorDisplay_ = false;
  ExportFileReevaluation reevaluateExportFile_;
  FactoryDefaultGroups factoryDefaults_;
  std::string loadProblem_;
  bool loadRefused_ = false;  // the last Load's problem was shown already
  bool mustApply_ = false;    // a load that does not apply in full is a problem, not a message
};

}  // namespace quendalrix

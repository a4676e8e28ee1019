#include "cli/cli_session.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <filesystem>

#include "core/base/folders.h"
#include "core/base/ignore_case.h"
#include "core/data/measurement_format.h"
#include "core/data/number_input.h"
#include "core/settings/settings_save_name.h"

namespace quendalrix::cli {

namespace {

std::string Lower(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

std::size_t EditDistance(const std::string& a, const std::string& b) {
  std::vector<std::size_t> previous(b.size() + 1);
  std::vector<std::size_t> current(b.size() + 1);
  for (std::size_t j = 0; j <= b.size(); ++j) previous[j] = j;
  for (std::size_t i = 1; i <= a.size(); ++i) {
    current[0] = i;
    for (std::size_t j = 1; j <= b.size(); ++j) {
      const std::size_t change = previous[j - 1] + (a[i - 1] == b[j - 1] ? 0 : 1);
      current[j] = std::min({previous[j] + 1, current[j - 1] + 1, change});
    }
    std::swap(previous, current);
  }
  return previous[b.size()];
}

std::string QuotedList(const std::vector<std::string>& names) {
  std::string text;
  for (const std::string& name : names) text += (text.empty() ? "\"" : ", \"") + name + "\"";
  return text;
}

}  // namespace

std::vector<std::string> NearMatches(const std::string& name, const std::vector<std::string>& candidates) {
  const std::string wanted = Lower(name);
  std::vector<std::pair<std::size_t, std::string>> scored;
  for (const std::string& candidate : candidates) {
    const std::string lower = Lower(candidate);
    std::size_t score = EditDistance(wanted, lower);
    const bool contains = !wanted.empty() && (lower.find(wanted) != std::string::npos ||
                                              wanted.find(lower) != std::string::npos);
    if (contains) score = std::min<std::size_t>(score, 1);
    if (contains || score <= std::max<std::size_t>(2, wanted.size() / 3))
      scored.emplace_back(score, candidate);
  }
  std::stable_sort(scored.begin(), scored.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<std::string> near;
  for (const auto& entry : scored) {
    if (near.size() == 5) break;
    if (std::find(near.begin(), near.end(), entry.second) == near.end()) near.push_back(entry.second);
  }
  return near;
}

std::string NearMatchText(const std::string& name, const std::vector<std::string>& candidates) {
  const auto near = NearMatches(name, candidates);
  return near.empty() ? std::string() : "; near matches: " + QuotedList(near);
}

Session::Session(const Arguments& args, const std::string& defaultDataFolder) {
  std::string dataFolder = defaultDataFolder;
  if (const auto data = args.Value("--data")) dataFolder = WithTrailingSeparator(*data);
  std::error_code error;
  if (!std::filesystem::is_directory(dataFolder, error)) {
    throw DataError("the data folder " + dataFolder + " does not exist");
  }
  const auto settingsFile = args.Value("--settings");
  if (settingsFile && !FileExists(*settingsFile)) {
    throw DataError("the settings file " + *settingsFile + " does not exist");
  }
  if (args.Has("--yes") && args.Has("--no")) throw UsageError("give --yes or --no, not both");
  frontEnd_.SetAnswer(args.Has("--yes")  ? CliFrontEnd::Answer::Yes
                      : args.Has("--no") ? CliFrontEnd::Answer::No
                                         : CliFrontEnd::Answer::Default);

  try {
    adults_ = std::make_unique<PeopleData>(dataFolder, false);
    infants_ = std::make_unique<PeopleData>(dataFolder, true);
  } catch (const FatalDataError& error) {
    frontEnd_.Show(error.notice());
    frontEnd_.EndProgram(1);
  }
  frontEnd_.Follow(adults_->Notices());
  frontEnd_.Follow(infants_->Notices());
  SettingsEnvironment environment;
  environment.systemFolder = dataFolder;
  environment.startFolder = std::filesystem::current_path(error).string();
  if (settingsFile) environment.commandLineFile = *settingsFile;
  // A script gets the figures of the settings it named, or an error: never factory defaults in their place.
  environment.startupFileMustApply = true;
  const bool defaultFile =
      !settingsFile && FileExists(WithTrailingSeparator(environment.startFolder) + kDefaultSettingsFile);
  try {
    settings_ = std::make_unique<Settings>(*adults_, *infants_, environment);
  } catch (const FatalDataError& error) {
    // A damaged list of factory-default groups.
    frontEnd_.Show(error.notice());
    frontEnd_.EndProgram(1);
  }
  frontEnd_.Follow(settings_->Notices());
  if ((settingsFile || defaultFile) && !settings_->LoadProblem().empty())
    throw DataError(settings_->LoadProblem());

  settings_->infantMode = args.Has("--infant");
  if (const auto units = args.Value("--units")) {
    if (*units == "metric") {
      settings_->metricUnits = true;
    } else if (*units == "imperial") {
      settings_->metricUnits = false;
    } else {
      throw UsageError("--units is metric or imperial, not \"" + *units + "\"");
    }
  }
}

Population& Session::FindGroup(const std::string& name, const std::optional<std::string>& age) const {
  const auto& groups = Data().Populations();
  std::vector<Population*> named;
  for (const auto& group : groups) {
    if (group->name == name) named.push_back(group.get());
  }
  if (named.empty()) {
    for (const auto& group : groups) {
      if (EqualIgnoringCase(group->name, name)) named.push_back(group.get());
    }
  }
  if (named.empty()) {
    std::vector<std::string> names;
    for (const auto& group : groups) {
      if (names.empty() || names.back() != group->name) names.push_back(group->name);
    }
    throw DataError("unknown User Group \"" + name + "\"" + NearMatchText(name, names) +
                    " (see \"quendalrix-cli groups" + (Infant() ? " --infant" : "") + "\")");
  }
  if (AsComposite(*named.front()) != nullptr) {
    if (age && !age->empty() && *age != named.front()->age) {
      throw DataError("\"" + named.front()->name + "\" is a composite User Group: name it without --age");
    }
    return *named.front();
  }
  std::vector<std::string> ages;
  for (const Population* group : named) ages.push_back(group->age);
  if (!age) {
    if (named.size() == 1) return *named.front();
    throw DataError("User Group \"" + named.front()->name +
                    "\" has several age bands; give --age: " + QuotedList(ages));
  }
  for (Population* group : named) {
    if (group->age == *age) return *group;
  }
  for (Population* group : named) {
    if (EqualIgnoringCase(group->age, *age)) return *group;
  }
  throw DataError("User Group \"" + named.front()->name + "\" has no age band \"" + *age +
                  "\"; its age bands: " + QuotedList(ages));
}

void Session::ApplyGroup(const Arguments& args) {
  const auto name = args.Value("--group");
  const auto age = args.Value("--age");
  if (!name) {
    if (age) throw UsageError("--age needs --group");
    return;
  }
  Population& group = FindGroup(*name, age);
  settings_->SmallestSideForEdit(Infant()).population = &group;
  settings_->LargestSideForEdit(Infant()).population = &group;
}

Measurement& Session::FindDimension(const std::string& name) const {
  std::vector<std::string> names;
  for (const auto& entry : Data().Dimensions()) {
    if (entry.get() != &Data().NotFound()) names.push_back(entry->name);
  }
  // An unknown name gets the tool's own message, not the window's "not found" warning.
  const bool known = std::any_of(names.begin(), names.end(), [&name](const std::string& known) {
    return EqualIgnoringCase(known, name);
  });
  Measurement& dimension = known ? Data().FindDimension(name) : Data().NotFound();
  if (&dimension != &Data().NotFound()) return dimension;
  throw DataError("unknown dimension \"" + name + "\"" + NearMatchText(name, names) +
                  " (see \"quendalrix-cli dimensions" + (Infant() ? " --infant" : "") + "\")");
}

Measurement& Session::SelectDimension(const std::string& name) {
  Measurement& dimension = FindDimension(name);
  // The record's own spelling, as a click on the illustration names it.
  settings_->SelectDimension(dimension.name);
  return dimension;
}

float Session::ParsePercentile(const std::string& option, const std::string& text) {
  const double value = ParseNumber(option, text);
  if (value < kLowestPercentile || value > kHighestPercentile) {
    throw UsageError(option + " " + text + ": a percentile is from 0.001 to 99.999");
  }
  return static_cast<float>(value);
}

}  // namespace quendalrix::cli

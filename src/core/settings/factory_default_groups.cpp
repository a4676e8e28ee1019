#include "core/settings/factory_default_groups.h"

#include <algorithm>
#include <fstream>

#include "core/base/ignore_case.h"
#include "core/data/population.h"

namespace quendalrix {

namespace {

// The file is a few lines; anything larger is not ours.
constexpr std::size_t kMaxFileSize = 64 * 1024;

constexpr std::array<const char*, 4> kKeys = {"adult-smallest", "adult-largest", "infant-smallest",
                                              "infant-largest"};
constexpr std::array<const char*, 4> kBuiltInNames = {"British Female", "British Male", "British Infant",
                                                      "British Infant"};

std::string_view Trimmed(std::string_view text) {
  const auto first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  const auto last = text.find_last_not_of(" \t");
  return text.substr(first, last - first + 1);
}

Population* FirstEntry(const std::vector<std::unique_ptr<Population>>& list, std::string_view name,
                       const std::optional<std::string>& age) {
  for (const auto& population : list) {
    if (!EqualIgnoringCase(population->name, name)) continue;
    if (age && !EqualIgnoringCase(population->age, *age)) continue;
    return population.get();
  }
  return nullptr;
}

}  // namespace

FactoryDefaultGroups ParseFactoryDefaultGroups(std::string_view text) {
  FactoryDefaultGroups groups;
  groups.present = true;
  const auto fail = [&groups](int line, const std::string& fault) {
    groups.named = {};
    groups.problem = "line " + std::to_string(line) + ": " + fault;
    return groups;
  };
  if (text.empty()) {
    groups.problem = "the file is empty";
    return groups;
  }
  int lineNumber = 0;
  while (!text.empty()) {
    const auto end = text.find('\n');
    std::string_view line = text.substr(0, end);
    text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
    ++lineNumber;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.empty() || line.front() == '#') continue;

    const auto firstTab = line.find('\t');
    if (firstTab == std::string_view::npos)
      return fail(lineNumber, "not a key and a group separated by a TAB");
    const std::string_view key = Trimmed(line.substr(0, firstTab));
    const std::string_view rest = line.substr(firstTab + 1);
    const auto secondTab = rest.find('\t');
    const std::string_view name = Trimmed(rest.substr(0, secondTab));
    const std::string_view age =
        secondTab == std::string_view::npos ? std::string_view{} : Trimmed(rest.substr(secondTab + 1));
    if (name.empty()) return fail(lineNumber, "no group name");
    if (age.find('\t') != std::string_view::npos) return fail(lineNumber, "more than three fields");
    const auto slot = std::find(kKeys.begin(), kKeys.end(), key);
    if (slot == kKeys.end()) return fail(lineNumber, "unknown key \"" + std::string(key) + "\"");
    std::optional<NamedGroup>& named = groups.named[static_cast<std::size_t>(slot - kKeys.begin())];
    if (named) return fail(lineNumber, "the key \"" + std::string(key) + "\" appears twice");
    named = NamedGroup{std::string(name), age.empty() ? std::nullopt : std::optional(std::string(age)),
                       lineNumber};
  }
  return groups;
}

FactoryDefaultGroups ReadFactoryDefaultGroups(const std::string& dataFolder) {
  std::ifstream file(dataFolder + kFactoryDefaultsFile, std::ios::binary);
  if (!file) return {};
  std::string text(kMaxFileSize + 1, '\0');
  file.read(text.data(), static_cast<std::streamsize>(text.size()));
  text.resize(static_cast<std::size_t>(file.gcount()));
  FactoryDefaultGroups groups;
  if (text.size() > kMaxFileSize) {
    groups.present = true;
    groups.problem = "the file is larger than a list of four groups can be";
  } else {
    // A byte-order mark from an editor is not part of the first key.
    if (text.starts_with("\xEF\xBB\xBF")) text.erase(0, 3);
    groups = ParseFactoryDefaultGroups(text);
  }
  if (!groups.problem.empty()) groups.problem = std::string(kFactoryDefaultsFile) + ", " + groups.problem;
  return groups;
}

std::string FactoryDefaultGroupsProblem(const FactoryDefaultGroups& groups,
                                        const std::vector<std::unique_ptr<Population>>& adults,
                                        const std::vector<std::unique_ptr<Population>>& infants) {
  if (!groups.problem.empty()) return groups.problem;
  for (std::size_t i = 0; i < groups.named.size(); ++i) {
    const std::optional<NamedGroup>& named = groups.named[i];
    if (!named) continue;
    const auto& list = i < 2 ? adults : infants;
    if (FirstEntry(list, named->name, named->age) == nullptr) {
      return std::string(kFactoryDefaultsFile) + ", line " + std::to_string(named->line) + ": the group \"" +
             named->name + (named->age ? " " + *named->age : std::string()) + "\" is not in the " +
             (i < 2 ? "adult" : "infant") + " data set";
    }
  }
  return {};
}

Population* FindFactoryDefaultGroup(const FactoryDefaultGroups& groups, SideSlot slot,
                                    const std::vector<std::unique_ptr<Population>>& list) {
  const std::optional<NamedGroup>& named = groups.named[SlotIndex(slot)];
  if (named) {
    if (Population* group = FirstEntry(list, named->name, named->age)) return group;
  }
  return FirstEntry(list, kBuiltInNames[SlotIndex(slot)], std::nullopt);
}

}  // namespace quendalrix

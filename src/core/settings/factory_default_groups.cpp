#include "core/settings/factory_default_groups.h"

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
  while (!text.empty()) {
    const auto end = text.find('\n');
    std::string_view line = text.substr(0, end);
    text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.empty() || line.front() == '#') continue;

    const auto firstTab = line.find('\t');
    if (firstTab == std::string_view::npos) continue;
    const std::string_view key = Trimmed(line.substr(0, firstTab));
    const std::string_view rest = line.substr(firstTab + 1);
    const auto secondTab = rest.find('\t');
    const std::string_view name = Trimmed(rest.substr(0, secondTab));
    const std::string_view age =
        secondTab == std::string_view::npos ? std::string_view{} : Trimmed(rest.substr(secondTab + 1));
    if (name.empty()) continue;
    for (std::size_t i = 0; i < kKeys.size(); ++i) {
      if (key != kKeys[i] || groups.named[i]) continue;
      groups.named[i] =
          NamedGroup{std::string(name), age.empty() ? std::nullopt : std::optional(std::string(age))};
    }
  }
  return groups;
}

FactoryDefaultGroups ReadFactoryDefaultGroups(const std::string& dataFolder) {
  std::ifstream file(dataFolder + kFactoryDefaultsFile, std::ios::binary);
  if (!file) return {};
  std::string text(kMaxFileSize + 1, '\0');
  file.read(text.data(), static_cast<std::streamsize>(text.size()));
  text.resize(static_cast<std::size_t>(file.gcount()));
  if (text.size() > kMaxFileSize) return {};
  // A byte-order mark from an editor is not part of the first key.
  if (text.starts_with("\xEF\xBB\xBF")) text.erase(0, 3);
  return ParseFactoryDefaultGroups(text);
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

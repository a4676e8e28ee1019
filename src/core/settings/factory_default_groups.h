#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/settings/user_side.h"

namespace quendalrix {

class Population;

// The file of the data folder that names the groups the four sides get on a reset to factory defaults.
//
// Plain text, one entry a line, three fields separated by a TAB:
//
//     key<TAB>population name<TAB>age band
//
// where key is one of adult-smallest, adult-largest, infant-smallest, infant-largest. For example:
//
//     adult-smallest	US Army Female	17-58 years
//
// Names and age bands are compared without regard to case, as the settings files do; blanks around a
// field are ignored. An empty or missing age band means the first age band of that name (the entry with
// ordinal 0). Lines end in LF or CR LF; empty lines and lines starting with '#' are comments. A key that is
// absent falls back to the built-in name ("British Female", "British Male", "British Infant"); a missing
// file means built-in names throughout. A file that is there must be whole: an empty file, a line without
// a TAB or a name, an unknown or repeated key, or a group the data set does not hold makes it unusable.
inline constexpr const char* kFactoryDefaultsFile = "defaults.txt";

struct NamedGroup {
  std::string name;
  std::optional<std::string> age;  // none: the first age band of the name
  int line = 0;                    // of the file, from 1
};

// The groups the file names, by SideSlot; none where it names nothing.
struct FactoryDefaultGroups {
  std::array<std::optional<NamedGroup>, 4> named;
  bool present = false;  // the data folder holds the file
  // Why the file cannot be used ("defaults.txt, line 3: ..."), empty when it can; then it names nothing.
  std::string problem;
};

// The groups of the file's text; a fault of the text is the problem ("line N: ...").
FactoryDefaultGroups ParseFactoryDefaultGroups(std::string_view text);
// Reads kFactoryDefaultsFile from the data folder (with its trailing separator); empty when there is none.
FactoryDefaultGroups ReadFactoryDefaultGroups(const std::string& dataFolder);
// The groups' problem, or a group named that the adult or infant list does not hold ("defaults.txt,
// line N: ..."); empty when every named group is there.
std::string FactoryDefaultGroupsProblem(const FactoryDefaultGroups& groups,
                                        const std::vector<std::unique_ptr<Population>>& adults,
                                        const std::vector<std::unique_ptr<Population>>& infants);

// The group a side starts with on a factory reset: the file's group when the list holds it, otherwise the
// first entry of the built-in name, or null.
Population* FindFactoryDefaultGroup(const FactoryDefaultGroups& groups, SideSlot slot,
                                    const std::vector<std::unique_ptr<Population>>& list);

}  // namespace quendalrix

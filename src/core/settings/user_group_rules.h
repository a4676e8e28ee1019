#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/data/population.h"

namespace quendalrix {

// The rules of the User Definition dialog that do not depend on the window.

inline constexpr const char* kEmptyGroupNameMessage = "The group has to have a name";
inline constexpr const char* kGroupNameTakenMessage = "That name already exists, please enter a new one";
inline constexpr const char* kCompositeNotFoundMessage =
    "Unable to find this composite population.\n\nTry a new settings file, or\ntry re-installing Quendalrix ";
inline constexpr std::size_t kMaxGroupNameLength = 255;

// Why a name cannot be given to a new composite (empty, or exactly the name of any group of the data set,
// measured or composite); nothing when it can.
std::optional<std::string> NewGroupNameProblem(const std::string& name,
                                               const std::vector<std::unique_ptr<Population>>& list);

// A proportion edit's text read as an integer: leading blanks, an optional sign, then digits up to the
// first other character; no digits give 0.
int ProportionValue(const std::string& text);

// One row of the dialog: the texts of its group box, age box and proportion edit.
struct ConstituentRow {
  std::string name;
  std::string age;
  std::string proportion;
};
using ConstituentRows = std::array<ConstituentRow, kMaxConstituents>;

// The row check, run after every change of a group, an age or a proportion.
struct RowCheck {
  bool duplicate = false;  // two counted rows name the same group and age
  int countedRows = 0;     // rows with a group, up to the first duplicate
  int lastCounted = -1;    // the last of them; -1 when none
  int sum = 0;             // their proportions
  // The proportion the last counted row's edit gets so that the rows add up to 100, when the rows call
  // for it; the window gives it only while the edit does not have the keyboard focus.
  std::optional<int> completion;
};
// `loading` is set while a stored definition is copied into the rows; nothing is completed then.
RowCheck CheckRows(const ConstituentRows& rows, bool loading);
// Whether "Save and Proceed >>" may be pressed, after any completion: no duplicate, at least two rows
// with a group, all eight proportions summing to 100 and none negative.
bool SaveAllowed(const ConstituentRows& rows);

// ---- the Correlation Table dialog ----

// One entry of the table list as the dialog offers it.
struct CorrelationChoice {
  std::string description;
  std::string fileName;
  std::string text;  // description, then " (count)" or " (error)"
};
// The tables of "correlat.dat" in list order, each with the number of dimensions it names. A table that
// cannot be read (missing, unreadable, malformed) reads "(error)" instead of ending the program.
std::vector<CorrelationChoice> ListCorrelationChoices(const std::string& dataFolder);

}  // namespace quendalrix

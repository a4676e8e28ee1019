#include "core/settings/user_group_rules.h"

#include <algorithm>
#include <cctype>
#include <fstream>

#include "core/base/engine_error.h"
#include "core/data/monte_carlo_matrix.h"

namespace quendalrix {

std::optional<std::string> NewGroupNameProblem(const std::string& name,
                                               const std::vector<std::unique_ptr<Population>>& list) {
  if (name.empty()) return kEmptyGroupNameMessage;
  if (std::any_of(list.begin(), list.end(), [&](const auto& p) { return p->name == name; })) {
    return kGroupNameTakenMessage;
  }
  return std::nullopt;
}

int ProportionValue(const std::string& text) {
  std::size_t i = 0;
  while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
  long value = 0;
  // The edit holds at most three characters; the bound only keeps a longer text from overflowing.
  for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])) && value < 1000000; ++i) {
    value = value * 10 + (text[i] - '0');
  }
  return static_cast<int>(negative ? -value : value);
}

RowCheck CheckRows(const ConstituentRows& rows, bool loading) {
  RowCheck check;
  for (int row = 0; row < kMaxConstituents; ++row) {
    const ConstituentRow& current = rows[row];
    if (current.name.empty()) continue;
    for (int earlier = 0; earlier < row && !check.duplicate; ++earlier) {
      check.duplicate = !rows[earlier].name.empty() && rows[earlier].name == current.name &&
                        rows[earlier].age == current.age;
    }
    if (check.duplicate) break;
    ++check.countedRows;
    check.lastCounted = row;
    check.sum += ProportionValue(current.proportion);
  }
  if (!check.duplicate && !loading && check.sum != 100 && check.countedRows > 0 && check.lastCounted != 0) {
    check.completion = ProportionValue(rows[check.lastCounted].proportion) + 100 - check.sum;
  }
  return check;
}

bool SaveAllowed(const ConstituentRows& rows) {
  const RowCheck check = CheckRows(rows, true);
  if (check.duplicate || check.countedRows < 2) return false;
  int sum = 0;
  for (const ConstituentRow& row : rows) {
    const int value = ProportionValue(row.proportion);
    if (value < 0) return false;
    sum += value;
  }
  return sum == 100;
}

std::vector<CorrelationChoice> ListCorrelationChoices(const std::string& dataFolder) {
  std::vector<CorrelationChoice> choices;
  for (const name_pair& entry : CorrelationTableList(dataFolder)) {
    CorrelationChoice choice{entry.description, entry.fileName, entry.description + " (error)"};
    const std::string path = dataFolder + entry.fileName;
    // A table that cannot be opened would end the program on loading; here it is only a bad entry.
    if (std::ifstream(path).is_open()) {
      try {
        const MonteCarloMatrix table(path);
        std::vector<std::string> names;
        table.RowNames(names);
        choice.text = entry.description + " (" + std::to_string(names.size()) + ")";
      } catch (const EngineError&) {
        // The entry keeps its "(error)".
      }
    }
    choices.push_back(std::move(choice));
  }
  return choices;
}

}  // namespace quendalrix

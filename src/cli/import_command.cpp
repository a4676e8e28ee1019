#include <iostream>

#include "cli/commands.h"
#include "data_compiler/own_population.h"

namespace quendalrix::cli {

namespace {

using data_compiler::ImportError;
using data_compiler::ImportKind;
using data_compiler::ImportRequest;
using data_compiler::OwnGroup;
using data_compiler::OwnPopulations;

std::string Required(const Arguments& args, const std::string& option) {
  const auto value = args.Value(option);
  if (!value || value->empty()) throw UsageError("import needs " + option);
  return *value;
}

std::string JoinLines(const std::vector<std::string>& lines, const std::string& indent) {
  std::string text;
  for (const std::string& line : lines) text += indent + line + "\n";
  return text;
}

}  // namespace

Table ImportCommand(const Arguments& args, const std::string& shippedFolder, std::ostream& out) {
  OwnPopulations own(data_compiler::DefaultPopulationsFolder(), shippedFolder);
  const bool list = args.Has("--list");
  const auto remove = args.Value("--remove");
  const auto individuals = args.Value("--individuals");
  const auto summary = args.Value("--summary");
  const int actions = (list ? 1 : 0) + (remove ? 1 : 0) + (individuals ? 1 : 0) + (summary ? 1 : 0);
  if (actions != 1) throw UsageError("import takes one of --individuals, --summary, --list and --remove");
  if (!individuals && (args.Value("--map"))) throw UsageError("--map goes with --individuals");
  if (!summary && (args.Value("--correlations") || args.Value("--borrow")))
    throw UsageError("--correlations and --borrow go with --summary");
  if (args.Value("--correlations") && args.Value("--borrow"))
    throw UsageError("--correlations and --borrow exclude each other");
  try {
    if (list) {
      Table table;
      table.columns = {{"name", "User Group"},
                       {"age", "Age"},
                       {"sex", "Sex"},
                       {"kind", "Imported from"},
                       {"source", "Source file"},
                       {"imported", "Import date"},
                       {"correlation_table", "Correlation table"}};
      for (const OwnGroup& group : own.List()) {
        table.AddRow({Cell::Word(group.name), Cell::Word(group.age), Cell::Word(group.sex),
                      Cell::Word(group.kind), Cell::Word(group.source), Cell::Word(group.date),
                      Cell::Word(group.ownTable ? "own" : group.table)});
      }
      return table;
    }
    if (remove) {
      const std::string age = Required(args, "--age");
      own.Remove(*remove, age);
      out << "Removed " << *remove << ", " << age << "\n";
      return {};
    }
    ImportRequest request;
    request.kind = individuals ? ImportKind::Individuals : ImportKind::Summary;
    request.file = individuals ? *individuals : *summary;
    request.mapFile = args.Value("--map").value_or("");
    request.correlationsFile = args.Value("--correlations").value_or("");
    request.borrowTable = args.Value("--borrow").value_or("");
    request.name = Required(args, "--name");
    request.age = Required(args, "--age");
    request.sex = args.Value("--sex").value_or("");
    if (!request.sex.empty() && request.sex != "male" && request.sex != "female")
      throw UsageError("--sex is male or female, not \"" + request.sex + "\"");
    const auto outcome = own.Import(request);
    const OwnGroup& group = outcome.group;
    out << "Imported " << group.name << ", " << group.age << ": " << group.figures.size() << " dimensions, "
        << (group.ownTable ? "its own correlation table" : "correlations borrowed from " + group.table)
        << "\n";
    if (!outcome.unknownColumns.empty())
      out << "Left out, not dimensions of the data set:\n" << JoinLines(outcome.unknownColumns, "  ");
    if (!outcome.leftOut.empty()) out << "Left out:\n" << JoinLines(outcome.leftOut, "  ");
    if (!outcome.review.empty())
      out << "Values the screening left out (line, dimension, value, reason):\n"
          << JoinLines(outcome.review, "  ");
    out << "Use it with --group \"" << group.name << "\" --age \"" << group.age << "\"\n";
    return {};
  } catch (const ImportError& error) {
    throw DataError(error.what());
  }
}

}  // namespace quendalrix::cli

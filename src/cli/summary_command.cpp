#include <algorithm>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "cli/commands.h"
#include "core/data/data_set_version.h"
#include "core/settings/factory_default_groups.h"

namespace quendalrix::cli {

namespace {

constexpr const char* kAdultsTitle = "Adults and children";
constexpr const char* kInfantsTitle = "Infants";

// The data set's dimensions, without the first entry, which names none.
long long DimensionCount(const PeopleData& data) {
  return static_cast<long long>(data.Dimensions().size()) - 1;
}

void WriteDataSet(std::ostream& out, const char* title, const PeopleData& data) {
  out << title << ": " << data.populationCount() << " populations, " << DimensionCount(data)
      << " dimensions\n";
  for (const auto& population : data.Populations()) {
    out << "  " << population->name << " (" << population->age << ")\n";
  }
}

}  // namespace

Table SummaryCommand(Session& session) {
  Table table;
  table.columns = {{"data_set", "Data set"},
                   {"data_folder", "Data folder"},
                   {"populations", "Populations"},
                   {"dimensions", "Dimensions"}};
  for (const bool infant : {false, true}) {
    const PeopleData& data = session.Options().Data(infant);
    table.AddRow({Cell::Word(infant ? kInfantsTitle : kAdultsTitle), Cell::Word(session.Data().DataFolder()),
                  Cell::Integer(data.populationCount()), Cell::Integer(DimensionCount(data))});
  }
  return table;
}

void WriteSummaryText(std::ostream& out, Session& session) {
  out << "Data folder: " << session.Data().DataFolder() << '\n';
  // Which files the figures come from: the side files and the defaults list are optional.
  std::vector<std::string> files = session.Options().Data(false).FilesRead();
  for (const std::string& file : session.Options().Data(true).FilesRead()) {
    if (std::find(files.begin(), files.end(), file) == files.end()) files.push_back(file);
  }
  if (session.Options().FactoryDefaults().present) files.push_back(kFactoryDefaultsFile);
  if (std::filesystem::exists(session.Data().DataFolder() + kDataSetVersionFile))
    files.push_back(kDataSetVersionFile);
  out << "Data files:";
  for (std::size_t i = 0; i < files.size(); ++i) out << (i == 0 ? " " : ", ") << files[i];
  out << '\n';
  WriteDataSet(out, kAdultsTitle, session.Options().Data(false));
  WriteDataSet(out, kInfantsTitle, session.Options().Data(true));
}

}  // namespace quendalrix::cli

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

// The files of the data folder one data set's figures come from: its own, then the defaults list and the
// version, which both data sets share (the side files and those two are optional).
std::vector<std::string> FilesUsed(Session& session, const PeopleData& data) {
  std::vector<std::string> files = data.FilesRead();
  if (session.Options().FactoryDefaults().present) files.push_back(kFactoryDefaultsFile);
  if (std::filesystem::exists(session.Data().DataFolder() + kDataSetVersionFile))
    files.push_back(kDataSetVersionFile);
  return files;
}

std::string Joined(const std::vector<std::string>& files) {
  std::string text;
  for (const std::string& file : files) text += (text.empty() ? "" : ", ") + file;
  return text;
}

}  // namespace

Table SummaryCommand(Session& session) {
  Table table;
  table.columns = {{"data_set", "Data set"},
                   {"data_folder", "Data folder"},
                   {"populations", "Populations"},
                   {"dimensions", "Dimensions"},
                   {"data_files", "Data files"}};
  for (const bool infant : {false, true}) {
    const PeopleData& data = session.Options().Data(infant);
    table.AddRow({Cell::Word(infant ? kInfantsTitle : kAdultsTitle), Cell::Word(session.Data().DataFolder()),
                  Cell::Integer(data.populationCount()), Cell::Integer(DimensionCount(data)),
                  Cell::Word(Joined(FilesUsed(session, data)))});
  }
  return table;
}

void WriteSummaryText(std::ostream& out, Session& session) {
  out << "Data folder: " << session.Data().DataFolder() << '\n';
  // Which files the figures come from, each once.
  std::vector<std::string> files;
  for (const bool infant : {false, true}) {
    for (const std::string& file : FilesUsed(session, session.Options().Data(infant))) {
      if (std::find(files.begin(), files.end(), file) == files.end()) files.push_back(file);
    }
  }
  // The shared files last, as ever.
  for (const char* shared : {kFactoryDefaultsFile, kDataSetVersionFile}) {
    const auto at = std::find(files.begin(), files.end(), shared);
    if (at != files.end()) {
      files.erase(at);
      files.push_back(shared);
    }
  }
  out << "Data files: " << Joined(files) << '\n';
  WriteDataSet(out, kAdultsTitle, session.Options().Data(false));
  WriteDataSet(out, kInfantsTitle, session.Options().Data(true));
}

}  // namespace quendalrix::cli

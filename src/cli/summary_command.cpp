#include <ostream>

#include "cli/commands.h"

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
  WriteDataSet(out, kAdultsTitle, session.Options().Data(false));
  WriteDataSet(out, kInfantsTitle, session.Options().Data(true));
}

}  // namespace quendalrix::cli

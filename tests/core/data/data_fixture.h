#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/data/database_writer.h"
#include "core/data/people_data.h"
#include "core/data/percentile_table.h"
#include "recording_front_end.h"
#include "temp_folder.h"

namespace quendalrix::testing {

// A small percentile table: a few exact normal percentiles with made-up skew columns.
std::vector<PercentileTable::Row> SmallPercentileRows();

// Three adult populations (men, women, boys) and an infant data set, four dimensions each, written to a
// temporary folder; the process-wide percentile table is reloaded from it.
struct DataFixture {
  DataFixture();
  ~DataFixture();

  // Writes the fixture's sources again (after a test changed them) and reloads the percentile table.
  void Write();
  // The data set's notices are recorded by `frontEnd`, as a window shows them.
  std::unique_ptr<PeopleData> LoadAdults() { return Load(false); }
  std::unique_ptr<PeopleData> LoadInfants() { return Load(true); }
  std::unique_ptr<PeopleData> Load(bool infants) {
    auto data = std::make_unique<PeopleData>(folder.Path(), infants);
    frontEnd.Follow(data->Notices());
    return data;
  }

  TempFolder folder;
  RecordingFrontEnd frontEnd;
  DatabaseSource adults;
  DatabaseSource infants;
  std::vector<PercentileTable::Row> percentiles;
};

}  // namespace quendalrix::testing

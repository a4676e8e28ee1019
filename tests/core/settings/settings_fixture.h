#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/settings/settings.h"
#include "data/data_fixture.h"

namespace quendalrix::testing {

// The small adult and infant data sets, a factory-defaults file naming groups of them, and an empty
// working folder to start the settings in.
class SettingsTest : public ::testing::Test {
 protected:
  SettingsTest();

  // Loads the data sets from the fixture's sources (call again after changing them).
  void LoadData();
  void WriteDefaultsFile(const std::string& text);
  std::unique_ptr<Settings> MakeSettings(const std::string& commandLineFile = "", bool poorDisplay = false);
  std::vector<std::string> Captions() const { return frontEnd().Captions(); }
  RecordingFrontEnd& frontEnd() const { return const_cast<RecordingFrontEnd&>(data.frontEnd); }
  Population& Group(bool infant, const std::string& name, const std::string& age) const;
  MultiplePopulation& AddComposite(bool infant, const std::string& name,
                                   const std::vector<std::pair<std::string, int>>& constituents);

  DataFixture data;
  TempFolder start;
  std::unique_ptr<PeopleData> adults;
  std::unique_ptr<PeopleData> infants;
  int exportReevaluations = 0;
};

}  // namespace quendalrix::testing

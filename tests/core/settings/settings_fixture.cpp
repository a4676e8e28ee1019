#include "settings/settings_fixture.h"

#include <algorithm>
#include <stdexcept>

#include "core/data/population.h"

namespace quendalrix::testing {

SettingsTest::SettingsTest() {
  WriteDefaultsFile(
      "# factory-default groups of the test data\n"
      "adult-smallest\tUK Female\t19-65 years\n"
      "adult-largest\tUK Male\t19-65 years\n"
      "infant-smallest\tUS Infants\t3-5 months\n"
      "infant-largest\tUS Infants\t3-5 months\n");
  WriteBinaryFile(data.folder.Path() + "correlat.dat", "UK Female\tukfemale.cor\n");
  LoadData();
}

void SettingsTest::LoadData() {
  adults.reset();
  infants.reset();
  adults = data.LoadAdults();
  infants = data.LoadInfants();
  data.frontEnd.messages.clear();
}

void SettingsTest::WriteDefaultsFile(const std::string& text) {
  WriteBinaryFile(data.folder.File(kFactoryDefaultsFile), text);
}

std::unique_ptr<Settings> SettingsTest::MakeSettings(const std::string& commandLineFile, bool poorDisplay) {
  SettingsEnvironment environment;
  environment.systemFolder = data.folder.Path();
  environment.startFolder = start.Path();
  environment.commandLineFile = commandLineFile;
  environment.poorDisplay = poorDisplay;
  environment.reevaluateExportFile = [this] { ++exportReevaluations; };
  auto settings = std::make_unique<Settings>(*adults, *infants, environment);
  data.frontEnd.Follow(settings->Notices());
  return settings;
}

Population& SettingsTest::Group(bool infant, const std::string& name, const std::string& age) const {
  Population* group = (infant ? infants : adults)->FindPopulation(name, age);
  if (group == nullptr) throw std::runtime_error("no group " + name);
  return *group;
}

MultiplePopulation& SettingsTest::AddComposite(bool infant, const std::string& name,
                                               const std::vector<std::pair<std::string, int>>& constituents) {
  PeopleData& set = infant ? *infants : *adults;
  MultiplePopulation& composite = set.CreateComposite(name);
  for (const auto& [population, proportion] : constituents) {
    const auto& list = set.Populations();
    // clang 14 cannot capture a structured binding in a lambda; a plain reference it can.
    const std::string& wanted = population;
    const auto found =
        std::find_if(list.begin(), list.end(), [&](const auto& p) { return p->name == wanted; });
    composite.AddConstituent(population, (*found)->age, proportion);
  }
  return composite;
}

}  // namespace quendalrix::testing

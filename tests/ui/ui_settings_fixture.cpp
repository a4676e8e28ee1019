#include "ui/ui_settings_fixture.h"

#include <algorithm>
#include <stdexcept>

#include "core/data/population.h"

namespace quendalrix::testing {

UiSettingsFixture::UiSettingsFixture(const std::function<void(DataFixture&)>& prepare) {
  if (prepare) {
    prepare(data);
    data.Write();
  }
  WriteBinaryFile(data.folder.File(kFactoryDefaultsFile),
                  "adult-smallest\tUK Female\t19-65 years\n"
                  "adult-largest\tUK Male\t19-65 years\n"
                  "infant-smallest\tUS Infants\t3-5 months\n"
                  "infant-largest\tUS Infants\t3-5 months\n");
  adults = data.LoadAdults();
  infants = data.LoadInfants();
  SettingsEnvironment environment;
  environment.systemFolder = data.folder.Path();
  environment.startFolder = start.Path();
  environment.reevaluateExportFile = [this] { ++exportReevaluations; };
  settings = std::make_unique<Settings>(data.frontEnd, *adults, *infants, environment);
}

Population& UiSettingsFixture::Group(bool infant, const std::string& name, const std::string& age) const {
  for (const auto& p : (infant ? infants : adults)->Populations()) {
    if (p->name == name && (age.empty() || p->age == age)) return *p;
  }
  throw std::runtime_error("no group " + name);
}

MultiplePopulation& UiSettingsFixture::AddComposite(
    bool infant, const std::string& name, const std::vector<std::pair<std::string, int>>& constituents) {
  PeopleData& set = infant ? *infants : *adults;
  MultiplePopulation& composite = set.CreateComposite(name);
  for (const auto& [population, proportion] : constituents) {
    composite.AddConstituent(population, Group(infant, population).age, proportion);
  }
  return composite;
}

}  // namespace quendalrix::testing

#include "ui/ui_settings_fixture.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "core/data/population.h"

namespace quendalrix::testing {

namespace {

double NormalQuantile(double p) {
  double low = -8.0, high = 8.0;
  for (int i = 0; i < 100; ++i) {
    const double mid = (low + high) / 2;
    (0.5 * std::erfc(-mid / std::sqrt(2.0)) < p ? low : high) = mid;
  }
  return (low + high) / 2;
}

}  // namespace

void UseNormalPercentiles(DataFixture& data) {
  std::vector<float> percentiles = {0.001f, 0.01f, 0.1f, 0.5f, 2.5f, 97.5f};
  for (int p = 1; p <= 99; ++p) percentiles.push_back(static_cast<float>(p));
  for (float p : {99.5f, 99.9f, 99.99f, 99.999f}) percentiles.push_back(p);
  std::sort(percentiles.begin(), percentiles.end());
  data.percentiles.clear();
  for (float p : percentiles) {
    const float z = static_cast<float>(NormalQuantile(p / 100.0));
    data.percentiles.push_back({p, {z, z, z}});
  }
}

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
  settings = std::make_unique<Settings>(*adults, *infants, environment);
  data.frontEnd.Follow(settings->Notices());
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

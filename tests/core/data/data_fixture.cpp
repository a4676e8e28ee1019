#include "data/data_fixture.h"

namespace quendalrix::testing {

std::vector<PercentileTable::Row> SmallPercentileRows() {
  // Percentile, normal z, and skewed columns that lean right (men) and further right (women).
  return {
      {0.001f, {-4.265f, -3.2f, -3.0f}}, {0.01f, {-3.719f, -3.0f, -2.8f}}, {0.1f, {-3.090f, -2.6f, -2.5f}},
      {0.5f, {-2.576f, -2.3f, -2.2f}},   {1.0f, {-2.326f, -2.0f, -1.9f}},  {2.0f, {-2.054f, -1.85f, -1.78f}},
      {2.5f, {-1.960f, -1.75f, -1.7f}},  {5.0f, {-1.645f, -1.5f, -1.45f}}, {10.0f, {-1.282f, -1.2f, -1.15f}},
      {50.0f, {0.0f, -0.1f, -0.15f}},    {90.0f, {1.282f, 1.35f, 1.4f}},   {95.0f, {1.645f, 1.8f, 1.85f}},
      {97.5f, {1.960f, 2.2f, 2.3f}},     {98.0f, {2.054f, 2.35f, 2.45f}},  {99.0f, {2.326f, 2.7f, 2.8f}},
      {99.5f, {2.576f, 3.0f, 3.15f}},    {99.9f, {3.090f, 3.7f, 3.9f}},    {99.99f, {3.719f, 4.6f, 4.8f}},
      {99.999f, {4.265f, 5.4f, 5.6f}},
  };
}

DataFixture::DataFixture() {
  adults.columns = {
      {"UK Male", "19-65 years", ""}, {"UK Female", "19-65 years", "ukfemale"}, {"UK Boys", "8 years", ""}};
  adults.adjustmentCaptions = {"Headwear", "Shoes", "Thin clothing", "Thick clothing", "Gloves"};
  adults.dimensions = {
      {"Stature",
       1,
       0.0f,
       0.0f,
       0,
       {"1", "1", "", "", ""},
       {1740.0f, 1610.0f, 1280.0f},
       {70.0f, 62.0f, 55.0f},
       "Standing height."},
      {"Sitting height",
       2,
       0.0f,
       0.0f,
       1,
       {"1", "", "", "", ""},
       {910.0f, 850.0f, 0.0f},
       {36.0f, 35.0f, 0.0f},
       "Seated height."},
      {"Weight",
       3,
       1.0f,
       0.5f,
       0,
       {"n/a", "", "", "", ""},
       {80.0f, 65.0f, 27.0f},
       {12.0f, 11.0f, 5.0f},
       "Body mass."},
      {"Hand breadth", 4, 0.0f, 0.0f, 0, {"", "", "", "", "2"}, {87.0f, 76.0f, 0.0f}, {4.5f, 4.0f, 0.0f}, ""},
  };
  infants.columns = {{"US Infant Boys", "0-2 months", ""},
                     {"US Infant Girls", "0-2 months", ""},
                     {"US Infants", "3-5 months", ""}};
  infants.adjustmentCaptions = {"Bonnet", "Bootees", "Vest", "Romper", "Mittens"};
  infants.dimensions = {
      {"Recumbent length",
       1,
       0.0f,
       0.0f,
       0,
       {"", "1", "", "", ""},
       {560.0f, 550.0f, 640.0f},
       {24.0f, 23.0f, 25.0f},
       "Lying length."},
      {"Weight", 2, 0.3f, 0.3f, 0, {"n/a", "", "", "", ""}, {4.5f, 4.2f, 7.0f}, {0.6f, 0.6f, 0.8f}, ""},
      {"Head circumference",
       3,
       0.0f,
       0.0f,
       0,
       {"", "", "", "", ""},
       {380.0f, 370.0f, 420.0f},
       {13.0f, 12.0f, 13.0f},
       ""},
      {"Arm length", 4, 0.0f, 0.0f, 0, {"", "", "", "", ""}, {0.0f, 0.0f, 190.0f}, {0.0f, 0.0f, 10.0f}, ""},
  };
  percentiles = SmallPercentileRows();
  Write();
}

DataFixture::~DataFixture() { PercentileTable::Process().Clear(); }

void DataFixture::Write() {
  WriteDatabase(folder.Path(), false, adults);
  WriteDatabase(folder.Path(), true, infants);
  WritePercentileTable(folder.Path(), percentiles);
  PercentileTable::Process().Clear();
  PercentileTable::Process().Load(folder.Path());
}

}  // namespace quendalrix::testing

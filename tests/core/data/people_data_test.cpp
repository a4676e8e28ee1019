#include "core/data/people_data.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <sstream>

#include "core/formats/scrambled_line_reader.h"
#include "data/data_fixture.h"

namespace quendalrix {
namespace {

using testing::DataFixture;
using ::testing::ElementsAre;

std::vector<std::string> NamesAndAges(const PeopleData& data) {
  std::vector<std::string> list;
  for (const auto& p : data.Populations())
    list.push_back(p->name + "|" + p->age + "|" + std::to_string(p->ordinal));
  return list;
}

TEST(PeopleData, ReadsHeadersAndIndexAtConstruction) {
  DataFixture fixture;
  fixture.adults.columns.push_back({"UK Male", "65-80 years", ""});
  fixture.Write();
  auto adults = fixture.LoadAdults();

  EXPECT_EQ(adults->populationCount(), 4);
  EXPECT_THAT(NamesAndAges(*adults), ElementsAre("UK Boys|8 years|0", "UK Female|19-65 years|0",
                                                 "UK Male|19-65 years|0", "UK Male|65-80 years|1"));
  const Population& boys = *adults->Populations()[0];
  EXPECT_EQ(boys.column, 2);
  EXPECT_TRUE(boys.isChild);
  EXPECT_FALSE(boys.isInfant);
  EXPECT_EQ(boys.sexCode, kSexMale);
  EXPECT_EQ(adults->FindPopulation("UK Female", "19-65 years")->correlationFile, "ukfemale.cor");
  EXPECT_EQ(adults->FindPopulation("UK Male", "19-65 years")->correlationFile, "Default");
  EXPECT_THAT(adults->AdjustmentCaptions(),
              ElementsAre("Headwear", "Shoes", "Thin clothing", "Thick clothing", "Gloves"));

  // Index order, then the placeholder; no record has been read yet.
  ASSERT_EQ(adults->Dimensions().size(), 5u);
  EXPECT_EQ(adults->Dimensions()[1]->name, "Sitting height");
  EXPECT_FALSE(adults->Dimensions()[1]->loaded);
  EXPECT_THAT(adults->Dimensions()[1]->available, ElementsAre(true, true, false, false));
  EXPECT_EQ(adults->Dimensions().back()->name, "PeopleData Not Found, please see Notes below");
  EXPECT_TRUE(fixture.frontEnd.messages.empty());
}

TEST(PeopleData, InfantDataSetMarksInfants) {
  DataFixture fixture;
  auto infants = fixture.LoadInfants();
  EXPECT_TRUE(infants->Infants());
  for (const auto& p : infants->Populations()) {
    EXPECT_TRUE(p->isInfant) << p->name;
    EXPECT_TRUE(p->isChild) << p->name;
  }
  EXPECT_EQ(infants->FindPopulation("US Infant Girls", "0-2 months")->sexCode, kSexFemale);
  EXPECT_EQ(infants->FindPopulation("US Infants", "3-5 months")->sexCode, kSexMixed);
}

TEST(PeopleData, FindDimensionReadsTheRecordOnFirstUse) {
  DataFixture fixture;
  auto adults = fixture.LoadAdults();
  Measurement& stature = adults->FindDimension("STATURE");
  EXPECT_EQ(stature.name, "Stature");
  EXPECT_TRUE(stature.loaded);
  EXPECT_EQ(stature.id, 1);
  EXPECT_THAT(stature.means, ElementsAre(1740.0f, 1610.0f, 1280.0f));
  EXPECT_THAT(stature.sds, ElementsAre(70.0f, 62.0f, 55.0f));
  EXPECT_THAT(stature.adjustments, ElementsAre(1.0f, 1.0f, 0.0f, 0.0f, 0.0f));
  EXPECT_THAT(stature.adjustmentPresent, ElementsAre(true, true, false, false, false));
  EXPECT_EQ(stature.notes, "Standing height.");
  EXPECT_EQ(&adults->FindDimension("Stature"), &stature);

  Measurement& weight = adults->FindDimension("Weight");
  EXPECT_EQ(weight.maleSkewWeight, 1.0f);
  EXPECT_EQ(weight.femaleSkewWeight, 0.5f);
  EXPECT_TRUE(weight.noAdjustments);
  EXPECT_EQ(adults->FindDimension("Sitting height").slumpApplies, 1);
  EXPECT_TRUE(fixture.frontEnd.messages.empty());
}

TEST(PeopleData, NotApplicableInCapitalsClearsEveryAdjustment) {
  DataFixture fixture;
  fixture.adults.dimensions[0].adjustments = {"N/A", "1", "2", "3", "4"};
  fixture.Write();
  auto adults = fixture.LoadAdults();
  const Measurement& stature = adults->FindDimension("Stature");
  EXPECT_TRUE(stature.noAdjustments);
  EXPECT_THAT(stature.adjustments, ElementsAre(0.0f, 0.0f, 0.0f, 0.0f, 0.0f));
  EXPECT_THAT(stature.adjustmentPresent, ElementsAre(false, false, false, false, false));
}

// Rewrites the data line of the first dimension in place, keeping the index as it is.
void ReplaceFirstDataLine(DataFixture& fixture, const std::vector<std::string>& fields) {
  const EncodedDatabase encoded = EncodeDatabase(fixture.adults);
  std::string data = encoded.dataFile;
  // Offset of the first dimension, as the index gives it.
  std::istringstream index(encoded.indexFile);
  ScrambledLineReader reader(index);
  ASSERT_TRUE(reader.ReadDataLine());
  FieldCursor field = reader.Fields();
  field.NextField();
  const auto offset = static_cast<std::size_t>(field.Integer());
  std::string replaced = data.substr(0, offset) + EncodeDataLine(fields);
  replaced += data.substr(data.find(static_cast<char>('\n' + kScrambleOffset), offset) + 1);
  WriteBinaryFile(fixture.folder.Path() + kAdultDataFile, replaced);
}

TEST(PeopleData, ShortDataLineReadsZeroForMissingFields) {
  DataFixture fixture;
  ReplaceFirstDataLine(fixture, {"1", "0", "0", "Stature", "0", "1", "", "", "", "", "1700", "60"});
  auto adults = fixture.LoadAdults();
  const Measurement& stature = adults->FindDimension("Stature");
  ASSERT_TRUE(stature.loaded);
  EXPECT_THAT(stature.means, ElementsAre(1700.0f, 0.0f, 0.0f));
  EXPECT_THAT(stature.sds, ElementsAre(60.0f, 0.0f, 0.0f));
  EXPECT_EQ(stature.notes, "");
}

TEST(PeopleData, ShortAvailabilityMeansNoData) {
  DataFixture fixture;
  fixture.Write();
  WriteBinaryFile(fixture.folder.Path() + kAdultIndexFile, EncodeDataLine({"Stature", "0", "Y"}) +
                                                               EncodeDataLine({".COR", "0", "YYY"}) +
                                                               EncodeDataLine({"Hand breadth", "0", "NYY"}));
  auto adults = fixture.LoadAdults();
  ASSERT_EQ(adults->Dimensions().size(), 3u);
  EXPECT_THAT(adults->Dimensions()[0]->available, ElementsAre(true, false, false));
  EXPECT_THAT(adults->Dimensions()[1]->available, ElementsAre(false, true, true));
}

TEST(PeopleData, PopulationHeaderNameWithoutAgeIsDropped) {
  DataFixture fixture;
  std::vector<std::string> header(10, "heading");
  header.insert(header.end(), {"UK Male", "19-65 years", "Orphan"});
  WriteBinaryFile(fixture.folder.Path() + kAdultDataFile,
                  EncodeDataLine(header) + EncodeDataLine({"", "", "", "", "", "Alpha", "Beta"}));
  WriteBinaryFile(fixture.folder.Path() + kAdultIndexFile, "");
  auto adults = fixture.LoadAdults();
  EXPECT_EQ(adults->populationCount(), 1);
  EXPECT_THAT(adults->AdjustmentCaptions(), ElementsAre("Alpha", "Beta", "", "", ""));
}

struct RecordFailureCase {
  const char* name;
  bool beforeLoad;  // the index is read at construction, the data line on first use
  std::function<void(DataFixture&)> damage;
  const char* caption;
  MessageIcon icon;
  const char* text;
};

TEST(PeopleData, RecordFailuresShowTheirMessageAndGiveThePlaceholder) {
  const std::vector<RecordFailureCase> cases = {
      {"no dimension of that name", false, [](DataFixture&) {}, "Dimension not found:", MessageIcon::Warning,
       "The database could not find this dimension.\n\nTry re-installing Quendalrix)."},
      {"data file gone", false,
       [](DataFixture& f) { std::filesystem::remove(f.folder.Path() + kAdultDataFile); },
       "QUENDALRIX CANNOT RUN:", MessageIcon::Error,
       "Cannot open file\nANTHROP.DAT \n\nTry re-installing Quendalrix, \nor consult your network "
       "administrator."},
      {"offset past the end", true,
       [](DataFixture& f) {
         WriteBinaryFile(f.folder.Path() + kAdultIndexFile, EncodeDataLine({"Stature", "999999", "YYY"}));
       },
       "Index line not found:", MessageIcon::None,
       "Stature is not properly indexed.\n\nTry re-installing Quendalrix"},
      {"name differs in case", false,
       [](DataFixture& f) {
         ReplaceFirstDataLine(f, {"1", "0", "0", "stature", "0", "", "", "", "", "", "1", "1"});
       },
       "Index item not found:", MessageIcon::None,
       "Stature is not properly indexed.\n\nTry re-installing Quendalrix"},
  };
  for (const auto& c : cases) {
    DataFixture fixture;
    if (c.beforeLoad) c.damage(fixture);
    auto adults = fixture.LoadAdults();
    if (!c.beforeLoad) c.damage(fixture);
    const std::string asked = std::string(c.name) == "no dimension of that name" ? "Elbow width" : "Stature";
    Measurement& found = adults->FindDimension(asked);
    EXPECT_EQ(&found, &adults->NotFound()) << c.name;
    ASSERT_EQ(fixture.frontEnd.messages.size(), 1u) << c.name;
    EXPECT_EQ(fixture.frontEnd.messages[0].caption, c.caption) << c.name;
    EXPECT_EQ(fixture.frontEnd.messages[0].text, c.text) << c.name;
    EXPECT_EQ(fixture.frontEnd.messages[0].icon, c.icon) << c.name;
  }
}

TEST(PeopleData, FailedRecordIsTriedAgainNextTime) {
  DataFixture fixture;
  auto adults = fixture.LoadAdults();
  const std::string good = EncodeDatabase(fixture.adults).dataFile;
  std::filesystem::remove(fixture.folder.Path() + kAdultDataFile);
  EXPECT_EQ(&adults->FindDimension("Stature"), &adults->NotFound());
  WriteBinaryFile(fixture.folder.Path() + kAdultDataFile, good);
  EXPECT_EQ(adults->FindDimension("Stature").name, "Stature");
}

TEST(PeopleData, MissingFilesAtStartUpEndTheProgram) {
  struct Case {
    const char* removed;
    bool infants;
    const char* text;
  };
  const std::vector<Case> cases = {
      {kAdultDataFile, false,
       "Cannot open file\nANTHROP.DAT \n\nPlease check the file's permissions in your file manager,\nor try "
       "re-installing Quendalrix "},
      {kInfantDataFile, true,
       "Cannot open file\nINFTHROP.DAT \n\nPlease check the file's permissions in your file manager,\nor try "
       "re-installing Quendalrix "},
      {kAdultIndexFile, false, "Cannot open file\nANTHROP.IDX \n\nTry re-installing Quendalrix "},
      {kInfantIndexFile, true, "Cannot open file\nINFTHROP.IDX \n\nTry re-installing Quendalrix "},
      {kPercentileTableFile, false, "Cannot open file\nZTABLE.DAT\n\nTry re-installing Quendalrix"},
  };
  for (const auto& c : cases) {
    DataFixture fixture;
    std::filesystem::remove(fixture.folder.Path() + c.removed);
    PercentileTable::Process().Clear();
    try {
      PeopleData data(fixture.folder.Path(), c.infants);
      ADD_FAILURE() << c.removed << ": the program went on";
    } catch (const FatalDataError& error) {
      fixture.frontEnd.Show(error.notice());
    }
    ASSERT_EQ(fixture.frontEnd.messages.size(), 1u) << c.removed;
    EXPECT_EQ(fixture.frontEnd.messages[0].caption, "QUENDALRIX CANNOT RUN:");
    EXPECT_EQ(fixture.frontEnd.messages[0].text, c.text);
    EXPECT_EQ(fixture.frontEnd.messages[0].icon, MessageIcon::Error);
  }
}

TEST(PeopleData, PercentileTableIsLoadedOnlyOnce) {
  DataFixture fixture;
  auto adults = fixture.LoadAdults();
  std::filesystem::remove(fixture.folder.Path() + kPercentileTableFile);
  auto infants = fixture.LoadInfants();
  EXPECT_TRUE(fixture.frontEnd.messages.empty());
  EXPECT_EQ(PercentileTable::Process().Rows().size(), fixture.percentiles.size());
}

// Start-up with a folder where a data file should be: the read fails after the file opened.
TEST(PeopleData, UnreadableFilesAtStartUpEndTheProgramWithTheReason) {
  struct Case {
    const char* replaced;
    bool infants;
    const char* label;
  };
  for (const Case& c :
       {Case{kAdultDataFile, false, "ANTHROP.DAT"}, Case{kInfantIndexFile, true, "INFTHROP.IDX"},
        Case{kPercentileTableFile, false, "ZTABLE.DAT"}}) {
    DataFixture fixture;
    fixture.frontEnd.messages.clear();
    std::filesystem::remove(fixture.folder.Path() + c.replaced);
    std::filesystem::create_directory(fixture.folder.Path() + c.replaced);
    PercentileTable::Process().Clear();
    try {
      PeopleData data(fixture.folder.Path(), c.infants);
      ADD_FAILURE() << c.replaced << ": the program went on";
    } catch (const FatalDataError& error) {
      fixture.frontEnd.Show(error.notice());
    }
    ASSERT_EQ(fixture.frontEnd.messages.size(), 1u) << c.replaced;
    EXPECT_EQ(fixture.frontEnd.messages[0].caption, "QUENDALRIX CANNOT RUN:");
    EXPECT_EQ(fixture.frontEnd.messages[0].text, std::string("Cannot read file\n") + c.label +
                                                     "\n\nIs a directory\n\nTry re-installing Quendalrix");
  }
}

TEST(PeopleData, ARecordThatCannotBeReadWhileRunningGivesAMessageAndThePlaceholder) {
  DataFixture fixture;
  auto adults = fixture.LoadAdults();
  std::filesystem::remove(fixture.folder.Path() + kAdultDataFile);
  std::filesystem::create_directory(fixture.folder.Path() + kAdultDataFile);

  EXPECT_EQ(&adults->FindDimension("Stature"), &adults->NotFound());
  ASSERT_EQ(fixture.frontEnd.messages.size(), 1u);
  EXPECT_EQ(fixture.frontEnd.messages[0].caption, "QUENDALRIX CANNOT RUN:");
  EXPECT_EQ(fixture.frontEnd.messages[0].text,
            "Cannot read file\nANTHROP.DAT\n\nIs a directory\n\nTry re-installing Quendalrix");
}

// A picture reads the records of all its dimensions at once: a data file that fails for each of them is
// told once while the picture holds the notices, and again for the next piece of work.
TEST(PeopleData, AFileThatFailsForManyRecordsIsToldOnceUnderAHold) {
  DataFixture fixture;
  auto adults = fixture.LoadAdults();
  std::filesystem::remove(fixture.folder.Path() + kAdultDataFile);
  std::filesystem::create_directory(fixture.folder.Path() + kAdultDataFile);
  {
    const NoticeList::Hold onePicture(adults->Notices());
    for (const char* name : {"Stature", "Sitting height", "Weight", "Stature"}) {
      EXPECT_EQ(&adults->FindDimension(name), &adults->NotFound()) << name;
    }
    EXPECT_TRUE(fixture.frontEnd.messages.empty());  // nothing shown while the picture is built
  }
  ASSERT_EQ(fixture.frontEnd.messages.size(), 1u);
  EXPECT_EQ(fixture.frontEnd.messages[0].caption, "QUENDALRIX CANNOT RUN:");
  adults->FindDimension("Weight");
  EXPECT_EQ(fixture.frontEnd.messages.size(), 2u);
}

TEST(PeopleData, ADamagedRecordIsRefusedWithAMessage) {
  struct Case {
    const char* name;
    std::function<void(DatabaseSource::Dimension&)> damage;
    const char* detail;
  };
  const float huge = 3.4e38f;
  const std::vector<Case> cases = {
      {"huge mean", [&](auto& d) { d.means[0] = huge; }, "(mean \"3.4e+38\")"},
      {"infinite mean", [](auto& d) { d.means[1] = INFINITY; }, "(mean \"inf\")"},
      {"NaN standard deviation", [](auto& d) { d.sds[0] = NAN; }, "(standard deviation \"nan\")"},
      {"negative standard deviation", [](auto& d) { d.sds[2] = -5.0f; }, "(negative standard deviation)"},
      {"skew weight above 1", [](auto& d) { d.maleSkewWeight = 2.0f; }, "(skew weight outside 0 to 1)"},
      {"huge adjustment", [](auto& d) { d.adjustments[1] = "1e30"; }, "(adjustment \"1e30\")"},
  };
  for (const Case& c : cases) {
    DataFixture fixture;
    c.damage(fixture.adults.dimensions[0]);
    fixture.Write();
    auto adults = fixture.LoadAdults();
    EXPECT_EQ(&adults->FindDimension("Stature"), &adults->NotFound()) << c.name;
    ASSERT_EQ(fixture.frontEnd.messages.size(), 1u) << c.name;
    EXPECT_EQ(fixture.frontEnd.messages[0].caption, "Damaged data file:") << c.name;
    EXPECT_EQ(fixture.frontEnd.messages[0].text,
              std::string("Stature: its record in ANTHROP.DAT is damaged ") + c.detail +
                  ".\n\nTry re-installing Quendalrix")
        << c.name;
    EXPECT_FALSE(adults->Dimensions()[0]->loaded) << c.name;
    // The other records are read as before.
    EXPECT_EQ(adults->FindDimension("Weight").MeanAt(0), 80.0f) << c.name;
  }
}

// Many groups join the list at once (a settings file) where one by one they would have gone.
TEST(PeopleData, CompositesAddedAtOnceTakeThePlacesOfOneByOne) {
  DataFixture fixture;
  auto oneByOne = fixture.LoadAdults();
  auto atOnce = fixture.LoadAdults();
  const std::vector<std::string> names = {"Zulu", "UK Male", "Alpha", "UK Male", "UK Female", "Mid"};
  std::vector<std::unique_ptr<MultiplePopulation>> composites;
  for (const std::string& name : names) {
    oneByOne->CreateComposite(name).age = "first";
    composites.push_back(std::make_unique<MultiplePopulation>(name, *atOnce));
    composites.back()->age = "first";
  }
  oneByOne->CreateComposite("Alpha").age = "second";
  composites.push_back(std::make_unique<MultiplePopulation>("Alpha", *atOnce));
  composites.back()->age = "second";
  atOnce->AddComposites(std::move(composites));
  EXPECT_EQ(NamesAndAges(*atOnce), NamesAndAges(*oneByOne));

  atOnce->RemoveAllComposites();
  EXPECT_THAT(NamesAndAges(*atOnce),
              ElementsAre("UK Boys|8 years|0", "UK Female|19-65 years|0", "UK Male|19-65 years|0"));
}

}  // namespace
}  // namespace quendalrix

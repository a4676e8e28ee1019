#include "core/export/record_format.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <variant>

#include "core/settings/settings.h"
#include "export/export_fixture.h"

namespace quendalrix::testing {
namespace {

struct LayoutCase {
  const char* what;
  const char* dimension;  // the current dimension, whose assumptions the FROM record carries
  int content;
  bool adjust;
  bool metric;
  std::function<ExportRecord(const ExportTest&, const char* dimension)> record;
  RecordStyle style;
  bool multiline;
  std::string expected;
};

class RecordFormatTest : public ExportTest {
 protected:
  static ExportRecord From(const ExportTest& test, const char* dimension) {
    FromRecord record = static_cast<const RecordFormatTest&>(test).MakeFromRecord();
    record.dimension = dimension;
    return record;
  }
  static ExportRecord Weight(const ExportTest& test, const char*) {
    FromRecord record = static_cast<const RecordFormatTest&>(test).MakeFromRecord();
    record.dimension = "Weight";
    record.units.isLength = false;
    record.smallest.total = 55.0f;
    record.largest.total = 101.0f;
    return record;
  }
  static ExportRecord To(const ExportTest& test, const char*) {
    return static_cast<const RecordFormatTest&>(test).MakeToRecord();
  }
  static ExportRecord Connected(const ExportTest& test, const char*) {
    return static_cast<const RecordFormatTest&>(test).MakeConnectedRecord();
  }
  static ExportRecord Design(const ExportTest& test, const char*) {
    return static_cast<const RecordFormatTest&>(test).MakeDesignRecord();
  }
  // The same records with the lines that say how their figures were made.
  static ExportRecord Noted(ExportRecord record) {
    std::visit([](auto& r) { r.notes = {"Data set: 2026.1"}; }, record);
    if (auto* design = std::get_if<DesignRecord>(&record)) design->notes.push_back("Method: exact");
    return record;
  }
  static ExportRecord NotedFrom(const ExportTest& test, const char* d) { return Noted(From(test, d)); }
  static ExportRecord NotedTo(const ExportTest& test, const char* d) { return Noted(To(test, d)); }
  static ExportRecord NotedConnected(const ExportTest& test, const char* d) {
    return Noted(Connected(test, d));
  }
  static ExportRecord NotedDesign(const ExportTest& test, const char* d) { return Noted(Design(test, d)); }
  static ExportRecord DesignSmallOnly(const ExportTest& test, const char*) {
    DesignRecord record = static_cast<const RecordFormatTest&>(test).MakeDesignRecord();
    record.largeDimensions.clear();
    record.smallDimensions[0].percentile = 100.0f / 3.0f;
    return record;
  }
};

TEST_F(RecordFormatTest, EveryLayoutWritesItsExactText) {
  const RecordStyle txt = TxtRecordStyle();
  const RecordStyle csv = CsvRecordStyle();
  const RecordStyle rtf = RtfRecordStyle();
  const std::string fromHead = "STATURE\t\n1st %ile \tUK Female 19-65 years\t1466\tmm\n";
  const std::string fromLargest = "99th %ile \tUK Male 19-65 years\t1903\tmm\t\n";
  const std::vector<LayoutCase> cases = {
      {"FROM, multiline, both users, no adjustments", "Stature", 3, false, true, From, txt, true,
       fromHead + fromLargest},
      {"FROM, one line, both users, no adjustments", "Stature", 3, false, true, From, txt, false,
       "STATURE\t1st %ile \tUK Female 19-65 years\t1466\tmm\t99th %ile \tUK Male 19-65 "
       "years\t1903\tmm\t\t\n"},
      {"FROM, multiline, clothing and the optional item", "Stature", 3, true, true, From, txt, true,
       fromHead + fromLargest +
           "Assumptions for smallest user (mm):\nHeadwear  (1 x)\t25\tShoes  (1 x)\t30\t\n"
           "Assumptions for largest user  (mm):\nHeadwear  (1 x)\t0\tShoes  (1 x)\t0\tHelmet\t15\t\n\n"},
      {"FROM, one line, clothing and the optional item", "Stature", 3, true, true, From, txt, false,
       "STATURE\t1st %ile \tUK Female 19-65 years\t1466\tmm\t99th %ile \tUK Male 19-65 years\t1903\tmm\t\t"
       "Headwear  (1 x)\t25\tShoes  (1 x)\t30\tHeadwear  (1 x)\t0\tShoes  (1 x)\t0\tHelmet\t15\t\t\n"},
      {"FROM, CSV, multiline, Largest User only", "Stature", 1, true, true, From, csv, true,
       "\"STATURE\",\n\"99th %ile \",\"UK Male 19-65 years\",1903,\"mm\",\n"
       "\"Assumptions for largest user  (mm):\"\n\"Headwear  (1 x)\",0,\"Shoes  (1 "
       "x)\",0,\"Helmet\",15,\n\n"},
      {"FROM, RTF, Smallest User only", "Stature", 2, false, true, From, rtf, true,
       "STATURE\\tab \\par 1st %ile \\tab UK Female 19-65 years\\tab 1466\\tab mm\\par "},
      {"FROM, imperial units", "Stature", 2, true, false, From, txt, true,
       "STATURE\t\n1st %ile \tUK Female 19-65 years\t57.7\tin\n"
       "Assumptions for smallest user (in):\nHeadwear  (1 x)\t1.0\tShoes  (1 x)\t1.2\t\n\n"},
      {"FROM, clothing and sitting slump", "Sitting height", 3, true, true, From, txt, true,
       "SITTING HEIGHT\t\n1st %ile \tUK Female 19-65 years\t1466\tmm\n" + fromLargest +
           "Assumptions for smallest user (mm):\nHeadwear  (1 x)\t25\tSitting slump\t40\t\n"
           "Assumptions for largest user  (mm):\nHeadwear  (1 x)\t0\tHelmet\t15\tSitting slump\t0\t\n\n"},
      // The slump value is ended by a separator: the next side's first item must not run into it.
      {"FROM, one line, clothing and sitting slump", "Sitting height", 3, true, true, From, txt, false,
       "SITTING HEIGHT\t1st %ile \tUK Female 19-65 years\t1466\tmm\t99th %ile \tUK Male 19-65 "
       "years\t1903\tmm\t\t"
       "Headwear  (1 x)\t25\tSitting slump\t40\tHeadwear  (1 x)\t0\tHelmet\t15\tSitting slump\t0\t\t\n"},
      {"FROM, slump only: the header ends with a separator", "Eye height, sitting", 2, true, true, From, txt,
       true,
       "EYE HEIGHT, SITTING\t\n1st %ile \tUK Female 19-65 years\t1466\tmm\n"
       "Assumptions for smallest user (mm):\tSitting slump\t40\t\n\n"},
      {"FROM, slump only, one line", "Eye height, sitting", 2, true, true, From, txt, false,
       "EYE HEIGHT, SITTING\t1st %ile \tUK Female 19-65 years\t1466\tmm\tSitting slump\t40\t\t\n"},
      {"FROM, a dimension without clothing adjustments", "Knee height, sitting", 2, true, true, From, txt,
       true,
       "KNEE HEIGHT, SITTING\t\n1st %ile \tUK Female 19-65 years\t1466\tmm\n"
       "No clothing adjustments for this dimension\t\nAssumptions for smallest user (mm):\tSitting "
       "slump\t40\t\n\n"},
      {"FROM, Weight has no assumptions block", "Weight", 3, true, true, Weight, txt, true,
       "WEIGHT\t\n1st %ile \tUK Female 19-65 years\t55\tKg\n99th %ile \tUK Male 19-65 years\t101\tKg\t\n\n"},
      {"TO, multiline", "Stature", 3, true, true, To, txt, true,
       "stature\t\tabout 1 in 2\t1740 mm\t50th %ile \tUK Male 19-65 years\n"},
      {"TO, one line is the same", "Stature", 3, true, true, To, txt, false,
       "stature\t\tabout 1 in 2\t1740 mm\t50th %ile \tUK Male 19-65 years\n"},
      {"TO, CSV", "Stature", 3, true, true, To, csv, false,
       "\"stature\",,\"about 1 in 2\",1740 mm,\"50th %ile \",\"UK Male 19-65 years\"\n"},
      {"Connected, multiline", "Stature", 3, true, true, Connected, txt, true,
       "HAND BREADTH\t dependent upon \tSTATURE\t\n"
       "99th %ile \t5 %ile \tUK Female 19-65 years\t1466\tmm\t\n"
       "99th %ile \t95 %ile \tUK Male 19-65 years\t1903\tmm\n"
       "Assumptions for smallest user (mm):\nGloves(2x3)\t3\t\n"
       "Assumptions for largest user  (mm):\nGloves(2x0)\t0\tHelmet\t15\t\n\n"},
      {"Connected, one line", "Stature", 3, true, true, Connected, txt, false,
       "HAND BREADTH\t dependent upon \tSTATURE\t99th %ile \t5 %ile \tUK Female 19-65 years\t1466\tmm\t"
       "99th %ile \t95 %ile \tUK Male 19-65 "
       "years\t1903\tmm\tGloves(2x3)\t3\tGloves(2x0)\t0\tHelmet\t15\t\t\n"},
      {"Design, multiline", "Stature", 3, true, true, Design, txt, true,
       "UK Male 19-65 years\tCorrelation table: \tadults.cor\nSmall dimension percentiles\nStature\t5\n"
       "Sitting height\t2.5\nCombined small user percentile \t3.3\n\nLarge dimension percentiles\n"
       "Hand breadth\t95\nCombined large user percentile \t95.0\n% of users covered \t91.7\n\n"},
      {"Design, one line", "Stature", 3, true, true, Design, txt, false,
       "UK Male 19-65 years\tCorrelation table: \tadults.cor\tStature\t5\tSitting height\t2.5\t"
       "Combined small user percentile \t3.3\t\tHand breadth\t95\tCombined large user percentile \t95.0\t"
       "% of users covered \t91.7\n\n"},
      {"Design, CSV, small user only", "Stature", 3, true, true, DesignSmallOnly, csv, false,
       "\"UK Male 19-65 years\",\"Correlation table: \",\"adults.cor\",\"Stature\",33.3333,"
       "\"Sitting height\",2.5,\"Combined small user percentile \",3.3,\n\n"},
      // Notes follow the record's own figures: a line each, or fields at the end of the one line.
      {"FROM with a note, multiline", "Stature", 3, false, true, NotedFrom, txt, true,
       fromHead + fromLargest + "Data set: 2026.1\n"},
      {"FROM with a note, one line", "Stature", 3, false, true, NotedFrom, txt, false,
       "STATURE\t1st %ile \tUK Female 19-65 years\t1466\tmm\t99th %ile \tUK Male 19-65 "
       "years\t1903\tmm\t\tData set: 2026.1\t\n"},
      {"TO with a note, CSV", "Stature", 3, true, true, NotedTo, csv, false,
       "\"stature\",,\"about 1 in 2\",1740 mm,\"50th %ile \",\"UK Male 19-65 years\",\"Data set: 2026.1\"\n"},
      {"Connected with a note, multiline", "Stature", 2, false, true, NotedConnected, txt, true,
       "HAND BREADTH\t dependent upon \tSTATURE\t\n"
       "99th %ile \t5 %ile \tUK Female 19-65 years\t1466\tmm\t\nData set: 2026.1\n"},
      {"Design with notes, multiline", "Stature", 3, true, true, NotedDesign, txt, true,
       "UK Male 19-65 years\tCorrelation table: \tadults.cor\nSmall dimension percentiles\nStature\t5\n"
       "Sitting height\t2.5\nCombined small user percentile \t3.3\n\nLarge dimension percentiles\n"
       "Hand breadth\t95\nCombined large user percentile \t95.0\n% of users covered \t91.7\n"
       "Data set: 2026.1\nMethod: exact\n\n"},
      {"Design with notes, one line", "Stature", 3, true, true, NotedDesign, txt, false,
       "UK Male 19-65 years\tCorrelation table: \tadults.cor\tStature\t5\tSitting height\t2.5\t"
       "Combined small user percentile \t3.3\t\tHand breadth\t95\tCombined large user percentile \t95.0\t"
       "% of users covered \t91.7\tData set: 2026.1\tMethod: exact\n\n"},
  };
  for (const LayoutCase& c : cases) {
    SCOPED_TRACE(c.what);
    settings->SelectDimension(c.dimension);
    settings->exportOptions.content = c.content;
    settings->exportOptions.includeAdjustments = c.adjust;
    settings->metricUnits = c.metric;
    const ExportRecord record = c.record(*this, c.dimension);
    EXPECT_EQ(FormatRecordText(*settings, record, c.style, c.multiline), c.expected);
  }
}

TEST_F(RecordFormatTest, CsvRecordsParseIntoOneFieldPerCell) {
  FromRecord record = MakeFromRecord();
  record.largest.group = "Tall, \"very\" tall";
  const std::string text = FormatRecordText(*settings, record, CsvRecordStyle(), true);
  const auto rows = ParseCsv(text);
  ASSERT_EQ(rows.size(), 8u);  // the last is the empty line after the record
  EXPECT_EQ(rows[0], (std::vector<std::string>{"STATURE", ""}));
  EXPECT_EQ(rows[1], (std::vector<std::string>{"1st %ile ", "UK Female 19-65 years", "1466", "mm"}));
  EXPECT_EQ(rows[2], (std::vector<std::string>{"99th %ile ", "Tall, \"very\" tall", "1903", "mm", ""}));
  EXPECT_EQ(rows[3], (std::vector<std::string>{"Assumptions for smallest user (mm):"}));
  // Texts are quoted, measurement values are not.
  EXPECT_NE(text.find("\"UK Female 19-65 years\",1466,\"mm\""), std::string::npos);
}

TEST_F(RecordFormatTest, RtfTextsCannotOpenOrCloseGroups) {
  FromRecord record = MakeFromRecord();
  record.smallest.group = "Group {a}\\b";
  settings->exportOptions.includeAdjustments = false;
  EXPECT_NE(FormatRecordText(*settings, record, RtfRecordStyle(), true).find("Group \\{a\\}\\\\b"),
            std::string::npos);
}

// An RTF document is 7-bit: other characters are Unicode escapes, so that a word processor shows them as
// typed. Text and comma-separated files keep the UTF-8 bytes.
TEST_F(RecordFormatTest, TextsBeyondAsciiAreUnicodeEscapesInRtfOnly) {
  struct Case {
    const char* what;
    std::string typed;
    std::string rtf;
  };
  for (const Case& c : {
           Case{"accents", "Zo\u00eb M\u00fcller", "Zo\\u235? M\\u252?ller"},
           Case{"beyond Latin-1", "\u20ac \u65e5", "\\u8364? \\u26085?"},
           Case{"above 32767: a negative number", "\uffe5", "\\u-27?"},
           Case{"beyond 16 bits: a surrogate pair", "\U0001F600", "\\u-10179?\\u-8704?"},
           Case{"a stray Latin-1 byte stands for itself", "Caf\xe9", "Caf\\u233?"},
           Case{"a sequence cut short", "A\xc3", "A\\u195?"},
       }) {
    SCOPED_TRACE(c.what);
    FromRecord record = MakeFromRecord();
    record.smallest.group = c.typed;
    settings->exportOptions.includeAdjustments = false;
    const std::string rtf = FormatRecordText(*settings, record, RtfRecordStyle(), true);
    EXPECT_NE(rtf.find("\\tab " + c.rtf + "\\tab "), std::string::npos) << rtf;
    EXPECT_EQ(std::count_if(rtf.begin(), rtf.end(), [](char ch) { return (ch & 0x80) != 0; }), 0);
    for (const RecordStyle& style : {TxtRecordStyle(), CsvRecordStyle()}) {
      EXPECT_NE(FormatRecordText(*settings, record, style, true).find(c.typed), std::string::npos);
    }
  }
}

// A record carries the clothing and slump its totals include: what the settings select when it is written
// does not change it (the record of Sitting height keeps its slump after Stature is selected).
TEST_F(RecordFormatTest, ARecordKeepsItsOwnAssumptions) {
  settings->SelectDimension("Sitting height");
  FromRecord record = MakeFromRecord();
  record.dimension = "Sitting height";
  const std::string written = FormatRecordText(*settings, record, TxtRecordStyle(), true);
  EXPECT_NE(written.find("Sitting slump\t40"), std::string::npos) << written;
  settings->SelectDimension("Stature");
  settings->CurrentSmallest().adjustments = {};
  EXPECT_EQ(FormatRecordText(*settings, record, TxtRecordStyle(), true), written);
  settings->ClearSelection();
  EXPECT_EQ(FormatRecordText(*settings, record, TxtRecordStyle(), true), written);
}

}  // namespace
}  // namespace quendalrix::testing

#include "core/export/clipboard_text.h"

#include <gtest/gtest.h>

#include "core/export/record_format.h"
#include "export/export_fixture.h"

namespace quendalrix::testing {
namespace {

class ClipboardTextTest : public ExportTest {};

TEST_F(ClipboardTextTest, KeepsTheOldTextsOnlyWithAccumulationAndOurMarker) {
  EXPECT_TRUE(KeepClipboardTexts(true, true));
  EXPECT_FALSE(KeepClipboardTexts(true, false));  // another program copied since
  EXPECT_FALSE(KeepClipboardTexts(false, true));
  EXPECT_TRUE(IsClipboardMarker(std::string("Quendalrix\0\0", 12)));
  EXPECT_FALSE(IsClipboardMarker("Quendalri"));
  EXPECT_FALSE(IsClipboardMarker("Somebody else"));
}

TEST_F(ClipboardTextTest, AFirstRecordMakesOneLineAndANewDocument) {
  UseFormat(kFormatRtf);
  const auto record = MakeFromRecord();
  const ClipboardTexts texts = ComposeClipboardTexts(*settings, record, {});
  EXPECT_EQ(texts.plain, FormatRecordText(*settings, record, TxtRecordStyle(), false));
  EXPECT_EQ(texts.rtf, "{\\rtf1{" + FormatRecordText(*settings, record, RtfRecordStyle(), true) + "}}");
  EXPECT_EQ(RtfStructureProblem(texts.rtf), "");
}

TEST_F(ClipboardTextTest, CsvExportsPutCommaSeparatedText) {
  UseFormat(kFormatCsv | kFormatOneLine);
  const auto record = MakeFromRecord();
  EXPECT_EQ(ComposeClipboardTexts(*settings, record, {}).plain,
            FormatRecordText(*settings, record, CsvRecordStyle(), false));
}

TEST_F(ClipboardTextTest, TwoExportsAccumulateInOneTextAndOneDocument) {
  UseFormat(kFormatRtf);
  const auto first = MakeFromRecord();
  const auto second = MakeToRecord();
  const ClipboardTexts one = ComposeClipboardTexts(*settings, first, {});
  // The clipboard hands texts back with their terminator.
  const ClipboardTexts two = ComposeClipboardTexts(
      *settings, second, {one.plain + std::string(1, '\0'), one.rtf + std::string(1, '\0')});
  EXPECT_EQ(two.plain, one.plain + FormatRecordText(*settings, second, TxtRecordStyle(), false));
  EXPECT_EQ(two.rtf, "{\\rtf1{" + FormatRecordText(*settings, first, RtfRecordStyle(), true) +
                         FormatRecordText(*settings, second, RtfRecordStyle(), true) + "}}");
  EXPECT_EQ(RtfStructureProblem(two.rtf), "");
}

TEST_F(ClipboardTextTest, AKeptRtfThatIsNotOurDocumentStartsAfresh) {
  const auto record = MakeFromRecord();
  const ClipboardTexts texts = ComposeClipboardTexts(*settings, record, {std::nullopt, std::string("x")});
  EXPECT_EQ(texts.rtf.rfind("{\\rtf1{", 0), 0u);
  EXPECT_EQ(RtfStructureProblem(texts.rtf), "");
}

}  // namespace
}  // namespace quendalrix::testing

#include "core/export/log.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "core/export/metafile.h"
#include "core/pictures/triangle_file.h"
#include "core/settings/settings.h"
#include "export/export_fixture.h"

namespace quendalrix::testing {
namespace {

// Remembers the buttons of every question as well.
class AskingFrontEnd : public RecordingFrontEnd {
 public:
  MessageAnswer Ask(const std::string& text, const std::string& caption, MessageIcon icon,
                    MessageButtons buttons) override {
    this->buttons.push_back(buttons);
    return RecordingFrontEnd::Ask(text, caption, icon, buttons);
  }
  std::vector<MessageButtons> buttons;
};

std::string Upper(std::string text) {
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

std::string Crlf(const std::string& text) {
  std::string converted;
  for (char c : text) converted += c == '\n' ? std::string("\r\n") : std::string(1, c);
  return converted;
}

const std::string kRtfStart = std::string(kRtfHeaderFonts) + "\r\n" + kRtfHeaderColours +
                              "\\deflang2057\\pard\\plain\\f3\\fs20 Quendalrix Data:\\par \\par ";

class LogTest : public ExportTest {
 protected:
  LogTest() { settings->exportOptions.includeAdjustments = false; }

  std::string Text(const LogData& record, bool multiline = true) const {
    const std::int32_t format = settings->exportOptions.format;
    const RecordStyle style = format & kFormatRtf   ? RtfRecordStyle()
                              : format & kFormatCsv ? CsvRecordStyle()
                                                    : TxtRecordStyle();
    return FormatRecordText(*settings, record, style, multiline);
  }
  Log& MakeLog(std::int32_t format, const std::optional<std::string>& name) {
    UseFormat(format);
    log_ = std::make_unique<Log>(*settings, name);
    return *log_;
  }
  std::string DefaultFile(const char* extension) const {
    return settings->SettingsFolder() + "Quendalrix exported data." + extension;
  }

  AskingFrontEnd asking;
  std::unique_ptr<Log> log_;
};

TEST_F(LogTest, FirstRtfRecordMakesTheDocumentAndTheNextGoesBeforeItsLastBrace) {
  Log& rtf = MakeLog(kFormatRtf, start.File("report.rtf"));
  ASSERT_TRUE(rtf.WriteRecord(asking, FromRecord()));
  EXPECT_EQ(ReadFile(rtf.FileName()), kRtfStart + Text(FromRecord()) + "}\r\n");
  EXPECT_TRUE(rtf.HasExported());

  ASSERT_TRUE(rtf.WriteRecord(asking, ToRecord()));
  const std::string file = ReadFile(rtf.FileName());
  EXPECT_EQ(file, kRtfStart + Text(FromRecord()) + Text(ToRecord()) + "}\r\n");
  EXPECT_EQ(RtfStructureProblem(file), "");
  EXPECT_TRUE(asking.messages.empty());
}

// A device that opens but takes no byte: the write fails after the file was opened.
TEST_F(LogTest, AFailedWriteIsNotReportedAsAnExport) {
  if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no device that refuses writes";
  Log& full = MakeLog(kFormatTxt | kFormatMultiline, std::string("/dev/full"));
  EXPECT_FALSE(full.WriteRecord(asking, FromRecord()));
  EXPECT_FALSE(full.HasExported());
}

TEST_F(LogTest, TextFilesGetTheTitleOnceAndCarriageReturnLineEnds) {
  for (std::int32_t format : {kFormatTxt | kFormatMultiline, kFormatTxt | kFormatOneLine}) {
    SCOPED_TRACE(format);
    const bool multiline = format & kFormatMultiline;
    Log& txt = MakeLog(format, start.File("report" + std::to_string(format) + ".txt"));
    ASSERT_TRUE(txt.WriteRecord(asking, FromRecord()));
    ASSERT_TRUE(txt.WriteRecord(asking, ConnectedRecord()));
    EXPECT_EQ(ReadFile(txt.FileName()), Crlf("Quendalrix Data:\n\n" + Text(FromRecord(), multiline) +
                                             Text(ConnectedRecord(), multiline)));
  }
}

TEST_F(LogTest, CsvFileParsesWithOneFieldPerCell) {
  Log& csv = MakeLog(kFormatCsv | kFormatOneLine, start.File("report.csv"));
  ASSERT_TRUE(csv.WriteRecord(asking, FromRecord()));
  ASSERT_TRUE(csv.WriteRecord(asking, DesignRecord()));
  const std::string file = ReadFile(csv.FileName());
  for (std::size_t i = file.find('\n'); i != std::string::npos; i = file.find('\n', i + 1)) {
    ASSERT_TRUE(i > 0 && file[i - 1] == '\r') << "bare line feed at " << i;
  }
  const auto rows = ParseCsv(file);
  ASSERT_GE(rows.size(), 4u);
  EXPECT_EQ(rows[0], std::vector<std::string>{"Quendalrix Data:"});
  EXPECT_EQ(rows[1], std::vector<std::string>{""});
  EXPECT_EQ(rows[2], (std::vector<std::string>{"STATURE", "1st %ile ", "UK Female 19-65 years", "1466", "mm",
                                               "99th %ile ", "UK Male 19-65 years", "1903", "mm", "", ""}));
  EXPECT_EQ(rows[3][0], "UK Male 19-65 years");
  EXPECT_EQ(rows[3][2], "adults.cor");
}

TEST_F(LogTest, DefaultFileWithOldEntriesAsksOnceWhetherToDeleteThem) {
  const std::string oldHead = "{\\rtf1 old entries";
  const std::string oldDocument = oldHead + std::string(2500 - oldHead.size() - 3, '.') + "}\r\n";
  ASSERT_EQ(oldDocument.size(), 2500u);
  const std::string question =
      "About to add to QUENDALRIX EXPORTED DATA.RTF\nsize = 3 kb\n\nWould you like to delete all old\n"
      "entries in this file first?";
  struct Case {
    MessageAnswer answer;
    bool written;
    std::string expected;
  };
  const std::string record = Text(FromRecord());
  for (const Case& c : {Case{MessageAnswer::Yes, true, kRtfStart + record + "}\r\n"},
                        Case{MessageAnswer::No, true, oldDocument.substr(0, 2497) + record + "}\r\n"},
                        Case{MessageAnswer::Cancel, false, oldDocument}}) {
    SCOPED_TRACE(static_cast<int>(c.answer));
    asking.messages.clear();
    asking.buttons.clear();
    WriteBinaryFile(DefaultFile("rtf"), oldDocument);
    Log& rtf = MakeLog(kFormatRtf, std::nullopt);
    EXPECT_EQ(rtf.FileName(), DefaultFile("rtf"));
    asking.answers = {c.answer};

    EXPECT_EQ(rtf.WriteRecord(asking, FromRecord()), c.written);
    EXPECT_EQ(ReadFile(DefaultFile("rtf")), c.expected);
    ASSERT_EQ(asking.messages.size(), 1u);
    EXPECT_EQ(asking.messages[0].text, question);
    EXPECT_EQ(asking.messages[0].caption, "Add to export file:");
    EXPECT_EQ(asking.messages[0].icon, MessageIcon::Question);
    EXPECT_EQ(asking.buttons, std::vector<MessageButtons>{MessageButtons::YesNoCancel});
    EXPECT_EQ(rtf.IsDefaultFile(), !c.written);

    // Answered once: the next record is added without asking.
    if (c.written) {
      ASSERT_TRUE(rtf.WriteRecord(asking, ToRecord()));
      EXPECT_EQ(asking.messages.size(), 1u);
      EXPECT_EQ(RtfStructureProblem(ReadFile(DefaultFile("rtf"))), "");
    }
  }
}

TEST_F(LogTest, QuestionGivesTheSizeInWholeKilobytesRoundedUp) {
  for (const auto& [size, kb] :
       std::vector<std::pair<std::size_t, int>>{{1, 1}, {999, 1}, {1000, 2}, {2500, 3}}) {
    SCOPED_TRACE(size);
    asking.messages.clear();
    WriteBinaryFile(DefaultFile("txt"), std::string(size, 'x'));
    Log& txt = MakeLog(kFormatTxt | kFormatMultiline, std::nullopt);
    asking.answers = {MessageAnswer::Cancel};
    txt.WriteRecord(asking, FromRecord());
    ASSERT_EQ(asking.messages.size(), 1u);
    EXPECT_NE(asking.messages[0].text.find("\nsize = " + std::to_string(kb) + " kb\n"), std::string::npos);
  }
}

TEST_F(LogTest, NewDefaultFileIsWrittenWithoutAQuestion) {
  Log& csv = MakeLog(kFormatCsv | kFormatMultiline, std::nullopt);
  EXPECT_EQ(csv.FileName(), DefaultFile("csv"));
  ASSERT_TRUE(csv.WriteRecord(asking, FromRecord()));
  EXPECT_TRUE(asking.messages.empty());
  EXPECT_EQ(ReadFile(DefaultFile("csv")), Crlf("Quendalrix Data:\n\n" + Text(FromRecord())));
}

TEST_F(LogTest, UnopenableFileIsReportedAndNothingIsWritten) {
  const std::string folderInTheWay = start.File("in the way.rtf");
  std::filesystem::create_directory(folderInTheWay);
  const std::string missingFolder = start.File("no such folder") + kPathSeparator + "report.rtf";
  for (const std::string& name : {folderInTheWay, missingFolder}) {
    SCOPED_TRACE(name);
    asking.messages.clear();
    Log& rtf = MakeLog(kFormatRtf, name);
    EXPECT_FALSE(rtf.WriteRecord(asking, FromRecord()));
    ASSERT_EQ(asking.messages.size(), 1u);
    EXPECT_EQ(
        asking.messages[0].text,
        "Unable to open the export file:\n\n" + Upper(name) +
            "\n\nIf it's Open already you need to close it,\n\notherwise try changing to a new file with a "
            "different name.");
    EXPECT_EQ(asking.messages[0].caption, "Add to export file:");
    EXPECT_EQ(asking.messages[0].icon, MessageIcon::Warning);
    // The name keeps its letter case: other file systems tell them apart.
    EXPECT_EQ(rtf.FileName(), name);
    EXPECT_FALSE(rtf.HasExported());
  }
  EXPECT_FALSE(std::filesystem::exists(missingFolder));
}

TEST_F(LogTest, ExistingFileThatCannotBeWrittenIsReportedAndKept) {
  const std::string name = start.File("locked.txt");
  WriteBinaryFile(name, "old entries\r\n");
  std::filesystem::permissions(name, std::filesystem::perms::owner_read | std::filesystem::perms::group_read |
                                         std::filesystem::perms::others_read);
  if (std::ofstream(name, std::ios::app)) GTEST_SKIP() << "this user may write read-only files";
  Log& txt = MakeLog(kFormatTxt | kFormatMultiline, name);
  EXPECT_FALSE(txt.WriteRecord(asking, FromRecord()));
  ASSERT_EQ(asking.messages.size(), 1u);
  EXPECT_EQ(asking.messages[0].caption, "Add to export file:");
  EXPECT_EQ(ReadFile(name), "old entries\r\n");
}

TEST_F(LogTest, FileNameExtensionFollowsTheFormat) {
  struct Case {
    const char* name;
    std::int32_t format;
    const char* expected;
  };
  for (const Case& c : {
           Case{"report.RTF", kFormatCsv, "report.RTF"},  // letter case counts
           Case{"report.rtf", kFormatCsv, "report.csv"},
           Case{"report.rtf", kFormatTxt, "report.txt"},
           Case{"report.rtf", kFormatRtf, "report.rtf"},
           Case{"report.txt", kFormatRtf, "report.rtf"},
           Case{"report.txt", kFormatCsv, "report.csv"},
           Case{"report.csv", kFormatTxt, "report.txt"},
           Case{"report.csv", kFormatRtf, "report.rtf"},
           Case{"report.doc", kFormatCsv, "report.doc"},
           Case{"report", kFormatRtf, "report"},
           Case{"old.rtf.csv", kFormatRtf, "old.rtf.rtf"},
       }) {
    SCOPED_TRACE(std::string(c.name) + " " + std::to_string(c.format));
    EXPECT_EQ(MakeLog(c.format, c.name).FileName(), c.expected);
  }
}

TEST_F(LogTest, FileWithoutAClosingBraceKeepsItsTextWhenAnRtfRecordIsAdded) {
  const std::string name = start.File("notes.rtf");
  WriteBinaryFile(name, "plain notes\r\n");
  Log& rtf = MakeLog(kFormatRtf, name);
  ASSERT_TRUE(rtf.WriteRecord(asking, FromRecord()));
  EXPECT_EQ(ReadFile(name), "plain notes\r\n" + Text(FromRecord()) + "}\r\n");
}

TEST_F(LogTest, TextAfterTheLastBraceDoesNotTrailTheDocument) {
  const std::string name = start.File("tail.rtf");
  WriteBinaryFile(name, "{\\rtf1 old}\r\n\r\n\r\n\r\n\r\n\r\n");
  Log& rtf = MakeLog(kFormatRtf, name);
  ASSERT_TRUE(rtf.WriteRecord(asking, ToRecord()));
  EXPECT_EQ(ReadFile(name), "{\\rtf1 old" + Text(ToRecord()) + "}\r\n");
}

std::uint32_t Checkers(int x, int y) { return (x / 4 + y / 4) % 2 ? 0x2040C0u : 0xF0E0D0u; }

TEST_F(LogTest, PictureIsAMetafileGroupBeforeTheLastBrace) {
  WriteBinaryFile(start.File("figure.bmp"), BmpFile(50, 40, Checkers));
  const DibImage picture = ReadDibFile(start.File("figure.bmp"));
  TriangleFile illustration;
  illustration.triangles = {{10, 10, 90, kStatePickable}, {30, 20, 180, kStatePickable}};
  illustration.pairs = {{0, 1}};

  Log& rtf = MakeLog(kFormatRtf | kFormatIllustrations, start.File("with picture.rtf"));
  ASSERT_TRUE(rtf.WriteRecord(asking, FromRecord()));
  ASSERT_TRUE(rtf.WritePicture(picture, &illustration));
  const std::string file = ReadFile(rtf.FileName());
  EXPECT_EQ(RtfStructureProblem(file), "");

  const std::string head = "{\\pict\\wmetafile8\\picw1270\\pich1016\\picwgoal720\\pichgoal576\r\n";
  const std::size_t at = file.find(head);
  ASSERT_NE(at, std::string::npos);
  EXPECT_EQ(file.substr(0, at), kRtfStart + Text(FromRecord()));
  const std::size_t hexEnd = file.find('}', at + head.size());
  const std::string hex = file.substr(at + head.size(), hexEnd - at - head.size());
  EXPECT_EQ(file.substr(hexEnd), "}\r\n\\par }\r\n");
  ASSERT_EQ(hex.find_first_not_of("0123456789abcdef"), std::string::npos);
  std::vector<std::uint8_t> bytes;
  for (std::size_t i = 0; i + 1 < hex.size(); i += 2) {
    bytes.push_back(static_cast<std::uint8_t>(std::stoi(hex.substr(i, 2), nullptr, 16)));
  }
  EXPECT_EQ(bytes, MakeMetafile(picture, &illustration));
  EXPECT_NO_THROW(PlayMetafile(bytes));

  // A record after the picture still goes in front of the document's last brace.
  ASSERT_TRUE(rtf.WriteRecord(asking, ToRecord()));
  const std::string after = ReadFile(rtf.FileName());
  EXPECT_EQ(RtfStructureProblem(after), "");
  EXPECT_EQ(after.substr(after.size() - Text(ToRecord()).size() - 3), Text(ToRecord()) + "}\r\n");
}

TEST_F(LogTest, PictureIntoAnExistingDocumentAddsNoSecondHeader) {
  const std::string name = start.File("earlier.rtf");
  WriteBinaryFile(name, "{\\rtf1 earlier}\r\n");
  std::istringstream bmp(BmpFile(8, 8, Checkers));
  const DibImage picture = ParseDibFile(bmp);
  Log& rtf = MakeLog(kFormatRtf, name);
  ASSERT_TRUE(rtf.WritePicture(picture, nullptr));
  const std::string file = ReadFile(name);
  EXPECT_EQ(
      file.rfind("{\\rtf1 earlier{\\pict\\wmetafile8\\picw203\\pich203\\picwgoal115\\pichgoal115\r\n", 0),
      0u);
  EXPECT_EQ(RtfStructureProblem(file), "");
}

TEST_F(LogTest, PicturesGoOnlyIntoRtfFiles) {
  std::istringstream bmp(BmpFile(8, 8, Checkers));
  const DibImage picture = ParseDibFile(bmp);
  for (std::int32_t format : {kFormatTxt | kFormatMultiline, kFormatCsv | kFormatMultiline}) {
    Log& text = MakeLog(format, start.File("no picture." + std::string(format & kFormatCsv ? "csv" : "txt")));
    ASSERT_TRUE(text.WriteRecord(asking, FromRecord()));
    const std::string before = ReadFile(text.FileName());
    EXPECT_FALSE(text.WritePicture(picture, nullptr));
    EXPECT_EQ(ReadFile(text.FileName()), before);
  }
}

}  // namespace
}  // namespace quendalrix::testing

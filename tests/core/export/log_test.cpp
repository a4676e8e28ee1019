#include "core/export/log.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "comma_locale.h"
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
                    MessageButtons buttons, MessageAnswer defaultAnswer) override {
    this->buttons.push_back(buttons);
    return RecordingFrontEnd::Ask(text, caption, icon, buttons, defaultAnswer);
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

std::uint32_t Checkers(int x, int y) { return (x / 4 + y / 4) % 2 ? 0x2040C0u : 0xF0E0D0u; }

const std::string kRtfStart = std::string(kRtfHeaderFonts) + "\r\n" + kRtfHeaderColours +
                              "\\deflang2057\\pard\\plain\\f3\\fs20 Quendalrix Data:\\par \\par ";

class LogTest : public ExportTest {
 protected:
  LogTest() { settings->exportOptions.includeAdjustments = false; }

  std::string Text(const ExportRecord& record, bool multiline = true) const {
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
  ASSERT_TRUE(WriteRecord(rtf, asking, MakeFromRecord()));
  EXPECT_EQ(ReadFile(rtf.FileName()), kRtfStart + Text(MakeFromRecord()) + "}\r\n");
  EXPECT_TRUE(rtf.HasExported());

  ASSERT_TRUE(WriteRecord(rtf, asking, MakeToRecord()));
  const std::string file = ReadFile(rtf.FileName());
  EXPECT_EQ(file, kRtfStart + Text(MakeFromRecord()) + Text(MakeToRecord()) + "}\r\n");
  EXPECT_EQ(RtfStructureProblem(file), "");
  EXPECT_TRUE(asking.messages.empty());
}

TEST_F(LogTest, TextFilesGetTheTitleOnceAndCarriageReturnLineEnds) {
  for (std::int32_t format : {kFormatTxt | kFormatMultiline, kFormatTxt | kFormatOneLine}) {
    SCOPED_TRACE(format);
    const bool multiline = format & kFormatMultiline;
    Log& txt = MakeLog(format, start.File("report" + std::to_string(format) + ".txt"));
    ASSERT_TRUE(WriteRecord(txt, asking, MakeFromRecord()));
    ASSERT_TRUE(WriteRecord(txt, asking, MakeConnectedRecord()));
    EXPECT_EQ(ReadFile(txt.FileName()), Crlf("Quendalrix Data:\n\n" + Text(MakeFromRecord(), multiline) +
                                             Text(MakeConnectedRecord(), multiline)));
  }
}

TEST_F(LogTest, CsvFileParsesWithOneFieldPerCell) {
  Log& csv = MakeLog(kFormatCsv | kFormatOneLine, start.File("report.csv"));
  ASSERT_TRUE(WriteRecord(csv, asking, MakeFromRecord()));
  ASSERT_TRUE(WriteRecord(csv, asking, MakeDesignRecord()));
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
  const std::string record = Text(MakeFromRecord());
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

    EXPECT_EQ(WriteRecord(rtf, asking, MakeFromRecord()), c.written);
    EXPECT_EQ(ReadFile(DefaultFile("rtf")), c.expected);
    ASSERT_EQ(asking.messages.size(), 1u);
    EXPECT_EQ(asking.messages[0].text, question);
    EXPECT_EQ(asking.messages[0].caption, "Add to export file:");
    EXPECT_EQ(asking.messages[0].icon, MessageIcon::Question);
    EXPECT_EQ(asking.buttons, std::vector<MessageButtons>{MessageButtons::YesNoCancel});
    EXPECT_EQ(asking.messages[0].defaultAnswer, MessageAnswer::No);
    EXPECT_EQ(rtf.IsDefaultFile(), !c.written);

    // Answered once: the next record is added without asking.
    if (c.written) {
      ASSERT_TRUE(WriteRecord(rtf, asking, MakeToRecord()));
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
    WriteRecord(txt, asking, MakeFromRecord());
    ASSERT_EQ(asking.messages.size(), 1u);
    EXPECT_NE(asking.messages[0].text.find("\nsize = " + std::to_string(kb) + " kb\n"), std::string::npos);
  }
}

TEST_F(LogTest, NewDefaultFileIsWrittenWithoutAQuestion) {
  Log& csv = MakeLog(kFormatCsv | kFormatMultiline, std::nullopt);
  EXPECT_EQ(csv.FileName(), DefaultFile("csv"));
  ASSERT_TRUE(WriteRecord(csv, asking, MakeFromRecord()));
  EXPECT_TRUE(asking.messages.empty());
  EXPECT_EQ(ReadFile(DefaultFile("csv")), Crlf("Quendalrix Data:\n\n" + Text(MakeFromRecord())));
}

const std::string kUnopenableAdvice =
    "\n\nIf it's Open already you need to close it,\n\notherwise try changing to a new file with a different "
    "name.";

TEST_F(LogTest, MissingFolderIsReportedWithItsCause) {
  const std::string name = start.File("no such folder") + kPathSeparator + "report.rtf";
  Log& rtf = MakeLog(kFormatRtf, name);
  EXPECT_FALSE(WriteRecord(rtf, asking, MakeFromRecord()));
  ASSERT_EQ(asking.messages.size(), 1u);
  EXPECT_EQ(asking.messages[0].text, "Unable to open the export file:\n\n" + Upper(name) + kUnopenableAdvice +
                                         "\n\nThe folder does not exist.");
  EXPECT_EQ(asking.messages[0].caption, "Add to export file:");
  EXPECT_EQ(asking.messages[0].icon, MessageIcon::Warning);
  // The name keeps its letter case: other file systems tell them apart.
  EXPECT_EQ(rtf.FileName(), name);
  EXPECT_FALSE(rtf.HasExported());
  EXPECT_FALSE(std::filesystem::exists(name));
}

// Only a regular file takes records. A pipe is never opened for writing: without a reader that would
// block the program for good.
TEST_F(LogTest, PathsThatAreNoRegularFileAreRefused) {
  const std::string folder = start.File("in the way.txt");
  std::filesystem::create_directory(folder);
  const std::string pipe = start.File("pipe.txt");
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
  struct Case {
    std::string path;
    const char* says;
  };
  for (const Case& c :
       {Case{folder, "It is a folder, not a file."}, Case{pipe, "It is a named pipe, not a file."},
        Case{"/dev/null", "It is a device, not a file."}, Case{"/dev/full", "It is a device, not a file."}}) {
    SCOPED_TRACE(c.path);
    if (!std::filesystem::exists(c.path)) continue;
    asking.messages.clear();
    Log& txt = MakeLog(kFormatTxt | kFormatMultiline, c.path);
    // Should the pipe be opened after all, a reader frees the writer so that the test fails, not hangs.
    std::atomic<bool> done{false};
    std::thread watchdog([&] {
      for (int i = 0; i < 200 && !done; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
      if (!done) ::close(::open(pipe.c_str(), O_RDONLY | O_NONBLOCK));
    });
    const bool written = WriteRecord(txt, asking, MakeFromRecord());
    done = true;
    watchdog.join();
    EXPECT_FALSE(written);
    ASSERT_EQ(asking.messages.size(), 1u);
    EXPECT_EQ(asking.messages[0].text, "Unable to open the export file:\n\n" + Upper(c.path) + "\n\n" +
                                           c.says + "\n\nPlease choose a file name for the export.");
    EXPECT_EQ(asking.messages[0].caption, "Add to export file:");
    EXPECT_FALSE(txt.HasExported());
  }
  EXPECT_TRUE(std::filesystem::is_empty(folder));
}

// Read-only is read-only for every format and every user: the superuser, who could write the file, is
// refused as well. The default export file gets the warning alone, with no question about old entries
// first.
TEST_F(LogTest, ReadOnlyExportFileIsRefusedAndKept) {
  struct Case {
    std::int32_t format;
    const char* name;  // nullptr: the default export file
    const char* extension;
  };
  for (const Case& c :
       {Case{kFormatTxt | kFormatMultiline, "locked.txt", "txt"},
        Case{kFormatCsv | kFormatOneLine, "locked.csv", "csv"}, Case{kFormatRtf, "locked.rtf", "rtf"},
        Case{kFormatCsv | kFormatOneLine, nullptr, "csv"}}) {
    const std::int32_t format = c.format;
    const std::string path = c.name != nullptr ? start.File(c.name) : DefaultFile(c.extension);
    SCOPED_TRACE(path);
    const std::string old = format & kFormatRtf ? "{\\rtf1 old entries}\r\n" : "old entries\r\n";
    WriteBinaryFile(path, old);
    ASSERT_EQ(::chmod(path.c_str(), 0444), 0);
    asking.messages.clear();
    Log& log = MakeLog(format, c.name != nullptr ? std::optional<std::string>(path) : std::nullopt);
    EXPECT_FALSE(WriteRecord(log, asking, MakeFromRecord()));
    ASSERT_EQ(asking.messages.size(), 1u);
    EXPECT_EQ(asking.messages[0].caption, "Add to export file:");
    EXPECT_EQ(asking.messages[0].text, "Unable to open the export file:\n\n" + Upper(path) +
                                           kUnopenableAdvice +
                                           "\n\nYou have no permission to write this file or its folder.");
    EXPECT_EQ(ReadFile(path), old);
    struct stat status {};
    ASSERT_EQ(::stat(path.c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 07777, 0444u);
  }
}

// The temporary file's name is longer than the file's own: only the name, never the whole path, may grow.
TEST_F(LogTest, PathNearTheSystemLimitTakesRecords) {
  std::string folder = start.Path();
  while (folder.size() < 3800) {
    folder += kPathSeparator + std::string(200, 'f');
    ASSERT_TRUE(std::filesystem::create_directory(folder) || std::filesystem::is_directory(folder));
  }
  for (const auto& [format, extension] :
       {std::pair{kFormatRtf, ".rtf"}, std::pair{kFormatCsv | kFormatOneLine, ".csv"}}) {
    for (std::size_t length : {4082u, 4095u}) {
      SCOPED_TRACE(std::to_string(length) + extension);
      const std::string stem = folder + kPathSeparator;
      const std::string path = stem + std::string(length - stem.size() - 4, 'n') + extension;
      ASSERT_EQ(path.size(), length);
      asking.messages.clear();
      Log& log = MakeLog(format, path);
      EXPECT_TRUE(WriteRecord(log, asking, MakeFromRecord()));  // a new file
      EXPECT_TRUE(WriteRecord(log, asking, MakeToRecord()));    // an existing one
      EXPECT_TRUE(asking.messages.empty()) << asking.messages[0].text;
      EXPECT_NE(ReadFile(path).find(Crlf(Text(MakeToRecord(), (format & kFormatOneLine) == 0))),
                std::string::npos);
      std::filesystem::remove(path);
    }
  }
  EXPECT_TRUE(std::filesystem::is_empty(folder));
}

// A writer killed at any moment leaves the file as it was or with all of its batch: never a new file
// that is empty or part written, never a torn record, and no hidden temporary file of a new one.
TEST_F(LogTest, KilledWriterLeavesTheFileWholeAndNoTemporaryFile) {
  constexpr int kRecords = 4000;
  for (const auto& [format, name] :
       {std::pair{kFormatTxt | kFormatMultiline, "killed.txt"}, std::pair{kFormatRtf, "killed.rtf"}}) {
    SCOPED_TRACE(name);
    UseFormat(format);
    const std::string path = start.File(name);
    const auto write = [&] {
      RecordingFrontEnd quiet;
      Log log(*settings, path);
      ExportBatch batch;
      for (int r = 0; r < kRecords; ++r) log.AddRecord(batch, MakeFromRecord());
      return log.Write(batch).written;
    };
    const auto writeInChild = [&](std::chrono::microseconds killAfter) {
      const pid_t pid = ::fork();
      if (pid == 0) ::_exit(write() ? 0 : 1);
      if (killAfter.count() >= 0) {
        std::this_thread::sleep_for(killAfter);
        ::kill(pid, SIGKILL);
      }
      int status = 0;
      ::waitpid(pid, &status, 0);
      return status;
    };
    // How long one whole write takes, and what a batch adds.
    const auto started = std::chrono::steady_clock::now();
    ASSERT_EQ(writeInChild(std::chrono::microseconds(-1)), 0);
    const auto whole =
        std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - started);
    const std::string one = ReadFile(path);
    ASSERT_TRUE(write());
    const std::size_t added = ReadFile(path).size() - one.size();
    std::filesystem::remove(path);

    for (int round = 0; round < 40; ++round) {
      const bool fresh = round % 2 == 0;
      if (fresh) std::filesystem::remove(path);
      if (!fresh && !std::filesystem::exists(path)) {
        ASSERT_TRUE(write());
      }
      const std::string before = fresh ? std::string() : ReadFile(path);
      writeInChild(whole * round / 40);
      std::vector<std::string> names;
      for (const auto& entry : std::filesystem::directory_iterator(start.Path()))
        names.push_back(entry.path().filename().string());
      if (fresh) {
        if (std::filesystem::exists(path)) {
          EXPECT_EQ(ReadFile(path), one) << "round " << round;
        }
        EXPECT_LE(names.size(), 1u) << "round " << round << ": " << names.back();
      } else {
        const std::string after = ReadFile(path);
        EXPECT_TRUE(after == before || after.size() == before.size() + added) << "round " << round;
      }
    }
    std::filesystem::remove(path);
  }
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

// Inserting at an earlier "}" (the colour table's, a record's) would cut off every record after it.
TEST_F(LogTest, RtfFileThatDoesNotEndWithItsClosingBraceIsRefusedAndKept) {
  const std::string name = start.File("damaged.rtf");
  Log& rtf = MakeLog(kFormatRtf, name);
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(WriteRecord(rtf, asking, MakeFromRecord()));
  const std::string document = ReadFile(name);
  ASSERT_EQ(document.substr(document.size() - 3), "}\r\n");
  struct Case {
    const char* what;
    std::string content;
  };
  for (const Case& c : {Case{"cut short after the last record", document.substr(0, document.size() - 3)},
                        Case{"cut short inside a record", document.substr(0, document.size() - 40)},
                        Case{"text typed after the document", document + "my notes\r\n"},
                        Case{"plain notes", "plain notes\r\n"}}) {
    SCOPED_TRACE(c.what);
    WriteBinaryFile(name, c.content);
    asking.messages.clear();
    Log& again = MakeLog(kFormatRtf | kFormatIllustrations, name);
    EXPECT_FALSE(WriteRecord(again, asking, MakeToRecord()));
    std::istringstream bmp(BmpFile(8, 8, Checkers));
    EXPECT_FALSE(WritePicture(again, asking, ParseDibFile(bmp), nullptr));
    EXPECT_EQ(ReadFile(name), c.content);
    ASSERT_EQ(asking.messages.size(), 2u);
    EXPECT_EQ(asking.messages[0].caption, "Add to export file:");
    EXPECT_EQ(
        asking.messages[0].text,
        "Nothing was added to the export file:\n\n" + Upper(name) +
            "\n\nIt does not end with the closing brace of a word-processor document: it may have been cut "
            "short or edited. Records are added only in front of that brace.\n\nThe file is as it was "
            "before.");
  }
}

TEST_F(LogTest, TextAfterTheLastBraceDoesNotTrailTheDocument) {
  const std::string name = start.File("tail.rtf");
  WriteBinaryFile(name, "{\\rtf1 old}\r\n\r\n\r\n\r\n\r\n\r\n");
  Log& rtf = MakeLog(kFormatRtf, name);
  ASSERT_TRUE(WriteRecord(rtf, asking, MakeToRecord()));
  EXPECT_EQ(ReadFile(name), "{\\rtf1 old" + Text(MakeToRecord()) + "}\r\n");
}

TEST_F(LogTest, PictureIsAMetafileGroupBeforeTheLastBrace) {
  WriteBinaryFile(start.File("figure.bmp"), BmpFile(50, 40, Checkers));
  const DibImage picture = ReadDibFile(start.File("figure.bmp"));
  TriangleFile illustration;
  illustration.triangles = {{10, 10, 90, kStatePickable}, {30, 20, 180, kStatePickable}};
  illustration.pairs = {{0, 1}};

  Log& rtf = MakeLog(kFormatRtf | kFormatIllustrations, start.File("with picture.rtf"));
  ASSERT_TRUE(WriteRecord(rtf, asking, MakeFromRecord()));
  ASSERT_TRUE(WritePicture(rtf, asking, picture, &illustration));
  const std::string file = ReadFile(rtf.FileName());
  EXPECT_EQ(RtfStructureProblem(file), "");

  const std::string head = "{\\pict\\wmetafile8\\picw1270\\pich1016\\picwgoal720\\pichgoal576\r\n";
  const std::size_t at = file.find(head);
  ASSERT_NE(at, std::string::npos);
  EXPECT_EQ(file.substr(0, at), kRtfStart + Text(MakeFromRecord()));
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
  ASSERT_TRUE(WriteRecord(rtf, asking, MakeToRecord()));
  const std::string after = ReadFile(rtf.FileName());
  EXPECT_EQ(RtfStructureProblem(after), "");
  EXPECT_EQ(after.substr(after.size() - Text(MakeToRecord()).size() - 3), Text(MakeToRecord()) + "}\r\n");
}

TEST_F(LogTest, PictureIntoAnExistingDocumentAddsNoSecondHeader) {
  const std::string name = start.File("earlier.rtf");
  WriteBinaryFile(name, "{\\rtf1 earlier}\r\n");
  std::istringstream bmp(BmpFile(8, 8, Checkers));
  const DibImage picture = ParseDibFile(bmp);
  Log& rtf = MakeLog(kFormatRtf, name);
  ASSERT_TRUE(WritePicture(rtf, asking, picture, nullptr));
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
    ASSERT_TRUE(WriteRecord(text, asking, MakeFromRecord()));
    const std::string before = ReadFile(text.FileName());
    EXPECT_FALSE(WritePicture(text, asking, picture, nullptr));
    EXPECT_EQ(ReadFile(text.FileName()), before);
  }
}

// In a comma-decimal locale a CSV figure such as 1.2 must not become the two fields 1 and 2.
TEST_F(LogTest, ExportFilesAreTheSameInACommaDecimalLocale) {
  settings->metricUnits = false;
  settings->exportOptions.includeAdjustments = true;
  const auto exported = [this](const std::string& name) {
    Log& csv = MakeLog(kFormatCsv | kFormatOneLine, start.File(name));
    EXPECT_TRUE(WriteRecord(csv, asking, MakeFromRecord()));
    EXPECT_TRUE(WriteRecord(csv, asking, MakeDesignRecord()));
    return ReadFile(csv.FileName());
  };
  const std::string inC = exported("c.csv");
  const auto rows = ParseCsv(inC);
  ASSERT_GE(rows.size(), 3u);
  EXPECT_NE(std::find(rows[2].begin(), rows[2].end(), "1.2"), rows[2].end()) << inC;
  CommaDecimalLocale comma;
  ASSERT_TRUE(comma.Active()) << comma.Problem();
  EXPECT_EQ(exported("comma.csv"), inC);
}

// "Yes" to deleting the old entries: the file starts again with the title and the record.
TEST_F(LogTest, DeletingOldEntriesOfATextFileWritesTheTitleAndTheRecord) {
  for (const auto& [format, extension] :
       {std::pair{kFormatTxt | kFormatMultiline, "txt"}, std::pair{kFormatCsv | kFormatOneLine, "csv"}}) {
    SCOPED_TRACE(extension);
    WriteBinaryFile(DefaultFile(extension), "Quendalrix Data:\r\n\r\nold entries\r\n");
    Log& log = MakeLog(format, std::nullopt);
    asking.answers = {MessageAnswer::Yes};
    ASSERT_TRUE(WriteRecord(log, asking, MakeFromRecord()));
    EXPECT_EQ(ReadFile(DefaultFile(extension)),
              Crlf("Quendalrix Data:\n\n" + Text(MakeFromRecord(), (format & kFormatOneLine) == 0)));
  }
}

// A file system of 64 kB of its own that a test can fill up or make read-only. Mounting needs root, as
// CI runs; elsewhere the tests that need it are skipped and say why.
class SmallDisk {
 public:
  explicit SmallDisk(const std::string& folder) : folder_(folder) {
    std::filesystem::create_directories(folder);
    if (::mount("tmpfs", folder.c_str(), "tmpfs", 0, "size=64k") == 0) {
      mounted_ = true;
    } else {
      error_ = errno;
    }
  }
  ~SmallDisk() {
    if (mounted_) ::umount2(folder_.c_str(), MNT_DETACH);
  }
  SmallDisk(const SmallDisk&) = delete;
  SmallDisk& operator=(const SmallDisk&) = delete;

  bool Mounted() const { return mounted_; }
  std::string Why() const { return std::strerror(error_); }
  std::string File(const std::string& name) const { return folder_ + kPathSeparator + name; }
  // Takes every free byte with a file of its own.
  void Fill() const {
    const int fd = ::open(File(kFiller).c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
    const std::string page(4096, 'f');
    while (::write(fd, page.data(), page.size()) > 0) {
    }
    while (::write(fd, "f", 1) > 0) {
    }
    ::close(fd);
  }
  void Free() const { std::filesystem::remove(File(kFiller)); }
  bool MakeReadOnly() const {
    return ::mount(nullptr, folder_.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, "size=64k") == 0;
  }
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder_)) {
      if (entry.path().filename() != kFiller) names.push_back(entry.path().filename().string());
    }
    return names;
  }

 private:
  static constexpr const char* kFiller = "filler";
  std::string folder_;
  bool mounted_ = false;
  int error_ = 0;
};

// All or nothing: a record that does not fit leaves the file byte for byte as it was (no torn record, no
// lost closing brace, no temporary file), and the message names the cause.
TEST_F(LogTest, FullDiskLeavesTheFileAsItWasAndSaysSo) {
  SmallDisk disk(start.File("disk"));
  if (!disk.Mounted())
    GTEST_SKIP() << "cannot mount a small file system to fill (needs root): " << disk.Why();
  // Old files end 40 bytes short of a page: the first bytes of a record still fit, the rest does not.
  const std::size_t oldSize = 4096 - 40;
  const std::string rtfOld = "{\\rtf1 " + std::string(oldSize - 10, '.') + "}\r\n";
  const std::string textOld = "Quendalrix Data:\r\n\r\n" + std::string(oldSize - 20, '.');
  struct Case {
    const char* name;
    std::int32_t format;
    std::string old;  // empty: a new file
  };
  for (const Case& c :
       {Case{"full.rtf", kFormatRtf, rtfOld}, Case{"full.txt", kFormatTxt | kFormatMultiline, textOld},
        Case{"full.csv", kFormatCsv | kFormatOneLine, textOld},
        Case{"new.txt", kFormatTxt | kFormatMultiline, ""}, Case{"new.rtf", kFormatRtf, ""}}) {
    SCOPED_TRACE(c.name);
    ASSERT_EQ(c.old.size(), c.old.empty() ? 0u : oldSize);
    const std::string path = disk.File(c.name);
    if (!c.old.empty()) WriteBinaryFile(path, c.old);
    disk.Fill();
    asking.messages.clear();
    Log& log = MakeLog(c.format, path);
    EXPECT_FALSE(WriteRecord(log, asking, MakeFromRecord()));
    if (c.old.empty()) {
      EXPECT_FALSE(std::filesystem::exists(path));
      EXPECT_TRUE(disk.Names().empty());
    } else {
      EXPECT_EQ(ReadFile(path), c.old);
      EXPECT_EQ(disk.Names(), std::vector<std::string>{c.name});
    }
    ASSERT_EQ(asking.messages.size(), 1u);
    EXPECT_EQ(asking.messages[0].text, "Nothing was added to the export file:\n\n" + Upper(path) +
                                           "\n\nThe disk is full.\n\nThe file is as it was before.");
    EXPECT_FALSE(log.HasExported());

    // With room again the same Log adds the record.
    disk.Free();
    EXPECT_TRUE(WriteRecord(log, asking, MakeFromRecord()));
    std::filesystem::remove(path);
  }
}

TEST_F(LogTest, ReadOnlyDiskIsNamedAsTheCause) {
  SmallDisk disk(start.File("disk"));
  if (!disk.Mounted()) GTEST_SKIP() << "cannot mount a small file system (needs root): " << disk.Why();
  const std::string path = disk.File("kept.txt");
  WriteBinaryFile(path, "Quendalrix Data:\r\n\r\nold\r\n");
  ASSERT_TRUE(disk.MakeReadOnly());
  Log& log = MakeLog(kFormatTxt | kFormatMultiline, path);
  EXPECT_FALSE(WriteRecord(log, asking, MakeFromRecord()));
  ASSERT_EQ(asking.messages.size(), 1u);
  EXPECT_EQ(asking.messages[0].text, "Unable to open the export file:\n\n" + Upper(path) + kUnopenableAdvice +
                                         "\n\nThe disk is read-only.");
  EXPECT_EQ(ReadFile(path), "Quendalrix Data:\r\n\r\nold\r\n");
}

// Programs exporting to one file at once: every record lands once and whole, the title once.
TEST_F(LogTest, ConcurrentWritersAddEveryRecordOnceAndTheTitleOnce) {
  constexpr int kWriters = 16;
  constexpr int kRecords = 10;
  const auto mark = [](int writer, int record) {
    return "writer " + std::string(writer < 10 ? "0" : "") + std::to_string(writer) + " record " +
           std::to_string(record);
  };
  for (const auto& [format, name] :
       {std::pair{kFormatCsv | kFormatOneLine, "shared.csv"}, std::pair{kFormatRtf, "shared.rtf"}}) {
    SCOPED_TRACE(name);
    const std::string path = start.File(name);
    UseFormat(format);
    std::vector<pid_t> writers;
    for (int w = 0; w < kWriters; ++w) {
      const pid_t pid = ::fork();
      ASSERT_GE(pid, 0);
      if (pid == 0) {
        RecordingFrontEnd quiet;
        Log log(*settings, path);
        int added = 0;
        for (int r = 0; r < kRecords; ++r) {
          FromRecord record = MakeFromRecord();
          record.smallest.group = mark(w, r);
          added += WriteRecord(log, quiet, record) ? 1 : 0;
        }
        ::_exit(added == kRecords && quiet.messages.empty() ? 0 : 1);
      }
      writers.push_back(pid);
    }
    for (pid_t pid : writers) {
      int status = 0;
      ASSERT_EQ(::waitpid(pid, &status, 0), pid);
      EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "a writer failed";
    }
    const std::string file = ReadFile(path);
    const auto count = [&file](const std::string& text) {
      int n = 0;
      for (std::size_t at = file.find(text); at != std::string::npos; at = file.find(text, at + 1)) ++n;
      return n;
    };
    EXPECT_EQ(count("Quendalrix Data:"), 1);
    EXPECT_EQ(count("STATURE"), kWriters * kRecords);
    for (int w = 0; w < kWriters; ++w) {
      for (int r = 0; r < kRecords; ++r) EXPECT_EQ(count(mark(w, r)), 1) << mark(w, r);
    }
    if (format & kFormatRtf) {
      EXPECT_EQ(file.rfind(kRtfStart, 0), 0u);
      EXPECT_EQ(RtfStructureProblem(file), "");
    } else {
      EXPECT_EQ(file.rfind("Quendalrix Data:\r\n", 0), 0u);
      EXPECT_EQ(ParseCsv(file).size(), 2u + kWriters * kRecords);
    }
  }
}

}  // namespace
}  // namespace quendalrix::testing

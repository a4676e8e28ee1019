// Opens an exported RTF file in a word processor where one is installed: the real test of the format.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>

#include "core/export/log.h"
#include "core/pictures/dib_file.h"
#include "core/pictures/triangle_file.h"
#include "export/export_fixture.h"

namespace quendalrix::testing {
namespace {

#ifdef _WIN32
constexpr char kPathListSeparator = ';';
const std::vector<std::string> kProgramNames = {"soffice.exe", "soffice.com"};
#else
constexpr char kPathListSeparator = ':';
const std::vector<std::string> kProgramNames = {"soffice", "libreoffice"};
#endif

std::string FindWordProcessor() {
  const char* path = std::getenv("PATH");
  if (path == nullptr) return "";
  std::stringstream folders(path);
  std::string folder;
  while (std::getline(folders, folder, kPathListSeparator)) {
    for (const std::string& name : kProgramNames) {
      const std::filesystem::path candidate = std::filesystem::path(folder) / name;
      std::error_code error;
      if (std::filesystem::is_regular_file(candidate, error)) return candidate.string();
    }
  }
  return "";
}

std::string Quote(const std::string& text) { return "\"" + text + "\""; }

std::uint32_t Sky(int x, int y) { return y < 30 ? 0x80C0FFu : (x % 20 < 10 ? 0x40A040u : 0x308030u); }

TEST_F(ExportTest, WordProcessorOpensAnExportedDocumentWithAPicture) {
  const std::string program = FindWordProcessor();
  if (program.empty())
    GTEST_SKIP() << "soffice is not on the PATH (scripts/ensure-packages installs libreoffice-writer-nogui)";

  WriteBinaryFile(start.File("figure.bmp"), BmpFile(120, 90, Sky));
  const DibImage picture = ReadDibFile(start.File("figure.bmp"));
  TriangleFile illustration;
  illustration.triangles = {{60, 20, 180, kStatePickable}, {60, 80, 0, kStatePickable}};
  illustration.pairs = {{0, 1}};
  Log log(*settings, start.File("export.rtf"));
  // A typed name beyond ASCII must come out as typed, not as the bytes of its UTF-8 form.
  const std::string typedName = "Zo\u00eb M\u00fcller \u20ac \U0001F600";
  FromRecord named = MakeFromRecord();
  named.smallest.group = typedName;
  ASSERT_TRUE(WriteRecord(log, frontEnd(), named));
  ASSERT_TRUE(WritePicture(log, frontEnd(), picture, &illustration));
  ASSERT_TRUE(WriteRecord(log, frontEnd(), MakeConnectedRecord()));

  const std::string out = start.File("out");
  const std::string profile = "file://" + std::filesystem::absolute(start.File("profile")).generic_string();
  for (const char* target : {"pdf", "\"txt:Text (encoded):UTF8\""}) {
    SCOPED_TRACE(target);
    const std::string command = Quote(program) + " -env:UserInstallation=" + Quote(profile) +
                                " --headless --convert-to " + target + " --outdir " + Quote(out) + " " +
                                Quote(log.FileName()) + " > " + Quote(start.File("soffice.log")) + " 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0) << ReadFile(start.File("soffice.log"));
  }
  const std::string pdf = ReadFile((std::filesystem::path(out) / "export.pdf").string());
  EXPECT_EQ(pdf.substr(0, 5), "%PDF-");
  EXPECT_NE(pdf.find("/Image"), std::string::npos) << "the picture did not reach the page";
  const std::string text = ReadFile((std::filesystem::path(out) / "export.txt").string());
  EXPECT_NE(text.find("Quendalrix Data:"), std::string::npos);
  EXPECT_NE(text.find("STATURE"), std::string::npos);
  EXPECT_NE(text.find("HAND BREADTH"), std::string::npos);
  EXPECT_NE(text.find("UK Male 19-65 years"), std::string::npos);
  EXPECT_NE(text.find(typedName), std::string::npos) << text;
}

}  // namespace
}  // namespace quendalrix::testing

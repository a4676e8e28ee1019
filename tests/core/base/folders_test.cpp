#include "core/base/folders.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "temp_folder.h"

namespace quendalrix {
namespace {

TEST(Folders, DeriveFromExecutablePath) {
  const std::string sep(1, kPathSeparator);
  const std::string program = ProgramFolder(sep + "opt" + sep + "q" + sep + "quendalrix");
  EXPECT_EQ(program, sep + "opt" + sep + "q" + sep);
  EXPECT_EQ(SystemFolderOf(program), program + "SYSTEM" + sep);
  EXPECT_EQ(HelpFolderOf(program), program + "html" + sep);
  EXPECT_EQ(ProgramFolder("quendalrix"), "quendalrix");
  EXPECT_EQ(FileNameOf(program + "default.qdx"), "default.qdx");
  EXPECT_EQ(WithTrailingSeparator("data"), "data" + sep);
  EXPECT_EQ(WithTrailingSeparator("data" + sep), "data" + sep);
}

// The data and help folders beside the program (a build, a folder of its own) come first; an installed
// program in PREFIX/bin finds them in PREFIX/share/quendalrix.
TEST(Folders, DataAndHelpAreFoundBesideTheProgramOrWhereAnInstallationKeepsThem) {
  struct Case {
    const char* what;
    std::vector<std::string> folders;  // made under the prefix
    const char* system;                // expected, under the prefix
    const char* help;
  };
  const std::vector<Case> cases = {
      {"beside", {"bin/SYSTEM", "bin/html", "share/quendalrix/SYSTEM"}, "bin/SYSTEM/", "bin/html/"},
      {"installed",
       {"share/quendalrix/SYSTEM", "share/quendalrix/html"},
       "share/quendalrix/SYSTEM/",
       "share/quendalrix/html/"},
      {"neither: the folder beside is named", {}, "bin/SYSTEM/", "bin/html/"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    testing::TempFolder prefix;
    std::filesystem::create_directories(prefix.File("bin"));
    for (const std::string& folder : c.folders) std::filesystem::create_directories(prefix.File(folder));
    const std::string program = prefix.File("bin") + kPathSeparator;
    EXPECT_EQ(SystemFolderOf(program), prefix.File(c.system));
    EXPECT_EQ(HelpFolderOf(program), prefix.File(c.help));
  }
}

}  // namespace
}  // namespace quendalrix

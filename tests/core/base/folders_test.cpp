#include "core/base/folders.h"

#include <gtest/gtest.h>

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

}  // namespace
}  // namespace quendalrix

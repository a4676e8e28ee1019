/*
 * Saves files through ReplaceFileContents and checks what is left on disk: the bytes, the
 * permissions, the symbolic links and the names in the folder. The folder is listed as well as the
 * file read, because a temporary file left behind shows only there. Refusals are checked by the
 * false result and by the cause put into problem. Each test gets a fresh fixture and folder, so
 * the tests do not depend on each other's order.
 */
#include "core/base/file_replacement.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "core/data/database_writer.h"
#include "temp_folder.h"

namespace quendalrix::testing {
namespace {

namespace fs = std::filesystem;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::UnorderedElementsAre;

// A file that cannot be opened gives an empty string, not an error.
std::string ReadBytes(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(file), {});
}

mode_t ModeOf(const std::string& path) {
  struct stat status {};
  EXPECT_EQ(::stat(path.c_str(), &status), 0) << path;
  // The mask drops the file type bits; after a failed stat the zeroed struct makes this 0.
  return status.st_mode & 07777;
}

// Lists one level, dot files included, in no set order, so checks of several names use
// UnorderedElementsAre.
std::vector<std::string> Names(const TempFolder& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder.Path())) names.push_back(entry.path().filename());
  return names;
}

class FileReplacementTest : public ::testing::Test {
 protected:
  TempFolder folder;
  std::string problem;
};

TEST_F(FileReplacementTest, AnExistingFileKeepsItsPermissions) {
  for (mode_t mode : {0600, 0640, 0664, 0200}) {
    const std::string path = folder.File("kept.qdx");
    WriteBinaryFile(path, "old");
    ASSERT_EQ(::chmod(path.c_str(), mode), 0);
    ASSERT_TRUE(ReplaceFileContents(path, "new", &problem)) << problem;
    EXPECT_EQ(ReadBytes(path), "new");
    EXPECT_EQ(ModeOf(path), mode) << std::oct << mode;
  }
}

TEST_F(FileReplacementTest, ANewFileGetsTheUsualPermissions) {
  // The umask belongs to the whole process, so it is set for this call and then put back; 0666
  // without 022 gives the 0644 below.
  const mode_t mask = ::umask(022);
  const std::string path = folder.File("fresh.qdx");
  ASSERT_TRUE(ReplaceFileContents(path, "bytes", &problem)) << problem;
  ::umask(mask);
  EXPECT_EQ(ModeOf(path), 0644u);
  EXPECT_THAT(Names(folder), ElementsAre("fresh.qdx")) << "no temporary file left";
}

TEST_F(FileReplacementTest, AReadOnlyFileIsRefusedAndKept) {
  const std::string path = folder.File("locked.qdx");
  WriteBinaryFile(path, "old");
  // Renaming over a file needs write permission on the folder only, so the refusal must come from
  // a check on the file itself.
  ASSERT_EQ(::chmod(path.c_str(), 0444), 0);
  EXPECT_FALSE(ReplaceFileContents(path, "new", &problem));
  EXPECT_THAT(problem, HasSubstr("read-only"));
  EXPECT_EQ(ReadBytes(path), "old");
  EXPECT_EQ(ModeOf(path), 0444u);
  EXPECT_THAT(Names(folder), ElementsAre("locked.qdx"));
}

TEST_F(FileReplacementTest, ASymbolicLinkIsFollowedToItsTarget) {
  fs::create_directory(folder.File("real"));
  const std::string target = folder.File("real/target.qdx");
  WriteBinaryFile(target, "old");
  ASSERT_EQ(::chmod(target.c_str(), 0600), 0);
  // A chain of two links, the first one relative.
  fs::create_symlink(target, folder.File("second.qdx"));
  fs::create_symlink("second.qdx", folder.File("first.qdx"));

  ASSERT_TRUE(ReplaceFileContents(folder.File("first.qdx"), "new", &problem)) << problem;
  EXPECT_TRUE(fs::is_symlink(folder.File("first.qdx")));
  EXPECT_TRUE(fs::is_symlink(folder.File("second.qdx")));
  EXPECT_EQ(ReadBytes(target), "new");
  EXPECT_EQ(ModeOf(target), 0600u);
  EXPECT_THAT(Names(folder), UnorderedElementsAre("real", "first.qdx", "second.qdx"));

  // A link to a file not there yet creates it.
  fs::create_symlink("real/later.qdx", folder.File("dangling.qdx"));
  ASSERT_TRUE(ReplaceFileContents(folder.File("dangling.qdx"), "later", &problem)) << problem;
  EXPECT_TRUE(fs::is_symlink(folder.File("dangling.qdx")));
  EXPECT_EQ(ReadBytes(folder.File("real/later.qdx")), "later");

  // A link to itself never reaches a file, so following it must end in an error.
  fs::create_symlink("loop.qdx", folder.File("loop.qdx"));
  EXPECT_FALSE(ReplaceFileContents(folder.File("loop.qdx"), "x", &problem));
  EXPECT_THAT(problem, HasSubstr("symbolic links"));
}

TEST_F(FileReplacementTest, StaleTemporaryFilesOfTheSameFileAreRemoved) {
  const std::string path = folder.File("work.qdx");
  WriteBinaryFile(path, "old");
  // A temporary name is a dot, the file's name, a dot, eight lower-case hex digits and .tmp; the
  // names below each differ from that somewhere and must stay.
  WriteBinaryFile(folder.File(".work.qdx.0badcafe.tmp"), std::string(1 << 20, 'x'));
  // Not ours: another file's temporary, and names that only look alike.
  for (const char* other :
       {".other.qdx.0badcafe.tmp", ".work.qdx.0BADCAFE.tmp", ".work.qdx.123.tmp", "work.tmp"}) {
    WriteBinaryFile(folder.File(other), "keep");
  }
  ASSERT_TRUE(ReplaceFileContents(path, "new", &problem)) << problem;
  EXPECT_THAT(Names(folder), UnorderedElementsAre("work.qdx", ".other.qdx.0badcafe.tmp",
                                                  ".work.qdx.0BADCAFE.tmp", ".work.qdx.123.tmp", "work.tmp"));
}

TEST_F(FileReplacementTest, AnyNameTheFileSystemAllowsCanBeSaved) {
  for (std::size_t length : {5u, 200u, 246u, 250u, 255u}) {
    // The name is exactly length bytes. The temporary name adds 14 (two dots, eight digits, .tmp),
    // so 200 becomes 214 and fits the usual limit of 255, while 246 would need 260 and has to be
    // shortened.
    const std::string name = std::string(length - 4, 'n') + ".qdx";
    ASSERT_TRUE(ReplaceFileContents(folder.File(name), "bytes", &problem)) << length << ": " << problem;
    EXPECT_EQ(ReadBytes(folder.File(name)), "bytes");
    fs::remove(folder.File(name));
  }
  // Long names of several-byte characters are shortened for the temporary name without breaking one.
  std::string wide;
  while (wide.size() + 2 <= 251) wide += "\xC3\xA9";
  // The loop stops at 250 bytes, 125 two-byte characters, and the extension makes 254; a cut after
  // an odd number of bytes would split a character.
  ASSERT_TRUE(ReplaceFileContents(folder.File(wide + ".qdx"), "bytes", &problem)) << problem;
  EXPECT_THAT(Names(folder), ElementsAre(wide + ".qdx"));
}

TEST_F(FileReplacementTest, AFailureNamesItsCause) {
  fs::create_directory(folder.File("folder.qdx"));
  struct Case {
    std::string path;
    const char* cause;
  };
  for (const Case& c :
       {Case{folder.File("absent/x.qdx"), "No such file or directory"},
        Case{folder.File("folder.qdx"), "Is a directory"}, Case{"/dev/null", "not a plain file"}}) {
    // Cleared so that the cause from the round before cannot pass for this one.
    problem.clear();
    EXPECT_FALSE(ReplaceFileContents(c.path, "bytes", &problem)) << c.path;
    EXPECT_THAT(problem, HasSubstr(c.cause)) << c.path;
  }
  EXPECT_THAT(Names(folder), ElementsAre("folder.qdx")) << "no temporary file left";
}

}  // namespace
}  // namespace quendalrix::testing

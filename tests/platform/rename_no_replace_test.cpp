// Renaming without replacing: renameat2's way and the fallback for file systems without it.
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <functional>

#include "platform/linux/rename_no_replace.h"
#include "tests/support/temp_dir.h"

namespace kestrel::platform {
namespace {

using test::PathExists;
using test::ReadWholeFile;
using test::TempDir;

TEST(RenameNoReplace, RenamesOnlyOntoAFreeNameInBothWays) {
  const std::vector<std::pair<const char*, std::function<int(const std::string&, const std::string&)>>> ways = {
      {"renameat2", RenameNoReplace}, {"fallback", RenameNoReplaceFallback}};
  for (const auto& [way, rename] : ways) {
    SCOPED_TRACE(way);
    TempDir t;
    t.MakeFile("a", "one");
    t.MakeFile("b", "two");
    EXPECT_EQ(rename(t / "a", t / "b"), EEXIST);
    EXPECT_EQ(ReadWholeFile(t / "a"), "one");
    EXPECT_EQ(ReadWholeFile(t / "b"), "two");

    EXPECT_EQ(rename(t / "a", t / "c"), 0);
    EXPECT_FALSE(PathExists(t / "a"));
    EXPECT_EQ(ReadWholeFile(t / "c"), "one");

    EXPECT_EQ(rename(t / "missing", t / "d"), ENOENT);
    EXPECT_FALSE(PathExists(t / "d"));

    // A folder onto a file's name: refused, and nothing is left behind.
    t.MakeFolder("folder");
    EXPECT_EQ(rename(t / "folder", t / "b"), EEXIST);
    EXPECT_TRUE(std::filesystem::is_directory(t / "folder"));
    EXPECT_EQ(ReadWholeFile(t / "b"), "two");
  }
}

TEST(RenameNoReplace, FallbackMovesAFolderOrLeavesItWhereItWas) {
  TempDir t;
  t.MakeFile("folder/inside", "x");
  const int r = RenameNoReplaceFallback(t / "folder", t / "moved");
  // Folders have no hard links: the fallback's held name cannot be replaced by a folder.
  EXPECT_EQ(r, ENOTDIR);
  EXPECT_EQ(ReadWholeFile(t / "folder/inside"), "x");
  EXPECT_FALSE(PathExists(t / "moved"));
  EXPECT_EQ(RenameNoReplace(t / "folder", t / "moved"), 0);
  EXPECT_EQ(ReadWholeFile(t / "moved/inside"), "x");
}

}  // namespace
}  // namespace kestrel::platform

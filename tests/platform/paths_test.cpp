// The pure path and text helpers.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/paths.h"
#include "platform/text.h"

namespace kestrel::platform {
namespace {

TEST(Paths, JoinAddsOneSeparatorOnly) {
  EXPECT_EQ(JoinPath("/home/a", "x.txt"), "/home/a/x.txt");
  EXPECT_EQ(JoinPath("/", "x.txt"), "/x.txt");
  EXPECT_EQ(JoinPath("/media/usb/", "x"), "/media/usb/x");
  EXPECT_EQ(JoinPath("", "x"), "x");  // the current folder
  EXPECT_EQ(WithTrailingSeparator("/"), "/");
  EXPECT_EQ(WithTrailingSeparator("/a"), "/a/");
}

// Only absolute paths are accepted: relative and empty input both give an empty string. In
// /a/../../b the first .. takes away a, the second finds nothing above the root and is ignored,
// which leaves /b.
TEST(Paths, NormalizeFoldsSeparatorsAndDots) {
  struct Case {
    const char* in;
    const char* out;
  } cases[] = {{"/", "/"},          {"//", "/"},         {"/a//b/", "/a/b"},  {"/a/./b", "/a/b"},
               {"/a/b/..", "/a"},   {"/..", "/"},        {"/a/../../b", "/b"}, {"relative", ""},
               {"", ""},            {"/a b/c", "/a b/c"}};
  for (const auto& c : cases) EXPECT_EQ(NormalizePath(c.in), c.out) << c.in;
}

TEST(Paths, ChainRunsFromTheDriveRootDown) {
  EXPECT_EQ(FolderChain("/", "/"), (std::vector<std::string>{"/"}));
  EXPECT_EQ(FolderChain("/", "/home/a"), (std::vector<std::string>{"/", "/home", "/home/a"}));
  EXPECT_EQ(FolderChain("/media/usb", "/media/usb"), (std::vector<std::string>{"/media/usb"}));
  EXPECT_EQ(FolderChain("/media/usb", "/media/usb/d1/d2"),
            (std::vector<std::string>{"/media/usb", "/media/usb/d1", "/media/usb/d1/d2"}));
  // usbx begins with the letters of usb but is another folder, since a match must end at a
  // separator. A path outside the root gives a chain of itself alone.
  EXPECT_EQ(FolderChain("/media/usb", "/media/usbx"), (std::vector<std::string>{"/media/usbx"}));
  EXPECT_FALSE(IsOnRoot("/media/usb", "/media/usbx"));
  EXPECT_TRUE(IsOnRoot("/", "/anything"));
  EXPECT_EQ(LastElement("/home/a b"), "a b");
  EXPECT_EQ(LastElement("/"), "/");
}

TEST(Paths, SearchPathFoldersAndFolderOf) {
  using Folders = std::vector<std::string>;
  EXPECT_EQ(SearchPathFolders("/a::/b c:"), (Folders{"/a", "/b c"}));
  EXPECT_EQ(SearchPathFolders(":/a"), (Folders{"/a"}));
  EXPECT_EQ(SearchPathFolders(""), Folders{});
  // A null pointer, which getenv gives for an unset variable, counts as an empty search path.
  EXPECT_EQ(SearchPathFolders(nullptr), Folders{});
  EXPECT_EQ(FolderOf("/a/b/_tempcom.bat"), "/a/b");
  EXPECT_EQ(FolderOf("/_tempcom.bat"), "/");
  EXPECT_EQ(FolderOf("_tempcom.bat"), ".");
}

TEST(Text, CharactersAreCodePointsNotBytes) {
  // The literal is split after \x9F because the e that follows would be read as another hex digit.
  // The text has 13 bytes but 9 characters; positions count from 0, so CharMid at 2 starts after
  // "Gr".
  const std::string s = "Gr\xC3\xBC\xC3\x9F" "e.tx\xE2\x82\xAC";  // "Grüße.tx€"
  EXPECT_EQ(CharCount(s), 9u);
  EXPECT_EQ(CharMid(s, 2, 2), "\xC3\xBC\xC3\x9F");
  EXPECT_EQ(DropLastChar(s), "Gr\xC3\xBC\xC3\x9F" "e.tx");
  EXPECT_EQ(DropLastChar(""), "");
  EXPECT_EQ(CharMid("abc", 5), "");
}

}  // namespace
}  // namespace kestrel::platform

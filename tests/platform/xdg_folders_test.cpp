// The XDG base directories as the program finds them: absolute variables are used, relative ones
// ignored, the home must be a folder, and without one a folder of the user's own below /tmp.
#include "platform/linux/xdg_folders.h"

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>

#include "tests/support/scoped_env.h"
#include "tests/support/temp_dir.h"

namespace kestrel::platform {
namespace {

using test::ScopedEnv;
using test::TempDir;

TEST(XdgFolders, AbsoluteVariablesAreUsedAndRelativeOnesIgnored) {
  TempDir t;
  const std::string home = t.MakeFolder("home");
  const struct {
    const char* home;  // nullptr: unset
    const char* config;
    std::string expected;
  } cases[] = {
      {home.c_str(), "/etc/xdg-here", "/etc/xdg-here"},
      {home.c_str(), "/etc//xdg-here/./", "/etc/xdg-here"},
      {home.c_str(), nullptr, home + "/.config"},
      {home.c_str(), "", home + "/.config"},
      {home.c_str(), "relative/config", home + "/.config"},
      {"/no-such-home-of-kestrel", "relative/config", ""},
      {"relative/home", nullptr, ""},
      {"/no-such-home-of-kestrel", "/abs/config", "/abs/config"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.home ? c.home : "(unset)") + " " + (c.config ? c.config : "(unset)"));
    ScopedEnv h("HOME", c.home);
    ScopedEnv x("XDG_CONFIG_HOME", c.config);
    EXPECT_EQ(XdgFolder("XDG_CONFIG_HOME", ".config"), c.expected);
  }
}

TEST(XdgFolders, OwnTempFolderIsThisUsersAloneOrAFreshOne) {
  const std::string name = "kestrel-xdg-test-" + std::to_string(getpid());
  const std::string usual = "/tmp/" + name + "-" + std::to_string(getuid());
  std::filesystem::remove_all(usual);
  EXPECT_EQ(OwnTempFolder(name), usual);
  struct stat st {};
  ASSERT_EQ(lstat(usual.c_str(), &st), 0);
  EXPECT_TRUE(S_ISDIR(st.st_mode));
  EXPECT_EQ(st.st_mode & 0777, 0700u);
  EXPECT_EQ(OwnTempFolder(name), usual);  // the same one again

  // Taken by a link (anyone could have made it): a fresh folder instead.
  std::filesystem::remove_all(usual);
  ASSERT_EQ(symlink("/tmp", usual.c_str()), 0);
  const std::string fresh = OwnTempFolder(name);
  EXPECT_EQ(fresh.rfind(usual + "-", 0), 0u) << fresh;
  ASSERT_EQ(lstat(fresh.c_str(), &st), 0);
  EXPECT_TRUE(S_ISDIR(st.st_mode));
  EXPECT_EQ(st.st_mode & 0777, 0700u);
  unlink(usual.c_str());
  rmdir(fresh.c_str());
}

}  // namespace
}  // namespace kestrel::platform

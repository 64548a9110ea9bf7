// The runtime folder of the lock and socket: XDG_RUNTIME_DIR when it is private, else a private
// folder in /tmp, and nothing when only a folder others could use is to be had.
#include "platform/qt/instance_runtime_folder.h"

#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>

#include "tests/qt_services/scoped_env.h"
#include "tests/support/privileges.h"
#include "tests/support/temp_dir.h"

namespace kestrel::platform {
namespace {

namespace fs = std::filesystem;

// Checks InstanceRuntimeFolder against real folders, owners and modes. Each test prepares
// XDG_RUNTIME_DIR through env, sometimes puts something at the fallback path in /tmp first, and
// compares the returned path: the XDG folder itself, the Fallback() path, or an empty string for a
// refusal. The fallback lies outside the temporary root, so the tests remove it themselves,
// between cases and in TearDown. Tests that need a foreign owner give a folder to the uid found
// here and are skipped where that is not possible.
uid_t NobodyUid() {
  const passwd* pw = getpwnam("nobody");
  return pw ? pw->pw_uid : 65534;
}

// Uses lstat, so a link is judged by itself and not by its target. A missing path gives 0, which
// fails a comparison with 0700.
mode_t ModeOf(const std::string& path) {
  struct stat st {};
  return lstat(path.c_str(), &st) == 0 ? st.st_mode : 0;
}

class RuntimeFolder : public ::testing::Test {
 protected:
  // Runs after a failed ASSERT too, and remove_all does nothing when the path is absent.
  void TearDown() override { fs::remove_all(Fallback()); }
  std::string App() const { return "KestrelRuntimeTest-" + std::to_string(getpid()); }
  // Must match the name the tested function builds: process 1234 under user 1000 gives
  // /tmp/KestrelRuntimeTest-1234-runtime-1000. The process id keeps parallel runs apart.
  std::string Fallback() const { return "/tmp/" + App() + "-runtime-" + std::to_string(geteuid()); }

  test::TempDir root;
  test::ScopedEnv env{"XDG_RUNTIME_DIR"};
};

TEST_F(RuntimeFolder, PrivateXdgRuntimeDirIsUsed) {
  std::string run = root.MakeFolder("run");
  // Set explicitly, since the mode of a new folder otherwise depends on the umask.
  chmod(run.c_str(), 0700);
  env.Set(run);
  EXPECT_EQ(InstanceRuntimeFolder(App()), run);
  // Readable by others is allowed there (only writing is not); the files in it keep their own modes.
  chmod(run.c_str(), 0755);
  EXPECT_EQ(InstanceRuntimeFolder(App()), run);
  EXPECT_FALSE(fs::exists(Fallback()));
}

TEST_F(RuntimeFolder, UnusableXdgRuntimeDirFallsBackToAPrivateTmpFolder) {
  struct Case {
    const char* what;
    std::function<std::optional<std::string>(const test::TempDir&)> make;  // nothing: unset
  };
  const Case cases[] = {
      {"unset", [](const test::TempDir&) { return std::nullopt; }},
      {"relative", [](const test::TempDir&) { return std::string("run"); }},
      {"missing", [](const test::TempDir& r) { return r / "missing"; }},
      {"a file", [](const test::TempDir& r) { return r.MakeFile("file"); }},
      {"writable by others",
       [](const test::TempDir& r) {
         std::string p = r.MakeFolder("open");
         chmod(p.c_str(), 0777);
         return p;
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::optional<std::string> xdg = c.make(root);
    if (xdg)
      env.Set(*xdg);
    else
      env.Unset();
    EXPECT_EQ(InstanceRuntimeFolder(App()), Fallback());
    // The mask drops the file type bits but keeps the sticky and set-id bits: 040700 becomes 0700.
    EXPECT_EQ(ModeOf(Fallback()) & 07777, 0700u);
    fs::remove_all(Fallback());
  }
}

TEST_F(RuntimeFolder, XdgRuntimeDirOfAnotherUserFallsBackToAPrivateTmpFolder) {
  if (std::string why = test::CannotGiveFilesToNobody(root.path()); !why.empty()) GTEST_SKIP() << why;
  std::string theirs = root.MakeFolder("theirs");
  chmod(theirs.c_str(), 0700);
  // A group of -1 leaves the group as it is, so only the owner changes.
  ASSERT_EQ(chown(theirs.c_str(), NobodyUid(), static_cast<gid_t>(-1)), 0);
  env.Set(theirs);
  EXPECT_EQ(InstanceRuntimeFolder(App()), Fallback());
  EXPECT_EQ(ModeOf(Fallback()) & 07777, 0700u);
}

TEST_F(RuntimeFolder, ExistingFallbackOthersCouldUseIsRefused) {
  env.Unset();
  std::string target = root.MakeFolder("elsewhere");
  chmod(target.c_str(), 0700);
  struct Case {
    const char* what;
    std::function<void(const std::string&)> make;
  };
  // The link points to a folder of mode 0700, so a check that followed it would wrongly accept it.
  const Case cases[] = {
      {"open to group and others", [](const std::string& p) {
         mkdir(p.c_str(), 0700);
         chmod(p.c_str(), 0755);
       }},
      {"a link to a private folder", [&](const std::string& p) { fs::create_directory_symlink(target, p); }},
      {"a file", [](const std::string& p) { std::ofstream(p) << "x"; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.make(Fallback());
    EXPECT_EQ(InstanceRuntimeFolder(App()), "");
    fs::remove_all(Fallback());
  }
  // The same place, made afresh, is fine.
  EXPECT_EQ(InstanceRuntimeFolder(App()), Fallback());
}

TEST_F(RuntimeFolder, ExistingFallbackOfAnotherUserIsRefused) {
  if (std::string why = test::CannotGiveFilesToNobody(root.path()); !why.empty()) GTEST_SKIP() << why;
  env.Unset();
  // The mode is private, so the owner is the only ground for refusal.
  ASSERT_EQ(mkdir(Fallback().c_str(), 0700), 0);
  ASSERT_EQ(chown(Fallback().c_str(), NobodyUid(), static_cast<gid_t>(-1)), 0);
  EXPECT_EQ(InstanceRuntimeFolder(App()), "");
}

}  // namespace
}  // namespace kestrel::platform

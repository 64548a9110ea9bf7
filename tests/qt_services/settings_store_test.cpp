// The settings store on real INI files in a temporary configuration folder.
#include "platform/qt/qt_settings.h"

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <QProcess>
#include <filesystem>
#include <fstream>

#include "platform/run_time_error.h"
#include "tests/qt_services/scoped_env.h"
#include "tests/support/temp_dir.h"

namespace kestrel::platform {
namespace {

namespace fs = std::filesystem;

// Saves and reads settings through QtSettingsStore and checks both the returned values and the
// text of the INI file on disk. HOME and XDG_CONFIG_HOME point into a temporary folder during each
// test, so the user's own settings stay out of it. Saves that cannot succeed must raise a
// RunTimeError, and later reads must give the default or the file must keep its old text. The
// read-only case runs in a separate process, because its bind mount exists only in that process's
// mount namespace.
class SettingsStoreTest : public ::testing::Test {
 protected:
  // All members, store included, are built before this body sets the variables. The tests
  // therefore depend on the store looking up its folder when it is called, not when it is
  // constructed. The config folder is only named here, not made.
  SettingsStoreTest() : config_(root / "config") {
    home.Set(root.MakeFolder("home"));
    xdg.Set(config_);
  }
  std::string IniFile() const { return config_ + "/Kestrel/Kestrel.ini"; }

  test::TempDir root;
  test::ScopedEnv home{"HOME"};
  test::ScopedEnv xdg{"XDG_CONFIG_HOME"};
  std::string config_;
  QtSettingsStore store;
};

TEST_F(SettingsStoreTest, ValuesComeBackExactlyFromTheUsersIniFile) {
  // Most of these values hold characters that mean something in INI text, such as commas,
  // semicolons, brackets, backslashes and line breaks.
  const std::pair<const char*, std::string> values[] = {
      {"MainLeft", "1000"},          {"Empty", ""},
      {"Padded", "  two spaces  "},  {"Comma", "a,b"},
      {"List", "a, b, c"},           {"Quotes", "\"quoted\" 'single'"},
      {"Semicolon", "x;y # z"},      {"Backslash", "C:\\Temp\\x"},
      {"Equals", "=a=b="},           {"Variant", "@Variant(\\0\\0)"},
      {"Unicode", "caf\xc3\xa9 \xe2\x82\xac"}, {"Lines", "one\ntwo\r\n"},
      {"Section", "[Other]"},        {"Slash", "/usr/share"},
  };
  // All keys are saved before the first is read, so a value that damages its neighbours in the
  // file is noticed.
  for (const auto& [key, value] : values) store.SaveSetting("Kestrel", "Settings", key, value);
  // A second store, so the values cannot come from state held in the first object.
  QtSettingsStore fresh;
  for (const auto& [key, value] : values) {
    SCOPED_TRACE(key);
    // The default differs from every saved value, so a lost "Empty" key is told apart from a
    // stored empty string.
    EXPECT_EQ(fresh.GetSetting("Kestrel", "Settings", key, "<default>"), value);
  }
  EXPECT_EQ(QtSettingsStore::FileOf("Kestrel"), IniFile());
  const std::string text = test::ReadWholeFile(IniFile());
  EXPECT_NE(text.find("[Settings]\n"), std::string::npos) << text;
  // The leading line break ties the key to the start of a line.
  EXPECT_NE(text.find("\nMainLeft=1000\n"), std::string::npos) << text;
}

TEST_F(SettingsStoreTest, MissingKeysGiveTheDefault) {
  EXPECT_EQ(store.GetSetting("Kestrel", "Settings", "MainLeft", "1000"), "1000");  // no file yet
  EXPECT_FALSE(fs::exists(IniFile()));                                           // nor made by reading
  store.SaveSetting("Kestrel", "Settings", "MainLeft", "42");
  // One part of the address differs at a time: key, section, then application. None of them may
  // find the saved 42.
  EXPECT_EQ(store.GetSetting("Kestrel", "Settings", "MainTop", "7"), "7");
  EXPECT_EQ(store.GetSetting("Kestrel", "Other", "MainLeft", "7"), "7");
  EXPECT_EQ(store.GetSetting("Another", "Settings", "MainLeft", "7"), "7");
  EXPECT_EQ(store.GetSetting("Kestrel", "Settings", "MainLeft", "7"), "42");
  store.SaveSetting("Kestrel", "Settings", "MainLeft", "43");  // replaced, not added
  EXPECT_EQ(store.GetSetting("Kestrel", "Settings", "MainLeft", "7"), "43");
  EXPECT_EQ(test::ReadWholeFile(IniFile()).find("42"), std::string::npos);
}

TEST_F(SettingsStoreTest, WithoutXdgConfigHomeTheFileIsInHomeDotConfig) {
  xdg.Unset();
  store.SaveSetting("Kestrel", "Settings", "MainTop", "5");
  // The whole text is compared, so an extra section or key fails as well.
  EXPECT_EQ(test::ReadWholeFile(root / "home/.config/Kestrel/Kestrel.ini"), "[Settings]\nMainTop=5\n");
}

// A relative XDG_CONFIG_HOME is no folder by the XDG rules: the file goes below HOME, not below the
// working folder.
TEST_F(SettingsStoreTest, RelativeXdgConfigHomeIsIgnored) {
  xdg.Set("relative/config");
  const auto cwd = fs::current_path();
  fs::current_path(root.MakeFolder("work"));
  store.SaveSetting("Kestrel", "Settings", "MainTop", "6");
  fs::current_path(cwd);
  EXPECT_EQ(QtSettingsStore::FileOf("Kestrel"), root / "home/.config/Kestrel/Kestrel.ini");
  EXPECT_EQ(test::ReadWholeFile(root / "home/.config/Kestrel/Kestrel.ini"), "[Settings]\nMainTop=6\n");
  EXPECT_TRUE(fs::is_empty(root / "work"));
}

// Without a usable home (HOME names no folder) and without an absolute XDG_CONFIG_HOME, the
// settings live in memory for the run; the first save says so, once, and nothing is written.
TEST_F(SettingsStoreTest, WithoutAUsableHomeTheSettingsLiveInMemoryForTheRun) {
  for (const char* home : {"/nonexistent-home-of-kestrel", "relative/home"}) {
    SCOPED_TRACE(home);
    this->home.Set(home);
    xdg.Set("relative/config");
    const auto cwd = fs::current_path();
    fs::current_path(root.MakeFolder("work"));
    QtSettingsStore memory;
    EXPECT_EQ(QtSettingsStore::FileOf("Kestrel"), "");
    try {
      memory.SaveSetting("Kestrel", "Settings", "MainLeft", "15");
      ADD_FAILURE() << "said nothing";
    } catch (const RunTimeError& e) {
      EXPECT_EQ(e.Description(),
                "The settings cannot be saved: there is no home folder to keep them in (HOME names no folder, and "
                "XDG_CONFIG_HOME is not an absolute path).");
    }
    EXPECT_NO_THROW(memory.SaveSetting("Kestrel", "Settings", "MainTop", "30"));  // said once
    EXPECT_EQ(memory.GetSetting("Kestrel", "Settings", "MainLeft", "1000"), "15");
    EXPECT_EQ(memory.GetSetting("Kestrel", "Settings", "MainTop", "1000"), "30");
    fs::current_path(cwd);
    EXPECT_TRUE(fs::is_empty(root / "work"));
    EXPECT_FALSE(fs::exists(root / "home/.config"));
  }
}

// The first failure names the file and the real reason; later ones in the run keep their values in
// memory silently. (Without a window the store throws; the program shows the same text in a box.)
TEST_F(SettingsStoreTest, StoreThatCannotBeWrittenSaysWhyOnceAndKeepsTheValues) {
  struct Case {
    const char* what;
    void (*make)(const std::string& config);
    int number;
    std::string reason;  // "@" standing for the configuration folder
  };
  const Case cases[] = {
      {"a file where the application's folder should be",
       [](const std::string& config) {
         fs::create_directories(config);
         std::ofstream(config + "/Kestrel") << "not a folder";
       },
       76, "@/Kestrel is a file where a folder is needed"},
      {"a file where the configuration folder should be",
       [](const std::string& config) { std::ofstream(config) << "not a folder"; }, 76,
       "@ is a file where a folder is needed"},
      {"a folder where the file should be",
       [](const std::string& config) { fs::create_directories(config + "/Kestrel/Kestrel.ini"); }, 75,
       "it is a folder"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(config_);
    c.make(config_);
    QtSettingsStore once;
    std::string reason = c.reason;
    if (reason[0] == '@') reason.replace(0, 1, config_);
    try {
      once.SaveSetting("Kestrel", "Settings", "MainLeft", "1");
      ADD_FAILURE() << "saved";
    } catch (const RunTimeError& e) {
      EXPECT_EQ(e.Number(), c.number);
      EXPECT_EQ(e.Description(), "The settings cannot be saved in " + IniFile() + ": " + reason + ".");
    }
    EXPECT_NO_THROW(once.SaveSetting("Kestrel", "Settings", "MainTop", "2"));
    EXPECT_EQ(once.GetSetting("Kestrel", "Settings", "MainLeft", "none"), "1");
    EXPECT_EQ(once.GetSetting("Kestrel", "Settings", "MainTop", "none"), "2");
    EXPECT_EQ(QtSettingsStore().GetSetting("Kestrel", "Settings", "MainLeft", "none"), "none");  // not on the disk
  }
  fs::remove_all(config_);
}

// Runs command (and its arguments) in a mount namespace of its own where folder is bound read-only.
// Returns the exit status, or -1 when it did not end within 30 seconds.
int RunWithFolderReadOnly(const std::string& folder, const QStringList& command) {
  // The first mount binds the folder onto itself, because only a mount point can be remounted
  // read-only. In the shell, the word after the script is $0, so the folder is $1; shift drops it
  // and exec replaces the shell with the command, whose exit code then comes back.
  QProcess process;
  process.setProcessChannelMode(QProcess::ForwardedChannels);
  process.start("unshare", QStringList{"-m", "sh", "-c",
                                       "mount --bind \"$1\" \"$1\" && mount -o remount,bind,ro \"$1\" && "
                                       "shift && exec \"$@\"",
                                       "sh", QString::fromStdString(folder)} +
                               command);
  // This is also false when unshare could not be started, so that case gives -1 too.
  if (!process.waitForFinished(30000)) {
    process.kill();
    process.waitForFinished(5000);
    return -1;
  }
  return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
}

TEST_F(SettingsStoreTest, ReadOnlyConfigurationFolderRaisesPermissionDeniedAndKeepsTheFile) {
  // Creates the folder and file first, as the bind mount needs an existing folder.
  store.SaveSetting("Kestrel", "Settings", "MainLeft", "1000");
  const std::string before = test::ReadWholeFile(IniFile());
  // Up front: a mount namespace with a read-only bind mount needs root (or a user namespace).
  if (RunWithFolderReadOnly(config_, {"true"}) != 0)
    GTEST_SKIP() << "no read-only bind mount can be made here (unshare -m and mount need root)";
  // The peer saves inside its own mount namespace, where the folder is bound read-only.
  const std::string log = root / "peer.log";
  // The log lies beside config_, not in it, so the peer can still write its report.
  EXPECT_EQ(RunWithFolderReadOnly(config_, {KESTREL_PEER_PROGRAM, QString::fromStdString(log), "save", "Settings",
                                            "MainLeft", "2000"}),
            1);
  EXPECT_EQ(test::ReadWholeFile(log), "ERROR 70\n");
  EXPECT_EQ(test::ReadWholeFile(IniFile()), before);
}

}  // namespace
}  // namespace kestrel::platform

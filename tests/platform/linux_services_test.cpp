// The Linux files and drives services on real temporary folders and crafted mount tables.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "platform/linux/linux_drives.h"
#include "platform/linux/linux_files.h"
#include "platform/run_time_error.h"
#include "tests/support/temp_dir.h"

namespace kestrel::platform {
namespace {

using test::TempDir;

// Each entry kind that could be mistaken for a file or folder is present once: hidden names, links
// to both kinds, a link to nothing, a pipe, and links to a device and a pipe. Only regular files
// and folders, reached directly or through a link, may appear.
TEST(LinuxFiles, ListsVisibleFilesAndFoldersSortedWithoutRegardToCase) {
  TempDir t;
  t.MakeFile("b.txt");
  t.MakeFile("A.TXT");
  t.MakeFile("c");
  t.MakeFile(".hidden");
  t.MakeFolder("Zeta");
  t.MakeFolder("alpha");
  t.MakeFolder(".config");
  std::filesystem::create_symlink(t / "b.txt", t / "link-to-file");
  std::filesystem::create_symlink(t / "alpha", t / "link-to-folder");
  // With no target it is neither a file nor a folder, so it must be missing from both lists and
  // must not make the listing fail.
  std::filesystem::create_symlink(t / "missing", t / "dangling");
  ASSERT_EQ(mkfifo((t / "pipe").c_str(), 0600), 0);
  // Links are followed: to a device or a pipe they are no files to compress either.
  std::filesystem::create_symlink("/dev/null", t / "link-to-device");
  std::filesystem::create_symlink(t / "pipe", t / "link-to-pipe");

  LinuxFiles files(t.path());
  EXPECT_EQ(files.FileNames(t.path()), (std::vector<std::string>{"A.TXT", "b.txt", "c", "link-to-file"}));
  // Plain byte order would put "Zeta" before "alpha", since capitals have lower codes than small
  // letters.
  EXPECT_EQ(files.SubFolders(t.path()), (std::vector<std::string>{"alpha", "link-to-folder", "Zeta"}));
}

TEST(LinuxFiles, UnreadableFoldersThrowTheirErrorNumbers) {
  TempDir t;
  LinuxFiles files(t.path());
  try {
    files.FileNames(t / "missing");
    FAIL() << "no error";
  } catch (const RunTimeError& e) {
    EXPECT_EQ(e.Number(), 76);
    EXPECT_EQ(e.Description(), "Path not found");
  }
  t.MakeFile("plain");
  // A path that exists but is a file must throw too, not give an empty list.
  EXPECT_THROW(files.SubFolders(t / "plain"), RunTimeError);
}

TEST(LinuxFiles, AppendLineCreatesThenOnlyGrows) {
  TempDir t;
  LinuxFiles files(t.path());
  files.AppendLine(t / "log", "one");
  files.AppendLine(t / "log", "two");
  // Lines end in CR LF, and the second call adds after the first one's text.
  EXPECT_EQ(test::ReadWholeFile(t / "log"), "one\r\ntwo\r\n");
  // Missing parent folders are not created for the log.
  EXPECT_THROW(files.AppendLine(t / "no/such/folder/log", "x"), RunTimeError);
  // /dev/full opens normally but fails every write with "no space left", so this covers errors
  // that appear only once the data is written.
  EXPECT_THROW(files.AppendLine("/dev/full", "x"), RunTimeError);
}

TEST(LinuxFiles, ProgramFolderIsTheExecutablesFolderAndWritable) {
  LinuxFiles files;
  char exe[4096];
  // readlink does not add a terminating zero, so the string below is built from the returned
  // length.
  ssize_t n = readlink("/proc/self/exe", exe, sizeof exe - 1);
  ASSERT_GT(n, 0);
  EXPECT_EQ(files.ProgramFolder(), std::filesystem::path(std::string(exe, n)).parent_path().string());
  // Holds only while the folder of the test executable can be written by the user running the
  // tests.
  EXPECT_EQ(files.WritableProgramFolder(), files.ProgramFolder());
}

TEST(LinuxFiles, AnInstalledCopysFolderIsNeverWrittenEvenWhenWritable) {
  TempDir t;
  setenv("XDG_STATE_HOME", (t / "state").c_str(), 1);
  const std::string program = t.MakeFolder("lib/kestrel");
  LinuxFiles files(program);
  EXPECT_EQ(files.WritableProgramFolder(), program);
  // The marker appears between two calls on the same object, so the answer has to be worked out at
  // each call and not remembered from the first.
  t.MakeFile("lib/kestrel/kestrel.installed", "installed\n");
  EXPECT_EQ(files.WritableProgramFolder(), t / "state/Kestrel");
  unsetenv("XDG_STATE_HOME");
}

TEST(LinuxFiles, ReadOnlyProgramFolderWritesToTheStateFolder) {
  TempDir t;
  setenv("XDG_STATE_HOME", (t / "state").c_str(), 1);
  LinuxFiles files("/proc");  // a folder nobody can write, root included
  EXPECT_EQ(files.WritableProgramFolder(), t / "state/Kestrel");
  // The call creates the folder it names, along with the missing "state" folder above it.
  EXPECT_TRUE(std::filesystem::is_directory(t / "state/Kestrel"));
  unsetenv("XDG_STATE_HOME");
}

TEST(MountTable, DrivesAreTheRootThenUserVisibleMountsWithoutPseudoFileSystems) {
  // The doubled backslash puts the text \040 into the table, the octal escape mountinfo uses for a
  // space. The USB stick is listed twice, and one proc mount sits under /mnt, where ordinary
  // drives are expected.
  const std::string table =
      "22 1 8:1 / / rw,relatime shared:1 - ext4 /dev/sda1 rw\n"
      "23 22 0:5 / /proc rw - proc proc rw\n"
      "24 22 0:6 / /sys rw - sysfs sysfs rw\n"
      "25 22 0:7 / /dev rw - devtmpfs udev rw\n"
      "26 22 8:17 / /media/usb\\040stick rw - vfat /dev/sdb1 rw\n"
      "27 22 8:33 / /mnt/backup rw - ext4 /dev/sdc1 rw\n"
      "28 22 8:49 / /home rw - ext4 /dev/sdd1 rw\n"
      "29 22 8:65 / /boot rw - ext4 /dev/sda2 rw\n"
      "30 22 0:40 / /run/media/ann/CDROM ro - iso9660 /dev/sr0 ro\n"
      "31 22 0:41 / /mnt/proc rw - proc proc rw\n"
      "32 22 8:17 / /media/usb\\040stick rw - vfat /dev/sdb1 rw\n"
      "garbage line\n";
  std::vector<MountEntry> mounts = ParseMountInfo(table);
  // Twelve lines give eleven entries: the garbage line is skipped, while the repeated mount is
  // still kept at this stage.
  ASSERT_EQ(mounts.size(), 11u);
  EXPECT_EQ(mounts[4].mountPoint, "/media/usb stick");
  std::vector<std::string> roots;
  for (const auto& d : SelectDrives(mounts, "/home/ann")) roots.push_back(d.root);
  // Selection drops the repeated mount, /boot and the proc mount under /mnt, which is ruled out by
  // its type and not its place. The root comes first and the rest are sorted by path, so /home
  // precedes /media although the table has it later.
  EXPECT_EQ(roots, (std::vector<std::string>{"/", "/home", "/media/usb stick", "/mnt/backup", "/run/media/ann/CDROM"}));
}

TEST(MountTable, DrivesHoldTheirPathsAndKeepCurrentFolders) {
  TempDir t;
  // Nothing is really mounted on the temporary folder; the crafted table alone makes its mnt
  // folder a drive.
  t.MakeFile("mountinfo", "22 1 8:1 / / rw - ext4 /dev/sda1 rw\n27 22 8:33 / " + t.path() +
                              "/mnt rw - ext4 /dev/sdc1 rw\n");
  t.MakeFolder("mnt/sub");
  // Copied into a string because the pointer from getenv may no longer be valid after setenv.
  const std::string oldHome = getenv("HOME") ? getenv("HOME") : "/root";
  setenv("HOME", (t / "mnt/sub").c_str(), 1);  // the home mount is listed too
  LinuxDrives drives(t / "mountinfo");
  ASSERT_EQ(drives.List().size(), 2u);
  // Both drives contain this path, and the deeper mount point wins over "/".
  EXPECT_EQ(drives.DriveOf(t / "mnt/sub"), t / "mnt");
  EXPECT_EQ(drives.DriveOf("/etc"), "/");
  // A drive starts at its own root until a current folder is set for it.
  EXPECT_EQ(drives.CurrentFolder(t / "mnt"), t / "mnt");
  drives.SetCurrentFolder(t / "mnt", t / "mnt/sub");
  EXPECT_EQ(drives.CurrentFolder(t / "mnt"), t / "mnt/sub");
  // The process's working folder lies on "/", so that drive starts there and not at its root.
  // Setting the other drive's folder has not changed it.
  EXPECT_EQ(drives.CurrentFolder("/"), std::filesystem::current_path().string());
  try {
    // A path that is not the root of a listed drive is an error, not an empty answer.
    drives.CurrentFolder(t / "gone");
    FAIL();
  } catch (const RunTimeError& e) {
    EXPECT_EQ(e.Number(), 68);
  }
  setenv("HOME", oldHome.c_str(), 1);
}

}  // namespace
}  // namespace kestrel::platform

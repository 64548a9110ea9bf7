// The Linux files and drives services on real temporary folders and crafted mount tables.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <random>

#include "platform/linux/folder_entries.h"
#include "platform/linux/linux_drives.h"
#include "platform/linux/linux_files.h"
#include "platform/run_time_error.h"
#include "tests/support/temp_dir.h"

namespace kestrel::platform {
namespace {

using test::TempDir;

// Names starting with a dot, the pipe and the dangling link must appear in neither list, and a
// link counts as whatever it leads to.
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
  std::filesystem::create_symlink(t / "missing", t / "dangling");
  ASSERT_EQ(mkfifo((t / "pipe").c_str(), 0600), 0);
  // Links are followed: to a device or a pipe they are no files to compress either.
  std::filesystem::create_symlink("/dev/null", t / "link-to-device");
  std::filesystem::create_symlink(t / "pipe", t / "link-to-pipe");

  LinuxFiles files(t.path());
  EXPECT_EQ(files.FileNames(t.path()), (std::vector<std::string>{"A.TXT", "b.txt", "c", "link-to-file"}));
  EXPECT_EQ(files.SubFolders(t.path()), (std::vector<std::string>{"alpha", "link-to-folder", "Zeta"}));
}

// The order by definition: ASCII letters folded, a name before the longer names it begins, then
// byte order; written out plainly to check the sort's shortcuts (its first 16 bytes as numbers).
bool PlainNameLess(const std::string& a, const std::string& b) {
  // Bytes are compared as unsigned, so 0x80 and above sort after ASCII. Folding goes to lower
  // case, which matters for the signs between Z and a: '_' (95) comes before 'b' (98), so a_ sorts
  // before Ab, while folding to upper case would turn that round.
  auto fold = [](char c) {
    const auto u = static_cast<unsigned char>(c);
    return u >= 'A' && u <= 'Z' ? u + 32 : u;
  };
  for (size_t i = 0; i < std::min(a.size(), b.size()); ++i)
    if (fold(a[i]) != fold(b[i])) return fold(a[i]) < fold(b[i]);
  // Reached when one name is the folded beginning of the other. Names of equal length differ here
  // in case at most, and byte order settles them (Ab, aB, ab), so only identical names tie and the
  // sorted result is unique.
  return a.size() != b.size() ? a.size() < b.size() : a < b;
}

TEST(SortNames, FoldsCaseAndPutsANameBeforeItsLongerKin) {
  std::vector<std::string> few = {"b", "B", "a_", "A", "aB", "Ab", "ab", "\xe9t\xe9", "Zed", "_x", "[", "a"};
  SortNames(few);
  EXPECT_EQ(few, (std::vector<std::string>{"[", "_x", "A", "a", "a_", "Ab", "aB", "ab", "B", "b", "Zed", "\xe9t\xe9"}));
  // Names that agree in their first 7, 8, 15, 16 or 17 bytes, and end there, in every case.
  std::vector<std::string> v;
  const std::string stem = "Setup-Disk-0001-Part-";
  for (size_t cut : {7, 8, 9, 15, 16, 17, 21}) {
    for (const char* tail : {"", "a", "A", "b", "~", "\x80", "aa"}) {
      std::string s = stem.substr(0, cut) + tail;
      v.push_back(s);
      // Both spellings of each name go in. The tails a and A give the same upper-case name, so the
      // list holds duplicates too. The cast keeps toupper from getting a negative value for the
      // byte 0x80.
      for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
      v.push_back(s);
    }
  }
  // 7919 and 1000 share no factor, so the 300 numbers are distinct and out of order: i = 1 gives
  // file100919.txt, i = 3 gives file100757.TXT.
  for (int i = 0; i < 300; ++i)
    v.push_back("file" + std::to_string(100000 + i * 7919 % 1000) + (i % 3 ? ".txt" : ".TXT"));
  std::shuffle(v.begin(), v.end(), std::mt19937(7));
  std::vector<std::string> want = v;
  std::sort(want.begin(), want.end(), PlainNameLess);
  SortNames(v);
  EXPECT_EQ(v, want);
}

// The folder is read once for both lists; the second list is read afresh when the folder changed.
TEST(LinuxFiles, BothListsFromOneReadSeeChangesBetweenThem) {
  TempDir t;
  t.MakeFile("one");
  t.MakeFolder("sub");
  LinuxFiles files(t.path());
  EXPECT_EQ(files.SubFolders(t.path()), std::vector<std::string>{"sub"});
  t.MakeFile("two");
  EXPECT_EQ(files.FileNames(t.path()), (std::vector<std::string>{"one", "two"}));
  // The same folder name, now another folder.
  EXPECT_EQ(files.SubFolders(t.path()), std::vector<std::string>{"sub"});
  // The path stays the same but leads to a new, empty folder: a listing remembered by name alone
  // would still give one and two.
  std::filesystem::rename(t.path(), t.path() + ".old");
  std::filesystem::create_directory(t.path());
  EXPECT_EQ(files.FileNames(t.path()), std::vector<std::string>{});
  std::filesystem::remove_all(t.path() + ".old");
  // A change of the folder's own attributes (here its mode) also means a fresh read.
  t.MakeFile("three");
  EXPECT_EQ(files.SubFolders(t.path()), std::vector<std::string>{});
  // Mode 0 shuts out ordinary users but not root, so for them the fresh read fails where a
  // remembered listing would have answered with three.
  ASSERT_EQ(chmod(t.path().c_str(), 0), 0);
  if (geteuid() == 0) {
    EXPECT_EQ(files.FileNames(t.path()), std::vector<std::string>{"three"});
  } else {
    EXPECT_THROW(files.FileNames(t.path()), RunTimeError);
  }
  chmod(t.path().c_str(), 0700);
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
  EXPECT_THROW(files.SubFolders(t / "plain"), RunTimeError);
}

TEST(LinuxFiles, AppendLineCreatesThenOnlyGrows) {
  TempDir t;
  LinuxFiles files(t.path());
  files.AppendLine(t / "log", "one");
  files.AppendLine(t / "log", "two");
  EXPECT_EQ(test::ReadWholeFile(t / "log"), "one\r\ntwo\r\n");
  EXPECT_THROW(files.AppendLine(t / "no/such/folder/log", "x"), RunTimeError);
  // /dev/full opens normally and refuses each write for lack of space, so a failed write has to be
  // reported, not just a failed open.
  EXPECT_THROW(files.AppendLine("/dev/full", "x"), RunTimeError);
}

TEST(LinuxFiles, ProgramFolderIsTheExecutablesFolderAndWritable) {
  LinuxFiles files;
  char exe[4096];
  ssize_t n = readlink("/proc/self/exe", exe, sizeof exe - 1);
  ASSERT_GT(n, 0);
  EXPECT_EQ(files.ProgramFolder(), std::filesystem::path(std::string(exe, n)).parent_path().string());
  // This holds only while the test program lies in a folder its user can write and that has no
  // kestrel.installed marker.
  EXPECT_EQ(files.WritableProgramFolder(), files.ProgramFolder());
}

TEST(LinuxFiles, AnInstalledCopysFolderIsNeverWrittenEvenWhenWritable) {
  TempDir t;
  setenv("XDG_STATE_HOME", (t / "state").c_str(), 1);
  const std::string program = t.MakeFolder("lib/kestrel");
  LinuxFiles files(program);
  EXPECT_EQ(files.WritableProgramFolder(), program);
  t.MakeFile("lib/kestrel/kestrel.installed", "installed\n");
  // The same object now answers differently: a marker that appears after construction is noticed,
  // and it outweighs the folder being writable.
  EXPECT_EQ(files.WritableProgramFolder(), t / "state/Kestrel");
  unsetenv("XDG_STATE_HOME");
}

TEST(LinuxFiles, ReadOnlyProgramFolderWritesToTheStateFolder) {
  TempDir t;
  setenv("XDG_STATE_HOME", (t / "state").c_str(), 1);
  LinuxFiles files("/proc");  // a folder nobody can write, root included
  EXPECT_EQ(files.WritableProgramFolder(), t / "state/Kestrel");
  EXPECT_TRUE(std::filesystem::is_directory(t / "state/Kestrel"));
  unsetenv("XDG_STATE_HOME");
}

TEST(MountTable, DrivesAreTheRootThenUserVisibleMountsWithoutPseudoFileSystems) {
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
  // The parser drops only the garbage line; the second entry for the USB stick still counts here
  // and goes in SelectDrives.
  ASSERT_EQ(mounts.size(), 11u);
  EXPECT_EQ(mounts[4].mountPoint, "/media/usb stick");
  std::vector<std::string> roots;
  // The pseudo file systems and /boot drop out, /mnt/proc by its type despite its place, while
  // /home stays because the home folder lies on it. The mounts after the root come in path order,
  // not table order.
  for (const auto& d : SelectDrives(mounts, "/home/ann")) roots.push_back(d.root);
  EXPECT_EQ(roots, (std::vector<std::string>{"/", "/home", "/media/usb stick", "/mnt/backup", "/run/media/ann/CDROM"}));
}

TEST(MountTable, DrivesHoldTheirPathsAndKeepCurrentFolders) {
  TempDir t;
  // Nothing is really mounted at mnt: the drives come from this made-up table. The path goes in
  // unescaped, so the temporary folder's name must hold no space or backslash.
  t.MakeFile("mountinfo", "22 1 8:1 / / rw - ext4 /dev/sda1 rw\n27 22 8:33 / " + t.path() +
                              "/mnt rw - ext4 /dev/sdc1 rw\n");
  t.MakeFolder("mnt/sub");
  const std::string oldHome = getenv("HOME") ? getenv("HOME") : "/root";
  setenv("HOME", (t / "mnt/sub").c_str(), 1);  // the home mount is listed too
  LinuxDrives drives(t / "mountinfo");
  ASSERT_EQ(drives.List().size(), 2u);
  // Both / and mnt contain this folder; the deeper mount wins.
  EXPECT_EQ(drives.DriveOf(t / "mnt/sub"), t / "mnt");
  EXPECT_EQ(drives.DriveOf("/etc"), "/");
  EXPECT_EQ(drives.CurrentFolder(t / "mnt"), t / "mnt");
  drives.SetCurrentFolder(t / "mnt", t / "mnt/sub");
  EXPECT_EQ(drives.CurrentFolder(t / "mnt"), t / "mnt/sub");
  EXPECT_EQ(drives.CurrentFolder("/"), std::filesystem::current_path().string());
  try {
    // This is no listed drive root: it gives error 68 instead of falling back to /, which would
    // contain the path.
    drives.CurrentFolder(t / "gone");
    FAIL();
  } catch (const RunTimeError& e) {
    EXPECT_EQ(e.Number(), 68);
  }
  setenv("HOME", oldHome.c_str(), 1);
}

}  // namespace
}  // namespace kestrel::platform

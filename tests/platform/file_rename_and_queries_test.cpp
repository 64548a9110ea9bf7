// The files service's rename, which never replaces another file, and its length, time, date and
// number texts, on real files.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <clocale>
#include <cstring>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <functional>

#include "platform/linux/linux_files.h"
#include "platform/linux/no_replace_rename.h"
#include "platform/run_time_error.h"
#include "platform/text.h"
#include "tests/support/scoped_env.h"
#include "tests/support/temp_dir.h"

namespace kestrel::platform {
namespace {

using test::PathExists;
using test::ReadWholeFile;
using test::TempDir;
namespace fs = std::filesystem;

// The files service's Rename and the fallback used where renameat2 is missing, as errno results.
struct RenameWay {
  const char* name;
  // Gives 0 for success and anything else for a failure, so one set of expectations can run over
  // both ways.
  std::function<int(const std::string&, const std::string&)> rename;
};
const RenameWay kRenameWays[] = {
    {"files service",
     [](const std::string& a, const std::string& b) {
       LinuxFiles files;
       try {
         files.Rename(a, b);
         return 0;
       } catch (const RunTimeError& e) {
         // Only the already-exists error becomes an errno. Other numbers are negated, which keeps
         // them non-zero and stops a positive one from passing for EEXIST.
         return e.Number() == err::FileAlreadyExists ? EEXIST : -e.Number();
       }
     }},
    {"fallback", [](const std::string& a, const std::string& b) { return RenameNoReplaceFallback(a.c_str(), b.c_str()); }},
};

TEST(NoReplaceRename, RenamesWithinAndAcrossFoldersButNeverOntoAnExistingName) {
  for (const RenameWay& way : kRenameWays) {
    SCOPED_TRACE(way.name);
    // A new folder for each way, because the successful renames below use up the names they start
    // from.
    TempDir t;
    const std::string a = t.MakeFile("a.txt", "A"), b = t.MakeFile("b.txt", "B");
    t.MakeFolder("dir/inner");
    t.MakeFolder("other");

    // The refusals come first, while both files are still in place. A plain rename would replace
    // b, would replace the empty folder "other", and would report success for a file renamed onto
    // itself.
    EXPECT_EQ(way.rename(a, b), EEXIST);
    EXPECT_EQ(way.rename(t / "dir", t / "other"), EEXIST);
    EXPECT_EQ(way.rename(a, a), EEXIST);
    EXPECT_EQ(ReadWholeFile(a), "A");
    EXPECT_EQ(ReadWholeFile(b), "B");
    EXPECT_TRUE(fs::is_directory(t / "dir/inner"));

    // The same file moves twice, a.txt to z.txt to other/moved.txt, so finding "A" at the last
    // name proves both steps.
    EXPECT_EQ(way.rename(a, t / "z.txt"), 0);
    EXPECT_EQ(way.rename(t / "z.txt", t / "other/moved.txt"), 0);
    EXPECT_EQ(way.rename(t / "dir", t / "dir2"), 0);
    EXPECT_FALSE(PathExists(a));
    EXPECT_EQ(ReadWholeFile(t / "other/moved.txt"), "A");
    EXPECT_TRUE(fs::is_directory(t / "dir2/inner"));
    // Only a non-zero result is asked for, since the service's way gives a negated program error
    // here, not an errno.
    EXPECT_NE(way.rename(t / "missing", t / "new"), 0);
    EXPECT_FALSE(PathExists(t / "new"));
  }
}

TEST(NoReplaceRename, FailuresAreTheProgramsRunTimeErrors) {
  TempDir t;
  LinuxFiles files;
  const std::string a = t.MakeFile("a", "A");
  t.MakeFile("b", "B");
  struct Case {
    std::string from, to;
    int number;
    std::string description;
  };
  // Every case has to fail, so they can share the source a, and both contents are checked once
  // after the loop. The name of 300 characters exceeds the 255 bytes that Linux file systems
  // commonly allow.
  std::vector<Case> cases = {
      {a, t / "b", err::FileAlreadyExists, "File already exists"},
      {t / "missing", t / "c", err::PathNotFound, "Path not found"},
      {a, t / "no/such/folder/c", err::PathNotFound, "Path not found"},
      {a, t / std::string(300, 'x'), err::PathFileAccessError, "Path/File access error: the name is too long"},
  };
  struct stat here {
  }, shm{};
  // The case is added only where /dev/shm is on another device than the temporary folder. On the
  // same device the rename could succeed and take a away.
  if (stat("/dev/shm", &shm) == 0 && stat(t.path().c_str(), &here) == 0 && shm.st_dev != here.st_dev)
    cases.push_back({a, "/dev/shm/kestrel-rename-test", err::PathFileAccessError,
                     "Path/File access error: the new name is on another file system"});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.to);
    try {
      files.Rename(c.from, c.to);
      // Reached only when Rename did not throw. The failure is not fatal, so the remaining cases
      // still run.
      ADD_FAILURE() << "renamed";
    } catch (const RunTimeError& e) {
      EXPECT_EQ(e.Number(), c.number);
      EXPECT_EQ(e.Description(), c.description);
    }
  }
  EXPECT_EQ(ReadWholeFile(a), "A");
  EXPECT_EQ(ReadWholeFile(t / "b"), "B");
}

TEST(FileQueries, LengthIsTheTrueSizeAndTimeTheModificationTime) {
  TempDir t;
  LinuxFiles files;
  EXPECT_EQ(files.FileLength(t.MakeFile("empty")), 0);
  EXPECT_EQ(files.FileLength(t.MakeFile("seven", "1234567")), 7);
  // A sparse file above 4 GiB: its length, not a 32-bit remainder.
  const std::string big = t / "big";
  const int fd = open(big.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
  ASSERT_GE(fd, 0);
  // 5,368,709,123 bytes; cut to 32 bits it would read 1,073,741,827. The 64-bit operand matters,
  // as 5 << 30 overflows an int.
  const int64_t size = (int64_t{5} << 30) + 3;
  // Extends the file without writing its data, so the test needs no 5 GiB of disk.
  ASSERT_EQ(ftruncate(fd, size), 0) << std::strerror(errno);
  close(fd);
  EXPECT_EQ(files.FileLength(big), size);

  // Access time first, then modification time, both in whole seconds.
  const struct timespec times[2] = {{1798000000, 0}, {1798000000, 0}};
  ASSERT_EQ(utimensat(AT_FDCWD, big.c_str(), times, 0), 0);
  EXPECT_EQ(files.FileDateTime(big), 1798000000);
  // The link is followed: its own size would be the length of the path it holds.
  fs::create_symlink(big, t / "link");
  EXPECT_EQ(files.FileLength(t / "link"), size);

  for (const std::function<void()>& query : std::initializer_list<std::function<void()>>{
           [&] { files.FileLength(t / "gone"); }, [&] { files.FileDateTime(t / "gone"); }}) {
    try {
      query();
      ADD_FAILURE() << "no error for a missing file";
    } catch (const RunTimeError& e) {
      EXPECT_EQ(e.Number(), err::PathNotFound);
    }
  }
}

TEST(FileQueries, GeneralDateShowsTheDateAloneAtMidnight) {
  // Fixes the zone so that the expected texts hold on any machine. 1797984000 is 20810 whole days
  // of 86400 seconds, and 1798000000 is 16000 seconds later, 04:26:40.
  test::ScopedEnv tz("TZ", "UTC0");
  LinuxFiles files;
  // The C locale's short date and time.
  EXPECT_EQ(files.GeneralDateText(1798000000), "12/23/26 04:26:40");
  EXPECT_EQ(files.GeneralDateText(1797984000), "12/23/26");  // 2026-12-23 00:00:00
  EXPECT_EQ(files.GeneralDateText(1797984001), "12/23/26 00:00:01");
}

TEST(NumberText, DigitsInGroupsOfThreeAndNothingForZero) {
  struct Case {
    // INT64_MIN is among the cases because its magnitude does not fit in int64_t, so simply
    // negating it would overflow.
    int64_t value;
    // May be longer than one byte, as in the three-byte UTF-8 case. The expected text there is
    // split into pieces because a hex escape would otherwise take in the digits after it.
    const char* separator;
    std::string text;
  } cases[] = {
      {0, ",", ""},
      {7, ",", "7"},
      {999, ",", "999"},
      {1000, ",", "1,000"},
      {1234567, ",", "1,234,567"},
      {1234567, ".", "1.234.567"},
      {1234567, "\xE2\x80\xAF", "1\xE2\x80\xAF" "234\xE2\x80\xAF" "567"},
      {(int64_t{5} << 30) + 3, ",", "5,368,709,123"},
      {-1234, ",", "-1,234"},
      {INT64_MIN, ",", "-9,223,372,036,854,775,808"},
  };
  for (const Case& c : cases) EXPECT_EQ(GroupDigits(c.value, c.separator), c.text) << c.value;

  // The C locale has no thousands separator of its own: the pattern's "," is used.
  LinuxFiles files;
  ASSERT_NE(std::setlocale(LC_NUMERIC, "C"), nullptr);
  EXPECT_EQ(files.GroupedNumberText(1234567), "1,234,567");
  EXPECT_EQ(files.GroupedNumberText(0), "");
  // Returns null and changes nothing where this locale is not installed, and the check is then
  // skipped.
  if (std::setlocale(LC_NUMERIC, "de_DE.UTF-8")) {
    EXPECT_EQ(files.GroupedNumberText(1234567), "1.234.567");
    // The locale belongs to the whole process, so it is put back for the tests that run later.
    std::setlocale(LC_NUMERIC, "C");
  }
}

}  // namespace
}  // namespace kestrel::platform

// The freedesktop trash and the shell's delete in a temporary home: the .trashinfo beside each
// trashed file, free names, the fresh home, and what stays where it was.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <regex>

#include "platform/file_operation.h"
#include "platform/linux/freedesktop_trash.h"
#include "platform/linux/linux_file_operation.h"
#include "platform/services.h"
#include "tests/support/scoped_env.h"
#include "tests/support/scripted_user.h"
#include "tests/support/temp_dir.h"

namespace kestrel::platform {
namespace {

using test::PathExists;
using test::ReadWholeFile;
using test::ScopedEnv;
using test::TempDir;
namespace fs = std::filesystem;

// A home of its own in a temporary folder; $XDG_DATA_HOME names a folder that does not exist yet.
struct TrashHome : ::testing::Test {
  // The members build on each other in this order, and their reverse destruction ends the
  // environment settings before the temporary folder goes. home is created at once, while data is
  // only named, so the tests can see whether a call made it.
  TempDir t;
  std::string home = t.MakeFolder("home");
  std::string data = t / "data";
  ScopedEnv homeEnv{"HOME", home.c_str()};
  ScopedEnv dataEnv{"XDG_DATA_HOME", data.c_str()};
  std::string trash = data + "/Trash";

  std::string Info(const std::string& name) { return ReadWholeFile(trash + "/info/" + name + ".trashinfo"); }
  // The .trashinfo holds the file's folder with links resolved, so an expected path must be
  // resolved as well, in case the temporary folder is reached through a link.
  static std::string Real(const std::string& path) { return fs::canonical(path).string(); }
};

// Sorted because a directory iterator promises no order. A missing folder gives the same empty
// list as an empty one.
std::vector<std::string> Listing(const std::string& folder) {
  std::vector<std::string> names;
  if (!fs::is_directory(folder)) return names;
  for (const auto& e : fs::directory_iterator(folder)) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// Looks at a link itself, not its target, and returns -1, which equals no mode, when the path
// cannot be examined.
int ModeOf(const std::string& path) {
  struct stat st;
  return lstat(path.c_str(), &st) == 0 ? static_cast<int>(st.st_mode & 07777) : -1;
}

// Encoding works on bytes, not characters: the two bytes of an accented e become %C3%A9. The
// separator and the signs - _ . ~ stay as they are, and the percent sign is itself encoded so that
// decoding is unambiguous.
TEST(TrashInfo, PathIsPercentEncodedAndTheDateIsLocalTime) {
  struct Case {
    std::string path, encoded;
  } cases[] = {
      {"/home/u/plain-name_1.2~", "/home/u/plain-name_1.2~"},
      {"/home/u/a b.txt", "/home/u/a%20b.txt"},
      {"/home/u/100%.txt", "/home/u/100%25.txt"},
      {"/home/u/caf\xC3\xA9 #1?&=+;,", "/home/u/caf%C3%A9%20%231%3F%26%3D%2B%3B%2C"},
      {"rel/new\nline", "rel/new%0Aline"},
  };
  for (const Case& c : cases) EXPECT_EQ(TrashInfoEncodePath(c.path), c.encoded) << c.path;

  {
    // EST5 lies five hours behind UTC, so the same moment, 04:26:40 on the 23rd in UTC, falls on
    // the evening of the 22nd. The block ends this setting before the next zone is set.
    ScopedEnv tz("TZ", "EST5");
    EXPECT_EQ(TrashInfoDate(1798000000), "2026-12-22T23:26:40");
  }
  ScopedEnv tz("TZ", "UTC0");
  EXPECT_EQ(TrashInfoDate(1798000000), "2026-12-23T04:26:40");
  EXPECT_EQ(TrashInfoText("/a b", 0), "[Trash Info]\nPath=/a%20b\nDeletionDate=1970-01-01T00:00:00\n");
}

TEST_F(TrashHome, FreshHomeGetsItsTrashMadeAndTheFileWithItsInfo) {
  const std::string file = t.MakeFile("work/my 100% file.txt", "content");
  // Taken before the move, which may run into the next second; hence the check below accepts this
  // second or the one after.
  const std::time_t before = std::time(nullptr);
  TrashOutcome out = MoveToTrash(file);
  ASSERT_TRUE(out.moved) << out.reason;
  EXPECT_EQ(out.trashFolder, trash);
  EXPECT_EQ(out.name, "my 100% file.txt");
  EXPECT_FALSE(PathExists(file));
  EXPECT_EQ(ReadWholeFile(trash + "/files/my 100% file.txt"), "content");
  for (const std::string& f : {data, trash, trash + "/files", trash + "/info"}) EXPECT_EQ(ModeOf(f), 0700) << f;

  const std::string info = Info("my 100% file.txt");
  std::smatch m;
  ASSERT_TRUE(std::regex_match(info, m, std::regex("\\[Trash Info\\]\nPath=(.*)\nDeletionDate=(.*)\n"))) << info;
  // Only the folder is resolved: the file has left it by now, and its own name is kept as it was
  // given.
  EXPECT_EQ(m[1].str(), TrashInfoEncodePath(Real(t / "work") + "/my 100% file.txt"));
  // Checks the escapes literally, because the expected value above comes from the project's own
  // encoder.
  EXPECT_NE(m[1].str().find("my%20100%25%20file.txt"), std::string::npos);
  EXPECT_TRUE(m[2].str() == TrashInfoDate(before) || m[2].str() == TrashInfoDate(before + 1)) << m[2].str();
  EXPECT_EQ(ModeOf(trash + "/info/my 100% file.txt.trashinfo"), 0600);
}

TEST_F(TrashHome, WithoutXdgDataHomeTheTrashIsBelowHome) {
  ScopedEnv unset("XDG_DATA_HOME", nullptr);
  EXPECT_EQ(HomeTrashFolder(), home + "/.local/share/Trash");
  // A relative value is treated as if the variable were not set.
  ScopedEnv relative("XDG_DATA_HOME", "relative/data");
  EXPECT_EQ(HomeTrashFolder(), home + "/.local/share/Trash");

  const std::string file = t.MakeFile("f", "x");
  TrashOutcome out = MoveToTrash(file);
  ASSERT_TRUE(out.moved) << out.reason;
  EXPECT_EQ(ReadWholeFile(home + "/.local/share/Trash/files/f"), "x");
  EXPECT_FALSE(PathExists(t / "relative"));
}

TEST_F(TrashHome, TakenNamesGetTheNextFreeOneAndNothingIsReplaced) {
  // An earlier file of the same name, and a file left in files/ without its .trashinfo.
  ASSERT_TRUE(MoveToTrash(t.MakeFile("a/report", "first")).moved);
  // Takes report.2 in files/ only. A name must be free there as well as in info/, so the second
  // report moves on to report.3.
  t.MakeFile("data/Trash/files/report.2", "orphan");
  TrashOutcome out = MoveToTrash(t.MakeFile("b/report", "second"));
  ASSERT_TRUE(out.moved) << out.reason;
  EXPECT_EQ(out.name, "report.3");
  EXPECT_EQ(ReadWholeFile(trash + "/files/report"), "first");
  EXPECT_EQ(ReadWholeFile(trash + "/files/report.2"), "orphan");
  EXPECT_EQ(ReadWholeFile(trash + "/files/report.3"), "second");
  // No report.2.trashinfo may remain, or the orphan would seem to have come from b/report.
  EXPECT_EQ(Listing(trash + "/info"), (std::vector<std::string>{"report.3.trashinfo", "report.trashinfo"}));
  EXPECT_NE(Info("report.3").find("/b/report\n"), std::string::npos);
}

TEST_F(TrashHome, LinksFoldersAndLongNamesAreTrashedThemselves) {
  const std::string target = t.MakeFile("target", "kept");
  fs::create_symlink(target, t / "link");
  t.MakeFile("folder/inner", "i");
  // 250 bytes fit the usual limit of 255 for a file name, but with the 10 of .trashinfo they make
  // 260. The name in the trash therefore has to be shorter, while Path= still gives the full one.
  const std::string longName(250, 'n');
  t.MakeFile("long/" + longName, "l");

  ASSERT_TRUE(MoveToTrash(t / "link").moved);
  EXPECT_TRUE(fs::is_symlink(trash + "/files/link"));
  EXPECT_EQ(ReadWholeFile(target), "kept");
  ASSERT_TRUE(MoveToTrash(t / "folder").moved);
  EXPECT_EQ(ReadWholeFile(trash + "/files/folder/inner"), "i");
  TrashOutcome out = MoveToTrash(t / ("long/" + longName));
  ASSERT_TRUE(out.moved) << out.reason;
  EXPECT_LT(out.name.size(), longName.size());
  EXPECT_NE(Info(out.name).find("/long/" + longName + "\n"), std::string::npos);
}

TEST_F(TrashHome, WhereNoTrashCanBeMadeTheFileStaysAndNothingLandsElsewhere) {
  // The data folder's place is taken by a plain file: the trash cannot be made below it.
  t.MakeFile("data", "not a folder");
  const std::string file = t.MakeFile("work/keep me", "content");
  const auto cwd = fs::current_path();
  // With the file's own folder as the current one, anything created through a relative path would
  // show up in the listing below.
  fs::current_path(t / "work");
  TrashOutcome out = MoveToTrash(file);
  fs::current_path(cwd);
  EXPECT_FALSE(out.moved);
  EXPECT_NE(out.reason.find("Not a directory"), std::string::npos) << out.reason;
  EXPECT_EQ(ReadWholeFile(file), "content");
  EXPECT_EQ(Listing(t / "work"), (std::vector<std::string>{"keep me"}));
  EXPECT_EQ(ReadWholeFile(t / "data"), "not a folder");

  // The trash still cannot be made here, yet the reason given is the missing file, not the blocked
  // data folder.
  TrashOutcome missing = MoveToTrash(t / "no such file");
  EXPECT_FALSE(missing.moved);
  EXPECT_EQ(missing.reason, "No such file or directory");
}

// ---- the shell's delete: confirmation, trash, its own failure box ----

struct ShellDelete : TrashHome {
  test::ScriptedUser user;
  LinuxFileOperation shell;
  // Svc() outlives the fixture and the shell's boxes reach user through it, so the destructor
  // clears the pointer; its body runs before user is destroyed.
  ShellDelete() { Svc().toolkit = &user; }
  ~ShellDelete() override { Svc().toolkit = nullptr; }

  SHFILEOPSTRUCT Request(const std::vector<std::string>& paths, uint16_t flags = shellop::FOF_ALLOWUNDO) {
    SHFILEOPSTRUCT r;
    r.wFunc = shellop::FO_DELETE;
    r.pFrom = PathListText(paths);
    r.fFlags = flags;
    return r;
  }
};

TEST(PathList, EachPathEndsInOneNulAndTheListInAnother) {
  using namespace std::string_literals;
  // The s suffix keeps the inner NULs; a plain literal turned into a string would end at the first
  // one.
  EXPECT_EQ(PathListText({"/home/u/a b.txt"}), "/home/u/a b.txt\0\0"s);
  EXPECT_EQ(PathListText({"/x/1", "/x/2", "/y/3"}), "/x/1\0/x/2\0/y/3\0\0"s);
  EXPECT_EQ(PathListText({}), "\0"s);
  EXPECT_EQ(PathsOfListText("/x/1\0/x/2\0\0/ignored\0"s), (std::vector<std::string>{"/x/1", "/x/2"}));
  EXPECT_EQ(PathsOfListText("\0"s), std::vector<std::string>{});
}

TEST_F(ShellDelete, ConfirmedDeleteAsksOnceThenTrashesEveryPath) {
  const std::string one = t.MakeFile("work/one file", "1");
  // One answer serves one confirmation, however many paths the request holds.
  user.Answer(mb::Yes);
  SHFILEOPSTRUCT single = Request({one});
  EXPECT_EQ(shell.SHFileOperationA(single), 0);
  ASSERT_EQ(user.boxes.size(), 1u);
  EXPECT_EQ(user.boxes[0].prompt, "Are you sure you want to send 'one file' to the trash?");
  EXPECT_EQ(user.boxes[0].style, mb::YesNo | mb::IconQuestion | mb::EscapeAnswersNo);
  EXPECT_EQ(user.boxes[0].title, "Move to Trash");
  EXPECT_EQ(single.fAnyOperationsAborted, 0);
  EXPECT_FALSE(PathExists(one));
  EXPECT_EQ(ReadWholeFile(trash + "/files/one file"), "1");

  const std::string a = t.MakeFile("work/a", "a"), b = t.MakeFile("work/b", "b");
  user.Answer(mb::Yes);
  SHFILEOPSTRUCT several = Request({a, b});
  EXPECT_EQ(shell.SHFileOperationA(several), 0);
  ASSERT_EQ(user.boxes.size(), 2u);
  EXPECT_EQ(user.boxes[1].prompt, "Are you sure you want to send these 2 items to the trash?");
  EXPECT_EQ(Listing(trash + "/files"), (std::vector<std::string>{"a", "b", "one file"}));
  EXPECT_EQ(Listing(t / "work"), std::vector<std::string>{});
}

TEST_F(ShellDelete, DeclinedDeleteTouchesNothing) {
  const std::string file = t.MakeFile("work/f", "f");
  user.Answer(mb::No);
  SHFILEOPSTRUCT r = Request({file});
  EXPECT_NE(shell.SHFileOperationA(r), 0);
  EXPECT_EQ(r.fAnyOperationsAborted, 1);
  EXPECT_EQ(ReadWholeFile(file), "f");
  // The question comes before any preparation: after a No not even the data folder has been made.
  EXPECT_FALSE(PathExists(data));
}

TEST_F(ShellDelete, FailuresGetTheShellsOwnBoxAndTheOthersStillGo) {
  const std::string gone = t / "work/gone";
  const std::string kept = t.MakeFile("work/kept", "k");
  user.Answer(mb::Yes);
  // The missing path comes first, to show that its failure does not stop the one after it. The
  // result is nonzero although one file was trashed.
  SHFILEOPSTRUCT r = Request({gone, kept});
  EXPECT_NE(shell.SHFileOperationA(r), 0);
  ASSERT_EQ(user.boxes.size(), 2u);
  EXPECT_EQ(user.boxes[1].prompt,
            "'gone' cannot be moved to the trash: No such file or directory.\nThe file stays where it was.");
  EXPECT_EQ(user.boxes[1].style, mb::IconError);
  EXPECT_EQ(user.boxes[1].title, "Move to Trash");
  EXPECT_EQ(ReadWholeFile(trash + "/files/kept"), "k");

  EXPECT_EQ(TrashFailureText({{"/x/a", "why"}, {"/x/b", "because"}}),
            "2 files cannot be moved to the trash and stay where they were:\n'a': why.\n'b': because.");
}

TEST_F(ShellDelete, OnlyDeleteToTheTrashIsCarriedOut) {
  const std::string file = t.MakeFile("work/f", "f");
  // Without FOF_ALLOWUNDO the request does not ask for the trash, so it is refused and the file is
  // not deleted for good instead.
  SHFILEOPSTRUCT noUndo = Request({file}, 0);
  EXPECT_NE(shell.SHFileOperationA(noUndo), 0);
  SHFILEOPSTRUCT move = Request({file});
  move.wFunc = 1;
  EXPECT_NE(shell.SHFileOperationA(move), 0);
  // Each refused request shows one error box and no question first, which is why no answer is
  // scripted.
  ASSERT_EQ(user.boxes.size(), 2u);
  EXPECT_EQ(user.boxes[0].style, mb::IconError);
  EXPECT_EQ(ReadWholeFile(file), "f");

  SHFILEOPSTRUCT quiet = Request({file}, shellop::FOF_ALLOWUNDO | shellop::FOF_NOCONFIRMATION);
  EXPECT_EQ(shell.SHFileOperationA(quiet), 0);
  // Still the two earlier boxes: FOF_NOCONFIRMATION drops the question, and a success shows
  // nothing.
  EXPECT_EQ(user.boxes.size(), 2u);
  EXPECT_FALSE(PathExists(file));
}

}  // namespace
}  // namespace kestrel::platform

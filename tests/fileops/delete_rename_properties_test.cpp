// Delete to the trash, Rename and Properties through the dispatcher, on real files in the test's
// own home: the shell request byte for byte, the trash and its .trashinfo, the rename that never
// replaces another file, the re-selection by position, and the Properties box.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>

#include "errors/OnError.h"
#include "fileops/file_properties.h"
#include "platform/file_operation.h"
#include "platform/linux/freedesktop_trash.h"
#include "platform/run_time_error.h"
#include "platform/services.h"
#include "platform/window_toolkit.h"
#include "tests/fileops/fileops_fixture.h"
#include "tests/support/program_services.h"
#include "tests/support/scoped_env.h"

namespace kestrel {
namespace {

using namespace test;
using namespace std::string_literals;
namespace fs = std::filesystem;
namespace mb = platform::mb;

// They are typed int16_t like the index that mPopUp2_Click takes, so the braced list in the test
// without a current entry can loop over them directly.
constexpr int16_t kDelete = 4, kRename = 5, kProperties = 7;

// The real shell file operation, with every request it was handed kept as it came.
class RecordingFileOperation : public platform::FileOperation {
 public:
  // The wrapped operation is held by reference and not owned, so it must outlive the recorder.
  explicit RecordingFileOperation(platform::FileOperation& real) : real_(real) {}
  std::vector<platform::SHFILEOPSTRUCT> requests;
  int SHFileOperationA(platform::SHFILEOPSTRUCT& request) override {
    // The copy is taken before forwarding: the real operation receives the request by non-const
    // reference and could write to it, and the tests want it as the caller filled it in.
    requests.push_back(request);
    return real_.SHFileOperationA(request);
  }

 private:
  platform::FileOperation& real_;
};

// GoogleTest builds a new fixture for each test, so each one starts with its own home and empty
// records. The forms are locals of the test bodies and are therefore destroyed before env.
class FileCommands : public ::testing::Test {
 protected:
  // Only builds the path and touches nothing on disk, so it also serves for files that must not
  // exist.
  std::string Work(const std::string& name) const { return env.workFolder + "/" + name; }
  std::string MakeWorkFile(const std::string& name, const std::string& content = {}) {
    return env.root.MakeFile("work/" + name, content);
  }
  std::string RetryBox(int number) const {
    return ErrorBoxText(number, platform::StandardDescription(number));
  }
  // One complete log entry including its CR LF, so a test expecting two failures can compare the
  // whole log with two of these joined.
  std::string LogLine(int number) {
    return env.files.DateText() + " frmMainmPopUp2_Click - " + platform::StandardDescription(number) + " (" +
           std::to_string(number) + ")\r\n";
  }

  ProgramServices env;
};

// ---- Delete ----

TEST_F(FileCommands, DeleteSendsOneShellRequestByteForByte) {
  MakeWorkFile("a b.txt", "a");
  RecordingFileOperation recorder(env.fileOperation);
  platform::Svc().fileOperation = &recorder;
  frmMain form;
  env.user.SelectFile(form.File1, "a b.txt");
  // Answers are queued before Dispatch because the box is raised and answered inside that call.
  // With No the request is still recorded, since the question comes from the shell operation and
  // not from the form.
  env.user.Answer(mb::No);
  Dispatch(form, kDelete);

  ASSERT_EQ(recorder.requests.size(), 1u);
  const platform::SHFILEOPSTRUCT& r = recorder.requests[0];
  EXPECT_EQ(r.hwnd, 0u);
  EXPECT_EQ(r.wFunc, 3u);
  // The s suffix keeps the NULs, which a plain literal would lose on conversion to std::string.
  // The first NUL ends the path and the second ends the list.
  EXPECT_EQ(r.pFrom, Work("a b.txt") + "\0\0"s);
  // One NUL character, so a string of length 1 and not an empty one.
  EXPECT_EQ(r.pTo, "\0"s);
  EXPECT_EQ(r.fFlags, 0x40);
  EXPECT_EQ(r.fAnyOperationsAborted, 0);
  EXPECT_EQ(r.hNameMappings, 0u);
  EXPECT_EQ(r.lpszProgressTitle, "");
  // The form keeps the operation and flags in its own fields after the call, even when the user
  // declined. The test without a current entry relies on this when it expects lOperation to be 0.
  EXPECT_EQ(form.lOperation, 3);
  EXPECT_EQ(form.lFlags, 0x40);
  EXPECT_EQ(form.BuildFlags(), 0x40);

  // Several paths: each with one NUL, one more after the last; the array is left as it was.
  std::vector<std::string> files{"/w/1", "/w/two words", "/x/3"};
  std::string destination;
  env.user.Answer(mb::No);
  form.ShellDelete(files, destination);
  ASSERT_EQ(recorder.requests.size(), 2u);
  // 24 characters: paths of 4, 12 and 4, one NUL after each, and the closing one. Each \0 is
  // followed by a slash, which ends the octal escape; a digit from 0 to 7 there would be taken
  // into it.
  EXPECT_EQ(recorder.requests[1].pFrom, "/w/1\0/w/two words\0/x/3\0\0"s);
  EXPECT_EQ(recorder.requests[1].wFunc, 3u);
  EXPECT_EQ(recorder.requests[1].fFlags, 0x40);
  EXPECT_EQ(files, (std::vector<std::string>{"/w/1", "/w/two words", "/x/3"}));
  EXPECT_EQ(env.user.boxes.size(), 2u);  // the two confirmations, declined
}

TEST_F(FileCommands, ConfirmedDeleteMakesTheTrashAndTheFileLeavesTheList) {
  MakeWorkFile("keep.txt", "k");
  // The spaces and the percent sign make the stored name and the encoded one differ: the file
  // under files/ keeps its name as it is, while Path= holds %20 and %25.
  MakeWorkFile("my 100% report.txt", "report");
  ASSERT_FALSE(fs::exists(env.root / "data"));  // a fresh home: not even $XDG_DATA_HOME
  frmMain form;
  env.user.SelectFile(form.File1, "my 100% report.txt");
  env.user.Answer(mb::Yes);
  Dispatch(form, kDelete);

  ASSERT_EQ(env.user.boxes.size(), 1u);
  EXPECT_EQ(env.user.boxes[0].prompt, "Are you sure you want to send 'my 100% report.txt' to the trash?");
  EXPECT_EQ(env.user.boxes[0].style, mb::YesNo | mb::IconQuestion | mb::EscapeAnswersNo);
  EXPECT_EQ(ReadWholeFile(env.trashFolder + "/files/my 100% report.txt"), "report");
  const std::string info = ReadWholeFile(env.trashFolder + "/info/my 100% report.txt.trashinfo");
  // The .trashinfo holds the resolved path, so links in the way to the temporary home are resolved
  // here too before comparing.
  const std::string real = fs::canonical(env.workFolder).string();
  // rfind with position 0 can match only at the start, so this is a "starts with" test. The folder
  // part goes through the program's encoder, but the file name is spelled out encoded, so its
  // escapes are checked independently.
  EXPECT_EQ(info.rfind("[Trash Info]\nPath=" + platform::TrashInfoEncodePath(real) + "/my%20100%25%20report.txt\n", 0), 0u)
      << info;
  // Only the presence of the line is checked, as its value depends on when the test runs.
  EXPECT_NE(info.find("\nDeletionDate="), std::string::npos);
  EXPECT_FALSE(fs::exists(Work("my 100% report.txt")));
  EXPECT_EQ(FileNames(form.File1), std::vector<std::string>{"keep.txt"});
  EXPECT_EQ(env.ErrorLog(), "");
}

TEST_F(FileCommands, DeclinedDeleteMovesNothingAndRefreshesTheList) {
  MakeWorkFile("f.txt", "f");
  frmMain form;
  env.user.SelectFile(form.File1, "f.txt");
  MakeWorkFile("new.txt");  // appears only once the list is read again
  env.user.Answer(mb::No);
  Dispatch(form, kDelete);
  EXPECT_EQ(ReadWholeFile(Work("f.txt")), "f");
  // Declining must not even create the data folder that the trash would live in.
  EXPECT_FALSE(fs::exists(env.root / "data"));
  EXPECT_EQ(FileNames(form.File1), (std::vector<std::string>{"f.txt", "new.txt"}));
}

TEST_F(FileCommands, WithoutACurrentEntryNothingIsAskedOrShown) {
  MakeWorkFile("f.txt", "f");
  frmMain form;
  ASSERT_EQ(form.File1.ListIndex(), -1);
  for (int16_t code : {kDelete, kRename, kProperties}) Dispatch(form, code);
  EXPECT_TRUE(env.user.boxes.empty());
  EXPECT_TRUE(env.user.inputs.empty());
  // Still 0, where a delete that reached the shell request leaves 3, so the command stopped before
  // preparing one.
  EXPECT_EQ(form.lOperation, 0);
  EXPECT_EQ(ReadWholeFile(Work("f.txt")), "f");
}

// ---- Rename ----

TEST_F(FileCommands, RenameCancelledOrEmptiedChangesNothingAndDoesNotRefresh) {
  MakeWorkFile("old name.txt", "o");
  frmMain form;
  env.user.SelectFile(form.File1, "old name.txt");
  // Created after the form has read the folder: its absence from the list below proves that no
  // refresh took place.
  MakeWorkFile("later.txt");
  env.user.AnswerInput("");  // Cancel, or OK on an emptied box: both give the empty text
  Dispatch(form, kRename);
  ASSERT_EQ(env.user.inputs.size(), 1u);
  EXPECT_EQ(env.user.inputs[0].prompt, "Enter New Filename");
  EXPECT_EQ(env.user.inputs[0].title, "File Rename");
  EXPECT_EQ(env.user.inputs[0].defaultText, "old name.txt");
  EXPECT_EQ(ReadWholeFile(Work("old name.txt")), "o");
  EXPECT_EQ(FileNames(form.File1), std::vector<std::string>{"old name.txt"});
  EXPECT_EQ(form.File1.ListIndex(), 0);
  EXPECT_TRUE(env.user.boxes.empty());
}

TEST_F(FileCommands, RenameOntoAnExistingNameGivesTheRetryBoxAndKeepsBothFiles) {
  MakeWorkFile("AAA.TXT", "first");
  MakeWorkFile("MMM.TXT", "second");
  frmMain form;
  env.user.SelectFile(form.File1, "AAA.TXT");
  env.user.AnswerInput("MMM.TXT");
  // Retry runs the rename again, which fails the same way, and Cancel ends it. That makes two
  // boxes, and two log entries because each failure is logged whatever the answer.
  env.user.Answer(mb::Retry);
  env.user.Answer(mb::Cancel);
  Dispatch(form, kRename);

  ASSERT_EQ(env.user.boxes.size(), 2u);
  for (const Box& b : env.user.boxes) {
    EXPECT_EQ(b.prompt, RetryBox(58));
    EXPECT_EQ(b.style, mb::RetryCancel | mb::IconError);
  }
  EXPECT_EQ(env.ErrorLog(), LogLine(58) + LogLine(58));
  EXPECT_EQ(ReadWholeFile(Work("AAA.TXT")), "first");
  EXPECT_EQ(ReadWholeFile(Work("MMM.TXT")), "second");
  // Cancel goes on with the refresh and the re-selection.
  EXPECT_EQ(FileNames(form.File1), (std::vector<std::string>{"AAA.TXT", "MMM.TXT"}));
  EXPECT_EQ(form.File1.ListIndex(), 0);
}

TEST_F(FileCommands, RenameReselectsTheSamePositionInTheRefreshedList) {
  // Each file contains its own original name, so the content tells which file ended up under a new
  // name.
  for (const char* name : {"AAA.TXT", "FILE.TXT", "MMM.TXT"}) MakeWorkFile(name, name);
  frmMain form;
  env.user.SelectFile(form.File1, "FILE.TXT");
  env.user.AnswerInput("ZZZ.TXT");
  Dispatch(form, kRename);
  EXPECT_EQ(FileNames(form.File1), (std::vector<std::string>{"AAA.TXT", "MMM.TXT", "ZZZ.TXT"}));
  // FILE.TXT was at position 1 of AAA, FILE, MMM. After the rename the list is AAA, MMM, ZZZ, and
  // position 1 is now MMM.TXT: the selection follows the position and not the renamed file.
  EXPECT_EQ(form.File1.ListIndex(), 1);
  EXPECT_EQ(form.File1.List(1), "MMM.TXT");
  EXPECT_EQ(ReadWholeFile(Work("ZZZ.TXT")), "FILE.TXT");
  EXPECT_TRUE(env.user.boxes.empty());
}

// Rename renames: a name with a folder part would move the file, so it is refused with a box.
TEST_F(FileCommands, RenameToANameHoldingASlashIsRefusedWithABox) {
  MakeWorkFile("a.txt", "a");
  MakeWorkFile("z.txt", "z");
  // The folder has to exist, or "sub/z moved.txt" would fail for lack of it and not because of the
  // slash.
  env.root.MakeFolder("work/sub");
  for (const std::string name : {"sub/z moved.txt", "../z.txt", "/tmp/z.txt"}) {
    SCOPED_TRACE(name);
    // env is shared by the three rounds while the form is new in each, so the boxes of the round
    // before must go.
    env.user.boxes.clear();
    frmMain form;
    env.user.SelectFile(form.File1, "z.txt");
    env.user.AnswerInput(name);
    Dispatch(form, kRename);
    ASSERT_EQ(env.user.boxes.size(), 1u);
    EXPECT_EQ(env.user.boxes[0].prompt,
              "\"" + name +
                  "\" cannot be a file name: a name cannot hold \"/\".\nRename gives the file "
                  "a new name in its folder; the file keeps its name.");
    EXPECT_EQ(env.user.boxes[0].style, 48);
    EXPECT_EQ(env.user.boxes[0].title, "Kestrel");
    EXPECT_EQ(FileNames(form.File1), (std::vector<std::string>{"a.txt", "z.txt"}));
    EXPECT_EQ(ReadWholeFile(Work("z.txt")), "z");
  }
  EXPECT_EQ(fs::is_empty(Work("sub")), true);
  // The refusal is a plain message and not a run-time error, so nothing is logged.
  EXPECT_EQ(env.ErrorLog(), "");
}

TEST_F(FileCommands, RenameToANameTooLongSaysSo) {
  MakeWorkFile("short.txt", "s");
  frmMain form;
  env.user.SelectFile(form.File1, "short.txt");
  // 304 bytes, over the 255 that Linux file systems commonly allow for one name.
  env.user.AnswerInput(std::string(300, 'n') + ".txt");
  env.user.Answer(mb::Cancel);
  Dispatch(form, kRename);
  ASSERT_EQ(env.user.boxes.size(), 1u);
  // Spelled out instead of using RetryBox, because the description here also carries the reason.
  EXPECT_EQ(env.user.boxes[0].prompt,
            "Error Number: 75\r\n\r\nPath/File access error: the name is too long\r\n\r\nPlease press Retry to try "
            "again or Cancel\r\nto abort the operation");
  EXPECT_EQ(env.ErrorLog(),
            env.files.DateText() + " frmMainmPopUp2_Click - Path/File access error: the name is too long (75)\r\n");
  EXPECT_EQ(ReadWholeFile(Work("short.txt")), "s");
}

// ---- Properties ----

TEST(PropertiesText, TwoLinesJoinedByOneLineFeed) {
  EXPECT_EQ(PropertiesText("12/23/26 04:26:40", "1,234,567"),
            "Last Modified: 12/23/26 04:26:40\nFile Size: 1,234,567 bytes");
  // An empty size leaves the spaces on both sides of it, hence two before "bytes".
  EXPECT_EQ(PropertiesText("12/23/26", ""), "Last Modified: 12/23/26\nFile Size:  bytes");
}

TEST_F(FileCommands, PropertiesShowsTheDateAndTheTrueSize) {
  // The expected times are local times, so the zone is fixed to make them hold on any machine.
  ScopedEnv tz("TZ", "UTC0");
  const auto setTime = [](const std::string& path, time_t t) {
    const struct timespec times[2] = {{t, 0}, {t, 0}};
    ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
  };
  // 1797984000 is exactly 20810 days of 86400 s. The other stamp is 16000 s later, which is
  // 04:26:40.
  setTime(MakeWorkFile("empty.dat"), 1797984000);  // midnight: the date alone
  setTime(MakeWorkFile("million.dat", std::string(1234567, 'x')), 1798000000);
  const std::string big = MakeWorkFile("sparse 5 GiB.img");
  // Extends the file without writing 5 GiB of data. 5 << 30 is 5,368,709,120, plus 3 gives the
  // expected size; a 32-bit count would wrap to 1,073,741,827. The int64_t keeps the shift itself
  // from overflowing int.
  ASSERT_EQ(truncate(big.c_str(), (int64_t{5} << 30) + 3), 0);
  // Must follow truncate, which sets the modification time to now.
  setTime(big, 1798000000);

  struct Case {
    std::string name, text;
  } cases[] = {
      {"empty.dat", "Last Modified: 12/23/26\nFile Size:  bytes"},
      {"million.dat", "Last Modified: 12/23/26 04:26:40\nFile Size: 1,234,567 bytes"},
      {"sparse 5 GiB.img", "Last Modified: 12/23/26 04:26:40\nFile Size: 5,368,709,123 bytes"},
  };
  frmMain form;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    env.user.boxes.clear();
    env.user.SelectFile(form.File1, c.name);
    Dispatch(form, kProperties);
    ASSERT_EQ(env.user.boxes.size(), 1u);
    EXPECT_EQ(env.user.boxes[0].prompt, c.text);
    EXPECT_EQ(env.user.boxes[0].style, 64);
    EXPECT_EQ(env.user.boxes[0].title, c.name);
  }
}

TEST_F(FileCommands, PropertiesOfAFileGoneSinceItWasListedRetriesThenEndsWithoutABox) {
  MakeWorkFile("gone.txt", "g");
  frmMain form;
  env.user.SelectFile(form.File1, "gone.txt");
  // Removed only after it was selected, so the list still holds the entry and the command runs on
  // a missing file.
  fs::remove(Work("gone.txt"));
  env.user.Answer(mb::Retry);
  env.user.Answer(mb::Cancel);
  Dispatch(form, kProperties);
  ASSERT_EQ(env.user.boxes.size(), 2u);
  for (const Box& b : env.user.boxes) EXPECT_EQ(b.style, mb::RetryCancel | mb::IconError);
  EXPECT_EQ(env.user.boxes[0].prompt, RetryBox(76));
  EXPECT_EQ(env.ErrorLog(), LogLine(76) + LogLine(76));
}

TEST_F(FileCommands, DoubleClickOpensTheProperties) {
  MakeWorkFile("notes.txt", "12345");
  frmMain form;
  env.user.DoubleClickFile(form.File1, "notes.txt");
  ASSERT_EQ(env.user.boxes.size(), 1u);
  EXPECT_EQ(env.user.boxes[0].title, "notes.txt");
  // The comparison starts at the line feed because the date line before it holds the time the file
  // was made.
  EXPECT_EQ(env.user.boxes[0].prompt.substr(env.user.boxes[0].prompt.find('\n')), "\nFile Size: 5 bytes");
}

}  // namespace
}  // namespace kestrel

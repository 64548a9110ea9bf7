// The drive, folder and file lists of the main window on real temporary folders.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "platform/run_time_error.h"
#include "platform/services.h"
#include "platform/window_toolkit.h"
#include "shell/frmMain.h"
#include "tests/support/fault_doubles.h"
#include "tests/support/program_services.h"

namespace kestrel {
namespace {

using test::ProgramServices;

// Drives the main form's drive, folder and file lists as a user would, then checks the paths they
// end on, the focus, the status line and the boxes shown. A move in the folder list must carry the
// file list along, and a drive change must carry both. The fixture makes real files before a form
// is built, because the lists open on the process's current folder. The unready drive tests also
// swap the drive and file services first, so the failure comes from a double while the fallback
// lands in a real home folder.
std::vector<std::string> Files(const platform::FileListBox& list) {
  std::vector<std::string> names;
  for (int32_t i = 0; i < list.ListCount(); ++i) names.push_back(list.List(i));
  return names;
}

// Entries from 0 up are subfolders given as full paths, hence the joined comparison. A missing
// name gives -100 and not -1, since -1 stands for the current folder.
int16_t SubFolderIndex(const platform::DirListBox& list, const std::string& name) {
  for (int16_t i = 0; i < list.ListCount(); ++i)
    if (list.List(i) == list.Path() + "/" + name) return i;
  return -100;
}

class Browsing : public ::testing::Test {
 protected:
  // The layout covers the cases the tests need: mixed-case names, a hidden file, a subfolder with
  // one file, an empty one, and a home folder to fall back to.
  void SetUp() override {
    env.root.MakeFile("work/readme.txt", "r");
    env.root.MakeFile("work/SETUP.EX_", "s");
    env.root.MakeFile("work/.hidden", "h");
    env.root.MakeFile("work/disk1/data.cab", "d");
    env.root.MakeFolder("work/empty");
    env.root.MakeFile("home/notes.txt", "n");
  }
  ProgramServices env;
};

TEST_F(Browsing, ListsOpenOnTheProcesssCurrentFolder) {
  frmMain form;
  EXPECT_EQ(form.Dir1.Path(), env.workFolder);
  EXPECT_EQ(form.File1.Path(), env.workFolder);
  // Shows three rules at once: hidden files and folders are left out, and case is ignored in
  // sorting, as byte order would put SETUP.EX_ first.
  EXPECT_EQ(Files(form.File1), (std::vector<std::string>{"readme.txt", "SETUP.EX_"}));
  EXPECT_EQ(form.File1.ListIndex(), -1);
  EXPECT_EQ(form.Dir1.List(-1), env.workFolder);
  // Negative indexes climb from the current folder to the root. For /tmp/x/work the chain length
  // is 4: -1 is /tmp/x/work, -2 is /tmp/x, -3 is /tmp and -4 is "/".
  EXPECT_EQ(form.Dir1.List(static_cast<int16_t>(-form.Dir1.ChainLength())), "/");
  EXPECT_EQ(form.Drive1.Drive().root, env.drives.DriveOf(env.workFolder));
}

TEST_F(Browsing, OpeningAFolderMovesTheFileListAndTheFocus) {
  frmMain form;
  form.Show();
  // Filled beforehand, so that the clearing can be seen.
  form.lblStatus.SetCaption("Expansion Completed");
  env.user.DoubleClickFolder(form.Dir1, SubFolderIndex(form.Dir1, "disk1"));
  EXPECT_EQ(form.Dir1.Path(), env.workFolder + "/disk1");
  EXPECT_EQ(form.File1.Path(), env.workFolder + "/disk1");
  EXPECT_EQ(Files(form.File1), (std::vector<std::string>{"data.cab"}));
  EXPECT_EQ(form.ActiveControl(), &form.File1);
  EXPECT_EQ(form.lblStatus.Caption(), "");
}

TEST_F(Browsing, EnterInTheFolderListOpensTheHighlightedFolderAndIsSwallowed) {
  frmMain form;
  form.Show();
  env.user.SelectFolderEntry(form.Dir1, SubFolderIndex(form.Dir1, "empty"));
  // False means the handler swallowed the key.
  EXPECT_FALSE(env.user.PressKey(form.Dir1, 13));
  EXPECT_EQ(form.Dir1.Path(), env.workFolder + "/empty");
  // An empty folder must empty the file list and not leave the earlier names in it.
  EXPECT_TRUE(Files(form.File1).empty());
  EXPECT_EQ(form.ActiveControl(), &form.File1);
}

TEST_F(Browsing, EnterOnTheCurrentFolderChangesNothing) {
  frmMain form;
  form.Show();
  env.user.SelectFolderEntry(form.Dir1, -1);
  // Set after the selection, so that only the key press can be what clears it.
  form.lblStatus.SetCaption("Compression Completed");
  EXPECT_FALSE(env.user.PressKey(form.Dir1, 13));
  EXPECT_EQ(form.Dir1.Path(), env.workFolder);
  // The focus stays here; it moves to the file list only when a folder is really opened.
  EXPECT_EQ(form.ActiveControl(), &form.Dir1);
  EXPECT_EQ(form.lblStatus.Caption(), "");  // every key clears the line
}

TEST_F(Browsing, EnterOnAParentFolderOpensIt) {
  frmMain form;
  // -2 is the parent of the current folder, here the temporary root.
  env.user.SelectFolderEntry(form.Dir1, -2);
  env.user.PressKey(form.Dir1, 13);
  EXPECT_EQ(form.Dir1.Path(), env.root.path());
  EXPECT_EQ(form.File1.Path(), env.root.path());
}

TEST_F(Browsing, OtherKeysReachTheFolderList) {
  frmMain form;
  form.lblStatus.SetCaption("x");
  EXPECT_TRUE(env.user.PressKey(form.Dir1, 'a'));
  EXPECT_EQ(form.lblStatus.Caption(), "");
  EXPECT_EQ(form.Dir1.Path(), env.workFolder);
}

TEST_F(Browsing, ClickingAFileClearsTheStatusLineAndRefreshKeepsIt) {
  frmMain form;
  form.lblStatus.SetCaption("Compression Completed");
  // Made after the form has filled its lists, so it shows up only if Refresh reads the folder
  // again.
  env.root.MakeFile("work/new.txt", "n");
  env.user.Choose(form.mnuRefresh);
  EXPECT_EQ(form.lblStatus.Caption(), "Compression Completed");
  EXPECT_EQ(Files(form.File1), (std::vector<std::string>{"new.txt", "readme.txt", "SETUP.EX_"}));
  env.user.SelectFile(form.File1, "SETUP.EX_");
  EXPECT_EQ(form.lblStatus.Caption(), "");
  // new.txt is 0 and readme.txt is 1, so SETUP.EX_ is 2.
  EXPECT_EQ(form.File1.ListIndex(), 2);
  EXPECT_TRUE(form.File1.Selected(2));
}

TEST_F(Browsing, RefreshAfterTheFolderVanishedAsksRetryOrCancel) {
  frmMain form;
  // Steps out first, so the process is not left with a deleted current folder.
  std::filesystem::current_path(env.root.path());
  std::filesystem::remove_all(env.workFolder);
  // Queued beforehand, because the box is shown and answered inside Choose.
  env.user.Answer(platform::mb::Cancel);
  env.user.Choose(form.mnuRefresh);
  ASSERT_EQ(env.user.boxes.size(), 1u);
  EXPECT_EQ(env.user.boxes[0].title, "System Error!");
  // The log joins the form's name and the handler's name without a separator.
  EXPECT_NE(env.ErrorLog().find("frmMainmnuRefresh_Click - Path not found (76)"), std::string::npos);
}

// Each list takes the indexes of its entries (and "none" where it has one); one past either end is
// 380 "Invalid property value" and leaves the index where it was.
TEST_F(Browsing, ListIndexOutsideTheEntriesIsAnInvalidPropertyValue) {
  frmMain form;
  form.lstToCompress.AddItem("a");
  form.lstToCompress.AddItem("b");
  struct List {
    std::string name;
    int32_t first, last;    // indexes taken: the lowest and the highest tried
    int32_t below, above;   // the indexes just outside the list
    std::function<void(int32_t)> set;
    std::function<int32_t()> get;
  };
  // Three of the setters take 16-bit indexes, while the table holds 32-bit ones.
  auto i16 = [](int32_t i) { return static_cast<int16_t>(i); };
  // Work holds two visible files and two subfolders. File1 therefore takes -1 to 1 and refuses -2
  // and 2, and Dir1 takes -chain to 1 and refuses -chain - 1 and 2.
  const int32_t files = form.File1.ListCount(), folders = form.Dir1.ListCount(), chain = form.Dir1.ChainLength();
  const int32_t items = form.lstToCompress.ListCount(), drive = form.Drive1.ListIndex();
  const std::vector<List> lists = {
      {"File1", -1, files - 1, -2, files, [&](int32_t i) { form.File1.SetListIndex(i); },
       [&] { return form.File1.ListIndex(); }},
      {"Dir1", -chain, folders - 1, -chain - 1, folders, [&](int32_t i) { form.Dir1.SetListIndex(i16(i)); },
       [&] { return int32_t{form.Dir1.ListIndex()}; }},
      {"lstToCompress", -1, items - 1, -2, items, [&](int32_t i) { form.lstToCompress.SetListIndex(i16(i)); },
       [&] { return int32_t{form.lstToCompress.ListIndex()}; }},
      // Choosing another drive would move the lists: only the current one is taken here.
      {"Drive1", drive, drive, -1, form.Drive1.ListCount(), [&](int32_t i) { form.Drive1.SetListIndex(i16(i)); },
       [&] { return int32_t{form.Drive1.ListIndex()}; }},
  };
  for (const List& list : lists) {
    SCOPED_TRACE(list.name);
    list.set(list.first);
    EXPECT_EQ(list.get(), list.first);
    list.set(list.last);
    EXPECT_EQ(list.get(), list.last);
    for (int32_t outside : {list.below, list.above}) {
      try {
        list.set(outside);
        ADD_FAILURE() << outside << " was taken";
      } catch (const platform::RunTimeError& e) {
        EXPECT_EQ(e.Number(), 380);
        EXPECT_EQ(e.Description(), "Invalid property value");
      }
      // The last accepted index must survive each refusal.
      EXPECT_EQ(list.get(), list.last);
    }
  }
}

// A drive whose current folder can be had but whose folders cannot be read.
class ReadableRoot : public test::DrivesWithUnreadyDrive {
 public:
  using DrivesWithUnreadyDrive::DrivesWithUnreadyDrive;
  // Answering with the drive itself lets the pick get past the current-folder step, so the failure
  // comes later, from the file service reading the folder. Other drives are passed on.
  std::string CurrentFolder(const std::string& drive) override {
    return drive == "/kestrel-unready" ? drive : DrivesWithUnreadyDrive::CurrentFolder(drive);
  }
};

class UnreadyDrive : public Browsing {
 protected:
  // Both doubles wrap the ones in env and are installed before a test builds its form.
  UnreadyDrive() : drives(env.drives, "/kestrel-unready"), files(env.files, "/kestrel-unready") {
    platform::Svc().drives = &drives;
    platform::Svc().files = &files;
  }
  test::DrivesWithUnreadyDrive drives;
  test::FilesWithUnreadyDrive files;
};

TEST_F(UnreadyDrive, PickingItShowsOneMessageThenFallsBackToTheHomeFolder) {
  frmMain form;
  form.Show();
  env.user.PickDrive(form.Drive1, "/kestrel-unready");
  // Exactly one box: the move to the home folder must succeed without a message of its own.
  ASSERT_EQ(env.user.boxes.size(), 1u);
  EXPECT_EQ(env.user.boxes[0].prompt, "Error 68:  Device unavailable.");
  EXPECT_EQ(env.user.boxes[0].style, 48);
  EXPECT_EQ(env.user.boxes[0].title, "Kestrel");
  EXPECT_EQ(form.Drive1.Drive().root, drives.DriveOf(env.home));
  EXPECT_EQ(form.Dir1.Path(), env.home);
  EXPECT_EQ(form.File1.Path(), env.home);
  EXPECT_EQ(Files(form.File1), (std::vector<std::string>{"notes.txt"}));
  EXPECT_EQ(form.ActiveControl(), &form.Dir1);
  EXPECT_EQ(env.ErrorLog(), "");  // nothing is logged for an unreadable drive
}

TEST_F(UnreadyDrive, DriveWhoseFoldersCannotBeReadFallsBackToo) {
  drives.allUnready = false;
  // Declared before the form, so it outlives it. The file double stays installed, which is why the
  // error is 71 here and not the 68 of a drive without a current folder.
  ReadableRoot readable(env.drives, "/kestrel-unready");
  platform::Svc().drives = &readable;
  frmMain form;
  env.user.PickDrive(form.Drive1, "/kestrel-unready");
  ASSERT_EQ(env.user.boxes.size(), 1u);
  EXPECT_EQ(env.user.boxes[0].prompt, "Error 71:  Disk not ready.");
  EXPECT_EQ(form.Dir1.Path(), env.home);
}

TEST_F(UnreadyDrive, RunningOutOfMemoryIsReportedAsError7AndFallsBackLikeAnyFailure) {
  ReadableRoot readable(env.drives, "/kestrel-unready");
  platform::Svc().drives = &readable;
  // Makes the same folder read fail with error 7 in place of 71; the way back to the home folder
  // must not depend on the kind of failure.
  files.outOfMemory = true;
  frmMain form;
  env.user.PickDrive(form.Drive1, "/kestrel-unready");
  ASSERT_EQ(env.user.boxes.size(), 1u);
  EXPECT_EQ(env.user.boxes[0].prompt, "Error 7:  Out of memory.");
  EXPECT_EQ(form.Dir1.Path(), env.home);
}

TEST_F(UnreadyDrive, WhenTheFallbackFailsTooTheListsStayWhereTheyWereAndNothingLoops) {
  frmMain form;
  const std::string before = form.Dir1.Path();
  // Switched on after the form is built, so the form opens normally and only the pick and its
  // fallback fail.
  drives.allUnready = true;
  env.user.PickDrive(form.Drive1, "/kestrel-unready");
  // One box for the picked drive, one for the home drive that the fallback moves to (its own
  // failure starts no second fallback), and one for the failed step run once more there.
  EXPECT_EQ(env.user.boxes.size(), 3u);
  for (const auto& box : env.user.boxes) EXPECT_EQ(box.prompt, "Error 68:  Device unavailable.");
  EXPECT_EQ(form.Dir1.Path(), before);
  EXPECT_EQ(form.File1.Path(), before);
}

}  // namespace
}  // namespace kestrel

// The two Save In dialogs through the scripted user on real folders: the sync with the main window
// when the window's exposure turns on (also with the main window on a second drive), navigation,
// Enter in the folder list, the hand-back texts, the name check and the drive fallback.
#include <gtest/gtest.h>

#include "fileops/frmSaveDirectory.h"
#include "fileops/frmSaveDirectoryExpand.h"
#include "fileops/save_in_hand_back.h"
#include "platform/services.h"
#include "tests/fileops/fileops_fixture.h"
#include "tests/support/fault_doubles.h"
#include "tests/support/program_services.h"

namespace kestrel {
namespace {

using namespace test;

// Checks how the two Save In dialogs follow the main window's folder and what they hand back
// through gSaveDirectory and gSaveFileName. Each test registers its actions with WhileShown and
// then calls Show(1), which runs them while the dialog is open and returns once it has closed.
// Checks inside the action see the live dialog; those after Show see the handed-back texts. Both
// globals outlive a dialog, so SetUp fills them with stale values that a successful save must
// overwrite.
class SaveIn : public ::testing::Test {
 protected:
  void SetUp() override {
    env.root.MakeFolder("work/disk1/inner");
    env.root.MakeFolder("work/out");
    env.root.MakeFile("home/notes.txt", "n");
    gSaveDirectory = "stale";
    gSaveFileName = "stale.txt";
  }
  ProgramServices env;
  frmMain main;
};

TEST_F(SaveIn, BothOpenOnTheMainWindowsFolderAndHandBackTheFolderNavigatedTo) {
  // Moved before the dialogs are shown, because they take their starting folder from here.
  main.Dir1.SetPath(env.workFolder + "/disk1");
  frmSaveDirectory compress(main);
  compress.SetCaption("Compress To");
  env.user.WhileShown("frmSaveDirectory", [&](platform::Form&) {
    EXPECT_EQ(compress.Dir1.Path(), env.workFolder + "/disk1");
    EXPECT_EQ(compress.Drive1.Drive(), main.Drive1.Drive());
    env.user.DoubleClickFolder(compress.Dir1, SubFolderIndex(compress.Dir1, "inner"));
    env.user.Click(compress.cmdSave);
  });
  // The action above runs within this call, so the folder can be checked right after it.
  compress.Show(1);
  // The handed-back folder ends in a separator, so a file name can be appended directly.
  EXPECT_EQ(gSaveDirectory, env.workFolder + "/disk1/inner/");
  EXPECT_FALSE(compress.IsLoaded());

  frmSaveDirectoryExpand expand(main);
  // The caller supplies the proposed name; the dialog merely selects it.
  expand.txtFileName.SetText("SETUP.EXE");
  env.user.WhileShown("frmSaveDirectoryExpand", [&](platform::Form&) {
    // This dialog too opens on disk1, since navigating in the first one left the main window's
    // list where it was. Index -1 would be disk1 itself.
    env.user.SelectFolderEntry(expand.Dir1, -2);  // the parent, work
    EXPECT_FALSE(env.user.PressKey(expand.Dir1, 13));  // opens it; Save is not pressed
    EXPECT_TRUE(expand.IsLoaded());
    EXPECT_EQ(expand.Dir1.Path(), env.workFolder);
    env.user.DoubleClickFolder(expand.Dir1, SubFolderIndex(expand.Dir1, "out"));
    env.user.Click(expand.cmdSave);
  });
  expand.Show(1);
  EXPECT_EQ(gSaveDirectory, env.workFolder + "/out/");
  EXPECT_EQ(gSaveFileName, "SETUP.EXE");
}

TEST_F(SaveIn, AnExposeReturnsTheListsToTheMainWindowsFolderAndSelectsTheName) {
  frmSaveDirectoryExpand expand(main);
  expand.txtFileName.SetText("SETUP.EXE");
  env.user.WhileShown("frmSaveDirectoryExpand", [&](platform::Form&) {
    EXPECT_EQ(expand.ActiveControl(), &expand.txtFileName);
    EXPECT_EQ(expand.txtFileName.SelStart(), 0);
    // SETUP.EXE has 5 + 1 + 3 = 9 characters, so the whole name is selected.
    EXPECT_EQ(expand.txtFileName.SelLength(), 9);
    env.user.DoubleClickFolder(expand.Dir1, SubFolderIndex(expand.Dir1, "disk1"));
    // Takes the focus away from the name box, so that its return after the expose can be seen.
    env.user.SelectFolderEntry(expand.Dir1, 0);
    EXPECT_EQ(expand.ActiveControl(), &expand.Dir1);
    env.user.Expose(expand);
    EXPECT_EQ(expand.Dir1.Path(), env.workFolder);
    EXPECT_EQ(expand.ActiveControl(), &expand.txtFileName);
    EXPECT_EQ(expand.txtFileName.SelLength(), 9);
    env.user.Click(expand.cmdSave);
  });
  expand.Show(1);
  // The save follows the expose, so it hands back work and not disk1, which had been opened
  // before.
  EXPECT_EQ(gSaveDirectory, env.workFolder + "/");
}

TEST_F(SaveIn, CancelAndTheCloseBoxHandBackNothing) {
  for (bool closeBox : {false, true}) {
    SCOPED_TRACE(closeBox ? "close box" : "Cancel");
    frmSaveDirectoryExpand expand(main);
    gSaveDirectory.clear();  // as every caller does
    gSaveFileName = "kept.txt";
    env.user.WhileShown("frmSaveDirectoryExpand", [&](platform::Form&) {
      // The typed text must stay in the dialog: gSaveFileName still reads kept.txt afterwards.
      expand.txtFileName.UserEdit("typed.txt");
      if (closeBox)
        env.user.CloseWindow(expand);
      else
        env.user.Click(expand.cmdCancel);
    });
    expand.Show(1);
    EXPECT_EQ(gSaveDirectory, "");
    EXPECT_EQ(gSaveFileName, "kept.txt");
    EXPECT_FALSE(expand.IsLoaded());
  }
}

TEST_F(SaveIn, AnEmptyNameIsRefusedWhileANameOfSpacesIsTaken) {
  frmSaveDirectoryExpand expand(main);
  gSaveDirectory.clear();
  env.user.WhileShown("frmSaveDirectoryExpand", [&](platform::Form&) {
    expand.txtFileName.UserEdit("");
    env.user.Click(expand.cmdSave);
    // The box appears during the click, so it can be counted at once; the dialog is still open
    // behind it.
    ASSERT_EQ(env.user.boxes.size(), 1u);
    EXPECT_EQ(env.user.boxes[0].prompt, "Please Enter A Filename");
    EXPECT_EQ(env.user.boxes[0].style, 64);
    EXPECT_EQ(env.user.boxes[0].title, "Kestrel");
    EXPECT_TRUE(expand.IsLoaded());
    EXPECT_EQ(expand.ActiveControl(), &expand.txtFileName);
    // The name is checked before anything is handed back, so a refusal leaves the folder empty,
    // which callers read as cancelled.
    EXPECT_EQ(gSaveDirectory, "");
    expand.txtFileName.UserEdit("  ");
    env.user.Click(expand.cmdSave);
  });
  expand.Show(1);
  EXPECT_EQ(gSaveDirectory, env.workFolder + "/");
  EXPECT_EQ(gSaveFileName, "  ");  // not trimmed
}

TEST_F(SaveIn, TheRootIsHandedBackWithOneSeparator) {
  frmSaveDirectory compress(main);
  env.user.WhileShown("frmSaveDirectory", [&](platform::Form&) {
    // The open folder and those above it are numbered from -1 upwards to the root. With /, a and
    // work in the chain its length is 3, and -3 is the root.
    env.user.SelectFolderEntry(compress.Dir1, static_cast<int16_t>(-compress.Dir1.ChainLength()));
    env.user.PressKey(compress.Dir1, 13);
    env.user.Click(compress.cmdSave);
  });
  compress.Show(1);
  // The root already ends in a separator, so adding another would give //.
  EXPECT_EQ(gSaveDirectory, "/");
}

// A second drive that can be read: the home folder's own mount, from a mount table of the real
// drives service.
class SaveInOnSecondDrive : public SaveIn {
 protected:
  SaveInOnSecondDrive() : drives(env.root.MakeFile("mountinfo", TwoDrivesMountTable(env.home))) {
    platform::Svc().drives = &drives;
    env.root.MakeFolder("home/disk2/inner");
  }
  platform::LinuxDrives drives;
};

TEST_F(SaveInOnSecondDrive, BothOpenOnTheMainWindowsFolderOfThatDriveNotOnItsTop) {
  frmMain owner;  // made after the drives, so its drive list holds the second drive
  ASSERT_EQ(owner.Drive1.ListCount(), 2);
  env.user.PickDrive(owner.Drive1, env.home);
  env.user.DoubleClickFolder(owner.Dir1, SubFolderIndex(owner.Dir1, "disk2"));
  env.user.DoubleClickFolder(owner.Dir1, SubFolderIndex(owner.Dir1, "inner"));
  ASSERT_EQ(owner.Dir1.Path(), env.home + "/disk2/inner");

  // Each dialog opens there and hands it back.
  auto opensThere = [&](auto& dialog) {
    env.user.WhileShown(dialog.Name(), [&](platform::Form&) {
      EXPECT_EQ(dialog.Drive1.Drive().root, env.home);
      EXPECT_EQ(dialog.Dir1.Path(), env.home + "/disk2/inner");
      env.user.Click(dialog.cmdSave);
    });
    dialog.Show(1);
    EXPECT_EQ(gSaveDirectory, env.home + "/disk2/inner/");
  };
  frmSaveDirectory compress(owner);
  opensThere(compress);
  frmSaveDirectoryExpand expand(owner);
  expand.txtFileName.SetText("SETUP.EXE");
  opensThere(expand);
  EXPECT_TRUE(env.user.boxes.empty());
}

class SaveInUnreadyDrive : public SaveIn {
 protected:
  // The base class has built its environment and main window by now, so the doubles can wrap the
  // real services, but that window was made without them.
  SaveInUnreadyDrive() : drives(env.drives, "/kestrel-unready"), files(env.files, "/kestrel-unready") {
    platform::Svc().drives = &drives;
    platform::Svc().files = &files;
  }
  DrivesWithUnreadyDrive drives;
  FilesWithUnreadyDrive files;
};

TEST_F(SaveInUnreadyDrive, AnUnreadyDriveShowsItsErrorThenTheListsGoHomeOnceAndNothingLoops) {
  frmMain owner;  // made after the doubles, so its drive list holds the unready drive
  frmSaveDirectory compress(owner);
  env.user.WhileShown("frmSaveDirectory", [&](platform::Form&) {
    env.user.PickDrive(compress.Drive1, "/kestrel-unready");
    // A single box: going back to the home folder must not raise the error again.
    ASSERT_EQ(env.user.boxes.size(), 1u);
    EXPECT_EQ(env.user.boxes[0].prompt, "Error 68:  Device unavailable.");
    EXPECT_EQ(env.user.boxes[0].style, 48);
    EXPECT_EQ(env.user.boxes[0].title, "Kestrel");
    EXPECT_EQ(compress.Dir1.Path(), env.home);
    EXPECT_EQ(compress.ActiveControl(), &compress.Dir1);

    // With every drive unready the fallback fails too: the lists stay, after a bounded few boxes.
    const std::string before = compress.Dir1.Path();
    env.user.boxes.clear();
    // Now the drive picked and the one fallen back to both fail.
    drives.allUnready = true;
    env.user.PickDrive(compress.Drive1, "/kestrel-unready");
    // At least two boxes, one for the pick and one for the fallback; the upper limit shows that
    // the fallback does not set itself off again and again.
    EXPECT_GE(env.user.boxes.size(), 2u);
    EXPECT_LE(env.user.boxes.size(), 3u);
    EXPECT_EQ(compress.Dir1.Path(), before);
    // The drives are made ready again before the dialog is closed.
    drives.allUnready = false;
    env.user.Click(compress.cmdCancel);
  });
  compress.Show(1);
  EXPECT_EQ(owner.Dir1.Path(), env.workFolder);  // the main window's lists are not touched
  // The errors were handled in the dialog itself, so nothing reached the log.
  EXPECT_EQ(env.ErrorLog(), "");
}

}  // namespace
}  // namespace kestrel

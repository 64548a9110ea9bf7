// Opening a file or folder named from outside the window: at start, from a later copy, by a drop.
#include <gtest/gtest.h>

#include "platform/services.h"
#include "shell/frmMain.h"
#include "tests/support/program_services.h"

namespace kestrel {
namespace {

using test::ProgramServices;

std::string SelectedName(const frmMain& form) {
  return form.File1.ListIndex() < 0 ? "<none>" : form.File1.List(form.File1.ListIndex());
}

TEST(OpenPath, SecondCopyHandsThePathOverInPlaceOfTheEnterKey) {
  ProgramServices env;
  env.instance.prevInstance = true;
  platform::Svc().app.StartPath = "/media/disk1/SETUP.EX_";
  frmMain form;
  form.Show();
  EXPECT_EQ(env.instance.calls,
            (std::vector<std::string>{"PrevInstance", "AppActivate:Kestrel", "SendOpen:/media/disk1/SETUP.EX_"}));
  EXPECT_TRUE(env.user.ended);
}

TEST(OpenPath, FirstCopyOpensTheFileOrFolderItWasStartedWith) {
  struct Case {
    const char* start;   // below the test's folder; a folder's ends in "/"
    const char* folder;  // the lists' folder, below the test's folder
    const char* selected;
  };
  const Case cases[] = {
      {"disk/setup/SETUP.EX_", "disk/setup", "SETUP.EX_"},
      {"disk/setup/", "disk/setup", "<none>"},
      {"disk/", "disk", "<none>"},
      {"work/here.txt", "work", "here.txt"},
      {"disk/setup/.hidden_", "disk/setup", "<none>"},  // not listed: the folder opens all the same
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.start);
    ProgramServices env;
    env.root.MakeFile("disk/setup/SETUP.EX_", "SZDD");
    env.root.MakeFile("disk/setup/README.TXT", "text");
    env.root.MakeFile("disk/setup/.hidden_", "");
    env.root.MakeFile("work/before.txt", "");
    env.root.MakeFile("work/here.txt", "");
    platform::Svc().app.StartPath = env.root / c.start;
    frmMain form;
    form.Show();
    env.user.RunPosted();
    EXPECT_EQ(form.Dir1.Path(), env.root / c.folder);
    EXPECT_EQ(form.File1.Path(), env.root / c.folder);
    EXPECT_EQ(SelectedName(form), c.selected);
    EXPECT_TRUE(form.File1.HasFocus());
    EXPECT_TRUE(env.user.boxes.empty());
    EXPECT_EQ(env.instance.calls, (std::vector<std::string>{"PrevInstance", "SetOpenHandler"}));
  }
}

TEST(OpenPath, FileOnAnotherDriveMovesTheDriveListThere) {
  ProgramServices env;
  // The home folder is a drive of its own here, as a separate home partition is.
  const std::string table =
      env.root.MakeFile("mountinfo", "22 1 8:1 / / rw,relatime shared:1 - ext4 /dev/sda1 rw\n40 22 8:17 / " + env.home +
                                         " rw,relatime shared:2 - ext4 /dev/sdb1 rw\n");
  platform::LinuxDrives drives(table);
  platform::Svc().drives = &drives;
  env.root.MakeFile("home/cd/SETUP.EX_", "");
  frmMain form;
  form.Show();
  ASSERT_EQ(form.Drive1.ListCount(), 2);
  EXPECT_EQ(form.Drive1.Drive().root, "/");
  form.OpenPath(env.home + "/cd/SETUP.EX_");
  EXPECT_EQ(form.Drive1.Drive().root, env.home);
  EXPECT_EQ(form.Dir1.Path(), env.home + "/cd");
  EXPECT_EQ(SelectedName(form), "SETUP.EX_");
  EXPECT_TRUE(env.user.boxes.empty());
}

TEST(OpenPath, LaterCopysPathOpensInTheRunningWindowUntilItCloses) {
  ProgramServices env;
  env.root.MakeFile("disk/a.txt", "");
  frmMain form;
  form.Show();
  ASSERT_TRUE(env.instance.openHandler);
  env.instance.openHandler(env.root / "disk/a.txt");
  EXPECT_EQ(form.File1.Path(), env.root / "disk");
  EXPECT_EQ(SelectedName(form), "a.txt");
  // A file new in the folder already shown is listed, and selected.
  env.root.MakeFile("disk/new.txt", "");
  env.instance.openHandler(env.root / "disk/new.txt");
  EXPECT_EQ(SelectedName(form), "new.txt");
  env.user.CloseWindow(form);
  EXPECT_EQ(env.instance.calls.back(), "SetOpenHandler:null");
}

TEST(OpenPath, DroppedFileOpensItsFolderAndSelectsIt) {
  ProgramServices env;
  env.root.MakeFile("disk/b/B.DL_", "");
  frmMain form;
  form.Show();
  form.UserDrop(env.root / "disk/b/B.DL_");
  EXPECT_EQ(form.Dir1.Path(), env.root / "disk/b");
  EXPECT_EQ(SelectedName(form), "B.DL_");
}

TEST(OpenPath, FolderThatIsGoneLeavesTheListsWhereTheyWereAfterTheErrorBox) {
  ProgramServices env;
  env.root.MakeFile("work/old.txt", "");
  frmMain form;
  form.Show();
  env.user.SelectFile(form.File1, "old.txt");
  env.user.Answer(platform::mb::Cancel);
  // Named by a later copy, then removed before it arrived.
  form.OpenPath(env.root / "gone/old.txt");
  ASSERT_EQ(env.user.boxes.size(), 1u);
  EXPECT_EQ(env.user.boxes[0].title, "System Error!");
  EXPECT_EQ(form.File1.Path(), env.workFolder);
  EXPECT_EQ(SelectedName(form), "old.txt");  // the same name in the folder still shown: untouched
  EXPECT_NE(env.ErrorLog().find("frmMainOpenPath - "), std::string::npos);
}

}  // namespace
}  // namespace kestrel

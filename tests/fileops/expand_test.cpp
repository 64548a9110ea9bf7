// Expand through the scripted user on real files: the dialog with the proposed name, the expanded
// file equal to the original, the hourglass, the status line and the refreshed file list; Cancel
// and the close box; failures that leave nothing behind; a plain file; the source as destination.
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <functional>
#include <optional>

#include "fileops/frmSaveDirectoryExpand.h"
#include "fileops/propose_expanded_name.h"
#include "tests/fileops/fileops_fixture.h"
#include "tests/kwaj/kwaj_test_support.h"
#include "tests/lz/lz_test_support.h"
#include "tests/support/program_services.h"

namespace kestrel {
namespace {

using namespace test;

// Runs Expand from file selection to result on real files, with a scripted user in place of a
// person. ExpandFile registers what to do in the dialog, selects the file and calls the
// dispatcher, which shows the dialog and runs that action before it returns. The tests then
// compare file contents, folder listings, the status line and the recorded pointer changes and
// message boxes. Files written after SetUp need File1.Refresh() before they can be selected.
class Expand : public ::testing::Test {
 protected:
  void SetUp() override {
    original = TextBytes(300000) + RandomBytes(5000, 3);
    // The files are written before the form is made, so its first listing already holds them.
    WriteBytes(env.workFolder + "/SETUP.EX_", Encoded(original, 'E'));
    WriteBytes(env.workFolder + "/plain.txt", "not compressed\n");
    env.root.MakeFolder("work/out");
    form = std::make_unique<frmMain>();
  }
  // Selects name, runs Expand and acts in its dialog.
  void ExpandFile(const std::string& name, std::function<void(frmSaveDirectoryExpand&)> act) {
    // Registered before Dispatch, because the dialog opens and closes within that call.
    env.user.WhileShown("frmSaveDirectoryExpand", [&](platform::Form& f) {
      auto& dialog = static_cast<frmSaveDirectoryExpand&>(f);
      dialogCaption = dialog.Caption();
      // Copied before act, which may edit the name, and kept in a member because the dialog is
      // gone when the test checks it.
      proposed = dialog.txtFileName.Text();
      act(dialog);
    });
    env.user.SelectFile(form->File1, name);
    Dispatch(*form, 1);
  }
  void SaveInto(frmSaveDirectoryExpand& dialog, const std::string& subfolder) {
    // An empty subfolder means no navigation: the dialog saves into the folder it opened on, the
    // main window's.
    if (!subfolder.empty()) env.user.DoubleClickFolder(dialog.Dir1, SubFolderIndex(dialog.Dir1, subfolder));
    env.user.Click(dialog.cmdSave);
  }

  ProgramServices env;
  std::unique_ptr<frmMain> form;
  std::string original, dialogCaption, proposed;
};

TEST_F(Expand, IntoAnotherFolderUnderTheProposedName) {
  ExpandFile("SETUP.EX_", [&](frmSaveDirectoryExpand& d) { SaveInto(d, "out"); });
  EXPECT_EQ(dialogCaption, "Expand To");
  EXPECT_EQ(proposed, ProposeExpandedName("SETUP.EX_"));
  EXPECT_EQ(ReadWholeFile(env.workFolder + "/out/" + proposed), original);
  EXPECT_EQ(Listing(env.workFolder + "/out"), (std::vector<std::string>{proposed}));  // no temporary left
  EXPECT_EQ(form->lblStatus.Caption(), "Expansion Completed");
  // Two changes and no more: 11 at the start and 0 at the end. A missing reset would leave 11
  // alone in the list.
  EXPECT_EQ(env.user.pointerChanges, (std::vector<int>{11, 0}));
  // The destination is kept with its closing separator.
  EXPECT_EQ(form->txtLongPathName.Text(), env.workFolder + "/out/");
  EXPECT_TRUE(env.user.boxes.empty());
}

TEST_F(Expand, IntoTheShownFolderTheListShowsTheNewFileAndAnExistingOneIsReplacedWithoutAQuestion) {
  WriteBytes(env.workFolder + "/Setup.exe", "old");
  form->File1.Refresh();
  ExpandFile("SETUP.EX_", [&](frmSaveDirectoryExpand& d) {
    // The proposal would be SETUP.EXE, which on a file system that tells case apart is another
    // file than Setup.exe, so the existing name is typed.
    d.txtFileName.UserEdit("Setup.exe");
    SaveInto(d, "");
  });
  EXPECT_EQ(ReadWholeFile(env.workFolder + "/Setup.exe"), original);
  EXPECT_EQ(form->lblStatus.Caption(), "Expansion Completed");
  EXPECT_TRUE(env.user.boxes.empty());

  ExpandFile("SETUP.EX_", [&](frmSaveDirectoryExpand& d) {
    d.txtFileName.UserEdit("NEW.EXE");
    SaveInto(d, "");
  });
  // The file list sorts without regard to case, so plain.txt stands between NEW.EXE and SETUP.EX_;
  // in byte order it would come last.
  EXPECT_EQ(FileNames(form->File1), (std::vector<std::string>{"NEW.EXE", "plain.txt", "SETUP.EX_", "Setup.exe"}));
  // NEW.EXE went in ahead of the selected file and moved it from index 1 to 2, so the selection
  // has to follow the name and not the number.
  EXPECT_EQ(form->File1.List(form->File1.ListIndex()), "SETUP.EX_");  // the selection stays
}

// An empty file expanded is a good expansion of 0 bytes, not a failure.
TEST_F(Expand, AnEmptyCompressedFileExpandsToAnEmptyFile) {
  WriteBytes(env.workFolder + "/EMPTY.TX_", Encoded("", 'T'));
  form->File1.Refresh();
  ExpandFile("EMPTY.TX_", [&](frmSaveDirectoryExpand& d) { SaveInto(d, "out"); });
  EXPECT_EQ(form->lblStatus.Caption(), "Expansion Completed");
  ASSERT_TRUE(PathExists(env.workFolder + "/out/EMPTY.TXT"));
  EXPECT_EQ(ReadWholeFile(env.workFolder + "/out/EMPTY.TXT"), "");
}

// An existing destination is the same file afterwards: its other name sees the new content.
TEST_F(Expand, AnExistingDestinationStaysTheSameFile) {
  WriteBytes(env.workFolder + "/out/SETUP.EXE", "old");
  ASSERT_EQ(link((env.workFolder + "/out/SETUP.EXE").c_str(), (env.workFolder + "/out/other name").c_str()), 0);
  struct stat before {
  }, after{};
  ASSERT_EQ(stat((env.workFolder + "/out/SETUP.EXE").c_str(), &before), 0);
  ExpandFile("SETUP.EX_", [&](frmSaveDirectoryExpand& d) { SaveInto(d, "out"); });
  EXPECT_EQ(form->lblStatus.Caption(), "Expansion Completed");
  ASSERT_EQ(stat((env.workFolder + "/out/SETUP.EXE").c_str(), &after), 0);
  EXPECT_EQ(after.st_ino, before.st_ino);
  EXPECT_EQ(ReadWholeFile(env.workFolder + "/out/other name"), original);
  EXPECT_EQ(Listing(env.workFolder + "/out"), (std::vector<std::string>{"SETUP.EXE", "other name"}));
}

TEST_F(Expand, CancelAndTheCloseBoxWriteNothingAndLeaveTheStatusLineEmpty) {
  for (bool closeBox : {false, true}) {
    SCOPED_TRACE(closeBox ? "close box" : "Cancel");
    // An old result is put there so that the empty caption below proves it was cleared.
    form->lblStatus.SetCaption("Expansion Completed");
    ExpandFile("SETUP.EX_", [&](frmSaveDirectoryExpand& d) {
      if (closeBox)
        env.user.CloseWindow(d);
      else
        env.user.Click(d.cmdCancel);
    });
    EXPECT_EQ(form->lblStatus.Caption(), "");
    EXPECT_EQ(Listing(env.workFolder), (std::vector<std::string>{"SETUP.EX_", "out", "plain.txt"}));
    // The list is not emptied between the two rounds, so this covers both: the pointer does not
    // change unless an expansion starts.
    EXPECT_TRUE(env.user.pointerChanges.empty());
    // The destination field is filled after a folder is handed back, and neither way out hands one
    // back.
    EXPECT_EQ(form->txtLongPathName.Text(), "");
  }
}

TEST_F(Expand, ADamagedSourceFailsAndLeavesNothingBehindAndAnExistingDestinationUntouched) {
  for (const char* bad : {"cut-inside-match.tx_", "header-cut-short.tx_", "mode-not-A.tx_"}) {
    SCOPED_TRACE(bad);
    WriteBytes(env.workFolder + "/bad.tx_", ReadWholeFile(std::string(LZ_BAD_FILES_DIR) + "/" + bad));
    WriteBytes(env.workFolder + "/out/kept.txt", "kept");
    form->File1.Refresh();
    for (const char* name : {"new.txt", "kept.txt"}) {
      ExpandFile("bad.tx_", [&](frmSaveDirectoryExpand& d) {
        d.txtFileName.UserEdit(name);
        SaveInto(d, "out");
      });
      EXPECT_EQ(form->lblStatus.Caption(), "Expansion Failed");
      EXPECT_EQ(Listing(env.workFolder + "/out"), (std::vector<std::string>{"kept.txt"}));
      EXPECT_EQ(ReadWholeFile(env.workFolder + "/out/kept.txt"), "kept");
    }
  }
  EXPECT_TRUE(env.user.boxes.empty());  // a failed copy is told in the status line only
  ASSERT_FALSE(env.user.pointerChanges.empty());
  EXPECT_EQ(env.user.pointerChanges.back(), 0);
}

TEST_F(Expand, AnUnwritableDestinationFails) {
  // An ordinary user is kept out by the folder's mode; root only by a read-only mount.
  const std::string out = env.workFolder + "/out";
  // Declared outside the branch so that the mount lasts until the test ends and not just to the
  // closing brace.
  std::optional<ScopedMount> readOnly;
  if (geteuid() == 0) {
    readOnly.emplace(ScopedMount::ReadOnly(out));
    if (!readOnly->error().empty()) GTEST_SKIP() << "no read-only bind mount here: " << readOnly->error();
  } else {
    // Mode 0555 lets the folder be listed and entered, but no file can be created in it.
    ASSERT_EQ(chmod(out.c_str(), 0555), 0);
  }
  ExpandFile("SETUP.EX_", [&](frmSaveDirectoryExpand& d) { SaveInto(d, "out"); });
  EXPECT_EQ(form->lblStatus.Caption(), "Expansion Failed");
  EXPECT_TRUE(Listing(out).empty());
  EXPECT_EQ(env.user.pointerChanges, (std::vector<int>{11, 0}));
  chmod(out.c_str(), 0755);
}

TEST_F(Expand, ASourceThatVanishedAfterItWasListedFailsWithoutAnEmptyFile) {
  ExpandFile("SETUP.EX_", [&](frmSaveDirectoryExpand& d) {
    // Removed while the dialog is open: the file was already selected, but the expansion has not
    // begun.
    std::remove((env.workFolder + "/SETUP.EX_").c_str());
    SaveInto(d, "out");
  });
  EXPECT_EQ(form->lblStatus.Caption(), "Expansion Failed");
  EXPECT_TRUE(Listing(env.workFolder + "/out").empty());
}

TEST_F(Expand, AFileThatIsNotCompressedIsCopiedUnchanged) {
  ExpandFile("plain.txt", [&](frmSaveDirectoryExpand& d) {
    // The proposal for plain.txt would be plain.tx$, so another name is typed.
    d.txtFileName.UserEdit("copy.txt");
    SaveInto(d, "out");
  });
  EXPECT_EQ(form->lblStatus.Caption(), "Expansion Completed");
  EXPECT_EQ(ReadWholeFile(env.workFolder + "/out/copy.txt"), "not compressed\n");
}

// A name that matches no known ending, saved into its own folder, names the source itself: the
// expansion goes through a temporary file, so the source is read whole before it is replaced, and
// a failed expansion leaves it as it was.
TEST_F(Expand, TheSourceAsItsOwnDestinationIsReplacedOnlyByAWholeExpansion) {
  WriteBytes(env.workFolder + "/DATA.BI$", Encoded(original));
  form->File1.Refresh();
  ExpandFile("DATA.BI$", [&](frmSaveDirectoryExpand& d) {
    d.txtFileName.UserEdit("DATA.BI$");
    SaveInto(d, "");
  });
  EXPECT_EQ(form->lblStatus.Caption(), "Expansion Completed");
  // Had the source been opened for writing before it was read to the end, its data would be lost
  // and this would differ.
  EXPECT_EQ(ReadWholeFile(env.workFolder + "/DATA.BI$"), original);

  const std::string damaged = ReadWholeFile(std::string(LZ_BAD_FILES_DIR) + "/cut-inside-match.tx_");
  WriteBytes(env.workFolder + "/DAMAGED.BI$", damaged);
  form->File1.Refresh();
  ExpandFile("DAMAGED.BI$", [&](frmSaveDirectoryExpand& d) {
    d.txtFileName.UserEdit("DAMAGED.BI$");
    SaveInto(d, "");
  });
  EXPECT_EQ(form->lblStatus.Caption(), "Expansion Failed");
  // The comparison is with the damaged bytes themselves: a failed expansion must not even shorten
  // its source.
  EXPECT_EQ(ReadWholeFile(env.workFolder + "/DAMAGED.BI$"), damaged);
  // Names are in byte order here, capitals first. DATA.BI$ remains from the first half, and no
  // temporary file has been added.
  EXPECT_EQ(Listing(env.workFolder), (std::vector<std::string>{"DAMAGED.BI$", "DATA.BI$", "SETUP.EX_", "out", "plain.txt"}));
}

TEST_F(Expand, WithNoCurrentEntryNoDialogIsShown) {
  form->lblStatus.SetCaption("Expansion Failed");
  // Nothing has been selected in the new form, so the dispatcher stops after clearing the status
  // line.
  Dispatch(*form, 1);
  EXPECT_EQ(form->lblStatus.Caption(), "");
  for (const std::string& e : env.user.events) EXPECT_FALSE(e.starts_with("show-modal:")) << e;
}

// KWAJ and SZ files expand through the same steps. A KWAJ header's stored name is proposed in
// place of the table's; a stored name that could leave the folder, or none, gives the table's.
TEST_F(Expand, KwajAndSzFilesProposeTheStoredNameOrTheTablesAndExpand) {
  using kwaj::testing::AsBytes;
  using kwaj::testing::AsString;
  kwaj::testing::HeaderFields named;
  named.name = "INSTALL";
  named.extension = "EXE";
  kwaj::testing::HeaderFields escaping;
  escaping.name = "../../x";
  struct Case {
    std::string file, content, proposed;
  };
  const Case cases[] = {
      {"SETUP1.EX_", AsString(kwaj::testing::MakeFile(3, AsBytes(original), named)), "INSTALL.EXE"},
      {"SETUP2.EX_", AsString(kwaj::testing::MakeFile(4, AsBytes(original))), "SETUP2.EXE"},
      {"SETUP3.EX_", AsString(kwaj::testing::MakeFile(2, AsBytes(original), escaping)), "SETUP3.EXE"},
      {"OLDHELP.HL_", AsString(kwaj::testing::MakeSzFile(AsBytes(original), static_cast<uint32_t>(original.size()))),
       "OLDHELP.HLP"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    WriteBytes(env.workFolder + "/" + c.file, c.content);
    form->File1.Refresh();
    ExpandFile(c.file, [&](frmSaveDirectoryExpand& d) { SaveInto(d, "out"); });
    EXPECT_EQ(proposed, c.proposed);
    EXPECT_TRUE(ReadWholeFile(env.workFolder + "/out/" + c.proposed) == original);
    EXPECT_EQ(form->lblStatus.Caption(), "Expansion Completed");
  }
  EXPECT_EQ(Listing(env.workFolder + "/out"),
            (std::vector<std::string>{"INSTALL.EXE", "OLDHELP.HLP", "SETUP2.EXE", "SETUP3.EXE"}));

  // A damaged KWAJ file: "Expansion Failed" and nothing written.
  std::string cut = cases[0].content;
  cut.resize(cut.size() / 2);
  WriteBytes(env.workFolder + "/CUT.EX_", cut);
  form->File1.Refresh();
  ExpandFile("CUT.EX_", [&](frmSaveDirectoryExpand& d) { SaveInto(d, "out"); });
  EXPECT_EQ(proposed, "INSTALL.EXE");
  EXPECT_EQ(form->lblStatus.Caption(), "Expansion Failed");
  EXPECT_TRUE(ReadWholeFile(env.workFolder + "/out/INSTALL.EXE") == original);
  EXPECT_TRUE(env.user.boxes.empty());
}

}  // namespace
}  // namespace kestrel

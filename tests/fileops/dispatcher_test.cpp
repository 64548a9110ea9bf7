// The dispatcher and the path resolution it shares between Compress and Expand: which Index values
// select an operation, the selection check, and the seven working fields under the 8.3 examples,
// under Linux paths with spaces and quotes, and at the root.
#include <gtest/gtest.h>

#include <map>

#include "fileops/save_in_hand_back.h"
#include "fileops/frmSaveDirectoryExpand.h"
#include "errors/ErrorFrame.h"
#include "platform/linux/linux_short_paths.h"
#include "platform/run_time_error.h"
#include "platform/window_toolkit.h"
#include "tests/fileops/fileops_fixture.h"
#include "tests/support/program_services.h"

namespace kestrel {
namespace {

using namespace test;
using platform::EscapedShortForm;

// A platform with 8.3 names: the short forms come from a table (any other path has none), and names
// ignore case, so they are upper-cased.
class EightDotThree : public platform::ShortPaths {
 public:
  std::map<std::string, std::string> forms;
  std::string ShortPathName(const std::string& path) override {
    auto it = forms.find(path);
    return it == forms.end() ? std::string() : it->second;
  }
};
class CaseBlindFiles : public platform::LinuxFiles {
 public:
  using LinuxFiles::LinuxFiles;
  bool NamesIgnoreCase() override { return true; }
};

class Dispatcher : public ::testing::Test {
 protected:
  void SetUp() override {
    env.root.MakeFile("work/SETUP.EX_", "s");
    env.root.MakeFile("work/My Documents/Quarterly Report.doc", "q");
    env.root.MakeFolder("work/My Documents/Archive");
  }
  // Runs Expand on the selected file; the dialog saves into its subfolder saveInto (or cancels
  // when it is empty).
  void ExpandSavingInto(frmMain& form, const std::string& saveInto) {
    env.user.WhileShown("frmSaveDirectoryExpand", [&](platform::Form& f) {
      auto& dialog = static_cast<frmSaveDirectoryExpand&>(f);
      if (saveInto.empty()) return env.user.Click(dialog.cmdCancel);
      env.user.DoubleClickFolder(dialog.Dir1, SubFolderIndex(dialog.Dir1, saveInto));
      env.user.Click(dialog.cmdSave);
    });
    Dispatch(form, 1);
  }
  int ModalShows() const { return static_cast<int>(std::count_if(env.user.events.begin(), env.user.events.end(),
                                                                  [](const std::string& e) { return e.starts_with("show-modal:"); })); }
  ProgramServices env;
};

TEST_F(Dispatcher, IndexValuesOfNoOperationOnlyClearTheStatusLine) {
  frmMain form;
  env.user.SelectFile(form.File1, "SETUP.EX_");
  form.txtDOSPath.SetText("previous");
  form.lstDOSName.AddItem("PREVIOUS");
  const WorkingFields before = FieldsOf(form);
  for (int16_t index : {2, 3, 6, -1, 8, -32768, 32767}) {
    SCOPED_TRACE(index);
    form.lblStatus.SetCaption("Expansion Completed");
    Dispatch(form, index);
    EXPECT_EQ(form.lblStatus.Caption(), "");
    EXPECT_EQ(FieldsOf(form), before);
  }
  EXPECT_EQ(ModalShows(), 0);
  EXPECT_TRUE(env.user.boxes.empty());
}

TEST_F(Dispatcher, WithoutACurrentEntryExpandEndsAndTheFieldsKeepThePreviousRun) {
  frmMain form;
  env.user.SelectFile(form.File1, "SETUP.EX_");
  ExpandSavingInto(form, "");  // cancelled: the source fields are filled all the same
  const WorkingFields previous = FieldsOf(form);
  EXPECT_EQ(previous.lstLongName, (std::vector<std::string>{"SETUP.EX_"}));
  form.File1.SetListIndex(-1);
  form.lblStatus.SetCaption("Expansion Failed");
  Dispatch(form, 1);
  EXPECT_EQ(form.lblStatus.Caption(), "");
  EXPECT_EQ(FieldsOf(form), previous);
  EXPECT_EQ(ModalShows(), 1);  // only the first run's
}

TEST_F(Dispatcher, EightDotThreeShortFormsFillTheFieldsUpperCasedWithOneSeparator) {
  struct Case {
    const char* what;
    std::string folderForm, fileForm, destinationForm;  // what the service gives, "" for none
    WorkingFields want;                                  // less the long paths, filled in below
  };
  const Case cases[] = {
      {"the documented example", "C:/MYDOCU~1", "C:/MYDOCU~1/QUARTE~1.DOC", "D:/ARCHIVE/",
       {"C:/MYDOCU~1/", "", "", "D:/ARCHIVE/", {}, {"Quarterly Report.doc"}, {"QUARTE~1.DOC"}}},
      {"forms in lower case, a destination without its separator", "c:/windows", "c:/windows/quarte~1.doc",
       "d:/archive", {"C:/WINDOWS/", "", "", "D:/ARCHIVE/", {}, {"Quarterly Report.doc"}, {"QUARTE~1.DOC"}}},
      {"no short forms at all", "", "", "", {"/", "", "", "/", {}, {"Quarterly Report.doc"}, {""}}},
      {"no folder form", "", "C:/MYDOCU~1/QUARTE~1.DOC", "D:/ARCHIVE/",
       {"/", "", "", "D:/ARCHIVE/", {}, {"Quarterly Report.doc"}, {":/MYDOCU~1/QUARTE~1.DOC"}}},
  };
  EightDotThree shortPaths;
  CaseBlindFiles files(env.programFolder);
  platform::Svc().shortPaths = &shortPaths;
  platform::Svc().files = &files;
  const std::string folder = env.workFolder + "/My Documents";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    shortPaths.forms = {{folder, c.folderForm},
                        {folder + "/Quarterly Report.doc", c.fileForm},
                        {folder + "/Archive/", c.destinationForm}};
    frmMain form;
    form.Dir1.SetPath(folder);
    env.user.SelectFile(form.File1, "Quarterly Report.doc");
    ExpandSavingInto(form, "Archive");
    WorkingFields want = c.want;
    want.txtPATH = folder + "/";
    want.txtLongPathName = folder + "/Archive/";
    want.lstToCompress = {folder + "/Quarterly Report.doc"};
    EXPECT_EQ(FieldsOf(form), want);
    EXPECT_EQ(form.lblStatus.Caption(), "Expansion Completed");  // a plain file is copied
  }
}

TEST_F(Dispatcher, LinuxPathsWithSpacesAndQuotesKeepTheirCaseAndStayOneWord) {
  const std::string folder = env.root.MakeFolder("work/My Files");
  env.root.MakeFile("work/My Files/Report \"Q1\".doc", "r");
  env.root.MakeFolder("work/My Files/out dir");
  frmMain form;
  form.Dir1.SetPath(folder);
  env.user.SelectFile(form.File1, "Report \"Q1\".doc");
  ExpandSavingInto(form, "out dir");
  const std::string shortFolder = EscapedShortForm(env.workFolder) + "/My\\ Files/";
  const WorkingFields want{shortFolder,
                           folder + "/",
                           folder + "/out dir/",
                           shortFolder + "out\\ dir/",
                           {folder + "/Report \"Q1\".doc"},
                           {"Report \"Q1\".doc"},
                           {"Report\\ \\\"Q1\\\".doc"}};
  EXPECT_EQ(FieldsOf(form), want);
}

// The real files, plus one file listed in the root folder, which a test cannot write to.
class FilesWithOneInTheRoot : public platform::LinuxFiles {
 public:
  using LinuxFiles::LinuxFiles;
  std::vector<std::string> FileNames(const std::string& folder) override {
    if (folder == "/") return {"SETUP.EX_"};
    return LinuxFiles::FileNames(folder);
  }
};

TEST_F(Dispatcher, TheRootFolderNeverDoublesTheSeparator) {
  FilesWithOneInTheRoot files(env.programFolder);
  platform::Svc().files = &files;
  frmMain form;
  form.Dir1.SetPath("/");
  env.user.SelectFile(form.File1, "SETUP.EX_");
  ExpandSavingInto(form, "");
  const WorkingFields want{"/", "/", "", "", {"/SETUP.EX_"}, {"SETUP.EX_"}, {"SETUP.EX_"}};
  EXPECT_EQ(FieldsOf(form), want);

  // The destination resolution of a root folder handed back by a dialog.
  gSaveDirectory = "/";
  ErrorFrame frame("frmMainmPopUp2_Click");
  std::string D;
  ASSERT_TRUE(form.ResolveDestination(frame, D));
  EXPECT_EQ(D, "/");
  EXPECT_EQ(form.txtLongPathName.Text(), "/");
  EXPECT_EQ(form.txtShortPathName.Text(), "/");
  EXPECT_EQ(gSaveDirectory, "");
}

// A short-path service that fails its first calls, as a missing system library would.
class FailingShortPaths : public platform::LinuxShortPaths {
 public:
  int failures = 0;
  std::string ShortPathName(const std::string& path) override {
    if (failures > 0) {
      --failures;
      throw platform::RunTimeError(platform::err::InvalidProcedureCall);
    }
    return LinuxShortPaths::ShortPathName(path);
  }
};

TEST_F(Dispatcher, AFailingStepIsRetriedOrPassedOverUnderTheDispatchersFrame) {
  FailingShortPaths shortPaths;
  platform::Svc().shortPaths = &shortPaths;
  struct Case {
    int answer;
    std::string dosPath, dosName;
  };
  const std::string fileForm = EscapedShortForm(env.workFolder) + "/SETUP.EX_";
  // Passed over, the folder has no short form: the file's loses only its first character.
  for (const Case& c : {Case{platform::mb::Retry, EscapedShortForm(env.workFolder) + "/", "SETUP.EX_"},
                        Case{platform::mb::Cancel, "/", fileForm.substr(1)}}) {
    SCOPED_TRACE(c.answer);
    frmMain form;
    env.user.boxes.clear();
    shortPaths.failures = 1;  // the folder's short form
    env.user.Answer(c.answer);
    env.user.SelectFile(form.File1, "SETUP.EX_");
    ExpandSavingInto(form, "");
    ASSERT_EQ(env.user.boxes.size(), 1u);
    EXPECT_EQ(env.user.boxes[0].title, "System Error!");
    EXPECT_EQ(form.txtDOSPath.Text(), c.dosPath);
    EXPECT_EQ(Items(form.lstDOSName), (std::vector<std::string>{c.dosName}));  // the next steps ran
  }
  EXPECT_NE(env.ErrorLog().find("frmMainmPopUp2_Click - Invalid procedure call or argument (5)"), std::string::npos);
}

}  // namespace
}  // namespace kestrel

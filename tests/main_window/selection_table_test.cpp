// What the main window's lists select, by every route a user takes, on the real widgets offscreen
// with real mouse clicks and key presses: the program's selection (ListIndex) is always the
// highlighted row, or none when no row is highlighted. Also the focus mark, and the lists agreeing
// after a folder that cannot be opened.
#include <gtest/gtest.h>
#include <unistd.h>

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <optional>

#include "platform/qt/qt_folder_watcher.h"
#include "platform/qt/qt_toolkit.h"
#include "platform/qt/views/form_view.h"
#include "platform/services.h"
#include "shell/frmMain.h"
#include "tests/qt/toolkit_fixture.h"
#include "tests/support/fault_doubles.h"
#include "tests/support/program_services.h"

namespace kestrel {
namespace {

using platform::QtToolkit;

// The rows a view shows highlighted.
std::vector<int> HighlightedRows(const QAbstractItemView& view) {
  std::vector<int> rows;
  for (const QModelIndex& i : view.selectionModel()->selectedIndexes()) rows.push_back(i.row());
  return rows;
}

class SelectionTable : public ::testing::Test {
 public:  // the tables' routes act through it
  void SetUp() override {
    env.emplace();
    env->root.MakeFile("work/notes.txt", "n");
    env->root.MakeFile("work/readme.txt", "r");
    env->root.MakeFile("work/SETUP.EX_", "s");
    env->root.MakeFile("work/disk1/data.cab", "d");  // a folder holding a single file
    env->root.MakeFolder("work/disk2");
    platform::Svc().toolkit = &toolkit;
    if (followDisk) platform::Svc().folderWatcher = &watcher;
    form = std::make_unique<frmMain>();
    form->Show();
    window = qobject_cast<platform::qtview::FormView*>(toolkit.WindowOf(*form));
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window, 5000));
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window, 5000));
    files = qobject_cast<QAbstractItemView*>(window->WidgetOf(form->File1));
    folders = qobject_cast<QAbstractItemView*>(window->WidgetOf(form->Dir1));
    ASSERT_TRUE(files && folders);
  }
  void TearDown() override {
    if (form && form->IsLoaded()) platform::Unload(*form);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    form.reset();
    env.reset();
  }
  // A new window on new folders, for the next case of a table.
  void Afresh() {
    TearDown();
    SetUp();
  }

  // The folder list's row of entry i.
  int FolderRow(int16_t i) const { return i + form->Dir1.ChainLength(); }
  int16_t SubFolder(const std::string& name) const {
    for (int16_t i = 0; i < form->Dir1.ListCount(); ++i)
      if (form->Dir1.List(i) == env->workFolder + "/" + name) return i;
    return -100;
  }
  void Click(QAbstractItemView* view, int row, Qt::KeyboardModifiers keys = {}) {
    QTest::mouseClick(view->viewport(), Qt::LeftButton, keys, test::RowCentre(*view, row));
  }
  void ClickBelowTheRows(QAbstractItemView* view) {
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, QPoint(20, view->viewport()->height() - 4));
  }
  void Key(QAbstractItemView* view, Qt::Key key) {
    view->setFocus(Qt::OtherFocusReason);
    QTest::keyClick(view, key);
  }
  // The user opens a subfolder of the work folder by a double click.
  void OpenByDoubleClick(const std::string& name) { test::DoubleClickRow(*folders, FolderRow(SubFolder(name))); }
  // The user highlights a subfolder with a click and opens it with Enter.
  void OpenByEnter(const std::string& name) {
    Click(folders, FolderRow(SubFolder(name)));
    QTest::keyClick(folders, Qt::Key_Return);
  }
  // The program's idea of the file list's selection is what the list highlights.
  void ExpectFileSelection(int32_t expected) {
    EXPECT_EQ(form->File1.ListIndex(), expected);
    EXPECT_EQ(HighlightedRows(*files), expected < 0 ? std::vector<int>{} : std::vector<int>{expected});
    for (int32_t i = 0; i < form->File1.ListCount(); ++i) EXPECT_EQ(form->File1.Selected(i), i == expected) << i;
    // Nothing framed as current that the program does not hold.
    EXPECT_EQ(files->currentIndex().isValid() ? files->currentIndex().row() : -1, expected);
  }
  void ExpectFolderHighlight(int16_t expected) {
    EXPECT_EQ(form->Dir1.ListIndex(), expected);
    EXPECT_EQ(HighlightedRows(*folders), std::vector<int>{FolderRow(expected)});
  }

  std::optional<test::ProgramServices> env;
  QtToolkit toolkit;
  platform::QtFolderWatcher watcher;
  bool followDisk = false;  // whether the lists watch their folders
  std::unique_ptr<frmMain> form;
  platform::qtview::FormView* window = nullptr;
  QAbstractItemView* files = nullptr;
  QAbstractItemView* folders = nullptr;
};

struct FileRoute {
  const char* name;
  std::function<void(SelectionTable&)> act;
  int32_t expected;          // ListIndex afterwards, -1 for none; the rows are notes.txt, readme.txt, SETUP.EX_
  bool clearsStatus = true;  // a user's action on the list clears the status line; the focus alone does not
};

TEST_F(SelectionTable, FileListSelectsWhatIsHighlightedByEveryRoute) {
  const FileRoute routes[] = {
      {"a click on a file", [](SelectionTable& t) { t.Click(t.files, 1); }, 1},
      {"a click on the selected file again",
       [](SelectionTable& t) {
         t.Click(t.files, 1);
         t.Click(t.files, 1);
       },
       1},
      {"a click on another file", [](SelectionTable& t) { t.Click(t.files, 1), t.Click(t.files, 2); }, 2},
      {"a click below the last file", [](SelectionTable& t) { t.Click(t.files, 1), t.ClickBelowTheRows(t.files); }, -1},
      {"a Ctrl click on the selected file",
       [](SelectionTable& t) { t.Click(t.files, 1), t.Click(t.files, 1, Qt::ControlModifier); }, -1},
      {"Down from nothing selected", [](SelectionTable& t) { t.Key(t.files, Qt::Key_Down); }, 0},
      {"a click, then Down, Down and Up",
       [](SelectionTable& t) {
         t.Click(t.files, 0);
         for (Qt::Key k : {Qt::Key_Down, Qt::Key_Down, Qt::Key_Up}) QTest::keyClick(t.files, k);
       },
       1},
      {"End", [](SelectionTable& t) { t.Key(t.files, Qt::Key_End); }, 2},
      {"a file's first letter typed", [](SelectionTable& t) { t.Key(t.files, Qt::Key_S); }, 2},
      {"a click, then Home", [](SelectionTable& t) { t.Click(t.files, 2), QTest::keyClick(t.files, Qt::Key_Home); }, 0},
      {"Tab from the folder list",
       [](SelectionTable& t) {
         t.folders->setFocus(Qt::OtherFocusReason);
         QTest::keyClick(t.folders, Qt::Key_Tab);
         EXPECT_EQ(QApplication::focusWidget(), t.files);
       },
       -1, false},
      {"a click, Tab away and Shift+Tab back",
       [](SelectionTable& t) {
         t.Click(t.files, 2);
         QTest::keyClick(t.files, Qt::Key_Tab);
         QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
         EXPECT_EQ(QApplication::focusWidget(), t.files);
       },
       2},
      {"a right click with nothing selected",
       [](SelectionTable& t) {
         test::WhenPopup([](QWidget* menu) { QTest::keyClick(menu, Qt::Key_Escape); });
         QTest::mouseClick(t.files->viewport(), Qt::RightButton, {}, test::RowCentre(*t.files, 1));
       },
       -1},
      {"a click, then Refresh Files", [](SelectionTable& t) { t.Click(t.files, 1), t.form->mnuRefresh_Click(); }, 1},
      {"a click, a file made before it, then Refresh Files",
       [](SelectionTable& t) {
         t.Click(t.files, 1);  // readme.txt
         t.env->root.MakeFile("work/apple.txt", "a");
         t.form->mnuRefresh_Click();
       },
       2},
      {"a click, the file removed, then Refresh Files",
       [](SelectionTable& t) {
         t.Click(t.files, 1);
         std::filesystem::remove(t.env->workFolder + "/readme.txt");
         t.form->mnuRefresh_Click();
       },
       -1},
      {"a click, then a folder opened and left again",
       [](SelectionTable& t) {
         t.Click(t.files, 1);
         t.OpenByDoubleClick("disk2");
         test::DoubleClickRow(*t.folders, t.FolderRow(-2));
         ASSERT_EQ(t.form->Dir1.Path(), t.env->workFolder);
       },
       -1},
  };
  for (const FileRoute& route : routes) {
    SCOPED_TRACE(route.name);
    Afresh();
    form->lblStatus.SetCaption("Expansion Completed");
    route.act(*this);
    ExpectFileSelection(route.expected);
    EXPECT_EQ(form->lblStatus.Caption(), route.clearsStatus ? "" : "Expansion Completed");
  }
}

// The first file of a folder just opened, and the only file of a folder holding one: the case
// where the program once never heard of the user's choice.
TEST_F(SelectionTable, OnlyFileOfAFolderJustOpenedIsSelectedByAClickOrAKey) {
  using Act = std::function<void(SelectionTable&)>;
  const std::pair<const char*, Act> opens[] = {
      {"opened by a double click", [](SelectionTable& t) { t.OpenByDoubleClick("disk1"); }},
      {"opened by Enter", [](SelectionTable& t) { t.OpenByEnter("disk1"); }},
  };
  const std::pair<const char*, Act> choices[] = {
      {"chosen by a click", [](SelectionTable& t) { t.Click(t.files, 0); }},
      {"chosen by Down", [](SelectionTable& t) { QTest::keyClick(t.files, Qt::Key_Down); }},
  };
  for (const auto& [opened, open] : opens)
    for (const auto& [chosen, choose] : choices) {
      SCOPED_TRACE(std::string(opened) + ", " + chosen);
      Afresh();
      open(*this);
      ASSERT_EQ(form->File1.Path(), env->workFolder + "/disk1");
      EXPECT_EQ(form->ActiveControl(), &form->File1);
      EXPECT_EQ(QApplication::focusWidget(), files);
      ExpectFileSelection(-1);  // focused, nothing selected, no row framed

      choose(*this);
      ExpectFileSelection(0);
      ASSERT_EQ(form->File1.ListIndex(), 0);
      // The commands act on it: Properties opens for data.cab.
      QString title;
      test::WhenModal([&](QWidget* w) {
        title = w->windowTitle();
        if (auto* box = qobject_cast<QMessageBox*>(w)) box->button(QMessageBox::Ok)->click();
      });
      form->mnuProperties_Click();
      EXPECT_EQ(title, "data.cab");
    }
}

TEST_F(SelectionTable, NothingHighlightedMeansCommandsDoNothing) {
  Click(files, 1);
  ClickBelowTheRows(files);
  ExpectFileSelection(-1);
  int boxes = 0;
  QTimer answerer;  // a box or dialog, had one opened, is counted and cancelled
  QObject::connect(&answerer, &QTimer::timeout, [&] {
    if (auto* w = qobject_cast<QDialog*>(QApplication::activeModalWidget()); w && w->isVisible()) {
      ++boxes;
      w->done(0);
    }
  });
  answerer.start(10);
  form->mnuProperties_Click();
  form->mnuRename_Click();
  EXPECT_EQ(boxes, 0) << "a command acted on a file that is not highlighted";
}

struct FolderRoute {
  const char* name;
  std::function<void(SelectionTable&)> act;
  const char* expected;  // the highlighted folder's name afterwards; "" for the current folder
};

TEST_F(SelectionTable, FolderListHighlightIsTheModelsByEveryRoute) {
  const FolderRoute routes[] = {
      {"a click on a subfolder", [](SelectionTable& t) { t.Click(t.folders, t.FolderRow(t.SubFolder("disk2"))); },
       "disk2"},
      {"a click on the highlighted subfolder again",
       [](SelectionTable& t) {
         t.Click(t.folders, t.FolderRow(t.SubFolder("disk2")));
         t.Click(t.folders, t.FolderRow(t.SubFolder("disk2")));
       },
       "disk2"},
      {"a click below the last folder",
       [](SelectionTable& t) {
         t.Click(t.folders, t.FolderRow(t.SubFolder("disk1")));
         t.ClickBelowTheRows(t.folders);
       },
       "disk1"},
      {"a Ctrl click on the highlighted folder",
       [](SelectionTable& t) {
         t.Click(t.folders, t.FolderRow(t.SubFolder("disk1")));
         t.Click(t.folders, t.FolderRow(t.SubFolder("disk1")), Qt::ControlModifier);
       },
       "disk1"},
      {"Down from the current folder", [](SelectionTable& t) { t.Key(t.folders, Qt::Key_Down); }, "disk1"},
      {"Tab into the folder list",
       [](SelectionTable& t) {
         t.files->setFocus(Qt::OtherFocusReason);
         QTest::keyClick(t.files, Qt::Key_Backtab);
         EXPECT_EQ(QApplication::focusWidget(), t.folders);
       },
       ""},
      {"a folder opened", [](SelectionTable& t) { t.OpenByEnter("disk2"); }, ""},
  };
  for (const FolderRoute& route : routes) {
    SCOPED_TRACE(route.name);
    Afresh();
    route.act(*this);
    const std::string expected = *route.expected ? form->Dir1.Path() + "/" + route.expected : form->Dir1.Path();
    int16_t index = -1;
    for (int16_t i = 0; i < form->Dir1.ListCount(); ++i)
      if (form->Dir1.List(i) == expected) index = i;
    ExpectFolderHighlight(index);
  }
}

// With the folder watcher the real window follows what others do to the folder it shows: within a
// second (two on a loaded machine), keeping the selection of a file that is still there.
class ListsFollowTheDisk : public SelectionTable {
 protected:
  void SetUp() override {
    followDisk = true;
    SelectionTable::SetUp();
  }
  bool Shows(QAbstractItemView* view, const std::string& row, bool shown = true, int timeoutMs = 2000) {
    return QTest::qWaitFor(
        [&] {
          const std::vector<std::string> rows = test::RowTexts(*view);
          return (std::find(rows.begin(), rows.end(), row) != rows.end()) == shown;
        },
        timeoutMs);
  }
  std::string Work(const std::string& name) const { return env->workFolder + "/" + name; }
};

TEST_F(ListsFollowTheDisk, FileListShowsFilesMadeRenamedAndRemovedByOthers) {
  Click(files, 1);  // readme.txt
  ASSERT_EQ(form->File1.List(form->File1.ListIndex()), "readme.txt");
  form->lblStatus.SetCaption("Compression Completed");

  env->root.MakeFile("work/apple.txt", "a");  // before the selected file
  ASSERT_TRUE(Shows(files, "apple.txt"));
  ExpectFileSelection(2);

  std::filesystem::rename(Work("notes.txt"), Work("zeta.txt"));
  ASSERT_TRUE(Shows(files, "zeta.txt"));
  EXPECT_TRUE(Shows(files, "notes.txt", false));
  EXPECT_EQ(test::RowTexts(*files), (std::vector<std::string>{"apple.txt", "readme.txt", "SETUP.EX_", "zeta.txt"}));
  ExpectFileSelection(1);
  EXPECT_EQ(form->lblStatus.Caption(), "Compression Completed");  // no user action: the result stays

  std::filesystem::remove(Work("readme.txt"));  // the selected file goes: nothing is selected
  ASSERT_TRUE(Shows(files, "readme.txt", false));
  ExpectFileSelection(-1);
}

TEST_F(ListsFollowTheDisk, FolderListShowsFoldersMadeAndRemovedAndLeavesAFolderThatGoes) {
  Click(folders, FolderRow(SubFolder("disk2")));
  std::filesystem::create_directory(Work("archive"));
  ASSERT_TRUE(Shows(folders, "archive"));
  ExpectFolderHighlight(SubFolder("disk2"));

  std::filesystem::remove(Work("disk2"));  // the highlighted folder goes: the current one is highlighted
  ASSERT_TRUE(Shows(folders, "disk2", false));
  ExpectFolderHighlight(-1);

  // The folder shown goes: both lists move up to its parent.
  OpenByDoubleClick("disk1");
  ASSERT_EQ(form->File1.Path(), Work("disk1"));
  std::filesystem::remove_all(Work("disk1"));
  ASSERT_TRUE(QTest::qWaitFor([&] { return form->Dir1.Path() == env->workFolder; }, 2000));
  EXPECT_EQ(form->File1.Path(), env->workFolder);
  EXPECT_EQ(test::RowTexts(*files), (std::vector<std::string>{"notes.txt", "readme.txt", "SETUP.EX_"}));
}

// Compress writes its file in the background, after the command's own refresh of the list: the
// real launcher, interpreter and compressor, copied beside the program.
TEST_F(ListsFollowTheDisk, AFileCompressedInTheBackgroundShowsOnceWritten) {
  const std::filesystem::path built = std::filesystem::read_symlink("/proc/self/exe").parent_path();
  for (const char* tool : {"kestrel.pif", "kestrel-run", "compress.exe"}) {
    if (!std::filesystem::exists(built / tool)) GTEST_SKIP() << tool << " is not built";
    std::filesystem::copy_file(built / tool, std::filesystem::path(env->programFolder) / tool);
  }
  Click(files, 1);                       // readme.txt
  test::WhenModal([](QWidget* dialog) {  // Compress To: Save, in the main window's folder
    for (QPushButton* b : dialog->findChildren<QPushButton*>())
      if (b->text().remove('&') == "Save") b->click();
  });
  form->mnuCompress_Click();
  ASSERT_EQ(form->lblStatus.Caption(), "Compression Completed") << env->ErrorLog();
  EXPECT_TRUE(Shows(files, "readme.tx_", true, 10000)) << env->ErrorLog();
  EXPECT_EQ(test::RowTexts(*files), (std::vector<std::string>{"notes.txt", "readme.tx_", "readme.txt", "SETUP.EX_"}));
  ExpectFileSelection(2);  // still readme.txt
}

// A file list read again stays where the user scrolled it, also away from its selection; another
// folder starts at its top.
TEST_F(ListsFollowTheDisk, AFileListReadAgainKeepsItsScrollPosition) {
  for (const char* folder : {"many", "more"})
    for (int i = 0; i < 200; ++i) env->root.MakeFile(std::string("work/") + folder + "/f" + std::to_string(1000 + i));
  form->Dir1.SetPath(Work("many"));
  Click(files, 0);
  auto* bar = files->verticalScrollBar();
  bar->setValue(bar->maximum() / 2);
  const int scrolled = bar->value();
  ASSERT_GT(scrolled, 0);
  env->root.MakeFile("work/many/f0999");
  ASSERT_TRUE(Shows(files, "f0999"));
  QTest::qWait(50);  // the new entries laid out and drawn
  EXPECT_EQ(bar->value(), scrolled);
  ExpectFileSelection(1);  // f1000, now the second

  form->Dir1.SetPath(Work("more"));
  QTest::qWait(50);
  EXPECT_EQ(bar->value(), 0);
}

// After the box for a folder that cannot be opened, the folder list shows the folder the file list
// lists. As root no permission denies: a files service that fails that folder stands in.
TEST_F(SelectionTable, ListsAgreeAfterAFolderThatCannotBeOpened) {
  env->root.MakeFolder("work/locked");
  const std::string locked = env->workFolder + "/locked";
  platform::Svc().files = &env->files;
  test::FilesWithUnreadyDrive denying(env->files, locked);
  denying.failure = platform::err::PermissionDenied;
  if (geteuid() == 0)
    platform::Svc().files = &denying;
  else
    std::filesystem::permissions(locked, std::filesystem::perms::none);
  form->Dir1.Refresh();

  for (bool byEnter : {false, true}) {
    SCOPED_TRACE(byEnter ? "Enter" : "a double click");
    std::vector<std::string> boxes;
    test::WhenModal([&](QWidget* w) {
      auto* box = qobject_cast<QMessageBox*>(w);
      ASSERT_NE(box, nullptr);
      boxes.push_back(box->text().toStdString());
      if (QAbstractButton* cancel = box->button(QMessageBox::Cancel))
        cancel->click();
      else
        box->button(QMessageBox::Ok)->click();
    });
    if (byEnter)
      OpenByEnter("locked");
    else
      OpenByDoubleClick("locked");
    ASSERT_EQ(boxes.size(), 1u);
    if (!byEnter) {
      EXPECT_EQ(boxes[0], "Error 70:  Permission denied.");
    }
    EXPECT_EQ(form->Dir1.Path(), env->workFolder);
    EXPECT_EQ(form->File1.Path(), env->workFolder);
    ExpectFolderHighlight(-1);  // the folder the file list lists
  }
  std::filesystem::permissions(locked, std::filesystem::perms::owner_all);
}

// A focused list shows a mark, also with nothing selected; the mark is not a frame on a row.
TEST_F(SelectionTable, FocusedListsShowAFocusMark) {
  OpenByDoubleClick("disk1");  // the file list focused, nothing selected
  for (QAbstractItemView* view : {files, folders}) {
    view->setFocus(Qt::OtherFocusReason);
    ASSERT_TRUE(view->hasFocus());
    const QImage focused = view->grab().toImage();
    (view == files ? folders : files)->setFocus(Qt::OtherFocusReason);
    ASSERT_FALSE(view->hasFocus());
    const QImage unfocused = view->grab().toImage();
    EXPECT_NE(focused, unfocused) << (view == files ? "File1" : "Dir1") << " shows no focus mark";
  }
  EXPECT_FALSE(files->currentIndex().isValid());
}

TEST_F(SelectionTable, DriveListShowsTheDriveItHolds) {
  auto* combo = qobject_cast<QComboBox*>(window->WidgetOf(form->Drive1));
  ASSERT_NE(combo, nullptr);
  folders->setFocus(Qt::OtherFocusReason);
  QTest::keyClick(folders, Qt::Key_Backtab);  // Tab into the drive list changes no drive
  EXPECT_EQ(combo->currentIndex(), form->Drive1.ListIndex());
  EXPECT_EQ(combo->currentText().toStdString(), form->Drive1.List(form->Drive1.ListIndex()));
}

}  // namespace
}  // namespace kestrel

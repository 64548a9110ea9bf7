// The real main window drawn by the real Qt widgets, offscreen: its size and menus, the lists
// following the user, what the accessibility interface exposes, and closing it.
#include <gtest/gtest.h>
#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QMimeData>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QUrl>
#include <QWidget>

#include <filesystem>

#include "platform/qt/qt_toolkit.h"
#include "platform/qt/views/form_view.h"
#include "platform/qt/views/icons.h"
#include "platform/services.h"
#include "shell/frmMain.h"
#include "tests/qt/toolkit_fixture.h"
#include "tests/support/program_services.h"

namespace kestrel {
namespace {

using platform::QtToolkit;

// Takes the rows from the model, so entries scrolled out of view count as well; only the first
// column is read.
std::vector<std::string> Rows(const QAbstractItemView& view) {
  std::vector<std::string> rows;
  for (int r = 0; r < view.model()->rowCount(); ++r)
    rows.push_back(view.model()->index(r, 0).data().toString().toStdString());
  return rows;
}

// Each test gets its own folder tree, toolkit and visible main window. The members are destroyed
// from the last to the first, so the form goes before the toolkit and the folders it uses.
class MainWindowOffscreen : public ::testing::Test {
 protected:
  void SetUp() override {
    env.root.MakeFile("work/readme.txt", "r");
    env.root.MakeFile("work/SETUP.EX_", "s");
    env.root.MakeFile("work/disk1/data.cab", "d");
    // The toolkit must be in place before the form is shown, as the window is then looked up in
    // it.
    platform::Svc().toolkit = &toolkit;
    form = std::make_unique<frmMain>();
    form->Show();
    window = qobject_cast<platform::qtview::FormView*>(toolkit.WindowOf(*form));
    // A fatal failure in SetUp keeps the test body from running, so the tests use window without a
    // check.
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window, 5000));
  }
  void TearDown() override {
    // A test that closed the window has unloaded the form already.
    if (form->IsLoaded()) platform::Unload(*form);
    // Deferred deletions wait for an event loop, and none runs between tests; sent here, they
    // happen while the toolkit still exists.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
  template <class W>
  W* Widget(const platform::Control& c) {
    // Gives null when the control's widget is of another class than W.
    return qobject_cast<W*>(window->WidgetOf(c));
  }

  test::ProgramServices env;
  QtToolkit toolkit;
  std::unique_ptr<frmMain> form;
  platform::qtview::FormView* window = nullptr;
};

TEST_F(MainWindowOffscreen, FixedWindowWithItsDesignedAreaBelowTheMenuBar) {
  EXPECT_EQ(window->windowTitle(), "Kestrel");
  EXPECT_EQ(window->Client()->size(), QSize(484, 228));  // 7260 x 3420 twips at 15 twips a pixel
  EXPECT_EQ(window->minimumSize(), window->maximumSize());
  EXPECT_FALSE(window->windowFlags() & Qt::WindowMinimizeButtonHint);
  EXPECT_FALSE(window->windowFlags() & Qt::WindowMaximizeButtonHint);
  QMenuBar* bar = window->findChild<QMenuBar*>();
  ASSERT_NE(bar, nullptr);
  std::vector<std::string> titles;
  for (QAction* a : bar->actions()) titles.push_back(a->text().toStdString());
  EXPECT_EQ(titles, (std::vector<std::string>{"&File", "&View", "&Help"}));  // the pop-ups are not in it
}

TEST_F(MainWindowOffscreen, WindowFontIsBoldWhileTheListsStatusLineAndMenusAreNot) {
  // Qt widgets take their parent's font where they set none, so a bold window would make its lists
  // bold too; the family must still be the window's.
  EXPECT_TRUE(window->font().bold());
  // The controls are of different classes, so the list needs the common pointer type spelled out.
  for (const platform::Control* c : std::initializer_list<const platform::Control*>{&form->Drive1, &form->Dir1, &form->File1, &form->lblStatus}) {
    QWidget* w = window->WidgetOf(*c);
    ASSERT_NE(w, nullptr) << c->Name();
    EXPECT_FALSE(w->font().bold()) << c->Name();
    EXPECT_EQ(w->font().family(), window->font().family()) << c->Name();
  }
  QMenuBar* bar = window->findChild<QMenuBar*>();
  ASSERT_NE(bar, nullptr);
  EXPECT_FALSE(bar->font().bold());
  EXPECT_EQ(bar->font().family(), window->font().family());
  EXPECT_EQ(bar->font().pointSizeF(), window->font().pointSizeF());
  for (QAction* a : bar->actions())
    if (a->menu()) {
      EXPECT_FALSE(a->menu()->font().bold()) << a->text().toStdString();
    }
}

TEST_F(MainWindowOffscreen, ListsShowTheFolderAndFollowTheUser) {
  auto* files = Widget<QAbstractItemView>(form->File1);
  auto* folders = Widget<QAbstractItemView>(form->Dir1);
  ASSERT_NE(files, nullptr);
  ASSERT_NE(folders, nullptr);
  // The order ignores case: by byte values the S of SETUP.EX_ (83) would come before the r of
  // readme.txt (114). The folder disk1 is not listed among the files.
  EXPECT_EQ(Rows(*files), (std::vector<std::string>{"readme.txt", "SETUP.EX_"}));
  std::vector<std::string> folderRows = Rows(*folders);
  ASSERT_FALSE(folderRows.empty());
  // Counted from the end, because nothing is assumed about how many rows stand above "work".
  EXPECT_EQ(folderRows.back(), "disk1");
  EXPECT_EQ(folderRows[folderRows.size() - 2], "work");

  // The user double-clicks "disk1": the folder list opens it and the file list follows.
  const int row = static_cast<int>(folderRows.size()) - 1;
  // visualRect is a place to click only once the row lies inside the viewport.
  folders->scrollTo(folders->model()->index(row, 0));
  QPoint at = folders->visualRect(folders->model()->index(row, 0)).center();
  // The viewport gets the mouse events, and visualRect is in its coordinates.
  QTest::mouseClick(folders->viewport(), Qt::LeftButton, {}, at);
  QTest::mouseDClick(folders->viewport(), Qt::LeftButton, {}, at);
  EXPECT_EQ(form->Dir1.Path(), env.workFolder + "/disk1");
  EXPECT_EQ(Rows(*files), (std::vector<std::string>{"data.cab"}));
  EXPECT_EQ(form->ActiveControl(), &form->File1);

  // The program moves the folder list: the widgets follow.
  form->Dir1.SetPath(env.workFolder);
  EXPECT_EQ(Rows(*files), (std::vector<std::string>{"readme.txt", "SETUP.EX_"}));
}

TEST_F(MainWindowOffscreen, AccessibilityExposesButtonsListsAndTheStatusLine) {
  for (auto [button, name] : {std::pair<platform::Control*, const char*>{&form->cmdExit, "Exit"},
                              {&form->cmdCompress, "Compress"},
                              {&form->cmdWhatsThis, "What's This Help"}}) {
    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(window->WidgetOf(*button));
    ASSERT_NE(a, nullptr);
    // The buttons show a picture and no text, so this name is what a screen reader can say.
    EXPECT_EQ(a->text(QAccessible::Name).toStdString(), name);
    EXPECT_EQ(a->role(), QAccessible::Button) << name;
  }
  QAccessibleInterface* list = QAccessible::queryAccessibleInterface(window->WidgetOf(form->File1));
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->text(QAccessible::Name).toStdString(), "Choose a File to Compress or Expand");
  bool found = false;
  for (int i = 0; i < list->childCount(); ++i)
    if (list->child(i)->text(QAccessible::Name) == "SETUP.EX_") found = true;
  EXPECT_TRUE(found) << "the file list's entries are exposed";

  // Set after the window is shown, so the check covers a caption that changes while the program
  // runs.
  form->lblStatus.SetCaption("Expansion Completed");
  QAccessibleInterface* status = QAccessible::queryAccessibleInterface(window->WidgetOf(form->lblStatus));
  ASSERT_NE(status, nullptr);
  EXPECT_EQ(status->text(QAccessible::Name).toStdString(), "Expansion Completed");
}

TEST_F(MainWindowOffscreen, ToolbarButtonsShowTheirOwnPicturesAndTips) {
  // Positions stay in twips and are divided by 15 in the check: 3960 gives pixel 264, 5325 gives
  // 355 and 6795 gives 453, with no remainder.
  const struct {
    platform::CommandButton* button;
    const char* picture;
    const char* tip;
    int left;  // twips
    int topic;
  } buttons[] = {
      {&form->cmdCompress, "compress", "Compress", 3960, 60},
      {&form->cmdExpand, "expand", "Expand", 4440, 60},
      {&form->cmdDelete, "delete", "Delete", 4920, 70},
      {&form->cmdProperties, "properties", "Properties", 5325, 110},
      {&form->cmdHelp, "help", "Help", 5730, 0},
      {&form->cmdWhatsThis, "whatsthis", "What's This Help", 6135, 0},
      {&form->cmdExit, "exit", "Exit", 6795, 0},
  };
  for (const auto& b : buttons) {
    SCOPED_TRACE(b.tip);
    auto* w = Widget<QToolButton>(*b.button);
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->text().isEmpty());
    // Both pictures are brought to one format, so that the comparison is about pixels and not
    // about how they are stored.
    const QImage shown = w->icon().pixmap(16, 16).toImage().convertToFormat(QImage::Format_ARGB32);
    EXPECT_EQ(shown, platform::qtview::NamedPixmap(b.picture).toImage().convertToFormat(QImage::Format_ARGB32));
    EXPECT_EQ(w->toolTip().toStdString(), b.tip);
    EXPECT_EQ(w->accessibleName().toStdString(), b.tip);
    EXPECT_EQ(w->geometry(), QRect(b.left / 15, 11, 24, 22));  // 360 x 330 twips at a top of 165
    EXPECT_EQ(b.button->WhatsThisHelpID(), b.topic);
  }
  EXPECT_EQ(form->Drive1.WhatsThisHelpID(), 80);
  EXPECT_EQ(form->Dir1.WhatsThisHelpID(), 90);
  EXPECT_EQ(form->File1.WhatsThisHelpID(), 100);
  EXPECT_EQ(form->fToolbar.WhatsThisHelpID(), 120);
}

TEST_F(MainWindowOffscreen, MenusHoldTheirItemsWithAccessKeysAndShortcuts) {
  QMenuBar* bar = window->findChild<QMenuBar*>();
  ASSERT_NE(bar, nullptr);
  // All menus are flattened into one list, with marks for separators, shortcuts and disabled
  // items, so one comparison covers order, texts, keys and state.
  std::vector<std::string> items;
  for (QAction* top : bar->actions()) {
    items.push_back(top->text().toStdString() + ":");
    for (QAction* a : top->menu()->actions()) {
      std::string item = a->isSeparator() ? "-" : a->text().toStdString();
      // toString gives the portable form, such as Shift+F1, which does not change with the
      // language.
      if (!a->shortcut().isEmpty()) item += " [" + a->shortcut().toString().toStdString() + "]";
      if (!a->isEnabled()) item += " (disabled)";
      items.push_back(item);
    }
  }
  EXPECT_EQ(items, (std::vector<std::string>{
                       "&File:", "Com&press", "&Expand", "-", "&Delete", "Rena&me", "P&roperties", "-", "E&xit",
                       "&View:", "&Refresh Files", "-", "&Hide Kestrel", "&Show Kestrel", "-",
                       "Remo&ve From System Tray", "A&dd To System Tray (disabled)",
                       "&Help:", "&Contents [F1]", "&Search For Help On...", "What's This [Shift+F1]", "-",
                       "&About Kestrel"}));
}

TEST_F(MainWindowOffscreen, HelpShortcutsWorkFromAnywhereInTheWindow) {
  std::vector<std::string> chosen;
  // The handlers are replaced, so the test records just which menu item a key reaches.
  form->mcontents.Click = [&] { chosen.push_back("contents"); };
  form->mwhatsthis.Click = [&] { chosen.push_back("whatsthis"); };
  QWidget* files = window->WidgetOf(form->File1);
  QWidget* folders = window->WidgetOf(form->Dir1);
  // Each key is sent to a list that has the focus, not to the menu, so it arrives only if the
  // shortcut holds for the whole window.
  files->setFocus();
  QTest::keyClick(files, Qt::Key_F1);
  folders->setFocus();
  QTest::keyClick(folders, Qt::Key_F1, Qt::ShiftModifier);
  EXPECT_EQ(chosen, (std::vector<std::string>{"contents", "whatsthis"}));
}

TEST_F(MainWindowOffscreen, RightClickOpensTheFilePopUpAndLeavesTheSelection) {
  auto* files = Widget<QAbstractItemView>(form->File1);
  ASSERT_NE(files, nullptr);
  QTest::mouseClick(files->viewport(), Qt::LeftButton, {}, test::RowCentre(*files, 1));  // SETUP.EX_
  // The selection starts on row 1 and the right click lands on row 0, so a click that selected
  // would show as 0 below.
  ASSERT_EQ(form->File1.ListIndex(), 1);
  // Put there so that the click has something to clear.
  form->lblStatus.SetCaption("Expansion Completed");
  QStringList offered;
  // Registered before the click, because the pop-up runs its own loop and the click returns only
  // when it has closed; Escape closes it without a choice.
  test::WhenPopup([&](QWidget* w) {
    for (QAction* a : w->actions()) offered << (a->isSeparator() ? "-" : a->text());
    QTest::keyClick(w, Qt::Key_Escape);
  });
  QTest::mouseClick(files->viewport(), Qt::RightButton, {}, test::RowCentre(*files, 0));
  EXPECT_EQ(offered, QStringList({"Compress", "Expand", "-", "Delete", "Rename", "-", "Properties"}));
  EXPECT_EQ(form->File1.ListIndex(), 1);
  EXPECT_EQ(files->currentIndex().row(), 1);
  EXPECT_EQ(form->lblStatus.Caption(), "");
}

TEST_F(MainWindowOffscreen, ExpandButtonOpensExpandToAndEscCancelsIt) {
  auto* files = Widget<QAbstractItemView>(form->File1);
  QTest::mouseClick(files->viewport(), Qt::LeftButton, {}, test::RowCentre(*files, 1));
  QString title, name;
  // Prepared first: the click on the button does not return until the dialog is closed.
  test::WhenModal([&](QWidget* w) {
    title = w->windowTitle();
    if (auto* edit = w->findChild<QLineEdit*>()) name = edit->text();
    // A key goes to the focused widget, as from a keyboard; the dialog itself gets it when nothing
    // has the focus.
    QTest::keyClick(w->focusWidget() ? w->focusWidget() : w, Qt::Key_Escape);
  });
  QTest::mouseClick(Widget<QToolButton>(form->cmdExpand), Qt::LeftButton);
  EXPECT_EQ(title, "Expand To");
  // The file holds one byte and so no SZDD header: the E in place of the underscore does not come
  // from its content.
  EXPECT_EQ(name, "SETUP.EXE");
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
  EXPECT_EQ(form->lblStatus.Caption(), "");  // cancelled: no outcome
}

TEST_F(MainWindowOffscreen, EnterAndDoubleClickInTheFileListGoToItsHandlers) {
  auto* files = Widget<QAbstractItemView>(form->File1);
  form->lblStatus.SetCaption("Expansion Completed");
  files->setFocus();
  // Each opens the Properties box of the file it selects.
  QString title;
  QMessageBox::Icon icon = QMessageBox::NoIcon;
  auto answerProperties = [&] {
    // Cleared each time, so a box that fails to open cannot pass with the title of the one before.
    title.clear();
    test::WhenModal([&](QWidget* w) {
      auto* box = qobject_cast<QMessageBox*>(w);
      // ASSERT leaves only this lambda; the test goes on and fails at the title.
      ASSERT_NE(box, nullptr);
      title = box->windowTitle();
      icon = box->icon();
      box->button(QMessageBox::Ok)->click();
    });
  };
  // Armed before every action, since the action returns only after the box is answered.
  answerProperties();
  test::DoubleClickRow(*files, 1);
  EXPECT_EQ(form->lblStatus.Caption(), "");
  EXPECT_EQ(title.toStdString(), form->File1.List(1));
  EXPECT_EQ(icon, QMessageBox::Information);
  form->lblStatus.SetCaption("Expansion Completed");
  answerProperties();
  // Row 1 is still selected from the double-click, so Enter must open the box of the same file.
  QTest::keyClick(files, Qt::Key_Return);
  EXPECT_EQ(form->lblStatus.Caption(), "");
  EXPECT_EQ(title.toStdString(), form->File1.List(1));
  form->lblStatus.SetCaption("Expansion Completed");
  answerProperties();
  test::DoubleClickRow(*files, 0);
  EXPECT_EQ(form->lblStatus.Caption(), "");
  EXPECT_EQ(title.toStdString(), form->File1.List(0));
}

// Keys every file manager has, pressed in the real file list: Delete asks and sends the selected
// file to the trash, F2 asks for its new name; with Shift, or in another list, they do nothing.
TEST_F(MainWindowOffscreen, DeleteAndF2InTheFileListRunDeleteAndRename) {
  auto* files = Widget<QAbstractItemView>(form->File1);
  ASSERT_NE(files, nullptr);
  QTest::mouseClick(files->viewport(), Qt::LeftButton, {}, test::RowCentre(*files, 1));  // SETUP.EX_
  ASSERT_EQ(form->File1.ListIndex(), 1);
  QString asked;
  test::WhenModal([&](QWidget* w) {
    auto* box = qobject_cast<QMessageBox*>(w);
    ASSERT_NE(box, nullptr);
    asked = box->text();
    box->button(QMessageBox::Yes)->click();
  });
  form->lblStatus.SetCaption("Expansion Completed");
  QTest::keyClick(files, Qt::Key_Delete);
  EXPECT_EQ(asked, "Are you sure you want to send 'SETUP.EX_' to the trash?");
  EXPECT_FALSE(std::filesystem::exists(env.workFolder + "/SETUP.EX_"));
  // The trash keeps its files in a folder named "files"; the file must have arrived there, not
  // just have gone from the work folder.
  EXPECT_TRUE(std::filesystem::exists(env.trashFolder + "/files/SETUP.EX_"));
  EXPECT_EQ(Rows(*files), (std::vector<std::string>{"readme.txt"}));
  EXPECT_EQ(form->lblStatus.Caption(), "");

  // Row 0 is now the only row, and it has to be selected anew because the earlier selection was
  // deleted.
  QTest::mouseClick(files->viewport(), Qt::LeftButton, {}, test::RowCentre(*files, 0));
  QString title, proposed;
  test::WhenModal([&](QWidget* w) {
    title = w->windowTitle();
    auto* edit = w->findChild<QLineEdit*>();
    ASSERT_NE(edit, nullptr);
    proposed = edit->text();
    // Selected in full, so that the typed text replaces the proposed name and is not added to it.
    edit->selectAll();
    QTest::keyClicks(edit, "notes.txt");
    QTest::keyClick(edit, Qt::Key_Return);
  });
  QTest::keyClick(files, Qt::Key_F2);
  EXPECT_EQ(title, "File Rename");
  EXPECT_EQ(proposed, "readme.txt");
  EXPECT_TRUE(std::filesystem::exists(env.workFolder + "/notes.txt"));
  EXPECT_EQ(Rows(*files), (std::vector<std::string>{"notes.txt"}));

  // Nothing opens for these: a box would stay open, and the next modal wait would find it.
  QTest::keyClick(files, Qt::Key_Delete, Qt::ShiftModifier);
  QTest::keyClick(files, Qt::Key_F2, Qt::ControlModifier);
  QTest::keyClick(Widget<QAbstractItemView>(form->Dir1), Qt::Key_Delete);
  QTest::keyClick(Widget<QAbstractItemView>(form->Dir1), Qt::Key_F2);
  // Lets a box that was only queued appear before the check.
  QCoreApplication::processEvents();
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
  EXPECT_TRUE(std::filesystem::exists(env.workFolder + "/notes.txt"));
}

// A drag from a file manager: text/uri-list with file: URLs, as a real drag and drop delivers it.
TEST_F(MainWindowOffscreen, FileOrFolderDroppedFromTheDesktopOpensThere) {
  env.root.MakeFile("disk/setup/DRIVER.SY_", "s");
  env.root.MakeFile("disk/setup/other.txt", "o");
  // Plays one drag: enter, then drop. Returns whether it was accepted and the action the window
  // chose.
  const auto drop = [&](const QList<QUrl>& urls, Qt::DropActions actions) {
    // Both events keep a pointer to data, so it must outlive them.
    QMimeData data;
    data.setUrls(urls);
    const QPoint at = window->Client()->geometry().center();
    QDragEnterEvent enter(at, actions, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(window, &enter);
    // A window that refuses the enter is not sent the drop, as in a real drag.
    if (!enter.isAccepted()) return std::make_pair(false, Qt::IgnoreAction);
    QDropEvent dropped(QPointF(at), actions, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(window, &dropped);
    QCoreApplication::processEvents();
    return std::make_pair(dropped.isAccepted(), dropped.dropAction());
  };
  const auto local = [&](const std::string& relative) {
    return QUrl::fromLocalFile(QString::fromStdString(env.root / relative));
  };
  const Qt::DropActions offered = Qt::CopyAction | Qt::MoveAction | Qt::LinkAction;
  // A move is never what happens: the file manager would remove its file.
  EXPECT_EQ(drop({local("disk/setup/DRIVER.SY_")}, offered), std::make_pair(true, Qt::CopyAction));
  EXPECT_EQ(form->Dir1.Path(), env.root / "disk/setup");
  // Asserted before its use as an index: -1 means no selection.
  ASSERT_GE(form->File1.ListIndex(), 0);
  EXPECT_EQ(form->File1.List(form->File1.ListIndex()), "DRIVER.SY_");
  EXPECT_EQ(form->ActiveControl(), &form->File1);
  EXPECT_TRUE(std::filesystem::exists(env.root / "disk/setup/DRIVER.SY_"));

  // The web address comes first and is passed over; the folder after it opens with no file
  // selected.
  EXPECT_TRUE(drop({QUrl("https://example.org/a.ex_"), local("disk")}, offered).first);
  EXPECT_EQ(form->Dir1.Path(), env.root / "disk");
  EXPECT_EQ(form->File1.ListIndex(), -1);

  // Refused: nothing local, nothing there, or only a move offered.
  EXPECT_FALSE(drop({QUrl("https://example.org/a.ex_")}, offered).first);
  EXPECT_FALSE(drop({local("disk/missing.ex_")}, offered).first);
  // The file exists and is local, so this refusal is about the offered action.
  EXPECT_FALSE(drop({local("disk/setup/other.txt")}, Qt::MoveAction).first);
  EXPECT_EQ(form->Dir1.Path(), env.root / "disk");
}

TEST_F(MainWindowOffscreen, ClosingTheWindowWritesItsPosition) {
  window->close();
  QCoreApplication::processEvents();
  // Closing the window unloads the form, so TearDown has no second unload to do.
  EXPECT_FALSE(form->IsLoaded());
  for (const char* key : {"MainLeft", "MainTop", "MainWidth", "MainHeight"})
    EXPECT_NE(env.Setting(key), "<missing>") << key;
  EXPECT_EQ(env.Setting("MainLeft"), "1000");
}

// Shut-down with neither the settings nor error.log writable: each failed write still reaches the
// user in its box, and its log line reaches standard error; the window closes all the same.
// Settings that cannot be saved at the close: one box of the real toolkit naming the file and the
// reason (not one per key), and the window still closes.
TEST_F(MainWindowOffscreen, ClosingWithNothingWritableStillTellsTheUser) {
  // A file in the folder's place makes the write fail for root too, whom mode bits would not stop.
  std::filesystem::remove_all(env.root / "config/Kestrel");
  env.root.MakeFile("config/Kestrel", "a file where the settings folder should be");
  // A folder under the log's name cannot be opened for writing, by root either.
  std::filesystem::create_directory(env.programFolder + "/error.log");
  std::vector<std::string> boxes;
  // close() blocks in the loop of the modal box, so a timer that runs inside that loop has to
  // answer it.
  QTimer answerer;
  QObject::connect(&answerer, &QTimer::timeout, [&] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    // A tick can come when no box is open or before it is shown.
    if (!box || !box->isVisible()) return;
    // Noted before the click, which closes the box.
    boxes.push_back(box->windowTitle().toStdString() + ": " + box->text().toStdString());
    if (QAbstractButton* cancel = box->button(QMessageBox::Cancel)) {
      cancel->click();
    } else if (QAbstractButton* ok = box->button(QMessageBox::Ok)) {
      ok->click();
    }
  });
  answerer.start(10);
  QTimer limit;  // a box left open past it is a failure; leaving the loops lets close() return
  limit.setSingleShot(true);
  QObject::connect(&limit, &QTimer::timeout, [] {
    ADD_FAILURE() << "the boxes were not answered in time";
    QApplication::exit(1);
  });
  limit.start(20000);
  window->close();
  EXPECT_FALSE(form->IsLoaded());
  // The whole list is compared, so a second box fails the test too: the close writes at least four
  // position keys, and one message must do for them all.
  EXPECT_EQ(boxes, std::vector<std::string>{"Kestrel: The settings cannot be saved in " + env.root.path() +
                                            "/config/Kestrel/Kestrel.ini: " + env.root.path() +
                                            "/config/Kestrel is a file where a folder is needed.\nThey are kept "
                                            "until the program ends."});
}

}  // namespace
}  // namespace kestrel

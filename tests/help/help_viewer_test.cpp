// The help viewer on the real help file built from help/topics, offscreen: the contents, the
// keyword index, full-text search, the What's This pop-ups, and a help file that is missing,
// damaged, or installed in a folder that cannot be written.
#include <QAbstractItemView>
#include <QAccessible>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QHelpContentWidget>
#include <QHelpEngine>
#include <QHelpIndexModel>
#include <QHelpSearchEngine>
#include <QHelpSearchQueryWidget>
#include <QHelpSearchResult>
#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTest>
#include <QTextBrowser>
#include <QWhatsThis>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <set>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/qt/help/help_collection.h"
#include "platform/qt/help/help_popup.h"
#include "platform/qt/help/help_viewer.h"
#include "platform/qt/help/qt_help.h"
#include "platform/qt/instance_windows.h"
#include "platform/qt/qt_toolkit.h"
#include "platform/qt/views/form_view.h"
#include "platform/run_time_error.h"
#include "platform/services.h"
#include "shell/frmMain.h"
#include "tests/support/program_services.h"

namespace kestrel {
namespace {

namespace fs = std::filesystem;
using platform::QtHelp;
using platform::qthelp::HelpViewer;

// Drives the help viewer and its pop-ups through real widgets, on a copy of the built help file in
// a scratch folder. The first fixture calls QtHelp directly and looks into the viewer it holds.
// The second registers the toolkit and the help as services and drives the main window, so clicks,
// keys and menu actions reach its QtHelp by the program's own route. Models, searches and pop-ups
// may finish later in the event loop, so tests poll with WaitFor before checking them. Both
// fixtures close the pop-up and flush deferred deletions while their members still exist.
const std::string kBuiltHelp = KESTREL_HELP_FILE;  // build/bin/kestrel.qhc

// Runs the event loop between checks of the condition. A timeout returns false and fails nothing
// by itself, so the caller has to wrap the call in an ASSERT or EXPECT.
bool WaitFor(const std::function<bool()>& done, int ms = 15000) {
  return QTest::qWaitFor(done, ms);
}

// The built help file and its topics, copied into a program folder of the test's own.
std::string InstallHelp(const std::string& folder) {
  // The two files go together: with the .qch gone the viewer reports a problem, as the "topics
  // missing" case below shows.
  const fs::path from = fs::path(kBuiltHelp).parent_path();
  fs::copy_file(from / "kestrel.qhc", fs::path(folder) / "kestrel.qhc", fs::copy_options::overwrite_existing);
  fs::copy_file(from / "kestrel.qch", fs::path(folder) / "kestrel.qch", fs::copy_options::overwrite_existing);
  return folder + "/kestrel.qhc";
}

// A file that cannot be opened gives the same empty array as an empty file, so check first that
// the file exists where the difference matters.
QByteArray ReadAll(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Collects the paths of files and folders at any depth, not their contents. Comparing two sets
// shows what was added or removed, but not a file rewritten in place.
std::set<std::string> FilesBelow(const std::string& folder) {
  std::set<std::string> names;
  for (const auto& e : fs::recursive_directory_iterator(folder)) names.insert(e.path().string());
  return names;
}

class HelpViewerTest : public ::testing::Test {
 protected:
  void TearDown() override {
    if (help.Popup()) help.Popup()->close();
    // Widgets released with deleteLater wait for an event loop, and none runs after the test body.
    // Sending these events by hand destroys them now, before env and help go.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
  // Dereferences without a check, so call it after a help call has made the viewer. Don't keep the
  // reference across calls when the viewer has a problem, since such a viewer is replaced.
  HelpViewer& Viewer() { return *help.Viewer(); }

  // Declared before help, so it is built first and destroyed last, and its folders are there for
  // as long as help lives.
  test::ProgramServices env;  // fresh HOME and XDG folders, the cache included
  QtHelp help;
};

TEST_F(HelpViewerTest, ContentsOpenTheWindowOnTheContentsAndTheFirstTopic) {
  const std::string file = InstallHelp(env.programFolder);
  help.Contents(file);
  HelpViewer& v = Viewer();
  EXPECT_TRUE(v.isVisible());
  EXPECT_EQ(v.windowTitle(), "Help - Kestrel");
  EXPECT_TRUE(v.Problem().isEmpty()) << v.Problem().toStdString();
  EXPECT_EQ(v.Tabs()->tabText(v.Tabs()->currentIndex()), "&Contents");
  ASSERT_TRUE(WaitFor([&] { return v.Page()->documentTitle() == "Kestrel Help"; }))
      << v.Page()->toPlainText().toStdString();
  EXPECT_TRUE(v.Page()->toPlainText().contains("SZDD"));
  QHelpContentWidget* contents = v.Engine()->contentWidget();
  // QHelpEngine fills the contents model in the background, so row 0 may not exist yet when the
  // window opens.
  ASSERT_TRUE(WaitFor([&] { return contents->model()->rowCount() > 0; }));
  // Every topic of the contents opens.
  std::vector<QModelIndex> pending{contents->model()->index(0, 0)};
  int topics = 0;
  // Depth-first walk with a stack in place of recursion: an entry's children are pushed before the
  // entry itself is opened. It starts at the first top-level entry and covers what lies below that
  // one.
  while (!pending.empty()) {
    QModelIndex i = pending.back();
    pending.pop_back();
    for (int r = 0; r < contents->model()->rowCount(i); ++r) pending.push_back(contents->model()->index(r, 0, i));
    const QString title = i.data().toString();
    contents->setCurrentIndex(i);
    // Emitting the signal by hand tests the link from the contents to the page without a mouse.
    // The title is checked straight after, with no wait, so the page has to change within the
    // emit.
    emit contents->activated(i);
    EXPECT_EQ(v.Page()->documentTitle(), title) << title.toStdString();
    ++topics;
  }
  // A lower bound leaves room for new topics, yet still fails if the walk found next to nothing.
  EXPECT_GE(topics, 15);
}

// A user's single click on a topic of the contents (a real press and release on its row) opens it;
// a double click opens it once, so Back returns to the page before.
TEST_F(HelpViewerTest, OneClickOnATopicOpensIt) {
  help.Contents(InstallHelp(env.programFolder));
  HelpViewer& v = Viewer();
  // The clicks below are aimed at positions on the screen, which are settled once the window is
  // exposed and laid out.
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&v, 5000));
  QHelpContentWidget* contents = v.Engine()->contentWidget();
  ASSERT_TRUE(
      WaitFor([&] { return contents->model()->rowCount() > 0 && v.Page()->documentTitle() == "Kestrel Help"; }));
  // An entry inside a collapsed branch has an empty visualRect, which would leave no point to
  // click on.
  contents->expandAll();
  const QModelIndex root = contents->model()->index(0, 0);
  ASSERT_GE(contents->model()->rowCount(root), 2);
  // Row 1 comes first and row 0 last, so that row 0 is the page shown before the double click; the
  // Back check at the end depends on this.
  for (int row : {1, 0}) {
    const QModelIndex topic = contents->model()->index(row, 0, root);
    const QString title = topic.data().toString();
    SCOPED_TRACE(title.toStdString());
    // Scroll before asking for the rectangle: visualRect is in viewport coordinates, which move
    // with the scroll position.
    contents->scrollTo(topic);
    const QPoint at = contents->visualRect(topic).center();
    QTest::mouseClick(contents->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    EXPECT_TRUE(WaitFor([&] { return v.Page()->documentTitle() == title; })) << v.Page()->documentTitle().toStdString();
  }
  const QModelIndex second = contents->model()->index(1, 0, root);
  contents->scrollTo(second);
  const QPoint at = contents->visualRect(second).center();
  // As a real mouse sends a double click: press, release, double click, release.
  QTest::mousePress(contents->viewport(), Qt::LeftButton, {}, at);
  QTest::mouseRelease(contents->viewport(), Qt::LeftButton, {}, at);
  QTest::mouseDClick(contents->viewport(), Qt::LeftButton, {}, at);
  QTest::mouseRelease(contents->viewport(), Qt::LeftButton, {}, at);
  ASSERT_TRUE(WaitFor([&] { return v.Page()->documentTitle() == second.data().toString(); }))
      << v.Page()->documentTitle().toStdString();
  v.Page()->backward();
  EXPECT_EQ(v.Page()->documentTitle(), contents->model()->index(0, 0, root).data().toString());
}

TEST_F(HelpViewerTest, SearchOpensTheIndexWithNothingTypedAndTypingFindsAKeyword) {
  help.PartialKey(InstallHelp(env.programFolder), "");
  HelpViewer& v = Viewer();
  EXPECT_TRUE(v.isVisible());
  EXPECT_EQ(v.Tabs()->tabText(v.Tabs()->currentIndex()), "&Index");
  EXPECT_EQ(v.IndexField()->text(), "");
  // Asks the window which child holds its focus, which works even when the offscreen window is not
  // the active one.
  EXPECT_EQ(v.focusWidget(), v.IndexField());
  QHelpIndexModel* index = v.Engine()->indexModel();
  // The index is also built in the background. Waiting until it is well filled makes the later
  // drop to one row the work of the filter, not of a half-built list.
  ASSERT_TRUE(WaitFor([&] { return index->rowCount() > 20; }));
  QTest::keyClicks(v.IndexField(), "trash");
  ASSERT_TRUE(WaitFor([&] { return index->rowCount() == 1; })) << index->rowCount();
  // With one keyword left, Return has to open its topic at once; the title is read without a wait.
  QTest::keyClick(v.IndexField(), Qt::Key_Return);
  EXPECT_EQ(v.Page()->documentTitle(), "Deleting a file");
}

// Types a query into the search tab as a user would and returns the titles found.
QStringList SearchFor(HelpViewer& v, const QString& words) {
  QHelpSearchEngine* search = v.Engine()->searchEngine();
  // The search tab is found by its position, after Contents and Index, so a new tab order has to
  // be followed here.
  v.Tabs()->setCurrentIndex(2);
  auto* field = search->queryWidget()->findChild<QLineEdit*>();
  EXPECT_NE(field, nullptr);
  // ASSERT macros work in functions that return void, so this one records the failure with EXPECT
  // and leaves by hand with an empty list.
  if (!field) return {};
  EXPECT_EQ(field->accessibleName(), "Words to search for");
  // The spy is attached before Return is pressed, so a search that finishes quickly is still
  // recorded.
  QSignalSpy finished(search, &QHelpSearchEngine::searchingFinished);
  field->clear();
  QTest::keyClicks(field, words);
  QTest::keyClick(field, Qt::Key_Return);
  // QSignalSpy::wait returns true for a signal that arrives while it waits. The count covers one
  // that came earlier, during the key events.
  EXPECT_TRUE(finished.wait(30000) || finished.count() > 0) << "the search did not finish";
  QStringList titles;
  // Asks for the full range of hits in one go, so a title far down the ranking is found too.
  for (const QHelpSearchResult& r : search->searchResults(0, search->searchResultCount())) titles << r.title();
  return titles;
}

TEST_F(HelpViewerTest, FullTextSearchForTrashFindsTheDeleteTopic) {
  help.Contents(InstallHelp(env.programFolder));
  const QStringList found = SearchFor(Viewer(), "trash");
  EXPECT_TRUE(found.contains("Deleting a file")) << found.join(", ").toStdString();
  // A topic without the word must be absent; otherwise a search that returned the whole help file
  // would pass.
  EXPECT_FALSE(found.contains("Renaming a file")) << found.join(", ").toStdString();
}

TEST_F(HelpViewerTest, AReadOnlyProgramFolderStaysUntouchedAndSearchStillWorks) {
  const std::string program = env.root.MakeFolder("installed");
  const std::string file = InstallHelp(program);
  // Without write permission on the folder, creating, renaming or deleting an entry in it fails
  // for an ordinary user. Root is not held back by this, but the comparison of the file lists
  // below still shows a stray file.
  chmod(program.c_str(), 0555);
  const std::set<std::string> before = FilesBelow(program);
  help.Contents(file);
  EXPECT_TRUE(Viewer().Problem().isEmpty()) << Viewer().Problem().toStdString();
  const QStringList found = SearchFor(Viewer(), "compressor");
  EXPECT_TRUE(found.contains("Compressing a file")) << found.join(", ").toStdString();
  EXPECT_EQ(FilesBelow(program), before);
  // The copy and its index live in the user's cache.
  EXPECT_TRUE(platform::qthelp::HelpCacheFolder().startsWith(QString::fromStdString(env.root / "cache")));
  EXPECT_FALSE(FilesBelow(env.root / "cache").empty());
  // Restores write permission so that the files inside can be removed again. The checks above are
  // EXPECTs, not ASSERTs, so a failed one does not skip this line.
  chmod(program.c_str(), 0755);
}

TEST_F(HelpViewerTest, AnUpdatedHelpFileReplacesTheUsersCopy) {
  const std::string file = InstallHelp(env.programFolder);
  QString copy, stamp;
  {
    // The inner scope ends the first QtHelp before the second one starts, as if the program had
    // been closed and opened again. What is needed later is kept in copy and stamp, outside the
    // scope.
    QtHelp first;
    first.Contents(file);
    ASSERT_TRUE(first.Viewer()->Problem().isEmpty());
    copy = first.Viewer()->Engine()->collectionFile();
    stamp = QFileInfo(copy).dir().filePath("installed");
    ASSERT_TRUE(QFileInfo(stamp).isFile());
  }
  const QByteArray before = ReadAll(stamp);
  const fs::path topics = env.programFolder + "/kestrel.qch";
  // The content stays the same and just the modification time moves, so the refresh checked below
  // must come from the time alone. Ten seconds is more than the rounding of coarse file systems.
  fs::last_write_time(topics, fs::last_write_time(topics) + std::chrono::seconds(10));
  help.Contents(file);
  EXPECT_TRUE(Viewer().Problem().isEmpty()) << Viewer().Problem().toStdString();
  // The path is unchanged: the user's copy is renewed in its place and no second one is left
  // beside it.
  EXPECT_EQ(Viewer().Engine()->collectionFile(), copy);
  EXPECT_NE(ReadAll(stamp), before);
  ASSERT_TRUE(WaitFor([&] { return Viewer().Page()->documentTitle() == "Kestrel Help"; }));
}

TEST_F(HelpViewerTest, AMissingOrDamagedHelpFileIsReportedInTheViewersOwnWords) {
  // Each make function puts a fresh folder into one broken state and returns the path to open;
  // says is a fragment of the message expected for that state.
  struct Case {
    const char* name;
    std::function<std::string(const std::string&)> make;
    const char* says;
  } cases[] = {
      {"missing", [](const std::string& folder) { return folder + "/kestrel.qhc"; }, "cannot be found"},
      {"not a help file",
       [](const std::string& folder) {
         // The stream is a temporary, so it is flushed and closed at the end of this statement,
         // before the path is handed back.
         std::ofstream(folder + "/kestrel.qhc") << "This is no database.";
         return folder + "/kestrel.qhc";
       },
       "damaged"},
      {"topics missing",
       [](const std::string& folder) {
         const std::string file = InstallHelp(folder);
         fs::remove(folder + "/kestrel.qch");
         return file;
       },
       "is missing"},
  };
  for (const auto& c : cases) {
    // A folder for each case keeps the files of one case from repairing or spoiling the next.
    const std::string folder = env.root.MakeFolder(std::string("case ") + c.name);
    const std::string file = c.make(folder);
    EXPECT_NO_THROW(help.Contents(file)) << c.name;
    // Use this reference before the PartialKey call below, which makes a new viewer; the last line
    // of the loop fetches the viewer again for that reason.
    HelpViewer& v = Viewer();
    EXPECT_TRUE(v.isVisible()) << c.name;
    EXPECT_TRUE(v.Problem().contains(c.says)) << c.name << ": " << v.Problem().toStdString();
    EXPECT_TRUE(v.Page()->toPlainText().contains(QString::fromStdString(file))) << c.name;
    EXPECT_NO_THROW(help.PartialKey(file, "")) << c.name;
    EXPECT_NO_THROW(help.ContextPopup(file, 100)) << c.name;
    ASSERT_NE(help.Popup(), nullptr);
    // The pop-up carries the same message as the page, in its accessible description, so a screen
    // reader announces the problem too.
    EXPECT_TRUE(help.Popup()->accessibleDescription().contains(c.says)) << c.name;
    help.Popup()->close();
    Viewer().close();  // a viewer with a problem is made afresh by every call
  }
}

TEST_F(HelpViewerTest, AHelpThatCannotMakeItsCacheFailsTheCallItself) {
  const std::string file = InstallHelp(env.programFolder);
  const std::string notAFolder = env.root.MakeFile("cache-is-a-file", "x");
  // A regular file stands where the cache folder should be, so no folder can be made below it, not
  // even by root. Removing permissions would not give that certainty.
  setenv("XDG_CACHE_HOME", notAFolder.c_str(), 1);
  try {
    // Unlike a missing or damaged help file, which the viewer explains in its window, this failure
    // has to reach the caller as a RunTimeError. An exception of another type passes this handler
    // and fails the test.
    help.Contents(file);
    ADD_FAILURE() << "no failure";
  } catch (const platform::RunTimeError& e) {
    EXPECT_NE(e.Number(), 0);
    EXPECT_FALSE(e.Description().empty());
  }
}

TEST_F(HelpViewerTest, EveryTopicNumberAControlCarriesHasAPopupTopic) {
  const std::string file = InstallHelp(env.programFolder);
  frmMain form;  // not shown: only its controls' numbers are read
  std::set<int> numbers;
  for (platform::Control* c : form.Controls())
    if (c->WhatsThisHelpID() != 0) numbers.insert(c->WhatsThisHelpID());
  // The exact set is compared, so giving a control a new topic number means changing this line as
  // well. Numbers shared by several controls count once.
  EXPECT_EQ(numbers, (std::set<int>{60, 70, 80, 90, 100, 110, 120}));
  // This call is what makes the viewer that Viewer() dereferences below. The test for empty is
  // needed because the EXPECT above does not stop the test, and begin() of an empty set must not
  // be dereferenced.
  help.ContextPopup(file, numbers.empty() ? 0 : *numbers.begin());
  for (int n : numbers) EXPECT_FALSE(Viewer().PopupTopic(n).isEmpty()) << "no pop-up topic " << n;
  // A number without a topic gives an empty result, so the non-empty results above do mean that a
  // topic was found.
  EXPECT_TRUE(Viewer().PopupTopic(999).isEmpty());
}

// The real main window, offscreen, with the Qt toolkit and the real help.
class MainWindowHelp : public ::testing::Test {
 protected:
  void SetUp() override {
    env.settings->SaveSetting("Kestrel", "Settings", "RunOnce", "1");
    // The services are in place before the form is made and shown, so that its window comes from
    // this toolkit, which WindowOf is asked for below.
    platform::Svc().toolkit = &toolkit;
    platform::Svc().help = &help;
    platform::Svc().app.HelpFile = InstallHelp(env.programFolder);
    form = std::make_unique<frmMain>();
    form->Show();
    window = qobject_cast<platform::qtview::FormView*>(toolkit.WindowOf(*form));
    // A failed ASSERT in SetUp skips the test body but not TearDown, which dereferences form; by
    // this point form is set.
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window, 5000));
  }
  void TearDown() override {
    if (help.Popup()) help.Popup()->close();
    // A test may have unloaded the form already. Unloading comes before the flush, so that
    // deletions it posts are carried out while toolkit and help still exist.
    if (form->IsLoaded()) platform::Unload(*form);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }

  test::ProgramServices env;
  platform::QtToolkit toolkit;
  QtHelp help;
  // Declared after the toolkit and the help, and so destroyed before them.
  std::unique_ptr<frmMain> form;
  // Borrowed from the toolkit through WindowOf, not owned here.
  platform::qtview::FormView* window = nullptr;
};

TEST_F(MainWindowHelp, WhatsThisOnTheFileListShowsTopic100ToAScreenReaderToo) {
  form->mwhatsthis_Click();
  ASSERT_TRUE(QWhatsThis::inWhatsThisMode());
  auto* files = qobject_cast<QAbstractItemView*>(window->WidgetOf(form->File1));
  ASSERT_NE(files, nullptr);
  // The click goes to the viewport, the child that receives mouse events in an item view. In
  // What's This mode Qt turns it into a request for help and one click ends the mode.
  QTest::mouseClick(files->viewport(), Qt::LeftButton, {}, QPoint(20, 20));
  ASSERT_TRUE(WaitFor([&] { return help.Popup() && help.Popup()->isVisible(); }));
  EXPECT_FALSE(QWhatsThis::inWhatsThisMode());
  platform::qthelp::HelpPopup* popup = help.Popup();
  EXPECT_TRUE(popup->Text()->text().contains("Shows the files of the open folder"));
  // Reads the pop-up through the accessibility interface, the same one that a screen reader
  // queries, rather than through the widget's own properties.
  QAccessibleInterface* a = QAccessible::queryAccessibleInterface(popup);
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->text(QAccessible::Name), "File list");
  EXPECT_TRUE(a->text(QAccessible::Description).contains("Click a file to select it"));
  QAccessibleInterface* label = QAccessible::queryAccessibleInterface(popup->Text());
  ASSERT_NE(label, nullptr);
  EXPECT_TRUE(label->text(QAccessible::Name).startsWith("File list"));
  // The click went to the pop-up, not to the list: nothing was selected.
  EXPECT_EQ(form->File1.ListIndex(), -1);
}

TEST_F(MainWindowHelp, AButtonWithoutATopicShowsTheToolbarsAndEscLeavesTheMode) {
  form->mwhatsthis_Click();
  auto* button = window->WidgetOf(form->cmdExit);
  ASSERT_NE(button, nullptr);
  QTest::mouseClick(button, Qt::LeftButton);
  ASSERT_TRUE(WaitFor([&] { return help.Popup() && help.Popup()->isVisible(); }));
  EXPECT_EQ(help.Popup()->accessibleName(), "Toolbar");
  EXPECT_TRUE(form->IsLoaded());  // the Exit button did not act
  QTest::keyClick(help.Popup(), Qt::Key_Escape);
  // The pop-up is destroyed some time after Esc, so the pointer is polled until it is null.
  EXPECT_TRUE(WaitFor([&] { return !help.Popup(); }));

  // Second half: Esc without a click first. The mode has to end with no pop-up shown.
  form->mwhatsthis_Click();
  ASSERT_TRUE(QWhatsThis::inWhatsThisMode());
  QTest::keyClick(window, Qt::Key_Escape);
  EXPECT_FALSE(QWhatsThis::inWhatsThisMode());
  EXPECT_EQ(help.Popup(), nullptr);
}

// The menu bar's action with this text, searched through every menu.
QAction* MenuAction(QWidget* window, const QString& text) {
  // findChildren goes down through the whole widget tree, so submenus are covered. The text must
  // match exactly, with the ampersand of its shortcut, and the first match wins; no match gives
  // null, which the callers below do not check.
  for (QMenu* menu : window->findChildren<QMenu*>())
    for (QAction* a : menu->actions())
      if (a->text() == text) return a;
  return nullptr;
}

TEST_F(MainWindowHelp, TheToolbarsHelpButtonsClearTheStatusLineAndTheMenuItemsDoNot) {
  struct Case {
    const char* name;
    std::function<void()> act;
    bool clears;
    bool whatsThis;  // the mode, or else the viewer on its contents or index
  } cases[] = {
      {"Help button", [&] { QTest::mouseClick(window->WidgetOf(form->cmdHelp), Qt::LeftButton); }, true, false},
      {"What's This button", [&] { QTest::mouseClick(window->WidgetOf(form->cmdWhatsThis), Qt::LeftButton); }, true,
       true},
      {"Help, Contents", [&] { MenuAction(window, "&Contents")->trigger(); }, false, false},
      {"Help, Search", [&] { MenuAction(window, "&Search For Help On...")->trigger(); }, false, false},
      {"Help, What's This", [&] { MenuAction(window, "What's This")->trigger(); }, false, true},
  };
  for (const auto& c : cases) {
    // The line is filled again before each action, so an emptied line is the work of that action
    // and not of the one before.
    form->lblStatus.SetCaption("Expansion Completed");
    // Hidden first, so that a visible viewer afterwards was opened by this action.
    if (help.Viewer()) help.Viewer()->hide();
    c.act();
    EXPECT_EQ(form->lblStatus.Caption(), c.clears ? "" : "Expansion Completed") << c.name;
    if (c.whatsThis) {
      EXPECT_TRUE(QWhatsThis::inWhatsThisMode()) << c.name;
      // The mode holds for the whole application and would swallow the click of the next case.
      QWhatsThis::leaveWhatsThisMode();
    } else {
      ASSERT_NE(help.Viewer(), nullptr) << c.name;
      EXPECT_TRUE(help.Viewer()->isVisible()) << c.name;
    }
  }
  // Search is the last action that opens the viewer, and the What's This item after it leaves the
  // tab alone, so the index is still in front.
  EXPECT_EQ(help.Viewer()->Tabs()->tabText(help.Viewer()->Tabs()->currentIndex()), "&Index");
  EXPECT_TRUE(env.user.boxes.empty());
}

TEST_F(MainWindowHelp, ASecondCopyStillFindsTheMainWindowHiddenBehindAnOpenHelp) {
  help.Contents(platform::Svc().app.HelpFile);
  ASSERT_TRUE(help.Viewer()->isVisible());
  form->Hide();  // in the tray
  // The help window is visible and its title also contains the name searched for, while the main
  // window is hidden. The lookup must return the main window all the same.
  EXPECT_EQ(platform::FindTopLevelWindow("Kestrel"), window);
}

TEST_F(MainWindowHelp, F1OpensTheContentsAndShiftF1EntersWhatsThis) {
  QTest::keyClick(window, Qt::Key_F1);
  ASSERT_NE(help.Viewer(), nullptr);
  EXPECT_TRUE(help.Viewer()->isVisible());
  EXPECT_EQ(help.Viewer()->Tabs()->tabText(help.Viewer()->Tabs()->currentIndex()), "&Contents");
  // The viewer opened by F1 may have taken the activation, so the main window is made active again
  // before the second key.
  window->activateWindow();
  QTest::keyClick(window, Qt::Key_F1, Qt::ShiftModifier);
  EXPECT_TRUE(QWhatsThis::inWhatsThisMode());
  QWhatsThis::leaveWhatsThisMode();
}

}  // namespace
}  // namespace kestrel

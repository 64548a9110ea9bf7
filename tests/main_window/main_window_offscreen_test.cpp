// The real main window drawn by the real Qt widgets, offscreen: its size and menus, the lists
// following the user, what the accessibility interface exposes, and closing it.
#include <QAbstractItemView>
#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

#include "platform/qt/qt_toolkit.h"
#include "platform/qt/views/form_view.h"
#include "platform/services.h"
#include "shell/frmMain.h"
#include "tests/support/program_services.h"

namespace kestrel {
namespace {

using platform::QtToolkit;

std::vector<std::string> Rows(const QAbstractItemView& view) {
  std::vector<std::string> rows;
  for (int r = 0; r < view.model()->rowCount(); ++r)
    rows.push_back(view.model()->index(r, 0).data().toString().toStdString());
  return rows;
}

class MainWindowOffscreen : public ::testing::Test {
 protected:
  void SetUp() override {
    env.root.MakeFile("work/readme.txt", "r");
    env.root.MakeFile("work/SETUP.EX_", "s");
    env.root.MakeFile("work/disk1/data.cab", "d");
    platform::Svc().toolkit = &toolkit;
    form = std::make_unique<frmMain>();
    form->Show();
    window = qobject_cast<platform::qtview::FormView*>(toolkit.WindowOf(*form));
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window, 5000));
  }
  void TearDown() override {
    if (form->IsLoaded()) platform::Unload(*form);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
  template <class W>
  W* Widget(const platform::Control& c) {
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
  for (QAction* a : bar->actions())
    if (a->isVisible()) titles.push_back(a->text().toStdString());
  EXPECT_EQ(titles, (std::vector<std::string>{"&File", "&View", "&Help"}));  // the pop-ups stay out
}

TEST_F(MainWindowOffscreen, WindowFontIsBoldWhileTheListsStatusLineAndMenusAreNot) {
  EXPECT_TRUE(window->font().bold());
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
  EXPECT_EQ(Rows(*files), (std::vector<std::string>{"readme.txt", "SETUP.EX_"}));
  std::vector<std::string> folderRows = Rows(*folders);
  ASSERT_FALSE(folderRows.empty());
  EXPECT_EQ(folderRows.back(), "disk1");
  EXPECT_EQ(folderRows[folderRows.size() - 2], "work");

  // The user double-clicks "disk1": the folder list opens it and the file list follows.
  const int row = static_cast<int>(folderRows.size()) - 1;
  folders->scrollTo(folders->model()->index(row, 0));
  QPoint at = folders->visualRect(folders->model()->index(row, 0)).center();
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

  form->lblStatus.SetCaption("Expansion Completed");
  QAccessibleInterface* status = QAccessible::queryAccessibleInterface(window->WidgetOf(form->lblStatus));
  ASSERT_NE(status, nullptr);
  EXPECT_EQ(status->text(QAccessible::Name).toStdString(), "Expansion Completed");
}

TEST_F(MainWindowOffscreen, ClosingTheWindowWritesItsPosition) {
  window->close();
  QCoreApplication::processEvents();
  EXPECT_FALSE(form->IsLoaded());
  for (const char* key : {"MainLeft", "MainTop", "MainWidth", "MainHeight"})
    EXPECT_NE(env.Setting(key), "<missing>") << key;
  EXPECT_EQ(env.Setting("MainLeft"), "1000");
}

}  // namespace
}  // namespace kestrel

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  QApplication app(argc, argv);
  return RUN_ALL_TESTS();
}

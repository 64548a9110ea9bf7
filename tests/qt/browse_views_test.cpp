// The drive, folder and file lists drawn by real Qt widgets over real folders: the rows they show,
// folder changes from the program and from the user, selection, right clicks, drive fallback.
#include <QComboBox>
#include <QListView>
#include <QTest>

#include "platform/paths.h"
#include "tests/qt/toolkit_fixture.h"

namespace kestrel::test {
namespace {

using namespace kestrel::platform;

class BrowseViewsTest : public ToolkitTest {
 protected:
  QListView* Dirs() { return WidgetAs<QListView>(form->dir); }
  QListView* Files() { return WidgetAs<QListView>(form->file); }
  int DirRow(int16_t index) { return index + form->dir.ChainLength(); }
};

TEST_F(BrowseViewsTest, ListsShowTheFoldersEntries) {
  ShowForm();
  ASSERT_TRUE(Dirs() && Files());
  EXPECT_EQ(RowTexts(*Files()), (std::vector<std::string>{"one.txt", "three.txt", "two.txt"}));

  // The chain from the drive's root down to the folder, then its subfolders.
  std::vector<std::string> expected;
  for (const std::string& f : FolderChain("/", tmp / "lists")) expected.push_back(f == "/" ? "/" : LastElement(f));
  expected.push_back("alpha");
  expected.push_back("beta");
  EXPECT_EQ(RowTexts(*Dirs()), expected);
  EXPECT_EQ(Dirs()->currentIndex().row(), DirRow(-1));  // the current folder is highlighted
}

TEST_F(BrowseViewsTest, ViewFollowsTheModelsFolderChange) {
  ShowForm();
  form->dir.SetPath(tmp / "lists/alpha");  // raises Change: the file list follows
  std::vector<std::string> rows = RowTexts(*Dirs());
  ASSERT_EQ(static_cast<int>(rows.size()), form->dir.ChainLength());  // alpha has no subfolders
  EXPECT_EQ(rows.back(), "alpha");
  EXPECT_EQ(RowTexts(*Files()), std::vector<std::string>{});

  tmp.MakeFile("lists/four.txt");
  form->file.SetPath(tmp / "lists");
  EXPECT_EQ(RowTexts(*Files()), (std::vector<std::string>{"four.txt", "one.txt", "three.txt", "two.txt"}));
}

TEST_F(BrowseViewsTest, DoubleClickInTheViewOpensTheFolder) {
  ShowForm();
  QListView* dirs = Dirs();
  DoubleClickRow(*dirs, DirRow(1));  // beta
  EXPECT_EQ(form->dir.Path(), tmp / "lists/beta");
  EXPECT_EQ(RowTexts(*dirs).back(), "beta");
  EXPECT_EQ(dirs->currentIndex().row(), DirRow(-1));
  EXPECT_NE(std::find(form->log.begin(), form->log.end(), "Dir1.DblClick"), form->log.end());

  // Up the chain: the parent's row opens the parent.
  DoubleClickRow(*dirs, DirRow(-2));
  EXPECT_EQ(form->dir.Path(), tmp / "lists");
  EXPECT_EQ(RowTexts(*Files()).size(), 3u);
}

TEST_F(BrowseViewsTest, ClickAndArrowsSelectInTheModel) {
  ShowForm();
  QListView* files = Files();
  QTest::mouseClick(files->viewport(), Qt::LeftButton, {}, RowCentre(*files, 1));
  EXPECT_EQ(form->file.ListIndex(), 1);
  EXPECT_EQ(form->log.back(), "File1.Click(1)");
  QTest::keyClick(files, Qt::Key_Down);
  EXPECT_EQ(form->file.ListIndex(), 2);
  EXPECT_EQ(form->log.back(), "File1.Click(2)");

  // The program's selection shows in the view and raises no Click.
  const size_t before = form->log.size();
  form->file.SetListIndex(0);
  EXPECT_EQ(files->currentIndex().row(), 0);
  form->file.SetListIndex(-1);
  EXPECT_FALSE(files->selectionModel()->hasSelection());
  EXPECT_EQ(form->log.size(), before);

  DoubleClickRow(*files, 2);
  EXPECT_EQ(form->log.back(), "File1.DblClick");
  EXPECT_EQ(form->file.ListIndex(), 2);

  QListView* dirs = Dirs();
  QTest::mouseClick(dirs->viewport(), Qt::LeftButton, {}, RowCentre(*dirs, DirRow(0)));
  EXPECT_EQ(form->dir.ListIndex(), 0);
  EXPECT_EQ(form->dir.Path(), tmp / "lists");  // a click only highlights
  EXPECT_EQ(form->log.back(), "Dir1.Click");
}

TEST_F(BrowseViewsTest, RightClickRaisesMouseDownWithoutMovingTheSelection) {
  ShowForm();
  QListView* files = Files();
  QTest::mouseClick(files->viewport(), Qt::LeftButton, {}, RowCentre(*files, 0));
  ASSERT_EQ(form->file.ListIndex(), 0);
  const QPoint at = RowCentre(*files, 2);
  QTest::mousePress(files->viewport(), Qt::RightButton, Qt::ShiftModifier, at);
  QTest::mouseRelease(files->viewport(), Qt::RightButton, Qt::ShiftModifier, at);
  const QPoint inList = files->viewport()->mapTo(files, at);
  EXPECT_EQ(form->log.back(), "File1.MouseDown(2,1," + std::to_string(inList.x() * 15) + "," +
                                  std::to_string(inList.y() * 15) + ")");
  EXPECT_EQ(form->file.ListIndex(), 0);
  EXPECT_EQ(files->currentIndex().row(), 0);
}

TEST_F(BrowseViewsTest, DriveListShowsTheDriveItEndedOnAfterAFallback) {
  ShowForm();
  auto* combo = WidgetAs<QComboBox>(form->drive);
  ASSERT_NE(combo, nullptr);
  ASSERT_EQ(combo->count(), 2);
  EXPECT_EQ(combo->itemText(0), QString("/"));
  EXPECT_EQ(combo->itemText(1), QString("/media/gone"));
  EXPECT_EQ(combo->currentIndex(), 0);

  // The user picks the drive that cannot be read: the program goes back to "/".
  combo->setFocus();
  QTest::keyClick(combo, Qt::Key_Down);
  EXPECT_NE(std::find(form->log.begin(), form->log.end(), "Drive1.Change"), form->log.end());
  EXPECT_EQ(form->drive.ListIndex(), 0);
  EXPECT_EQ(combo->currentIndex(), 0);
  EXPECT_EQ(combo->currentText(), QString("/"));
}

TEST_F(BrowseViewsTest, CurrentEntryIsInSightOnceShownAndAfterEveryMove) {
  for (int i = 0; i < 300; ++i) tmp.MakeFile("long/f" + std::to_string(1000 + i));
  form = std::make_unique<BrowseForm>();
  form->dir.SetPath(tmp / "long");
  form->file.SetPath(tmp / "long");
  form->file.SetListIndex(280);  // chosen while the window is still being built
  form->Show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(Window(), 5000));
  QListView* files = Files();
  ASSERT_NE(files, nullptr);
  auto inSight = [files](int row) {
    return files->viewport()->rect().contains(files->visualRect(files->model()->index(row, 0)));
  };
  QTRY_VERIFY_WITH_TIMEOUT(inSight(280), 5000);
  EXPECT_FALSE(inSight(0));

  // Once shown, a move by the program scrolls at once.
  form->file.SetListIndex(3);
  EXPECT_TRUE(inSight(3));
  EXPECT_FALSE(inSight(280));
}

}  // namespace
}  // namespace kestrel::test

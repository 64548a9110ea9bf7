// The real Expand To dialog drawn by Qt (offscreen), opened from the real main window by the
// dispatcher: its window and controls, the proposed name selected and replaced by typing, navigation
// that survives the lists' own repaints and an expose of the shown window, a drive chosen from the
// drop-down with the mouse, Enter in the folder list, Esc, and a name set or emptied through the
// accessibility interface.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QExposeEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <cstdlib>

#include <functional>

#include "fileops/frmSaveDirectoryExpand.h"
#include "fileops/propose_expanded_name.h"
#include "platform/qt/qt_toolkit.h"
#include "platform/qt/views/form_view.h"
#include "platform/services.h"
#include "shell/frmMain.h"
#include "tests/fileops/dialog_widgets.h"
#include "tests/fileops/fileops_fixture.h"
#include "tests/kwaj/kwaj_test_support.h"
#include "tests/lz/lz_test_support.h"
#include "tests/support/program_services.h"

namespace kestrel {
namespace {

using platform::qtview::FormView;
using test::DoubleClickRow;
using test::RowCentre;
using test::RowOf;

class DialogsOffscreen : public ::testing::Test {
 protected:
  void SetUp() override {
    // Two drives: the root, and the home folder's own mount.
    drives =
        std::make_unique<platform::LinuxDrives>(env.root.MakeFile("mountinfo", test::TwoDrivesMountTable(env.home)));
    platform::Svc().drives = drives.get();
    env.root.MakeFolder("home/disk2");
    original = test::TextBytes(200000);
    test::WriteBytes(env.workFolder + "/SETUP.EX_", test::Encoded(original));
    env.root.MakeFolder("work/out");
    env.root.MakeFolder("work/disk1/inner");
    platform::Svc().toolkit = &toolkit;
    form = std::make_unique<frmMain>();
    form->Show();
    main = qobject_cast<FormView*>(toolkit.WindowOf(*form));
    ASSERT_NE(main, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(main, 5000));
    ASSERT_EQ(form->File1.ListCount(), 1);
    form->File1.SetListIndex(0);  // SETUP.EX_
  }
  void TearDown() override {
    if (form->IsLoaded()) platform::Unload(*form);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }

  // Runs Expand; act gets the dialog's window and model once it is modal. A dialog still open
  // after 5 s fails the test and is closed, so the call always returns.
  void ExpandWith(std::function<void(FormView&, frmSaveDirectoryExpand&)> act) {
    // Set before act runs, so that if act leaves the dialog open, later ticks go to the deadline
    // check instead of acting twice.
    bool acted = false;
    auto* timer = new QTimer(qApp);
    QDeadlineTimer deadline(5000);
    // The locals are captured by reference, which holds because the timer is stopped and deleted
    // before this function returns.
    QObject::connect(timer, &QTimer::timeout, timer, [&, timer] {
      auto* w = qobject_cast<FormView*>(QApplication::activeModalWidget());
      if (w && !acted && QTest::qWaitForWindowExposed(w, 1000)) {
        acted = true;
        act(*w, static_cast<frmSaveDirectoryExpand&>(w->Model()));
      } else if (deadline.hasExpired()) {
        // Stopping first means the failure is reported once and not on every further tick.
        timer->stop();
        if (w) {
          ADD_FAILURE() << "the dialog stayed open";
          w->close();
        }
      }
    });
    timer->start(10);
    // Index 1 selects Expand. The call blocks while the dialog is open, and the ticks arrive
    // through its event loop.
    int16_t expand = 1;
    form->mPopUp2_Click(expand);
    timer->stop();
    delete timer;
    EXPECT_TRUE(acted) << "no dialog appeared";
  }

  template <class W>
  static W* WidgetOf(FormView& view, const platform::Control& c) {
    return qobject_cast<W*>(view.WidgetOf(c));
  }
  // Answers the next message box with Enter once it is shown, recording its text; a box that never
  // comes leaves the text empty.
  static QString AnswerNextBox() {
    QMessageBox* box = nullptr;
    if (!QTest::qWaitFor([&] { return (box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())); }))
      return {};
    const QString text = box->text();
    QTest::keyClick(box, Qt::Key_Return);
    return text;
  }

  test::ProgramServices env;
  std::unique_ptr<platform::LinuxDrives> drives;
  platform::QtToolkit toolkit;
  std::unique_ptr<frmMain> form;
  FormView* main = nullptr;
  std::string original;
};

TEST_F(DialogsOffscreen, AFixedToolWindowCentredOnTheMainWindowWithItsControlsInTabOrder) {
  ExpandWith([&](FormView& w, frmSaveDirectoryExpand& d) {
    EXPECT_EQ(w.windowTitle(), "Expand To");
    // The mask drops the hint bits, leaving the window type alone to compare.
    EXPECT_EQ((w.windowFlags() & Qt::WindowType_Mask), Qt::Tool);
    EXPECT_FALSE(w.windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
    // At 15 twips to the pixel, 5160 / 15 = 344 and 2550 / 15 = 170.
    EXPECT_EQ(w.Client()->size(), QSize(344, 170));  // 5160 x 2550 twips
    // Equal limits mean the window cannot be resized.
    EXPECT_EQ(w.minimumSize(), w.maximumSize());
    const QPoint c = w.frameGeometry().center(), owner = main->frameGeometry().center();
    EXPECT_LE(std::abs(c.x() - owner.x()), 2);
    EXPECT_LE(std::abs(c.y() - owner.y()), 40);

    auto* save = WidgetOf<QPushButton>(w, d.cmdSave);
    auto* cancel = WidgetOf<QPushButton>(w, d.cmdCancel);
    // A failed ASSERT leaves just this lambda; the dialog then stays open until the deadline in
    // ExpandWith closes it.
    ASSERT_TRUE(save && cancel);
    EXPECT_EQ(save->geometry(), QRect(263, 103, 75, 24));
    EXPECT_EQ(cancel->geometry(), QRect(263, 137, 75, 24));
    EXPECT_EQ(save->text(), "Sa&ve");
    EXPECT_EQ(cancel->text(), "&Cancel");
    EXPECT_TRUE(save->isDefault());
    EXPECT_EQ(w.WidgetOf(d.txtFileName)->geometry(), QRect(84, 142, 165, 18));

    // Tab goes name, drive, folders, Save, Cancel, and round again.
    std::vector<QWidget*> order;
    QWidget* at = w.WidgetOf(d.txtFileName);
    // Five controls take the focus, so the sixth entry must be the name box again.
    for (int i = 0; i < 6; ++i) {
      order.push_back(at);
      // Qt's chain also holds widgets that Tab passes by: those without tab focus, hidden ones,
      // ones of other windows and ones that hand their focus to a proxy.
      do at = at->nextInFocusChain();
      while (!(at->focusPolicy() & Qt::TabFocus) || !at->isVisibleTo(&w) || at->window() != &w ||
             at->focusProxy());
    }
    EXPECT_EQ(order, (std::vector<QWidget*>{w.WidgetOf(d.txtFileName), w.WidgetOf(d.Drive1), w.WidgetOf(d.Dir1),
                                            save, cancel, w.WidgetOf(d.txtFileName)}));
    QTest::mouseClick(cancel, Qt::LeftButton);
  });
  EXPECT_EQ(form->lblStatus.Caption(), "");
}

TEST_F(DialogsOffscreen, TheProposedNameIsSelectedAndTypingReplacesIt) {
  ExpandWith([&](FormView& w, frmSaveDirectoryExpand& d) {
    auto* name = WidgetOf<QLineEdit>(w, d.txtFileName);
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(name->text().toStdString(), ProposeExpandedName("SETUP.EX_"));
    // With the whole text selected, the first typed character replaces the proposal instead of
    // adding to it.
    EXPECT_EQ(name->selectedText(), name->text());
    EXPECT_EQ(QApplication::focusWidget(), name);
    QTest::keyClicks(name, "NEW.EXE");
    EXPECT_EQ(name->text(), "NEW.EXE");
    QTest::keyClick(name, Qt::Key_Return);  // the default button
  });
  EXPECT_EQ(test::ReadWholeFile(env.workFolder + "/NEW.EXE"), original);
  EXPECT_EQ(form->lblStatus.Caption(), "Expansion Completed");
  // An hourglass left on after the expansion would still be the override cursor here.
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

// A KWAJ file whose header stores its name: the real dialog proposes that name, and Enter expands
// the file under it.
TEST_F(DialogsOffscreen, AKwajFilesStoredNameIsProposedAndUsed) {
  kwaj::testing::HeaderFields named;
  named.name = "INSTALL";
  named.extension = "EXE";
  test::WriteBytes(env.workFolder + "/SETUP.EX_",
                   kwaj::testing::AsString(kwaj::testing::MakeFile(4, kwaj::testing::AsBytes(original), named)));
  ExpandWith([&](FormView& w, frmSaveDirectoryExpand& d) {
    auto* name = WidgetOf<QLineEdit>(w, d.txtFileName);
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(name->text(), "INSTALL.EXE");
    EXPECT_EQ(name->selectedText(), name->text());
    if (const char* shots = std::getenv("KESTREL_SCREENSHOTS")) w.grab().save(QString(shots) + "/expand-kwaj.png");
    QTest::keyClick(name, Qt::Key_Return);
  });
  EXPECT_TRUE(test::ReadWholeFile(env.workFolder + "/INSTALL.EXE") == original);
  EXPECT_EQ(form->lblStatus.Caption(), "Expansion Completed");
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST_F(DialogsOffscreen, NavigationSurvivesTheListsRepaintsAndSaveHandsBackTheChosenFolder) {
  std::string proposed;
  ExpandWith([&](FormView& w, frmSaveDirectoryExpand& d) {
    proposed = d.txtFileName.Text();
    auto* folders = WidgetOf<QAbstractItemView>(w, d.Dir1);
    ASSERT_NE(folders, nullptr);
    DoubleClickRow(*folders, "out");
    ASSERT_EQ(d.Dir1.Path(), env.workFolder + "/out");
    QTest::keyClick(folders, Qt::Key_Up);  // the highlight moves to work; out stays open
    // Entries above the subfolders have negative indexes: -1 is the open folder out, -2 its parent
    // work. Moving the highlight opens nothing.
    EXPECT_EQ(d.Dir1.ListIndex(), -2);
    // A repaint mistaken for a window expose would put the lists back on the main window's folder,
    // and the path below would be work again.
    folders->viewport()->repaint();
    w.repaint();
    QApplication::processEvents();
    EXPECT_EQ(d.Dir1.Path(), env.workFolder + "/out");
    QTest::mouseClick(WidgetOf<QPushButton>(w, d.cmdSave), Qt::LeftButton);
  });
  EXPECT_EQ(test::ReadWholeFile(env.workFolder + "/out/" + proposed), original);
  EXPECT_EQ(form->lblStatus.Caption(), "Expansion Completed");
}

TEST_F(DialogsOffscreen, EnterOpensTheHighlightedFolderAndAnExposeOfTheShownWindowKeepsIt) {
  ExpandWith([&](FormView& w, frmSaveDirectoryExpand& d) {
    auto* folders = WidgetOf<QAbstractItemView>(w, d.Dir1);
    ASSERT_NE(folders, nullptr);
    const QPoint at = RowCentre(*folders, RowOf(*folders, "disk1"));
    QTest::mouseClick(folders->viewport(), Qt::LeftButton, {}, at);
    QTest::keyClick(folders, Qt::Key_Return);
    EXPECT_EQ(d.Dir1.Path(), env.workFolder + "/disk1");
    EXPECT_TRUE(w.isVisible());  // Enter opened the folder and did not press Save

    // What the window system sends when a pop-up or another window uncovers part of the dialog.
    QExposeEvent expose{QRegion(QRect(QPoint(), w.size()))};
    QCoreApplication::sendEvent(w.windowHandle(), &expose);
    EXPECT_EQ(d.Dir1.Path(), env.workFolder + "/disk1");
    EXPECT_EQ(QApplication::focusWidget(), folders);
    QTest::keyClick(folders, Qt::Key_Escape);  // the cancel button
  });
  EXPECT_EQ(form->lblStatus.Caption(), "");
  EXPECT_FALSE(test::PathExists(env.workFolder + "/" + ProposeExpandedName("SETUP.EX_")));
}

TEST_F(DialogsOffscreen, ADriveChosenFromTheDropDownWithTheMouseIsWhereTheFileGoes) {
  std::string proposed;
  ExpandWith([&](FormView& w, frmSaveDirectoryExpand& d) {
    proposed = d.txtFileName.Text();
    auto* drivesBox = WidgetOf<QComboBox>(w, d.Drive1);
    ASSERT_NE(drivesBox, nullptr);
    ASSERT_EQ(drivesBox->count(), 2);
    ASSERT_TRUE(test::ChooseWithTheMouse(*drivesBox, QString::fromStdString(env.home)));
    EXPECT_EQ(d.Drive1.Drive().root, env.home);
    EXPECT_EQ(d.Dir1.Path(), env.home);
    EXPECT_EQ(drivesBox->currentText().toStdString(), env.home);
    DoubleClickRow(*WidgetOf<QAbstractItemView>(w, d.Dir1), "disk2");
    EXPECT_EQ(d.Dir1.Path(), env.home + "/disk2");
    QTest::mouseClick(WidgetOf<QPushButton>(w, d.cmdSave), Qt::LeftButton);
  });
  EXPECT_EQ(test::ReadWholeFile(env.home + "/disk2/" + proposed), original);
  EXPECT_FALSE(test::PathExists(env.workFolder + "/" + proposed));
  EXPECT_EQ(form->lblStatus.Caption(), "Expansion Completed");
}

// A screen reader or an on-screen keyboard sets the name through the box's accessible text: that is
// the name used, and emptying it that way is an empty name.
TEST_F(DialogsOffscreen, ANameSetThroughTheAccessibilityInterfaceIsTheNameUsed) {
  QString refusal;
  ExpandWith([&](FormView& w, frmSaveDirectoryExpand& d) {
    auto* name = WidgetOf<QLineEdit>(w, d.txtFileName);
    ASSERT_NE(name, nullptr);
    QAccessibleEditableTextInterface* text = QAccessible::queryAccessibleInterface(name)->editableTextInterface();
    ASSERT_NE(text, nullptr);
    DoubleClickRow(*WidgetOf<QAbstractItemView>(w, d.Dir1), "out");
    text->deleteText(0, static_cast<int>(name->text().size()));
    QTimer::singleShot(0, [&] { refusal = AnswerNextBox(); });
    QTest::mouseClick(WidgetOf<QPushButton>(w, d.cmdSave), Qt::LeftButton);
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(d.Dir1.Path(), env.workFolder + "/out");  // the box closing took nothing back
    text->insertText(0, "CHOSEN.BIN");
    QTest::mouseClick(WidgetOf<QPushButton>(w, d.cmdSave), Qt::LeftButton);
  });
  EXPECT_EQ(refusal, "Please Enter A Filename");
  EXPECT_EQ(test::ReadWholeFile(env.workFolder + "/out/CHOSEN.BIN"), original);
  EXPECT_FALSE(test::PathExists(env.workFolder + "/out/" + ProposeExpandedName("SETUP.EX_")));
  EXPECT_EQ(form->lblStatus.Caption(), "Expansion Completed");
}

}  // namespace
}  // namespace kestrel

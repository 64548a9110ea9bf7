// The Expand To dialog on a real X server (run under Xvfb with openbox by dialog_expose_x11_test.sh),
// where every pop-up, box or window that goes away from over the dialog makes the server expose it
// again: a drive chosen from the drop-down with the mouse, a tooltip, the "Please Enter A Filename"
// box and another window passing over (moved by xdotool) all leave the user's drive and folder in
// place, and the file goes there. The dialog's workspace coming back, or its restoring from
// minimised, returns its lists to the main window's folder.
#include <gtest/gtest.h>
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QToolTip>
#include <QWindow>

#include <functional>
#include <iostream>
#include <memory>

#include "fileops/frmSaveDirectoryExpand.h"
#include "platform/linux/linux_drives.h"
#include "platform/qt/qt_toolkit.h"
#include "platform/qt/views/form_view.h"
#include "platform/services.h"
#include "shell/frmMain.h"
#include "tests/fileops/dialog_widgets.h"
#include "tests/fileops/fileops_fixture.h"
#include "tests/support/program_services.h"

namespace kestrel {
namespace {

using platform::qtview::FormView;
using test::DoubleClickRow;

// Runs xdotool with args; false when it fails or takes more than 5 s.
bool Xdotool(const QStringList& args) {
  QProcess p;
  p.start("xdotool", args);
  if (!p.waitForFinished(5000)) {
    p.kill();
    p.waitForFinished(1000);
    return false;
  }
  return p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

// The window as the X server shows it, into the file $KESTREL_SCREENSHOT names (when set).
void SaveScreenshot(QWidget& w) {
  const QString file = qEnvironmentVariable("KESTREL_SCREENSHOT");
  if (file.isEmpty()) return;
  QTest::qWait(200);  // drawn
  const QRect f = w.frameGeometry();
  EXPECT_TRUE(w.screen()->grabWindow(0, f.x(), f.y(), f.width(), f.height()).save(file)) << file.toStdString();
}

// Counts the window system's exposes of a window.
class ExposeCounter : public QObject {
 public:
  explicit ExposeCounter(QWindow* w) : QObject(w) { w->installEventFilter(this); }
  int count = 0;

 protected:
  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() == QEvent::Expose) ++count;
    return false;
  }
};

class DialogOnX11 : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(QGuiApplication::platformName(), "xcb");
    // Two drives: the root, and the home folder's own mount.
    drives =
        std::make_unique<platform::LinuxDrives>(env.root.MakeFile("mountinfo", test::TwoDrivesMountTable(env.home)));
    platform::Svc().drives = drives.get();
    env.root.MakeFile("work/SETUP.EX_", "s");
    env.root.MakeFolder("work/disk1");
    env.root.MakeFolder("home/disk2");
    platform::Svc().toolkit = &toolkit;
    form = std::make_unique<frmMain>();
    form->Show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(toolkit.WindowOf(*form), 10000));
    form->File1.SetListIndex(0);
  }
  void TearDown() override {
    if (form && form->IsLoaded()) platform::Unload(*form);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }

  // Runs Expand; act gets the dialog once it is shown. A dialog still open after 60 s fails the
  // test and is closed, so the call always returns.
  void ExpandWith(const std::function<void(FormView&, frmSaveDirectoryExpand&)>& act) {
    bool acted = false;
    QTimer::singleShot(0, qApp, [&] {
      FormView* w = nullptr;
      if (!QTest::qWaitFor([&] { return (w = qobject_cast<FormView*>(QApplication::activeModalWidget())) != nullptr; },
                           10000) ||
          !QTest::qWaitForWindowExposed(w, 10000)) {
        ADD_FAILURE() << "no dialog";
        return;
      }
      acted = true;
      QTest::qWait(300);  // the window manager's first exposes are over
      QPointer<FormView> dialog(w);
      act(*w, static_cast<frmSaveDirectoryExpand&>(w->Model()));
      if (dialog && dialog->isVisible()) {  // a failed step: the test ends now, not at the guard
        ADD_FAILURE() << "the dialog stayed open";
        dialog->close();
      }
    });
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, qApp, [] {
      if (auto* w = QApplication::activeModalWidget()) {
        ADD_FAILURE() << "the dialog stayed open";
        w->close();
      }
    });
    guard.start(60000);
    int16_t expand = 1;
    form->mPopUp2_Click(expand);
    ASSERT_TRUE(acted);
  }

  test::ProgramServices env;
  std::unique_ptr<platform::LinuxDrives> drives;
  platform::QtToolkit toolkit;
  std::unique_ptr<frmMain> form;
};

TEST_F(DialogOnX11, PopUpsABoxAndAnotherWindowPassingOverKeepTheUsersDriveAndFolder) {
  const QString home = QString::fromStdString(env.home);
  ExpandWith([&](FormView& w, frmSaveDirectoryExpand& d) {
    ExposeCounter exposes(w.windowHandle());
    auto exposedAgain = [&](const char* after, int exposesBefore) {
      EXPECT_TRUE(QTest::qWaitFor([&] { return exposes.count > exposesBefore; }))
          << "the server did not expose the dialog after " << after;
      QTest::qWait(200);  // the rest of the exposes that follow have come
    };
    auto kept = [&](const char* after, int exposesBefore) {
      exposedAgain(after, exposesBefore);
      EXPECT_EQ(d.Drive1.Drive().root, env.home) << after;
      EXPECT_EQ(d.Dir1.Path(), env.home + "/disk2") << after;
    };
    auto* folders = qobject_cast<QAbstractItemView*>(w.WidgetOf(d.Dir1));
    auto* name = qobject_cast<QLineEdit*>(w.WidgetOf(d.txtFileName));
    auto* save = qobject_cast<QPushButton*>(w.WidgetOf(d.cmdSave));
    ASSERT_TRUE(folders && name && save);

    // The drive chosen with the mouse from the drop-down, whose list closes over the dialog.
    auto* drivesBox = qobject_cast<QComboBox*>(w.WidgetOf(d.Drive1));
    ASSERT_NE(drivesBox, nullptr);
    int before = exposes.count;
    ASSERT_TRUE(test::ChooseWithTheMouse(*drivesBox, home));
    exposedAgain("the drop-down closed", before);
    EXPECT_EQ(d.Drive1.Drive().root, env.home);
    EXPECT_EQ(d.Dir1.Path(), env.home);
    DoubleClickRow(*folders, "disk2");
    ASSERT_EQ(d.Dir1.Path(), env.home + "/disk2");

    // The folder list's tooltip shown over the dialog, then gone.
    before = exposes.count;
    QToolTip::showText(folders->mapToGlobal(folders->rect().center()), "The Destination Folder", folders);
    EXPECT_TRUE(QTest::qWaitFor([] { return QToolTip::isVisible(); }));
    QTest::qWait(200);
    QToolTip::hideText();
    EXPECT_TRUE(QTest::qWaitFor([] { return !QToolTip::isVisible(); }));
    kept("the tooltip went", before);

    // An empty name: the box "Please Enter A Filename", answered with Enter.
    name->setFocus();
    QTest::keyClick(name, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(name, Qt::Key_Delete);
    ASSERT_EQ(d.txtFileName.Text(), "");
    QString boxText;
    QTimer::singleShot(0, qApp, [&] {
      QMessageBox* box = nullptr;
      if (!QTest::qWaitFor(
              [&] { return (box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) != nullptr; }) ||
          !QTest::qWaitForWindowExposed(box, 5000))
        return;
      boxText = box->text();
      QTest::qWait(200);
      before = exposes.count;
      QTest::keyClick(box, Qt::Key_Return);
    });
    QTest::mouseClick(save, Qt::LeftButton);
    EXPECT_EQ(boxText, "Please Enter A Filename");
    EXPECT_TRUE(w.isVisible());
    kept("the box closed", before);
    QTest::keyClicks(name, "KEPT.BIN");
    SaveScreenshot(w);

    // Another window, moved over the dialog and away by the window manager at xdotool's request.
    QWidget other;
    other.setWindowTitle("Another Program");
    const QRect dialogFrame = w.frameGeometry();
    other.resize(dialogFrame.size() + QSize(80, 80));
    other.move(0, 0);
    other.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&other, 10000));
    const QString id = QString::number(other.winId());
    before = exposes.count;
    ASSERT_TRUE(
        Xdotool({"windowmove", id, QString::number(dialogFrame.x() - 40), QString::number(dialogFrame.y() - 40)}));
    ASSERT_TRUE(Xdotool({"windowraise", id}));
    EXPECT_TRUE(QTest::qWaitFor([&] { return other.frameGeometry().contains(dialogFrame); })) << "it never came over";
    QTest::qWait(200);
    ASSERT_TRUE(Xdotool({"windowmove", id, "0", "0"}));
    kept("another window passed over", before);
    other.hide();
    EXPECT_EQ(d.txtFileName.Text(), "KEPT.BIN");
    QTest::mouseClick(save, Qt::LeftButton);
  });
  EXPECT_EQ(test::ReadWholeFile(env.home + "/disk2/KEPT.BIN"), "s");
  EXPECT_EQ(form->lblStatus.Caption(), "Expansion Completed");
}

// The window goes off the screen and comes back (the window manager unmaps and maps it): its
// exposure turns on again, and its lists return to the main window's folder.
TEST_F(DialogOnX11, ItsWorkspaceComingBackOrItsRestoringReturnsTheListsToTheMainWindowsFolder) {
  struct Case {
    const char* how;
    QStringList away, back;  // xdotool's arguments; %1 is the dialog's window
    // A window manager may refuse to minimise a window that asks for no minimise button.
    bool mayBeRefused = false;
  };
  const Case cases[] = {
      {"its workspace comes back", {"set_desktop", "1"}, {"set_desktop", "0"}},
      {"it is restored from minimised", {"windowminimize", "%1"}, {"windowactivate", "%1"}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.how);
    ExpandWith([&](FormView& w, frmSaveDirectoryExpand& d) {
      auto* folders = qobject_cast<QAbstractItemView*>(w.WidgetOf(d.Dir1));
      auto* cancel = qobject_cast<QPushButton*>(w.WidgetOf(d.cmdCancel));
      ASSERT_TRUE(folders && cancel);
      DoubleClickRow(*folders, "disk1");
      ASSERT_EQ(d.Dir1.Path(), env.workFolder + "/disk1");
      auto withWindow = [&](QStringList args) { return args.replaceInStrings("%1", QString::number(w.winId())); };
      ASSERT_TRUE(Xdotool(withWindow(c.away)));
      if (!QTest::qWaitFor([&] { return !w.windowHandle()->isExposed(); }, c.mayBeRefused ? 2000 : 5000)) {
        if (c.mayBeRefused)
          std::cout << "[ NOTE     ] the window manager keeps the dialog on the screen: not " << c.how << "\n";
        else
          ADD_FAILURE() << "the dialog stayed on the screen";
        QTest::mouseClick(cancel, Qt::LeftButton);
        return;
      }
      EXPECT_EQ(d.Dir1.Path(), env.workFolder + "/disk1");
      ASSERT_TRUE(Xdotool(withWindow(c.back)));
      EXPECT_TRUE(QTest::qWaitFor([&] { return d.Dir1.Path() == env.workFolder; }));
      auto* name = qobject_cast<QLineEdit*>(w.WidgetOf(d.txtFileName));
      EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == name; }));
      EXPECT_EQ(name->selectedText(), name->text());
      QTest::mouseClick(cancel, Qt::LeftButton);
    });
    EXPECT_EQ(form->lblStatus.Caption(), "");
  }
}

}  // namespace
}  // namespace kestrel

// The Expand To dialog on a real X server (run under Xvfb with a window manager by
// dialog_expose_x11_test.sh): the lists' own repaints keep the user's navigation, and the window
// system's expose after another window has covered the dialog returns its lists to the main
// window's folder.
#include <QAbstractItemView>
#include <QApplication>
#include <QDeadlineTimer>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>

#include "fileops/frmSaveDirectoryExpand.h"
#include "platform/qt/qt_toolkit.h"
#include "platform/qt/views/form_view.h"
#include "platform/services.h"
#include "shell/frmMain.h"
#include "tests/support/program_services.h"

namespace kestrel {
namespace {

using platform::qtview::FormView;

int16_t SubFolderIndexOf(const frmSaveDirectoryExpand& dialog) {
  for (int16_t i = 0; i < dialog.Dir1.ListCount(); ++i)
    if (dialog.Dir1.EntryText(i) == "disk1") return i;
  return -1;
}

// Processes events until done() holds or timeoutMs passes; returns done().
bool WaitFor(const std::function<bool()>& done, int timeoutMs) {
  QDeadlineTimer deadline(timeoutMs);
  while (!done() && !deadline.hasExpired()) QTest::qWait(20);
  return done();
}

TEST(DialogExposeX11, RepaintsKeepTheNavigationAndAnUncoveringResyncs) {
  ASSERT_EQ(QGuiApplication::platformName(), "xcb");
  test::ProgramServices env;
  env.root.MakeFile("work/SETUP.EX_", "s");
  env.root.MakeFolder("work/disk1");
  platform::QtToolkit toolkit;
  platform::Svc().toolkit = &toolkit;
  frmMain form;
  form.Show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(toolkit.WindowOf(form), 10000));
  form.File1.SetListIndex(0);

  bool acted = false;
  std::string afterRepaints, afterUncovering;
  QTimer::singleShot(0, qApp, [&] {
    FormView* w = nullptr;
    if (!WaitFor([&] { return (w = qobject_cast<FormView*>(QApplication::activeModalWidget())) != nullptr; }, 10000) ||
        !QTest::qWaitForWindowExposed(w, 10000)) {
      ADD_FAILURE() << "no dialog";
      return;
    }
    acted = true;
    auto& dialog = static_cast<frmSaveDirectoryExpand&>(w->Model());
    dialog.Dir1.UserSelect(SubFolderIndexOf(dialog));
    dialog.Dir1.UserDblClick();
    auto* folders = qobject_cast<QAbstractItemView*>(w->WidgetOf(dialog.Dir1));
    QTest::keyClick(folders, Qt::Key_Up);  // the highlight moves: the list redraws itself
    folders->viewport()->update();
    w->update();
    QTest::qWait(500);
    afterRepaints = dialog.Dir1.Path();

    // Another window covers the dialog, then goes: the X server exposes the dialog again.
    QWidget cover(nullptr, Qt::Window | Qt::X11BypassWindowManagerHint | Qt::FramelessWindowHint);
    cover.setGeometry(w->frameGeometry().adjusted(-20, -20, 20, 20));
    cover.show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&cover, 10000));
    QTest::qWait(300);
    cover.hide();
    WaitFor([&] { return dialog.Dir1.Path() == env.workFolder; }, 5000);
    afterUncovering = dialog.Dir1.Path();
    QTest::mouseClick(qobject_cast<QPushButton*>(w->WidgetOf(dialog.cmdCancel)), Qt::LeftButton);
  });
  QTimer::singleShot(30000, qApp, [&] {  // never hang: a dialog still open goes
    if (auto* w = QApplication::activeModalWidget()) w->close();
  });
  int16_t expand = 1;
  form.mPopUp2_Click(expand);
  ASSERT_TRUE(acted);
  EXPECT_EQ(afterRepaints, env.workFolder + "/disk1");
  EXPECT_EQ(afterUncovering, env.workFolder);
  platform::Unload(form);
}

}  // namespace
}  // namespace kestrel

/*
 * Builds a form whose handlers write each event to a log, and runs it on real file and drive
 * services set up for each test. SetUp swaps those services into the shared Svc() and TearDown
 * puts the old ones back, after unloading and destroying the form. Tests reach the widgets through
 * the form's window and drive them with the row helpers. Calls that block in a modal window or
 * pop-up menu are answered by a polling timer, which has to be started before the blocking call.
 */
#include "tests/qt/toolkit_fixture.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QDialog>
#include <QMenu>
#include <QPointer>
#include <QTest>
#include <QTimer>

#include "platform/qt/views/control_view.h"
#include "platform/qt/views/form_view.h"
#include "platform/run_time_error.h"

namespace kestrel::test {

using namespace kestrel::platform;

namespace {
// The casts cut toward zero, so 12.9 is logged as 12 and log entries can be compared as exact
// strings.
std::string Args(int16_t b, int16_t s, float x, float y) {
  return "(" + std::to_string(b) + "," + std::to_string(s) + "," + std::to_string(static_cast<int>(x)) + "," +
         std::to_string(static_cast<int>(y)) + ")";
}
}  // namespace

// The handlers capture this, so the form must stay at the address where it was made; ToolkitTest
// keeps it behind a unique_ptr.
BrowseForm::BrowseForm() : Form("frmBrowse", 7200, 3600) {
  SetCaption("Browse Test");
  frame.SetBorderStyle(0);
  mcontents.SetShortcut("F1");
  mnuPopUp.SetVisible(false);
  mPopUp2.SetVisible(false);
  compress.SetPicture("compress");
  compress.SetToolTipText("Compress");
  ok.SetCaption("OK");
  ok.SetDefault(true);
  file.SetToolTipText("Files");
  dir.SetToolTipText("Folders");
  // A label that read the tags as rich text would show "Ready now" instead of this caption.
  status.SetCaption("Ready <b>now</b>");
  splitter.SetMousePointer(9);
  swatch.SetBackColor(0x00FF8000);

  // A drive that cannot be read sends the list back to the folder list's drive.
  drive.Change = [this] {
    // Logged before the try, so a change to an unreadable drive leaves an entry too.
    log.push_back("Drive1.Change");
    try {
      dir.SetPath(drive.Drive());
    } catch (const RunTimeError&) {
      drive.SetDrive(dir.Path());
    }
  };
  dir.Change = [this] {
    log.push_back("Dir1.Change");
    file.SetPath(dir.Path());
  };
  dir.Click = [this] { log.push_back("Dir1.Click"); };
  dir.DblClick = [this] { log.push_back("Dir1.DblClick"); };
  file.Click = [this] { log.push_back("File1.Click(" + std::to_string(file.ListIndex()) + ")"); };
  file.DblClick = [this] { log.push_back("File1.DblClick"); };
  file.MouseDown = [this](int16_t b, int16_t s, float x, float y) { log.push_back("File1.MouseDown" + Args(b, s, x, y)); };
  file.KeyPress = [this](int16_t& k) {
    log.push_back("File1.KeyPress(" + std::to_string(k) + ")");
    // The key comes by reference, so setting it to 0 swallows it; the log already holds the
    // original value. With swallowKey at its default of 0 no key is altered.
    if (k == swallowKey) k = 0;
  };
  name.KeyPress = [this](int16_t& k) {
    log.push_back("txtName.KeyPress(" + std::to_string(k) + ")");
    if (k == swallowKey) k = 0;
  };
  status.MouseDown = [this](int16_t b, int16_t s, float x, float y) {
    log.push_back("lblStatus.MouseDown" + Args(b, s, x, y));
  };
  status.Click = [this] { log.push_back("lblStatus.Click"); };
  frame.MouseDown = [this](int16_t b, int16_t s, float x, float y) { log.push_back("fLists.MouseDown" + Args(b, s, x, y)); };
  compress.Click = [this] { log.push_back("cmdCompress.Click"); };
  ok.Click = [this] { log.push_back("cmdOK.Click"); };
  mnuOpen.Click = [this] { log.push_back("mnuOpen.Click"); };
  mcontents.Click = [this] { log.push_back("mcontents.Click"); };
  mPopUp0.Click = [this] { log.push_back("mPopUp(0).Click"); };
  mPopUp3.Click = [this] { log.push_back("mPopUp(3).Click"); };
  Resize = [this] { log.push_back("Form.Resize"); };
  Unload = [this](int16_t& cancel) {
    log.push_back("Form.Unload");
    // Counts down one refusal per attempt: with 2, the first two unloads are cancelled and the
    // third goes through, leaving three Form.Unload entries in the log.
    if (cancelUnloads > 0) {
      --cancelUnloads;
      cancel = 1;
    }
  };
}

void ToolkitTest::SetUp() {
  saved = Svc();
  // The drives: the root and a listed mount whose folder does not exist (it cannot be read).
  mountInfo = tmp.MakeFile("mountinfo",
                           "22 1 8:1 / / rw,relatime shared:1 - ext4 /dev/sda1 rw\n"
                           "40 22 8:17 / /media/gone rw,relatime shared:2 - vfat /dev/sdb1 rw\n");
  files = std::make_unique<LinuxFiles>();
  drives = std::make_unique<LinuxDrives>(mountInfo);
  Services& s = Svc();
  // Svc() gets plain pointers while the fixture keeps ownership, so these objects must live until
  // TearDown restores the saved services.
  s.files = files.get();
  s.drives = drives.get();
  s.toolkit = &toolkit;
  tmp.MakeFolder("lists/alpha");
  tmp.MakeFolder("lists/beta");
  tmp.MakeFile("lists/one.txt", "1");
  tmp.MakeFile("lists/two.txt", "2");
  tmp.MakeFile("lists/three.txt", "3");
}

void ToolkitTest::TearDown() {
  // The form is null in tests that never call ShowForm, and may already be unloaded by the test
  // itself.
  if (form && form->IsLoaded()) {
    // Otherwise refusals a test left over would cancel the unload below.
    form->cancelUnloads = 0;
    platform::Unload(*form);
  }
  // Runs the views' pending deletes while the form they draw still exists.
  Flush();
  form.reset();
  // Restored only after the form is gone, so whatever its destruction asks of the services still
  // reaches the ones it ran with.
  Svc() = saved;
  // An exit (EndProgram) makes every later event loop return at once until the application's own
  // loop has run: run it briefly so the next test's boxes wait again.
  QTimer::singleShot(0, qApp, [] { QCoreApplication::exit(0); });
  QCoreApplication::exec();
}

// A failed ASSERT in here ends only this function, not the test that called it.
void ToolkitTest::ShowForm() {
  form = std::make_unique<BrowseForm>();
  form->dir.SetPath(tmp / "lists");
  form->file.SetPath(tmp / "lists");
  form->Show();
  ASSERT_NE(Window(), nullptr);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(Window(), 5000));
}

// Needs a form, because Window() dereferences it. Gives null when the window is missing or is not
// a FormView, and WidgetAs passes that null on.
QWidget* ToolkitTest::WidgetOf(const Control& control) const {
  auto* view = qobject_cast<qtview::FormView*>(Window());
  return view ? view->WidgetOf(control) : nullptr;
}

void ToolkitTest::Flush() {
  // Asked for by type because processEvents alone does not run deferred deletes when no event loop
  // is running.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  QCoreApplication::processEvents();
}

std::vector<std::string> RowTexts(const QAbstractItemView& view) {
  std::vector<std::string> rows;
  const QAbstractItemModel* m = view.model();
  for (int r = 0; r < m->rowCount(); ++r) rows.push_back(m->index(r, 0).data().toString().toStdString());
  return rows;
}

QPoint RowCentre(QAbstractItemView& view, int row) {
  // Item views put off their layout, so it is forced here. Scrolling has to come before
  // visualRect, whose viewport coordinates shift with the scroll position.
  view.doItemsLayout();
  const QModelIndex index = view.model()->index(row, 0);
  view.scrollTo(index);
  return view.visualRect(index).center();
}

void DoubleClickRow(QAbstractItemView& view, int row) {
  const QPoint at = RowCentre(view, row);
  // Sent to the viewport, which is where an item view takes its mouse input and whose coordinates
  // the point is in.
  QTest::mousePress(view.viewport(), Qt::LeftButton, {}, at);
  QTest::mouseRelease(view.viewport(), Qt::LeftButton, {}, at);
  QTest::mouseDClick(view.viewport(), Qt::LeftButton, {}, at);
  QTest::mouseRelease(view.viewport(), Qt::LeftButton, {}, at);
}

namespace {

// Returns at once; the checks run in whichever event loop is active later, including a modal
// window's own. The time limit counts from this call, not from the start of that loop.
void Poll(std::function<QWidget*()> find, std::function<void(QWidget*)> act, int timeoutMs, const char* what) {
  auto* timer = new QTimer(qApp);
  auto deadline = std::make_shared<QDeadlineTimer>(timeoutMs);
  QObject::connect(timer, &QTimer::timeout, timer, [timer, deadline, find, act, what] {
    if (QWidget* w = find()) {
      // Stopped before act, which may itself run events: another tick would find the same window
      // and act on it twice. The timer is deleted later because this code runs from its own
      // signal.
      timer->stop();
      timer->deleteLater();
      act(w);
      return;
    }
    if (!deadline->hasExpired()) return;
    timer->stop();
    timer->deleteLater();
    ADD_FAILURE() << "no " << what << " appeared in time";
  });
  timer->start(10);
}

}  // namespace

void WhenModal(std::function<void(QWidget*)> act, int timeoutMs) {
  // After the action, a window still modal past the deadline is closed so the call returns.
  auto guarded = [act, timeoutMs](QWidget* w) {
    // Becomes null if the window is destroyed, so the late check below never touches a dead
    // widget.
    QPointer<QWidget> modal(w);
    act(w);
    QTimer::singleShot(timeoutMs, qApp, [modal] {
      if (!modal || !modal->isVisible()) return;
      ADD_FAILURE() << "the modal window stayed open";
      if (auto* d = qobject_cast<QDialog*>(modal.data()))
        d->done(0);
      else
        modal->close();
    });
  };
  // Takes whichever modal window is active at a tick, so one already open when this is called is
  // found too.
  Poll([] { return QApplication::activeModalWidget(); }, guarded, timeoutMs, "modal window");
}

void WhenPopup(std::function<void(QWidget*)> act, int timeoutMs) {
  auto guarded = [act, timeoutMs](QWidget* w) {
    QPointer<QWidget> popup(w);
    act(w);
    QTimer::singleShot(timeoutMs, qApp, [popup] {
      if (!popup || !popup->isVisible()) return;
      ADD_FAILURE() << "the pop-up menu stayed open";
      popup->close();
    });
  };
  Poll([] { return QApplication::activePopupWidget(); }, guarded, timeoutMs, "pop-up menu");
}

}  // namespace kestrel::test

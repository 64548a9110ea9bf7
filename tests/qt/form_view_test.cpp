// The form's window: its fixed size, window hints, menu bar, controls' places, accessibility, the
// close box, modal shows, pop-up menus and the busy pointer.
#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QExposeEvent>
#include <QLabel>
#include <QListView>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include "platform/qt/views/form_view.h"
#include "tests/qt/toolkit_fixture.h"

namespace kestrel::test {
namespace {

using namespace kestrel::platform;

// Each test loads the browsing form through ShowForm, changes the form's model or acts on the Qt
// widgets like a user, and then compares the other side. Window, WidgetOf and WidgetAs lead from
// the model to the widgets, and form->log records the events that came back. Positions cross over
// at 15 twips to the pixel. Calls that wait for the user, such as a modal Show, PopupMenu and
// MsgBox, need their WhenModal or WhenPopup handler registered first, because that handler is what
// lets the call return.
class FormViewTest : public ToolkitTest {};

TEST_F(FormViewTest, ClientAreaIsExactlyTheFormsSizeBelowTheMenuBar) {
  ShowForm();
  auto* view = qobject_cast<qtview::FormView*>(Window());
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->Client()->size(), QSize(480, 240));
  // Equal minimum and maximum sizes are what fix the size, so a change to one limit needs the same
  // change to the other.
  EXPECT_EQ(view->minimumSize(), view->maximumSize());  // the user cannot resize it
  auto* bar = view->findChild<QMenuBar*>();
  ASSERT_NE(bar, nullptr);
  EXPECT_EQ(view->Client()->y(), bar->height());
  // The bar's height is added to the window rather than taken from the client area, so the form
  // keeps its full 240 pixels.
  EXPECT_EQ(view->height(), bar->height() + 240);
  EXPECT_EQ(view->windowTitle(), QString("Browse Test"));
  EXPECT_FALSE(view->windowIcon().isNull());
}

TEST_F(FormViewTest, WindowHintsFollowTheFormsStyle) {
  struct Case {
    int border;
    bool controlBox, min, max, taskbar;
    // Every hint in present must be set and every one in absent must be clear. Hints named in
    // neither are not checked, so a row lists just what matters to it.
    Qt::WindowFlags present, absent;
    const char* caption = "Style";
  };
  const Qt::WindowFlags base = Qt::CustomizeWindowHint | Qt::WindowTitleHint;
  // Qt::Tool is a window type, not a hint bit: compared on its own below.
  const Case cases[] = {
      {1, true, false, false, true, base | Qt::WindowCloseButtonHint | Qt::WindowSystemMenuHint,
       Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint | Qt::Tool},
      {1, true, true, false, true, base | Qt::WindowMinimizeButtonHint, Qt::WindowMaximizeButtonHint},
      {3, false, false, false, true, base, Qt::WindowCloseButtonHint | Qt::WindowMinimizeButtonHint},
      {4, true, false, false, true, Qt::Tool | Qt::WindowCloseButtonHint, Qt::WindowMaximizeButtonHint},
      {3, true, false, false, false, Qt::Tool, Qt::WindowMinimizeButtonHint},
      // Neither caption nor control box: no title bar at all.
      {3, false, false, false, false, Qt::Tool | Qt::CustomizeWindowHint, Qt::WindowTitleHint | Qt::WindowCloseButtonHint, ""},
  };
  for (const Case& c : cases) {
    // WindowFlagsFor works from the form's properties alone, so these forms are never shown.
    Form f("frmStyle", 1500, 1500);
    f.BorderStyle = c.border;
    f.ControlBox = c.controlBox;
    f.MinButton = c.min;
    f.MaxButton = c.max;
    f.ShowInTaskbar = c.taskbar;
    f.SetCaption(c.caption);
    const Qt::WindowFlags flags = qtview::WindowFlagsFor(f);
    SCOPED_TRACE("border " + std::to_string(c.border));
    const bool tool = (flags & Qt::WindowType_Mask) == Qt::Tool;
    // Qt::Tool contains the Qt::Window bit, so that bit is taken out before the test. A row with
    // Qt::Tool in present still has type bits left and expects a tool window; a row with only
    // hints has none left and expects an ordinary one.
    EXPECT_EQ(tool, bool(c.present & Qt::WindowType_Mask & ~Qt::Window));
    // Window types share their low bits, so a plain bit test on them would mislead. This mask
    // keeps only the hint bits for the two comparisons below.
    const Qt::WindowFlags hints = ~Qt::WindowFlags(Qt::WindowType_Mask);
    EXPECT_EQ(flags & c.present & hints, c.present & hints);
    EXPECT_EQ(flags & c.absent & hints, Qt::WindowFlags());
  }
  ShowForm();
  // The table checks the computed flags; this checks that they also reach a real window.
  const Qt::WindowFlags shown = Window()->windowFlags();
  EXPECT_FALSE(shown & Qt::WindowMinimizeButtonHint);
  EXPECT_FALSE(shown & Qt::WindowMaximizeButtonHint);
  EXPECT_TRUE(shown & Qt::WindowCloseButtonHint);
}

TEST_F(FormViewTest, MenuBarHoldsTheVisibleMenusWithAccessKeysAndShortcuts) {
  ShowForm();
  auto* bar = Window()->findChild<QMenuBar*>();
  ASSERT_NE(bar, nullptr);
  auto barMenus = [bar] {
    QStringList shown;
    for (QAction* a : bar->actions()) {
      // A hidden menu has to be taken out of the bar's actions. One that stays there and is merely
      // invisible fails here.
      EXPECT_TRUE(a->isVisible()) << a->text().toStdString();
      shown << a->text();
    }
    return shown;
  };
  EXPECT_EQ(barMenus(), QStringList({"&File", "&Help"}));  // the pop-up menu is not in the bar at all

  QAction* contents = nullptr;
  // value(0) gives null for an empty menu, so a missing first item is caught by the assertion
  // below instead of being read out of range.
  for (QAction* a : bar->actions())
    if (a->menu() && a->text() == "&Help") contents = a->menu()->actions().value(0);
  ASSERT_NE(contents, nullptr);
  EXPECT_EQ(contents->text(), QString("&Contents"));
  EXPECT_EQ(contents->shortcut(), QKeySequence(Qt::Key_F1));
  // The same QAction pointer is used from here on, so model changes must update the existing
  // action. Rebuilding the menu would leave the pointer dangling.
  form->mcontents.SetShortcut("Shift+F1");
  EXPECT_EQ(contents->shortcut(), QKeySequence(Qt::SHIFT | Qt::Key_F1));
  form->mcontents.SetEnabled(false);
  EXPECT_FALSE(contents->isEnabled());
  // QAction::trigger does nothing on a disabled action, so the item is enabled again before it is
  // triggered.
  form->mcontents.SetEnabled(true);
  contents->trigger();
  EXPECT_EQ(form->log.back(), "mcontents.Click");

  form->mhelp.SetVisible(false);
  EXPECT_EQ(barMenus(), QStringList({"&File"}));
  // The bar now holds File and PopUp. Showing Help next must put it between them, which a view
  // that simply appends would get wrong.
  form->mnuPopUp.SetVisible(true);
  form->mhelp.SetVisible(true);
  EXPECT_EQ(barMenus(), QStringList({"&File", "&Help", "PopUp"}));  // each in its place
  // The first menu is the other edge case: it has to return to the front, ahead of two menus that
  // stayed.
  form->mnuFile.SetVisible(false);
  form->mnuFile.SetVisible(true);
  EXPECT_EQ(barMenus(), QStringList({"&File", "&Help", "PopUp"}));
  form->mnuPopUp.SetVisible(false);
}

TEST_F(FormViewTest, ControlsStandInTheirContainersAtTheirTwipsAndLaterOnesOnTop) {
  ShowForm();
  QWidget* frame = WidgetOf(form->frame);
  QWidget* files = WidgetOf(form->file);
  ASSERT_TRUE(frame && files);
  EXPECT_EQ(files->parentWidget(), frame);
  // 3100 / 15 = 206.67 becomes 207 and 2900 / 15 = 193.33 becomes 193, so the view rounds to the
  // nearest pixel and does not truncate.
  EXPECT_EQ(files->geometry(), QRect(207, 0, 260, 193));  // 3100, 0, 3900, 2900 twips, rounded
  auto* view = qobject_cast<qtview::FormView*>(Window());
  const QObjectList order = view->Client()->children();
  // Qt paints sibling widgets in the order of the children list, so a lower index lies further
  // down.
  EXPECT_LT(order.indexOf(frame), order.indexOf(WidgetOf(form->status)));  // drawn first, so below

  form->file.Move(3000, 150, 3000, 1500);
  EXPECT_EQ(files->geometry(), QRect(200, 10, 200, 100));
  form->file.SetVisible(false);
  EXPECT_FALSE(files->isVisible());
  form->file.SetVisible(true);
  form->file.SetEnabled(false);
  EXPECT_FALSE(files->isEnabled());
}

TEST_F(FormViewTest, WidgetsMatchTheControlKinds) {
  ShowForm();
  auto* picture = WidgetAs<QToolButton>(form->compress);
  ASSERT_NE(picture, nullptr);
  EXPECT_FALSE(picture->icon().isNull());
  EXPECT_EQ(picture->toolTip(), QString("Compress"));
  auto* ok = WidgetAs<QPushButton>(form->ok);
  ASSERT_NE(ok, nullptr);
  EXPECT_EQ(ok->text(), QString("OK"));
  auto* status = WidgetAs<QLabel>(form->status);
  ASSERT_NE(status, nullptr);
  EXPECT_EQ(status->textFormat(), Qt::PlainText);  // a file name is never read as markup
  form->status.SetCaption("Compressing a&b.txt");
  EXPECT_EQ(status->text(), QString("Compressing a&b.txt"));
}

TEST_F(FormViewTest, PicturesLinesAndPointersLookAsTheModelsSay) {
  ShowForm();
  QWidget* splitter = WidgetOf(form->splitter);
  ASSERT_NE(splitter, nullptr);
  EXPECT_EQ(splitter->cursor().shape(), Qt::SizeHorCursor);
  EXPECT_TRUE(qobject_cast<QLabel*>(splitter)->pixmap().isNull());  // no picture: shows nothing
  form->splitter.SetPicture("folder");
  EXPECT_FALSE(qobject_cast<QLabel*>(splitter)->pixmap().isNull());
  // Pointer 0 must unset the cursor, not set an arrow: with WA_SetCursor cleared the widget takes
  // its parent's cursor again.
  form->splitter.SetMousePointer(0);
  EXPECT_FALSE(splitter->testAttribute(Qt::WA_SetCursor));

  QWidget* swatch = WidgetOf(form->swatch);
  // Red is the lowest byte of the model's number, so 0xFF8000 means red 0x00, green 0x80 and blue
  // 0xFF.
  EXPECT_EQ(swatch->palette().color(QPalette::Window), QColor(0x00, 0x80, 0xFF));  // 0x00BBGGRR
  // The palette only says which colour is meant. Grabbing the widget proves that it is painted,
  // and the middle pixel keeps clear of any border.
  const QImage swatchImage = swatch->grab().toImage();
  EXPECT_EQ(swatchImage.pixelColor(swatchImage.width() / 2, swatchImage.height() / 2), QColor(0x00, 0x80, 0xFF));

  // A horizontal line is one pixel high, in its colour.
  QWidget* rule = WidgetOf(form->rule);
  EXPECT_EQ(rule->geometry(), QRect(2, 201, 466, 1));  // from pixel 2 to pixel 467, both ends drawn
  const QImage line = rule->grab().toImage();
  EXPECT_EQ(line.pixelColor(100, 0), QColor(Qt::red));
}

TEST_F(FormViewTest, AccessibleNamesOfPicturesListsAndLabels) {
  ShowForm();
  QAccessibleInterface* button = QAccessible::queryAccessibleInterface(WidgetOf(form->compress));
  ASSERT_NE(button, nullptr);
  EXPECT_EQ(button->text(QAccessible::Name), QString("Compress"));

  QAccessibleInterface* files = QAccessible::queryAccessibleInterface(WidgetOf(form->file));
  ASSERT_NE(files, nullptr);
  EXPECT_EQ(files->text(QAccessible::Name), QString("Files"));
  EXPECT_EQ(files->childCount(), 3);  // one.txt, three.txt, two.txt
  QStringList names;
  for (int i = 0; i < files->childCount(); ++i) names << files->child(i)->text(QAccessible::Name);
  EXPECT_EQ(names, QStringList({"one.txt", "three.txt", "two.txt"}));

  QAccessibleInterface* folders = QAccessible::queryAccessibleInterface(WidgetOf(form->dir));
  ASSERT_NE(folders, nullptr);
  EXPECT_EQ(folders->text(QAccessible::Name), QString("Folders"));
  // The folder list has one row for each folder of the chain and one for each listed folder, so
  // the two counts add up to its children.
  EXPECT_EQ(folders->childCount(), form->dir.ChainLength() + form->dir.ListCount());

  QAccessibleInterface* label = QAccessible::queryAccessibleInterface(WidgetOf(form->status));
  ASSERT_NE(label, nullptr);
  // The tags stay in the name because the label holds plain text.
  EXPECT_EQ(label->text(QAccessible::Name), QString("Ready <b>now</b>"));
}

TEST_F(FormViewTest, CloseBoxAsksTheFormWhichMayRefuse) {
  ShowForm();
  // The form refuses one unload and then gives in, so the first close leaves all as it was and the
  // second goes through. Both raise Form.Unload, hence the count of 2 below.
  form->cancelUnloads = 1;
  // A QPointer turns null when its widget is deleted, so the deletion can be checked without
  // touching a dead pointer.
  QPointer<QWidget> window(Window());
  window->close();
  EXPECT_TRUE(form->IsLoaded());
  EXPECT_TRUE(window->isVisible());
  window->close();
  EXPECT_FALSE(form->IsLoaded());
  // The toolkit gives up the window as soon as the form unloads. The widget's own deletion is
  // checked only after Flush, so it may wait until the close event is over.
  EXPECT_EQ(toolkit.WindowOf(*form), nullptr);
  Flush();
  EXPECT_TRUE(window.isNull());  // the view is deleted
  EXPECT_EQ(std::count(form->log.begin(), form->log.end(), "Form.Unload"), 2);

  // Loading again makes a new window.
  form->Show();
  ASSERT_NE(Window(), nullptr);
  EXPECT_TRUE(Window()->isVisible());
}

TEST_F(FormViewTest, FirstShowRaisesResizeAndReportsTheFrame) {
  ShowForm();
  EXPECT_EQ(std::count(form->log.begin(), form->log.end(), "Form.Resize"), 1);
  const QRect frame = Window()->frameGeometry();
  // The form's Width and Height cover the window frame as well, in twips: a frame 480 pixels wide
  // reads as 7200.
  EXPECT_EQ(form->Width(), frame.width() * 15.0f);
  EXPECT_EQ(form->Height(), frame.height() * 15.0f);
  form->SetLeft(1500);
  form->SetTop(750);
  // 1500 / 15 = 100 and 750 / 15 = 50. QWidget::pos counts from the frame's corner, as Left and
  // Top do.
  EXPECT_EQ(Window()->pos(), QPoint(100, 50));
  EXPECT_EQ(form->Left(), Window()->frameGeometry().x() * 15.0f);
  EXPECT_EQ(form->Top(), Window()->frameGeometry().y() * 15.0f);
}

// Paint comes when the window's exposure turns on (its first showing, its showing again), never for
// an expose of a window that stays exposed nor for a repaint of the window or a control.
TEST_F(FormViewTest, PaintComesWhenTheWindowsExposureTurnsOn) {
  // ShowForm is not used here, because the Paint handler has to be in place before the first
  // showing to count it.
  form = std::make_unique<BrowseForm>();
  int paints = 0;
  form->Paint = [&] { ++paints; };
  form->Show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(Window(), 5000));
  QApplication::processEvents();
  EXPECT_EQ(paints, 1);
  QExposeEvent expose{QRegion(QRect(QPoint(), Window()->size()))};  // a partial uncovering
  QCoreApplication::sendEvent(Window()->windowHandle(), &expose);
  Window()->repaint();
  WidgetOf(form->dir)->repaint();
  QApplication::processEvents();
  EXPECT_EQ(paints, 1);
  form->Hide();
  // The exposure has to be seen going off before the form is shown again; otherwise there might be
  // no turning on to count.
  EXPECT_TRUE(QTest::qWaitFor([&] { return !Window()->windowHandle()->isExposed(); }));
  EXPECT_EQ(paints, 1);
  form->Show();
  EXPECT_TRUE(QTest::qWaitFor([&] { return paints == 2; }));
}

// A dialog shown modally by the browsing form.
class Dialog : public Form {
 public:
  Dialog() : Form("frmDialog", 3000, 1500) {
    // Members are built before the constructor's body runs, so the button declared below already
    // exists when its caption and handler are set.
    CenterOnOwner = true;
    ShowInTaskbar = false;
    ok.SetCaption("OK");
    ok.Click = [this] { platform::Unload(*this); };
  }
  CommandButton ok{*this, "cmdOK", nullptr, 1000, 900, 1000, 400};
};

TEST_F(FormViewTest, ModalShowWaitsUntilTheFormUnloads) {
  ShowForm();
  Dialog dialog;
  bool modal = false, centred = false;
  // Show(1) does not return until the form is unloaded or hidden, so the handler is registered
  // beforehand and its click on OK ends the wait.
  WhenModal([&](QWidget* w) {
    modal = w->windowModality() == Qt::ApplicationModal && w == toolkit.WindowOf(dialog);
    const QPoint c = w->geometry().center(), owner = Window()->geometry().center();
    // geometry() leaves out the frame, so title bars can shift the centres vertically; 40 pixels
    // are allowed there and 2 across.
    centred = std::abs(c.x() - owner.x()) <= 2 && std::abs(c.y() - owner.y()) <= 40;
    auto* button = w->findChild<QPushButton*>();
    ASSERT_NE(button, nullptr);
    QTest::mouseClick(button, Qt::LeftButton);
  });
  dialog.Show(1);
  // Both flags start false, so these checks also fail if the handler never ran.
  EXPECT_TRUE(modal);
  EXPECT_TRUE(centred);
  EXPECT_FALSE(dialog.IsLoaded());
  EXPECT_EQ(toolkit.WindowOf(dialog), nullptr);
  EXPECT_NE(Window(), nullptr);  // the main window stays
}

TEST_F(FormViewTest, ModalShowAlsoEndsWhenTheFormIsHidden) {
  ShowForm();
  Dialog dialog;
  // This replaces the handler that unloads, so the only thing that can end the modal wait is the
  // hiding.
  dialog.ok.Click = [&dialog] { dialog.Hide(); };
  WhenModal([](QWidget* w) { QTest::mouseClick(w->findChild<QPushButton*>(), Qt::LeftButton); });
  dialog.Show(1);
  EXPECT_TRUE(dialog.IsLoaded());
  EXPECT_FALSE(toolkit.WindowOf(dialog)->isVisible());
  // Hiding left the form loaded, so it is unloaded here before the local dialog is destroyed.
  platform::Unload(dialog);
}

TEST_F(FormViewTest, PopupMenuRunsTheChosenItemBeforeReturning) {
  ShowForm();
  QStringList items;
  WhenPopup([&](QWidget* w) {
    auto* menu = qobject_cast<QMenu*>(w);
    ASSERT_NE(menu, nullptr);
    QAction* second = nullptr;
    for (QAction* a : menu->actions()) {
      items << (a->isSeparator() ? QString("-") : a->text());
      if (a->text() == "Second") second = a;
    }
    ASSERT_NE(second, nullptr);
    // actionGeometry is in the menu's own coordinates, so its centre can serve directly as the
    // place to click.
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(second).center());
  });
  toolkit.PopupMenu(*form, form->mnuPopUp);
  EXPECT_EQ(items, QStringList({"First", "-", "Second"}));  // the hidden item is left out
  // The log is read straight after PopupMenu with no Flush between, so the item's Click must have
  // run before the call returned.
  ASSERT_FALSE(form->log.empty());
  EXPECT_EQ(form->log.back(), "mPopUp(3).Click");

  WhenPopup([](QWidget* w) { QTest::keyClick(w, Qt::Key_Escape); });
  const size_t before = form->log.size();
  toolkit.PopupMenu(*form, form->mnuPopUp);
  EXPECT_EQ(form->log.size(), before);  // dismissed: nothing runs
}

TEST_F(FormViewTest, HourglassIsOneOverrideAndGoesAway) {
  toolkit.SetMousePointer(11);
  // Qt keeps override cursors on a stack. If the second call pushed another one, the single reset
  // to 0 further down would leave an hourglass behind.
  toolkit.SetMousePointer(11);
  ASSERT_NE(QApplication::overrideCursor(), nullptr);
  EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
  EXPECT_EQ(toolkit.MousePointer(), 11);
  // A box waits for the user: the arrow shows while it is open.
  Qt::CursorShape during = Qt::WaitCursor;
  WhenModal([&](QWidget* w) {
    during = QApplication::overrideCursor()->shape();
    w->close();
  });
  toolkit.MsgBox("Busy?", 0, "Kestrel");
  // The variable starts as WaitCursor, so an arrow here proves that the handler ran while the box
  // was open.
  EXPECT_EQ(during, Qt::ArrowCursor);
  EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
  toolkit.SetMousePointer(0);
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
  // A second reset finds nothing to remove and must leave the stack empty.
  toolkit.SetMousePointer(0);
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

}  // namespace
}  // namespace kestrel::test

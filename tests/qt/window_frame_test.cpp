// What each kind of form asks of the window manager: no minimise or maximise function unless the
// form has the button, never resizing; tool windows without those buttons as toolbars (the type
// openbox draws without them), and under openbox every window without them; no decoration and a
// drawn border for a form without a title bar.
#include <gtest/gtest.h>

#include <QFrame>
#include <QWidget>

#include "platform/form.h"
#include "platform/qt/views/window_frame.h"

namespace kestrel::platform::qtview {
namespace {

// Each row gives a form's properties and the full set of hints expected for them. Rows that come
// in pairs differ only in the openbox flag, so a pair shows what that flag changes: for the main
// window just toolbarType turns true, while the Save In dialog, the About window and the window
// with both buttons get the same hints either way.
TEST(WindowFrameTest, EachKindOfFormAsksForItsOwnFrame) {
  using namespace mwm;
  struct Case {
    const char* what;
    int border;
    bool controlBox, minButton, maxButton, inTaskbar;
    // Either a caption or a control box is enough for a title bar. The About rows have neither and
    // expect decorations of 0 with a drawn border; the last row has only a caption and keeps
    // border and title, but loses the menu, close, minimise and maximise even though both button
    // flags are set.
    const char* caption;
    // Passed in as a plain flag, so both answers can be checked whatever window manager is
    // running.
    bool openbox;
    // Filled by position: functions, decorations, toolbarType, drawnBorder, taskbar.
    FrameHints hints;
  } cases[] = {
      // clang-format off
      {"the main window", border::FixedSingle, true, false, false, true, "Kestrel", false,
       {kFuncMove | kFuncClose, kDecorBorder | kDecorTitle | kDecorMenu, false, false, true}},
      {"the main window under openbox", border::FixedSingle, true, false, false, true, "Kestrel", true,
       {kFuncMove | kFuncClose, kDecorBorder | kDecorTitle | kDecorMenu, true, false, true}},
      {"a Save In dialog", border::FixedToolWindow, true, false, false, false, "Compress To", false,
       {kFuncMove | kFuncClose, kDecorBorder | kDecorTitle | kDecorMenu, true, false, false}},
      {"a Save In dialog under openbox", border::FixedToolWindow, true, false, false, false, "Compress To", true,
       {kFuncMove | kFuncClose, kDecorBorder | kDecorTitle | kDecorMenu, true, false, false}},
      {"the About window", border::FixedDialog, false, false, false, false, "", false,
       {kFuncMove, 0, false, true, false}},
      {"the About window under openbox", border::FixedDialog, false, false, false, false, "", true,
       {kFuncMove, 0, false, true, false}},
      {"a window with both buttons", border::FixedSingle, true, true, true, true, "Other", false,
       {kFuncMove | kFuncClose | kFuncMinimize | kFuncMaximize,
        kDecorBorder | kDecorTitle | kDecorMenu | kDecorMinimize | kDecorMaximize, false, false, true}},
      {"a window with both buttons under openbox", border::FixedSingle, true, true, true, true, "Other", true,
       {kFuncMove | kFuncClose | kFuncMinimize | kFuncMaximize,
        kDecorBorder | kDecorTitle | kDecorMenu | kDecorMinimize | kDecorMaximize, false, false, true}},
      {"a tool window that may be minimised", border::FixedToolWindow, true, true, false, false, "Tool", true,
       {kFuncMove | kFuncClose | kFuncMinimize, kDecorBorder | kDecorTitle | kDecorMenu | kDecorMinimize,
        false, false, false}},
      {"buttons without a control box", border::FixedSingle, false, true, true, true, "Caption only", false,
       {kFuncMove, kDecorBorder | kDecorTitle, false, false, true}},
      // clang-format on
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A new form for each row, so no property carries over from the row before.
    Form form("frmCase", 1500, 1500);
    form.BorderStyle = c.border;
    form.ControlBox = c.controlBox;
    form.MinButton = c.minButton;
    form.MaxButton = c.maxButton;
    form.ShowInTaskbar = c.inTaskbar;
    form.SetCaption(c.caption);
    const FrameHints h = FrameHintsFor(form, c.openbox);
    EXPECT_EQ(h.functions, c.hints.functions);
    EXPECT_EQ(h.decorations, c.hints.decorations);
    EXPECT_EQ(h.toolbarType, c.hints.toolbarType);
    EXPECT_EQ(h.drawnBorder, c.hints.drawnBorder);
    EXPECT_EQ(h.taskbar, c.hints.taskbar);
    // The equality check on functions would accept resizing if a row listed it by mistake; this
    // holds the table itself to the rule.
    EXPECT_EQ(h.functions & kFuncResize, 0u);
  }
}

// The whole name has to match: one that merely begins alike, or an empty one, counts as another
// window manager.
TEST(WindowFrameTest, OnlyOpenboxDrawsButtonsWhateverTheMotifHintsSay) {
  EXPECT_TRUE(IgnoresMotifButtons("Openbox"));
  for (const char* name : {"Xfwm4", "KWin", "Mutter (Muffin)", "GNOME Shell", "Fluxbox", "openbox-like", ""})
    EXPECT_FALSE(IgnoresMotifButtons(name)) << name;
}

TEST(WindowFrameTest, AFormWithoutATitleBarDrawsItsBorderOverItsClientArea) {
  // At 15 twips to the pixel this is 325 x 174, the size given to the client widget below.
  Form form("frmSplash", 4875, 2610);
  form.BorderStyle = border::FixedDialog;
  form.ControlBox = false;
  QWidget window;
  auto* client = new QWidget(&window);
  // Sized by hand and before the call, because the window is never shown and so nothing lays the
  // client out; the border is then compared with this rectangle.
  client->resize(325, 174);
  AskWindowManager(window, *client, form);
  auto* edge = client->findChild<QFrame*>("DialogBorder");
  // Stops the test here, as the checks below dereference the pointer.
  ASSERT_NE(edge, nullptr);
  EXPECT_EQ(edge->geometry(), client->rect());
  // The frame covers the whole client area, so without this attribute it would take the clicks
  // meant for the controls beneath it.
  EXPECT_TRUE(edge->testAttribute(Qt::WA_TransparentForMouseEvents));
  EXPECT_GE(edge->frameWidth(), 1);
}

}  // namespace
}  // namespace kestrel::platform::qtview

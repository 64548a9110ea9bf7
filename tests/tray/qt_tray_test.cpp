// The Qt tray area and the toolkit's posted messages, offscreen: the icon a record makes, its
// activations as window messages, removal, and posting in order.
#include <QApplication>
#include <QSystemTrayIcon>
#include <QTest>
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "platform/form.h"
#include "platform/qt/qt_toolkit.h"
#include "platform/qt/qt_tray.h"
#include "platform/qt/tray_activation.h"
#include "platform/services.h"
#include "platform/window_procedure.h"

namespace kestrel {
namespace {

using namespace platform;

// Shared by the tests of this file because a window procedure is a plain function with no place
// for state. SetUp empties it, so no test sees the messages of the one before.
std::vector<std::vector<int32_t>> gReceived;
int32_t Recorder(int32_t hWnd, int32_t uMsg, int32_t wParam, int32_t lParam) {
  gReceived.push_back({hWnd, uMsg, wParam, lParam});
  return 0;
}

// The window handle and number 125 identify the icon, so two records made for one form differ only
// in their tip, which is what the NIM_MODIFY calls rely on.
NOTIFYICONDATA Record(const Form& form, const char* tip) {
  NOTIFYICONDATA d{};
  d.cbSize = sizeof d;
  d.hWnd = HandleOf(form);
  d.uID = 125;
  d.uFlags = NIF_MESSAGE | NIF_ICON | NIF_TIP;
  d.uCallbackMessage = 1025;
  d.hIcon = IconHandle("app");
  std::memset(d.szTip, ' ', sizeof d.szTip);
  // Copies the terminating zero as well and leaves the spaces behind it, so a reader of the tip
  // must stop at the zero. The tip with its zero has to fit szTip, as nothing here checks the
  // length.
  std::memcpy(d.szTip, tip, std::strlen(tip) + 1);
  return d;
}

class QtTray : public ::testing::Test {
 protected:
  void SetUp() override {
    gReceived.clear();
    Svc().toolkit = &toolkit;
    // Replaces the form's own procedure, so what the tray or a post sends to this window ends up
    // in gReceived.
    SetWindowLongA(HandleOf(form), GWL_WNDPROC, &Recorder);
  }
  void TearDown() override { Svc().toolkit = nullptr; }
  QtToolkit toolkit;
  QtTrayArea tray;
  Form form{"frmTray", 1500, 1500};
};

// The icons of a start-up appear on the event loop's first turn.
QSystemTrayIcon* IconOnTheLoopsTurn(QtTrayArea& tray, int32_t hWnd) {
  // Waits at most about one second (200 turns of 5 ms) and stops as soon as the icon exists. On a
  // timeout the result is null, so callers assert on it before using the icon.
  for (int i = 0; i < 200 && !tray.IconOf(hWnd, 125); ++i) QTest::qWait(5);
  return tray.IconOf(hWnd, 125);
}

TEST_F(QtTray, AnIconPerWindowAndNumberWithTheRecordsTipAndIcon) {
  const NOTIFYICONDATA d = Record(form, "Kestrel");
  ASSERT_TRUE(tray.Shell_NotifyIconA(NIM_ADD, d));
  EXPECT_EQ(tray.IconOf(d.hWnd, 125), nullptr);  // nothing asked of Qt before the loop runs
  QSystemTrayIcon* icon = IconOnTheLoopsTurn(tray, d.hWnd);
  ASSERT_NE(icon, nullptr);
  EXPECT_EQ(icon->toolTip(), "Kestrel");
  EXPECT_FALSE(icon->icon().isNull());
  EXPECT_FALSE(tray.Shell_NotifyIconA(NIM_ADD, d));  // already there

  NOTIFYICONDATA other = d;
  other.hWnd = 0x7777;  // no such window
  EXPECT_FALSE(tray.Shell_NotifyIconA(NIM_ADD, other));

  ASSERT_TRUE(tray.Shell_NotifyIconA(NIM_MODIFY, Record(form, "Kestrel busy")));
  // Read through the pointer obtained before the change, so NIM_MODIFY has to update the existing
  // icon and not replace it.
  EXPECT_EQ(icon->toolTip(), "Kestrel busy");

  EXPECT_TRUE(tray.Shell_NotifyIconA(NIM_DELETE, d));
  EXPECT_EQ(tray.IconOf(d.hWnd, 125), nullptr);
  EXPECT_FALSE(tray.Shell_NotifyIconA(NIM_DELETE, d));  // removing what is not there fails quietly
}

// Offscreen Qt makes no icon window of its own, as with a StatusNotifierItem host: a click shows a
// hidden window and hides a shown one.
TEST_F(QtTray, ActivationsArriveAsTheCallbackMessage) {
  const NOTIFYICONDATA d = Record(form, "Kestrel");
  ASSERT_TRUE(tray.Shell_NotifyIconA(NIM_ADD, d));
  QSystemTrayIcon* icon = IconOnTheLoopsTurn(tray, d.hWnd);
  ASSERT_NE(icon, nullptr);
  emit icon->activated(QSystemTrayIcon::Trigger);  // the form is not shown
  form.Show();
  QTest::qWait(QApplication::doubleClickInterval() + 50);
  emit icon->activated(QSystemTrayIcon::Trigger);
  emit icon->activated(QSystemTrayIcon::DoubleClick);
  emit icon->activated(QSystemTrayIcon::Context);
  emit icon->activated(QSystemTrayIcon::MiddleClick);
  emit icon->activated(QSystemTrayIcon::Unknown);
  const int32_t h = d.hWnd;
  EXPECT_EQ(
      gReceived,
      (std::vector<std::vector<int32_t>>{
          {h, 1025, 125, 515}, {h, 1025, 125, 513}, {h, 1025, 125, 515}, {h, 1025, 125, 517}, {h, 1025, 125, 515}}));
  tray.Shell_NotifyIconA(NIM_DELETE, d);
  Unload(form);
}

TEST(TrayActivations, WhatEachKindOfTrayReachesTheWindowAs) {
  using A = TrayActivation;
  constexpr TrayKind X = TrayKind::XEmbed, S = TrayKind::StatusNotifier;
  struct Case {
    TrayActivation activation;
    TrayKind kind;
    bool shown;
    int32_t message;
  } cases[] = {
      {A::Click, X, true, 513},        {A::Click, X, false, 513},  // the mouse as it is
      {A::DoubleClick, X, false, 515}, {A::Context, X, true, 517},  {A::MiddleClick, X, true, 0},
      {A::Click, S, true, 513},        {A::Click, S, false, 515},  // every click is "activate"
      {A::DoubleClick, S, true, 515},  {A::Context, S, false, 517}, {A::MiddleClick, S, false, 515},
      {A::Other, X, true, 0},          {A::Other, S, false, 0},
  };
  for (const Case& c : cases)
    EXPECT_EQ(MouseMessageOf(c.activation, c.kind, c.shown, false), c.message)
        << static_cast<int>(c.activation) << " " << static_cast<int>(c.kind) << " " << c.shown;
  // The second click of a double click shows in a StatusNotifierItem host; XEmbed reports its own.
  EXPECT_EQ(MouseMessageOf(A::Click, S, true, true), 515);
  EXPECT_EQ(MouseMessageOf(A::Click, S, false, true), 515);
  EXPECT_EQ(MouseMessageOf(A::Click, X, true, true), 513);
}

TEST_F(QtTray, AnIconRemovedBeforeTheLoopsTurnNeverAppears) {
  const NOTIFYICONDATA d = Record(form, "Kestrel");
  ASSERT_TRUE(tray.Shell_NotifyIconA(NIM_ADD, d));
  ASSERT_TRUE(tray.Shell_NotifyIconA(NIM_MODIFY, Record(form, "changed")));
  ASSERT_TRUE(tray.Shell_NotifyIconA(NIM_DELETE, d));
  // Gives the loop time to run whatever the addition left pending, which must not bring the icon
  // back.
  QTest::qWait(50);
  EXPECT_EQ(tray.IconOf(d.hWnd, 125), nullptr);
}

TEST_F(QtTray, PostedMessagesArriveInOrderOnTheLoopsTurn) {
  ASSERT_TRUE(PostMessageA(HandleOf(form), 1024, 1, 2));
  ASSERT_TRUE(PostMessageA(HandleOf(form), 1024, 3, 4));
  EXPECT_FALSE(PostMessageA(0x7777, 1024, 0, 0));
  // No turn of the loop has run yet, so a post that called the procedure directly would show up
  // here.
  EXPECT_TRUE(gReceived.empty());
  for (int i = 0; i < 100 && gReceived.size() < 2; ++i) QTest::qWait(10);
  const int32_t h = HandleOf(form);
  EXPECT_EQ(gReceived, (std::vector<std::vector<int32_t>>{{h, 1024, 1, 2}, {h, 1024, 3, 4}}));
}

TEST_F(QtTray, APostForAFormThatWentIsDropped) {
  // Kept outside the block because the handle is needed after its form is destroyed, while the
  // message is still waiting.
  int32_t h = 0;
  {
    Form gone{"frmGone", 1500, 1500};
    h = HandleOf(gone);
    SetWindowLongA(h, GWL_WNDPROC, &Recorder);
    ASSERT_TRUE(PostMessageA(h, 1024, 0, 0));
  }
  EXPECT_EQ(FormOfHandle(h), nullptr);
  QTest::qWait(50);
  EXPECT_TRUE(gReceived.empty());
}

}  // namespace
}  // namespace kestrel

// The tray icon, the window hook and the tray commands, through the scripted user, a recording tray
// and the real settings store.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/window_procedure.h"
#include "shell/frmMain.h"
#include "tests/support/program_services.h"
#include "tray/systray.h"
#include "tray/winproc.h"

namespace kestrel {
namespace {

using namespace platform;
using test::ProgramServices;

// What a procedure installed below the hook receives.
std::vector<std::vector<int32_t>> gReceived;
int32_t Recorder(int32_t hWnd, int32_t uMsg, int32_t wParam, int32_t lParam) {
  gReceived.push_back({hWnd, uMsg, wParam, lParam});
  return 7;
}

struct TrayMenus {
  bool hide, show, remove, add;
  bool operator==(const TrayMenus&) const = default;
};
TrayMenus MenusOf(const frmMain& f) {
  return {f.mnuHide.Enabled(), f.mnuShow.Enabled(), f.mnuRemove.Enabled(), f.mnuAdd.Enabled()};
}
constexpr TrayMenus kInTray{true, true, true, false};
constexpr TrayMenus kOutOfTray{false, false, false, true};

class Tray : public ::testing::Test {
 protected:
  void SetUp() override { gReceived.clear(); }
  void TearDown() override {
    if (form.IsLoaded()) platform::Unload(form);
  }
  int32_t Send(int32_t msg, int32_t lParam) { return SendWindowMessage(HandleOf(form), msg, kTrayIconId, lParam); }

  ProgramServices env;
  frmMain form;
};

TEST_F(Tray, FirstStartAddsTheIconWithItsRecordAndInstallsTheHook) {
  form.Show();
  EXPECT_EQ(MenusOf(form), kInTray);
  ASSERT_EQ(env.tray.calls.size(), 1u);
  EXPECT_EQ(env.tray.calls[0].message, NIM_ADD);
  const NOTIFYICONDATA& d = env.tray.calls[0].data;
  EXPECT_EQ(d.cbSize, 88u);
  EXPECT_EQ(d.hWnd, HandleOf(form));
  EXPECT_EQ(d.uID, 125u);
  EXPECT_EQ(d.uFlags, 7u);
  EXPECT_EQ(d.uCallbackMessage, 1025u);
  EXPECT_EQ(IconName(d.hIcon), form.Icon);
  EXPECT_EQ(std::string(d.szTip, 64), std::string("Kestrel") + '\0' + std::string(56, ' '));
  EXPECT_EQ(PrevWndProc, &DefWindowProc);
  EXPECT_EQ(env.Setting("SysTray"), "<missing>");  // start-up writes nothing
  EXPECT_TRUE(env.user.boxes.empty());
}

// The tip field holds at most 63 bytes of text and its NUL, and nothing is written past the record.
TEST(TrayTip, CutToSixtyThreeBytesInsideTheRecord) {
  for (size_t length : {63u, 64u, 70u}) {
    struct {
      NOTIFYICONDATA record;
      unsigned char guard[16];
    } place;
    std::memset(&place, 0x5a, sizeof place);
    const std::string text(length, 'k');
    FillTip(place.record.szTip, text);
    EXPECT_EQ(std::string(place.record.szTip, 63), std::string(63, 'k')) << length;
    EXPECT_EQ(place.record.szTip[63], '\0') << length;
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(place.guard), sizeof place.guard), std::string(16, '\x5a'))
        << length;
  }
}

TEST_F(Tray, StoredChoiceAtStart) {
  struct Case {
    const char* stored;
    TrayMenus menus;
    size_t icons;
  } cases[] = {{"1", kInTray, 1}, {"0", kOutOfTray, 0}, {"2", kOutOfTray, 0}, {"x", kInTray, 1}};
  for (const auto& c : cases) {
    ProgramServices env2;
    env2.settings->SaveSetting("Kestrel", "Settings", "SysTray", c.stored);
    frmMain f;
    f.Show();
    EXPECT_EQ(MenusOf(f), c.menus) << c.stored;
    EXPECT_EQ(env2.tray.shown.size(), c.icons) << c.stored;
    EXPECT_EQ(PrevWndProc != nullptr, c.icons == 1) << c.stored;
    EXPECT_EQ(env2.Setting("SysTray"), c.stored);
    platform::Unload(f);
    EXPECT_EQ(PrevWndProc, nullptr);
  }
}

TEST_F(Tray, ProcMsgActsOnTheTrayCallbackOnly) {
  struct Case {
    int32_t msg, lParam;
    bool startVisible, endVisible;
    bool menu;
  } cases[] = {
      {1025, 513, true, false, false},  // left button down hides
      {1025, 514, true, true, false},   // its release is ignored
      {1025, 515, false, true, false},  // double click shows
      {1025, 515, true, true, false},
      {1025, 517, true, true, true},    // right button up: the tray menu
      {1025, 516, true, true, false},   // right button down ignored
      {1025, 512, true, true, false},   // a move over the icon
      {15, 513, true, true, false},     // other messages, whatever they carry
      {5, 515, false, false, false},
      {1024, 517, true, true, false},
  };
  form.Show();
  for (const auto& c : cases) {
    if (c.startVisible) form.Show(); else form.Hide();
    env.user.events.clear();
    Send(c.msg, c.lParam);
    EXPECT_EQ(form.Visible(), c.endVisible) << c.msg << " " << c.lParam;
    const bool menu = std::find(env.user.events.begin(), env.user.events.end(), "popup:mnuPopUp") != env.user.events.end();
    EXPECT_EQ(menu, c.menu) << c.msg << " " << c.lParam;
  }
  EXPECT_TRUE(env.user.boxes.empty());
}

TEST_F(Tray, RightClickComesToTheFrontOpensTheMenuThenPostsWmUser) {
  form.Show();
  form.mnuRemove_Click();
  SetWindowLongA(HandleOf(form), GWL_WNDPROC, &Recorder);
  form.mnuAdd_Click();
  ASSERT_EQ(PrevWndProc, &Recorder);
  env.user.events.clear();
  gReceived.clear();
  env.user.OnPopup([&](Menu& menu) {
    EXPECT_EQ(menu.Items().size(), 2u);
    env.user.Choose(form.mPopUp_0);  // Hide Kestrel
  });
  Send(1025, 517);
  EXPECT_FALSE(form.Visible());
  const std::vector<std::string> want{"front:frmMain", "popup:mnuPopUp"};
  std::vector<std::string> got;
  for (const auto& e : env.user.events)
    if (e.rfind("front:", 0) == 0 || e.rfind("popup:", 0) == 0) got.push_back(e);
  EXPECT_EQ(got, want);
  // The callback itself went on below the hook; the posted WM_USER arrives on the loop's turn.
  ASSERT_EQ(gReceived.size(), 1u);
  EXPECT_EQ(gReceived[0][1], 1025);
  EXPECT_EQ(env.user.RunPosted(), 1);
  ASSERT_EQ(gReceived.size(), 2u);
  EXPECT_EQ(gReceived[1], (std::vector<int32_t>{HandleOf(form), 1024, 0, 0}));
}

TEST_F(Tray, EveryMessageReachesThePreviousProcedureWhileHooked) {
  form.Show();
  form.mnuRemove_Click();
  SetWindowLongA(HandleOf(form), GWL_WNDPROC, &Recorder);
  form.mnuAdd_Click();
  for (int32_t msg : {15, 5, 256, 1025, 1024}) EXPECT_EQ(Send(msg, 512), 7) << msg;
  EXPECT_EQ(gReceived.size(), 5u);
  // Out of the tray the recorder is the window's procedure again, and nothing goes through ProcMsg.
  form.mnuRemove_Click();
  EXPECT_EQ(PrevWndProc, nullptr);
  Send(1025, 513);
  EXPECT_TRUE(form.Visible());
  EXPECT_EQ(gReceived.size(), 6u);
}

TEST_F(Tray, RemoveAddRemoveAlternatesIconHookMenusAndSetting) {
  form.Show();
  form.mnuRemove_Click();
  EXPECT_EQ(MenusOf(form), kOutOfTray);
  EXPECT_TRUE(env.tray.shown.empty());
  EXPECT_EQ(PrevWndProc, nullptr);
  EXPECT_EQ(env.Setting("SysTray"), "0");
  // Removal passes the same record as the addition.
  ASSERT_EQ(env.tray.calls.size(), 2u);
  EXPECT_EQ(env.tray.calls[1].message, NIM_DELETE);
  EXPECT_EQ(std::memcmp(&env.tray.calls[0].data, &env.tray.calls[1].data, sizeof(NOTIFYICONDATA)), 0);

  form.mnuAdd_Click();
  EXPECT_EQ(MenusOf(form), kInTray);
  EXPECT_EQ(env.tray.shown.size(), 1u);
  EXPECT_NE(PrevWndProc, nullptr);
  EXPECT_EQ(env.Setting("SysTray"), "1");

  form.mnuRemove_Click();
  EXPECT_EQ(MenusOf(form), kOutOfTray);
  EXPECT_TRUE(env.tray.shown.empty());
  EXPECT_EQ(env.Setting("SysTray"), "0");
  EXPECT_TRUE(env.user.boxes.empty());
}

TEST_F(Tray, RemovedThenRestartedStaysOutOfTheTray) {
  form.Show();
  form.mnuRemove_Click();
  platform::Unload(form);
  frmMain again;
  again.Show();
  EXPECT_EQ(MenusOf(again), kOutOfTray);
  EXPECT_TRUE(env.tray.shown.empty());
  platform::Unload(again);
}

TEST_F(Tray, HideAndShowFromTheViewAndTrayMenus) {
  form.Show();
  env.user.Choose(form.mnuHide);
  EXPECT_FALSE(form.Visible());
  int16_t show = 1;
  form.mPopUp_Click(show);
  EXPECT_TRUE(form.Visible());
  env.user.Choose(form.mnuShow);  // already visible: stays so
  EXPECT_TRUE(form.Visible());
  int16_t other = 2;
  form.mPopUp_Click(other);
  EXPECT_TRUE(form.Visible());
  EXPECT_EQ(env.tray.shown.size(), 1u);  // hiding and showing keep the icon
}

// Showing from the tray also brings a minimised window back: a double click and Show Kestrel alike.
TEST_F(Tray, ShowingFromTheTrayRestoresAMinimisedWindow) {
  form.Show();
  for (int way = 0; way < 2; ++way) {
    form.SetWindowState(1);
    if (way == 0) {
      Send(1025, 515);
    } else {
      int16_t show = 1;
      form.mPopUp_Click(show);
    }
    EXPECT_TRUE(form.Visible()) << way;
    EXPECT_EQ(form.WindowState(), 0) << way;
  }
  form.SetWindowState(2);  // a maximised window stays so
  Send(1025, 515);
  EXPECT_EQ(form.WindowState(), 2);
}

TEST_F(Tray, EveryWayOfClosingRemovesIconAndHook) {
  enum class Way { CloseBox, FileExit, ToolbarExit };
  for (Way way : {Way::CloseBox, Way::FileExit, Way::ToolbarExit}) {
    ProgramServices env2;
    frmMain f;
    f.Show();
    ASSERT_EQ(env2.tray.shown.size(), 1u);
    if (way == Way::CloseBox) env2.user.CloseWindow(f);
    if (way == Way::FileExit) env2.user.Choose(f.mexit);
    if (way == Way::ToolbarExit) f.cmdExit_Click();
    EXPECT_FALSE(f.IsLoaded());
    EXPECT_TRUE(env2.tray.shown.empty()) << static_cast<int>(way);
    EXPECT_EQ(PrevWndProc, nullptr);
    EXPECT_FALSE(env2.tray.Listening());
  }
}

TEST_F(Tray, ClosingOutOfTheTrayReportsNothing) {
  env.settings->SaveSetting("Kestrel", "Settings", "SysTray", "0");
  form.Show();
  platform::Unload(form);
  EXPECT_TRUE(env.user.boxes.empty());
  EXPECT_EQ(env.ErrorLog(), "");
  ASSERT_EQ(env.tray.calls.size(), 1u);  // the removal, which fails quietly
  EXPECT_EQ(env.tray.calls[0].message, NIM_DELETE);
}

// Without a tray on the desktop the icon cannot bring a hidden window back: Hide is not offered
// until a tray appears, and a tray that goes away gives a hidden window back.
TEST_F(Tray, NoTrayOnTheDesktopNeverStrandsTheWindow) {
  env.tray.available = false;
  form.Show();
  EXPECT_EQ(MenusOf(form), (TrayMenus{false, true, true, false}));
  for (Menu* item : {&form.mnuHide, &form.mnuShow, &form.mnuRemove, &form.mnuAdd, &form.mnuHide}) {
    env.user.Choose(*item);
    EXPECT_TRUE(form.Visible()) << item->Name();
  }
  EXPECT_FALSE(form.mnuHide.Enabled());

  env.tray.SetAvailable(true);  // a panel started later
  EXPECT_TRUE(form.mnuHide.Enabled());
  env.user.Choose(form.mnuHide);
  EXPECT_FALSE(form.Visible());
  env.tray.SetAvailable(false);  // the panel ends while the window is hidden
  EXPECT_TRUE(form.Visible());
  EXPECT_FALSE(form.mnuHide.Enabled());
  EXPECT_TRUE(env.user.boxes.empty());
}

TEST_F(Tray, ATrayAppearingOutOfTheTrayOffersNoHide) {
  env.tray.available = false;
  env.settings->SaveSetting("Kestrel", "Settings", "SysTray", "0");
  form.Show();
  env.tray.SetAvailable(true);
  EXPECT_EQ(MenusOf(form), kOutOfTray);
}

}  // namespace
}  // namespace kestrel

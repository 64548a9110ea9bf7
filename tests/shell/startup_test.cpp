// Start-up, shut-down and the settings they keep, through the scripted user and the real store.
#include <gtest/gtest.h>

#include "platform/services.h"
#include "platform/shell_tray.h"
#include "platform/window_toolkit.h"
#include "shell/frmMain.h"
#include "shell/settings.h"
#include "tests/support/program_services.h"

namespace kestrel {
namespace {

using test::ProgramServices;

// Looks for an event that begins with the word: rfind from position 0 can match only there, so
// both "show:" and "show-modal:" entries count.
bool Shown(const test::ScriptedUser& user) {
  for (const auto& e : user.events)
    if (e.rfind("show", 0) == 0) return true;
  return false;
}

TEST(Startup, EmptyStoreOpensTheWindowAtTheDefaultPosition) {
  ProgramServices env;
  frmMain form;
  form.Show();
  EXPECT_EQ(form.Left(), 1000);
  EXPECT_EQ(form.Top(), 1000);
  EXPECT_TRUE(Shown(env.user));
  EXPECT_EQ(form.Caption(), "Kestrel");
  // The whole list is compared, so an extra call, such as a hand-over to another copy, fails the
  // test as surely as a missing one.
  EXPECT_EQ(env.instance.calls, (std::vector<std::string>{"PrevInstance", "SetOpenHandler"}));
}

// Each row stores a left and a top and names what the form must make of them. Blanks around a
// number are accepted (" 77 " gives 77), but trailing text ("12px") and the words nan and inf give
// 1000. "1e40" is a well-formed number, yet it is beyond the largest float, about 3.4e38, so it
// gives 1000 too.
TEST(Startup, StoredPositionIsAppliedAndWhatIsNotANumberReadsAsItsDefault) {
  struct Case {
    const char* left;
    const char* top;
    float wantLeft, wantTop;
  } cases[] = {
      {"2000", "-300", 2000, -300},
      {"1234.5", " 77 ", 1234.5f, 77},
      {"abc", "", 1000, 1000},
      {"12px", "nan", 1000, 1000},
      {"1e40", "inf", 1000, 1000},
  };
  for (const auto& c : cases) {
    // New services for each row keep one row's stored values from reaching the next.
    ProgramServices env;
    env.settings->SaveSetting("Kestrel", "Settings", "MainLeft", c.left);
    env.settings->SaveSetting("Kestrel", "Settings", "MainTop", c.top);
    // Far from the 7260 expected below, so a form that did apply the stored width would be
    // noticed.
    env.settings->SaveSetting("Kestrel", "Settings", "MainWidth", "99999");
    frmMain form;
    form.Show();
    EXPECT_EQ(form.Left(), c.wantLeft) << c.left;
    EXPECT_EQ(form.Top(), c.wantTop) << c.top;
    EXPECT_EQ(form.ScaleWidth(), 7260);  // the stored width changes nothing
    EXPECT_EQ(form.ScaleHeight(), 3420);
    // An unreadable position is replaced silently; the user is not told.
    EXPECT_TRUE(env.user.boxes.empty());
  }
}

TEST(Shutdown, EveryWayOfClosingWritesTheFourPositionKeys) {
  enum class Way { CloseBox, FileExit, ToolbarExit };
  // Each way gets its own store, so keys written by one cannot satisfy the checks of the next.
  for (Way way : {Way::CloseBox, Way::FileExit, Way::ToolbarExit}) {
    ProgramServices env;
    frmMain form;
    form.Show();
    // Four different values, so two keys written the wrong way round would show. The half in
    // 2250.5 checks that the fraction survives in the stored text.
    form.UserMoved(1500, 2250.5f, 7350, 4200);
    // Gives the status a text beforehand; otherwise the empty caption expected after the toolbar's
    // exit would prove nothing.
    form.lblStatus.SetCaption("Expansion Completed");
    switch (way) {
      case Way::CloseBox: env.user.CloseWindow(form); break;
      case Way::FileExit: env.user.Choose(form.mexit); break;
      case Way::ToolbarExit: env.user.Click(form.cmdExit); break;
    }
    EXPECT_FALSE(form.IsLoaded());
    EXPECT_EQ(env.Setting("MainLeft"), "1500");
    EXPECT_EQ(env.Setting("MainTop"), "2250.5");
    EXPECT_EQ(env.Setting("MainWidth"), "7350");
    EXPECT_EQ(env.Setting("MainHeight"), "4200");
    if (way == Way::ToolbarExit) {
      EXPECT_EQ(form.lblStatus.Caption(), "");
    }
    EXPECT_TRUE(env.user.boxes.empty());
  }
}

TEST(Shutdown, NextStartOpensWhereTheWindowWasClosed) {
  ProgramServices env;
  {
    // The inner block destroys the first form while env and its settings store live on, so the
    // second form is a new object that starts from what the first one left behind.
    frmMain form;
    form.Show();
    form.UserMoved(3015, 45, 7350, 4200);
    env.user.CloseWindow(form);
  }
  frmMain again;
  again.Show();
  EXPECT_EQ(again.Left(), 3015);
  EXPECT_EQ(again.Top(), 45);
}

TEST(Shutdown, MinimisedWindowWritesNoPosition) {
  ProgramServices env;
  frmMain form;
  form.Show();
  form.UserStateChanged(1);
  env.user.CloseWindow(form);
  // "<missing>" means the key is absent, which is stricter than an empty or zero value.
  EXPECT_EQ(env.Setting("MainLeft"), "<missing>");
  EXPECT_EQ(env.Setting("MainHeight"), "<missing>");
  EXPECT_FALSE(form.IsLoaded());
}

// A settings file that cannot be written: one box naming the file and the real reason (not one per
// key, at the first save: here the first run's), and the shut-down goes on to its end.
TEST(Shutdown, StoreThatCannotBeWrittenSaysSoOnceAndStillCloses) {
  struct Case {
    const char* what;
    std::string make;    // "file" or "folder": what stands in the way below config/
    std::string reason;  // "@" standing for the test's folder
    bool file;
  };
  const Case cases[] = {
      {"the application's folder is a file", "Kestrel", "@/config/Kestrel is a file where a folder is needed", true},
      {"the settings file is a folder", "Kestrel/Kestrel.ini", "it is a folder", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ProgramServices env;
    // The obstacle is put in place before the form exists because the first run already saves. A
    // file named Kestrel leaves no folder to hold the settings file, while a folder named
    // Kestrel.ini takes the file's own name.
    if (c.file) {
      env.root.MakeFile("config/" + c.make, "not a folder");
    } else {
      env.root.MakeFolder("config/" + c.make);
    }
    frmMain form;
    form.Show();
    env.user.CloseWindow(form);
    EXPECT_FALSE(form.IsLoaded());
    // Stops the test here if the count is wrong, since the lines below index the first box.
    ASSERT_EQ(env.user.boxes.size(), 1u);
    std::string reason = c.reason;
    // The temporary folder is known only at run time, so the table cannot hold it:
    // "@/config/Kestrel is a file" becomes that folder's path followed by "/config/Kestrel is a
    // file". A reason without the mark is used as it stands.
    if (reason[0] == '@') reason = env.root.path() + reason.substr(1);
    EXPECT_EQ(env.user.boxes[0].title, "Kestrel");
    EXPECT_EQ(env.user.boxes[0].style, 48);
    EXPECT_EQ(env.user.boxes[0].prompt, "The settings cannot be saved in " + env.root.path() +
                                            "/config/Kestrel/Kestrel.ini: " + reason +
                                            ".\nThey are kept until the program ends.");
    // The failure goes to the user's box and leaves no entry in error.log.
    EXPECT_EQ(env.ErrorLog(), "");
    ASSERT_FALSE(env.tray.calls.empty());  // the tray's shut-down step still ran
    EXPECT_EQ(env.tray.calls.back().message, platform::NIM_DELETE);
  }
}

TEST(Startup, SecondCopyHandsOverAndEndsWithoutAWindow) {
  ProgramServices env;
  env.instance.prevInstance = true;
  frmMain form;
  form.Show();
  // Unlike a first copy, this one must not call SetOpenHandler.
  EXPECT_EQ(env.instance.calls,
            (std::vector<std::string>{"PrevInstance", "AppActivate:Kestrel", "SendEnter"}));
  // The scripted EndProgram only sets this flag and returns, so the form can still be examined
  // afterwards.
  EXPECT_TRUE(env.user.ended);
  EXPECT_FALSE(Shown(env.user));
  // Neither title is "Kestrel" any more, the title passed to AppActivate.
  EXPECT_EQ(form.Caption(), "... duplicate instance.");
  EXPECT_EQ(platform::Svc().app.Title, "... duplicate instance.");
  EXPECT_EQ(env.Setting("MainLeft"), "<missing>");
}

TEST(Startup, SecondCopyEndsEvenWhenTheFirstCopysWindowIsNotFound) {
  ProgramServices env;
  env.instance.prevInstance = true;
  // Makes AppActivate report failure. The list of calls is not checked here, so the test leaves
  // open whether Enter is still sent.
  env.instance.activateFinds = false;
  frmMain form;
  form.Show();
  EXPECT_TRUE(env.user.ended);
  EXPECT_FALSE(Shown(env.user));
}

TEST(SettingsText, NumbersReadAndWriteInTheirStoredForm) {
  EXPECT_EQ(SingleText(1000), "1000");
  EXPECT_EQ(SingleText(1234.5f), "1234.5");
  EXPECT_EQ(SingleText(-15), "-15");
  EXPECT_EQ(SingleText(1e7f), "10000000");
  // The nearest float is slightly more than 0.1; the text must be the short form, not the digits
  // of that error.
  EXPECT_EQ(SingleText(0.1f), "0.1");
  EXPECT_EQ(ParseNumber("  42 "), 42);
  EXPECT_EQ(ParseNumber("+7"), 7);
  EXPECT_EQ(ParseNumber("-1.5e2"), -150);
  EXPECT_EQ(ParseNumber("1."), 1);
  // Bad text must give no value rather than 0, so callers can tell it from a stored zero. Blanks
  // pass only at the ends: "1 2" fails where "  42 " succeeds.
  for (const char* bad : {"", " ", "abc", "1,000", "0x10", "nan", "inf", "1e", "--1", "1 2"})
    EXPECT_FALSE(ParseNumber(bad).has_value()) << bad;
}

// Halves go to the even neighbour: 2.5 gives 2 and 3.5 gives 4. 40000 exceeds the int16_t maximum
// of 32767 and gives the default, while -32768 just fits.
TEST(SettingsText, IntegerSettingsRoundAndRejectWhatDoesNotFit) {
  ProgramServices env;
  struct Case {
    const char* stored;
    int16_t want;
  } cases[] = {{"1", 1}, {"0", 0}, {"2.5", 2}, {"3.5", 4}, {"40000", 9}, {"x", 9}, {"-32768", -32768}};
  for (const auto& c : cases) {
    env.settings->SaveSetting("Kestrel", "Settings", "SysTray", c.stored);
    // The default 9 matches no stored value, so a result of 9 can only be the fallback.
    EXPECT_EQ(ReadIntegerSetting("SysTray", 9), c.want) << c.stored;
  }
  // This key was not saved above, so the default comes back.
  EXPECT_EQ(ReadIntegerSetting("RunOnce", 0), 0);
}

}  // namespace
}  // namespace kestrel

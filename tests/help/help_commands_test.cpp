// The help commands and the first-run step through the scripted user, with a recording help viewer
// (and one that fails like a viewer that cannot be started).
#include <gtest/gtest.h>

#include "help/help_file.h"
#include "platform/run_time_error.h"
#include "platform/services.h"
#include "platform/window_toolkit.h"
#include "shell/frmMain.h"
#include "tests/support/program_services.h"

namespace kestrel {
namespace {

using platform::RunTimeError;
using platform::Svc;
using test::ProgramServices;

// Drives the main window's help commands and its first-run step through a scripted user, then
// checks what was left in the recorded help calls, message boxes, status line, settings and error
// log. Each case with a form makes ProgramServices first, then stores settings or replaces
// services, and only then shows the form, because showing it already reads the RunOnce setting and
// may open the help. Cases outside the first-run group therefore store RunOnce as "1", so that the
// recorded calls and boxes come from the command under test alone.
constexpr const char* kNoHelp = "Unable to display Help Contents. There is no Help associated with this project.";

// Contents and Search from the Help menu, and the toolbar's Help button.
enum class Command { Contents, Search, HelpButton };
// Acts on the menu items and the button instead of calling their handlers, so the wiring from
// control to handler is tested too. A new Command value needs its own case here: there is no
// default, and an unhandled value would do nothing.
void RunCommand(test::ScriptedUser& user, frmMain& form, Command c) {
  switch (c) {
    case Command::Contents: user.Choose(form.mcontents); break;
    case Command::Search: user.Choose(form.msearch); break;
    case Command::HelpButton: user.Click(form.cmdHelp); break;
  }
}

// A relative setting is joined to the folder with exactly one slash, whether or not the folder
// ends in one, so "/" gives "/kestrel.qhc" and not "//kestrel.qhc". An absolute setting ignores
// the folder, and an empty one stays empty instead of becoming the bare folder.
TEST(HelpFile, TheSettingNamesTheFileInTheProgramsFolderOrSwitchesHelpOff) {
  struct Case {
    const char* setting;
    const char* folder;
    const char* path;
  } cases[] = {
      {"kestrel.qhc", "/opt/kestrel", "/opt/kestrel/kestrel.qhc"},
      {"other.qhc", "/opt/kestrel/", "/opt/kestrel/other.qhc"},
      {"help/kestrel.qhc", "/opt/kestrel", "/opt/kestrel/help/kestrel.qhc"},
      {"/usr/share/kestrel/kestrel.qhc", "/opt/kestrel", "/usr/share/kestrel/kestrel.qhc"},
      {"", "/opt/kestrel", ""},
      {"kestrel.qhc", "/", "/kestrel.qhc"},
  };
  for (const auto& c : cases) EXPECT_EQ(HelpFilePath(c.setting, c.folder), c.path) << c.setting;
}

TEST(HelpFile, MissingKeyIsTheInstalledFileAndAnEmptyKeyIsNoHelp) {
  ProgramServices env;
  EXPECT_EQ(HelpFileFromSettings(), env.programFolder + "/kestrel.qhc");
  // The key is stored with an empty value here, not removed. The two must stay distinct: a missing
  // key falls back to the default name, while an empty one switches help off.
  env.settings->SaveSetting("Kestrel", "Settings", "HelpFile", "");
  EXPECT_EQ(HelpFileFromSettings(), "");
  env.settings->SaveSetting("Kestrel", "Settings", "HelpFile", "mine.qhc");
  EXPECT_EQ(HelpFileFromSettings(), env.programFolder + "/mine.qhc");
}

TEST(HelpCommands, ContentsAndSearchOpenTheViewerAndLeaveTheStatusLine) {
  ProgramServices env;
  // Without this, Show would open the contents by itself and put an extra entry in front of the
  // two calls compared below.
  env.settings->SaveSetting("Kestrel", "Settings", "RunOnce", "1");
  frmMain form;
  form.Show();
  form.lblStatus.SetCaption("Expansion Completed");
  form.mcontents_Click();
  form.msearch_Click();
  const std::string file = env.programFolder + "/kestrel.qhc";
  // The calls are compared whole and in order. The search entry ends in a colon with nothing after
  // it.
  EXPECT_EQ(env.help.calls, (std::vector<std::string>{"contents:" + file, "partialkey:" + file + ":"}));
  EXPECT_EQ(form.lblStatus.Caption(), "Expansion Completed");
  EXPECT_TRUE(env.user.boxes.empty());
}

TEST(HelpCommands, EveryEntryPointReachesItsOperationAndOnlyTheButtonsClearTheStatusLine) {
  struct Case {
    const char* name;
    // A plain function pointer is enough because the lambdas capture nothing; each gets the user
    // and form made afresh for its case.
    void (*act)(test::ScriptedUser&, frmMain&);
    const char* call;  // the help call, or "whatsthis" for the mode
    bool clears;
  } cases[] = {
      {"Help, Contents", [](test::ScriptedUser& u, frmMain& f) { u.Choose(f.mcontents); }, "contents", false},
      {"Help, Search", [](test::ScriptedUser& u, frmMain& f) { u.Choose(f.msearch); }, "partialkey", false},
      {"Help, What's This", [](test::ScriptedUser& u, frmMain& f) { u.Choose(f.mwhatsthis); }, "whatsthis", false},
      {"Help button", [](test::ScriptedUser& u, frmMain& f) { u.Click(f.cmdHelp); }, "contents", true},
      {"What's This button", [](test::ScriptedUser& u, frmMain& f) { u.Click(f.cmdWhatsThis); }, "whatsthis", true},
  };
  for (const auto& c : cases) {
    ProgramServices env;
    env.settings->SaveSetting("Kestrel", "Settings", "RunOnce", "1");
    frmMain form;
    form.Show();
    form.lblStatus.SetCaption("Compression Completed");
    c.act(env.user, form);
    // Entering the mode only marks the form as waiting for a click, so no help call may be
    // recorded yet.
    if (std::string(c.call) == "whatsthis") {
      EXPECT_EQ(env.user.whatsThisForm, &form) << c.name;
      EXPECT_TRUE(env.help.calls.empty()) << c.name;
    } else {
      ASSERT_EQ(env.help.calls.size(), 1u) << c.name;
      // rfind with position 0 can match only at the start, so this is a prefix test: "contents:"
      // followed by a path passes for "contents". The path itself is not compared here.
      EXPECT_EQ(env.help.calls[0].rfind(c.call, 0), 0u) << c.name << ": " << env.help.calls[0];
    }
    EXPECT_EQ(form.lblStatus.Caption(), c.clears ? "" : "Compression Completed") << c.name;
    EXPECT_TRUE(env.user.boxes.empty()) << c.name;
  }
}

TEST(HelpCommands, WhatsThisModeThatFailsGoesThroughTheErrorFrame) {
  // A toolkit whose context-help mode cannot be entered: the button's failure is logged under its
  // own context name and offered for Retry.
  struct FailingModeUser : test::ScriptedUser {
    // Throws in place of entering the mode, so the error travels out through the click or menu
    // handler that asked for it.
    void WhatsThisMode(platform::Form&) override { throw RunTimeError(platform::err::InvalidProcedureCall); }
  };
  for (const char* which : {"frmMaincmdWhatsThis_Click", "frmMainmwhatsthis_Click"}) {
    ProgramServices env;
    FailingModeUser user;
    // The replacement must be in place before the form is made and shown. From here on the boxes
    // are read from user, not from env.user.
    Svc().toolkit = &user;
    env.settings->SaveSetting("Kestrel", "Settings", "RunOnce", "1");
    frmMain form;
    form.Show();
    // The answer is queued before the action because the box opens while the click is still being
    // handled. Cancel ends the matter, so exactly one box is expected.
    user.Answer(platform::mb::Cancel);
    if (std::string(which) == "frmMaincmdWhatsThis_Click")
      user.Click(form.cmdWhatsThis);
    else
      user.Choose(form.mwhatsthis);
    ASSERT_EQ(user.boxes.size(), 1u) << which;
    EXPECT_EQ(user.boxes[0].title, "System Error!");
    // The logged context is the form's name run together with the handler's name, with no
    // separator, followed by the error text and its number in brackets.
    EXPECT_NE(env.ErrorLog().find(std::string(which) + " - Invalid procedure call or argument (5)"), std::string::npos)
        << env.ErrorLog();
  }
}

TEST(HelpCommands, NoHelpFileShowsTheInformationBoxUnderTheCaptionAndOpensNothing) {
  for (Command c : {Command::Contents, Command::Search, Command::HelpButton}) {
    ProgramServices env;
    env.settings->SaveSetting("Kestrel", "Settings", "RunOnce", "1");
    // Replaced after the services exist and before the form is shown, so the commands find no help
    // file whatever the settings hold.
    Svc().app.HelpFile = "";
    frmMain form;
    form.Show();
    // A caption unlike the application's title makes the title check below tell the two apart.
    form.SetCaption("Kestrel - somewhere");
    RunCommand(env.user, form, c);
    ASSERT_EQ(env.user.boxes.size(), 1u);
    EXPECT_EQ(env.user.boxes[0].prompt, kNoHelp);
    EXPECT_EQ(env.user.boxes[0].style, platform::mb::IconInformation);
    EXPECT_EQ(env.user.boxes[0].title, "Kestrel - somewhere");
    EXPECT_TRUE(env.help.calls.empty());
  }
}

TEST(HelpCommands, AFailingHelpCallIsShownOnceInAPlainBoxAndNotLogged) {
  for (Command c : {Command::Contents, Command::Search, Command::HelpButton}) {
    ProgramServices env;
    env.settings->SaveSetting("Kestrel", "Settings", "RunOnce", "1");
    frmMain form;
    form.Show();
    form.SetCaption("Kestrel - somewhere");
    // Set only after Show, so that the command is what meets the failure.
    env.help.failure = RunTimeError(platform::err::FileNotFound, "The help viewer cannot start.");
    RunCommand(env.user, form, c);
    ASSERT_EQ(env.user.boxes.size(), 1u);
    EXPECT_EQ(env.user.boxes[0].prompt, "The help viewer cannot start.");
    EXPECT_EQ(env.user.boxes[0].style, platform::mb::OkOnly);
    EXPECT_EQ(env.user.boxes[0].title, "Kestrel");  // the application's title, not the caption
    EXPECT_EQ(env.user.beeps, 0);
    EXPECT_EQ(env.ErrorLog(), "");
    // The double records a call even when it then fails, so a count of one shows that the call was
    // made and not repeated.
    EXPECT_EQ(env.help.calls.size(), 1u);
  }
}

TEST(FirstRun, TheFirstStartOpensTheContentsOnceAndLaterStartsDoNot) {
  ProgramServices env;
  const std::string contents = "contents:" + env.programFolder + "/kestrel.qhc";
  {
    // The inner scope closes and destroys the first window before the second start, while env
    // outlives both and carries the stored flag across.
    frmMain form;
    form.Show();
    EXPECT_EQ(env.help.calls, std::vector<std::string>{contents});
    EXPECT_EQ(env.Setting("RunOnce"), "1");
    env.user.CloseWindow(form);
  }
  {
    frmMain form;
    form.Show();
    // Still the single entry from the first start; the second Show added none.
    EXPECT_EQ(env.help.calls, std::vector<std::string>{contents});
    env.user.CloseWindow(form);
  }
  EXPECT_TRUE(env.user.boxes.empty());
}

TEST(FirstRun, TheFlagIsWrittenBeforeTheHelpOpensSoAFailureIsNotRetried) {
  ProgramServices env;
  env.help.failure = RunTimeError(platform::err::PermissionDenied, "No cache folder for the help.");
  {
    frmMain form;
    form.Show();
    // The flag is stored although the help call has just failed.
    EXPECT_EQ(env.Setting("RunOnce"), "1");
    ASSERT_EQ(env.user.boxes.size(), 1u);
    EXPECT_EQ(env.user.boxes[0].prompt, "No cache folder for the help.");
    EXPECT_EQ(env.user.boxes[0].style, platform::mb::OkOnly);
    EXPECT_EQ(env.user.boxes[0].title, "Kestrel");
    EXPECT_EQ(env.ErrorLog(), "");
    env.user.CloseWindow(form);
  }
  // The viewer is still set to fail, so another attempt would add both a call and a box; the
  // counts staying at one show that there was none.
  frmMain again;
  again.Show();
  EXPECT_EQ(env.help.calls.size(), 1u);
  EXPECT_EQ(env.user.boxes.size(), 1u);
}

// The stored value is not simply compared with "1": "2" also counts as already run, while "0",
// "abc" and a missing key all count as a first start.
TEST(FirstRun, WithoutAHelpFileTheFirstStartShowsTheBoxUnderTheCaption) {
  struct Case {
    const char* runOnce;  // nullptr: no key
    bool opens;
  } cases[] = {{nullptr, true}, {"0", true}, {"1", false}, {"2", false}, {"abc", true}};
  for (const auto& c : cases) {
    ProgramServices env;
    if (c.runOnce) env.settings->SaveSetting("Kestrel", "Settings", "RunOnce", c.runOnce);
    Svc().app.HelpFile = "";
    frmMain form;
    form.Show();
    SCOPED_TRACE(c.runOnce ? c.runOnce : "(none)");
    if (c.opens) {
      ASSERT_EQ(env.user.boxes.size(), 1u);
      EXPECT_EQ(env.user.boxes[0].prompt, kNoHelp);
      EXPECT_EQ(env.user.boxes[0].style, platform::mb::IconInformation);
      EXPECT_EQ(env.user.boxes[0].title, form.Caption());
      // Whatever was stored before, such as "0" or "abc", has been replaced by "1", even though
      // there was no help to open.
      EXPECT_EQ(env.Setting("RunOnce"), "1");
    } else {
      EXPECT_TRUE(env.user.boxes.empty());
    }
    EXPECT_TRUE(env.help.calls.empty());
  }
}

TEST(WhatsThis, TheNextClickShowsTheControlsTopicOrItsContainersAndEndsTheMode) {
  struct Case {
    // A function and not a pointer to the control, because each case builds its own form and the
    // control exists only then.
    platform::Control* (*control)(frmMain&);
    const char* call;  // nullptr: nothing shown
  } cases[] = {
      {[](frmMain& f) -> platform::Control* { return &f.File1; }, "100"},
      {[](frmMain& f) -> platform::Control* { return &f.Dir1; }, "90"},
      {[](frmMain& f) -> platform::Control* { return &f.Drive1; }, "80"},
      {[](frmMain& f) -> platform::Control* { return &f.cmdExpand; }, "60"},
      {[](frmMain& f) -> platform::Control* { return &f.cmdDelete; }, "70"},
      {[](frmMain& f) -> platform::Control* { return &f.cmdProperties; }, "110"},
      {[](frmMain& f) -> platform::Control* { return &f.cmdHelp; }, "120"},  // no topic: the toolbar's
      {[](frmMain& f) -> platform::Control* { return &f.lblStatus; }, nullptr},
  };
  for (const auto& c : cases) {
    ProgramServices env;
    env.settings->SaveSetting("Kestrel", "Settings", "RunOnce", "1");
    frmMain form;
    form.Show();
    form.mwhatsthis_Click();
    EXPECT_EQ(env.user.whatsThisForm, &form);
    platform::Control& control = *c.control(form);
    env.user.Click(control);
    EXPECT_EQ(env.user.whatsThisForm, nullptr) << control.Name();
    // Stays empty for a control without a topic of its own or from a container, such as lblStatus;
    // the click must still have ended the mode.
    std::vector<std::string> want;
    if (c.call) want.push_back("popup:" + env.programFolder + "/kestrel.qhc:" + c.call);
    EXPECT_EQ(env.help.calls, want) << control.Name();
    env.help.calls.clear();
    env.user.Click(control);  // out of the mode: an ordinary click, which asks for no pop-up
    // Only pop-ups are ruled out, since an ordinary click may ask for help itself: cmdHelp opens
    // the contents.
    for (const std::string& call : env.help.calls) EXPECT_NE(call.rfind("popup:", 0), 0u) << call;
    EXPECT_TRUE(env.user.boxes.empty()) << control.Name();
  }
}

// Unlike the Contents and Search commands, which show an information box when there is no help
// file, a click in this mode stays silent.
TEST(WhatsThis, NoHelpFileShowsNothing) {
  ProgramServices env;
  env.settings->SaveSetting("Kestrel", "Settings", "RunOnce", "1");
  Svc().app.HelpFile = "";
  frmMain form;
  form.Show();
  form.mwhatsthis_Click();
  env.user.Click(form.File1);
  EXPECT_TRUE(env.help.calls.empty());
  EXPECT_TRUE(env.user.boxes.empty());
}

}  // namespace
}  // namespace kestrel

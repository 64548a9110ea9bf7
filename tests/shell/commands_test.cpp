// The command surfaces of the main window, driven by the scripted user on real files: what each
// clears, where each leads, the file pop-up menu and its selection, and the handlers' error frame.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "fileops/frmSaveDirectoryExpand.h"
#include "platform/run_time_error.h"
#include "platform/services.h"
#include "platform/window_toolkit.h"
#include "shell/frmMain.h"
#include "tests/support/program_services.h"

namespace kestrel {
namespace {

using test::ProgramServices;

// Triggers the main form's commands through buttons, menus, keys and the mouse, and recognises
// each command by the first box, dialog or input it brings up. Answers, pop-up actions and dialog
// callbacks are handed to env.user before the action, because the command runs to its end inside
// that one call. Afterwards the tests read what was recorded: events, boxes, inputs and the error
// log. These records grow through a test, so loops compare sizes before and after an action.
class Commands : public ::testing::Test {
 protected:
  void SetUp() override {
    env.root.MakeFile("work/readme.txt", "r");
    env.root.MakeFile("work/SETUP.EX_", "s");
  }
  bool Shown(const std::string& event) const {
    return std::find(env.user.events.begin(), env.user.events.end(), event) != env.user.events.end();
  }
  ProgramServices env;
};

TEST_F(Commands, EveryControlAndMenuItemLeadsSomewhere) {
  frmMain form;
  for (const platform::Control* c : form.Controls()) {
    // Only command buttons must have a click handler; other controls may go without.
    if (c->Kind() == platform::ControlKind::CommandButton) {
      EXPECT_TRUE(c->Click) << c->Name();
    }
  }
  // A std::function, so that the lambda can call itself for submenus. Only entries without
  // children need a handler; separators are exempt, and a submenu's heading is not checked.
  std::function<void(const platform::Menu&)> check = [&](const platform::Menu& m) {
    if (m.Items().empty() && !m.IsSeparator()) {
      EXPECT_TRUE(m.Click) << m.Name() << " " << m.Index();
    }
    for (const platform::Menu* item : m.Items()) check(*item);
  };
  for (const platform::Menu* top : form.Menus()) check(*top);
  EXPECT_TRUE(form.File1.DblClick);
  EXPECT_TRUE(form.File1.KeyPress);
  EXPECT_TRUE(form.File1.MouseDown);
}

TEST_F(Commands, ToolbarButtonsAndTheFileListClearTheStatusLineFirst) {
  frmMain form;
  form.Show();
  // No file is selected yet, so clearing the line is the one visible effect expected of these
  // actions.
  const std::vector<std::pair<std::string, std::function<void()>>> surfaces = {
      {"cmdCompress", [&] { env.user.Click(form.cmdCompress); }},
      {"cmdExpand", [&] { env.user.Click(form.cmdExpand); }},
      {"cmdDelete", [&] { env.user.Click(form.cmdDelete); }},
      {"cmdProperties", [&] { env.user.Click(form.cmdProperties); }},
      {"cmdHelp", [&] { env.user.Click(form.cmdHelp); }},
      {"File1 double click", [&] { form.File1.UserDblClick(); }},
      {"File1 Enter", [&] { EXPECT_TRUE(env.user.PressKey(form.File1, 13)); }},  // the key goes on
      {"File1 any key", [&] { env.user.PressKey(form.File1, 'x'); }},
      {"File1 left button", [&] { form.File1.UserMouseDown(1, 0, 100, 100); }},
  };
  // With no file selected the file commands do nothing more.
  for (const auto& [name, act] : surfaces) {
    // Filled again for each surface, since the one before has cleared it.
    form.lblStatus.SetCaption("Expansion Completed");
    act();
    EXPECT_EQ(form.lblStatus.Caption(), "") << name;
  }
  EXPECT_TRUE(env.user.boxes.empty());
  // rfind with position 0 tests for a prefix: a result of 0 would mean a pop-up was opened, which
  // none of these actions may do.
  for (const std::string& e : env.user.events) EXPECT_NE(e.rfind("popup:", 0), 0u) << e;
}

// Every surface of a file command on the selected SETUP.EX_ reaches the command of its code, seen by
// what that command shows first: "Expand To" with the proposed name, Compress's launcher check (the
// test's program folder holds no kestrel.pif), the trash's confirmation (declined), the rename's
// input box (cancelled), the Properties box. Each surface clears the status line.
TEST_F(Commands, EachSurfaceReachesTheDispatcherWithItsCommand) {
  frmMain form;
  form.Show();
  env.user.SelectFile(form.File1, "SETUP.EX_");
  auto popupItem = [&](int16_t index) {
    return [&, index] {
      env.user.OnPopup([index](platform::Menu& menu) {
        for (platform::Menu* item : menu.Items())
          if (item->Index() == index) item->UserClick();
      });
      env.user.RightClick(form.File1);
    };
  };
  const struct {
    std::string name;
    std::function<void()> act;
    std::string shows;
  } surfaces[] = {
      {"cmdCompress", [&] { env.user.Click(form.cmdCompress); }, "compress"},
      {"cmdExpand", [&] { env.user.Click(form.cmdExpand); }, "expand"},
      {"cmdDelete", [&] { env.user.Click(form.cmdDelete); }, "delete"},
      {"cmdProperties", [&] { env.user.Click(form.cmdProperties); }, "properties"},
      {"mnuCompress", [&] { env.user.Choose(form.mnuCompress); }, "compress"},
      {"mnuExpand", [&] { env.user.Choose(form.mnuExpand); }, "expand"},
      {"mnuDelete", [&] { env.user.Choose(form.mnuDelete); }, "delete"},
      {"mnuRename", [&] { env.user.Choose(form.mnuRename); }, "rename"},
      {"mnuProperties", [&] { env.user.Choose(form.mnuProperties); }, "properties"},
      {"mPopUp2(0)", popupItem(0), "compress"},
      {"mPopUp2(1)", popupItem(1), "expand"},
      {"mPopUp2(4)", popupItem(4), "delete"},
      {"mPopUp2(5)", popupItem(5), "rename"},
      {"mPopUp2(7)", popupItem(7), "properties"},
      {"File1 double click", [&] { form.File1.UserDblClick(); }, "properties"},
      {"File1 Enter", [&] { env.user.PressKey(form.File1, 13); }, "properties"},
  };
  for (const auto& s : surfaces) {
    std::string proposed = "<not shown>";
    env.user.WhileShown("frmSaveDirectoryExpand", [&](platform::Form& dialog) {
      proposed = static_cast<frmSaveDirectoryExpand&>(dialog).txtFileName.Text();
      EXPECT_FALSE(env.user.PressKey(dialog, 27));  // Esc: its Cancel button
    });
    if (s.shows == "delete") env.user.Answer(platform::mb::No);
    if (s.shows == "rename") env.user.AnswerInput("");
    const size_t boxes = env.user.boxes.size(), inputs = env.user.inputs.size();
    form.lblStatus.SetCaption("Expansion Completed");
    s.act();
    std::string shown = proposed == "SETUP.EXE" ? "expand" : "nothing";
    if (env.user.inputs.size() == inputs + 1 && env.user.inputs.back().title == "File Rename") shown = "rename";
    if (env.user.boxes.size() == boxes + 1) {
      const test::Box& box = env.user.boxes.back();
      // Compress without a launcher beside the program: the launcher box.
      if (box.prompt.rfind("The DOS PIF File Kestrel is missing\r\n", 0) == 0 && box.style == 16) shown = "compress";
      if (box.title == "Move to Trash") shown = "delete";
      if (box.style == platform::mb::IconInformation && box.title == "SETUP.EX_") shown = "properties";
    }
    EXPECT_EQ(shown, s.shows) << s.name;
    EXPECT_EQ(form.lblStatus.Caption(), "") << s.name;
  }
}

TEST_F(Commands, RightClickOpensTheFilePopUpOnTheSelectionItHad) {
  frmMain form;
  form.Show();
  env.user.SelectFile(form.File1, "SETUP.EX_");
  form.lblStatus.SetCaption("Expansion Completed");
  std::vector<std::string> offered;
  // The items are read while the pop-up is open, in the order in which it offers them.
  env.user.OnPopup([&](platform::Menu& menu) {
    for (const platform::Menu* item : menu.Items())
      offered.push_back(std::to_string(item->Index()) + " " + item->Caption());
  });
  // A right click over another entry: the pop-up is for the file already selected.
  form.File1.UserMouseDown(2, 0, 200, 15);
  EXPECT_EQ(env.user.events.back(), "popup:mnuPopUp2");
  // The separators take up indexes 3 and 6, and there is no index 2.
  EXPECT_EQ(offered, (std::vector<std::string>{"0 Compress", "1 Expand", "3 -", "4 Delete", "5 Rename", "6 -",
                                               "7 Properties"}));
  // Stops the test here if the selection was lost, since the next line uses the index to fetch a
  // name.
  ASSERT_GE(form.File1.ListIndex(), 0);
  EXPECT_EQ(form.File1.List(form.File1.ListIndex()), "SETUP.EX_");
  EXPECT_EQ(form.lblStatus.Caption(), "");
  // The menu serves only as a pop-up and must not stay visible afterwards.
  EXPECT_FALSE(form.mnuPopUp2.Visible());
}

TEST_F(Commands, FailureOfAHandlersStepIsLoggedUnderItsOwnName) {
  frmMain form;
  form.Show();
  // The exception leaves the pop-up call inside the mouse handler, which makes it a failure of
  // that handler's own step.
  env.user.OnPopup([](platform::Menu&) { throw platform::RunTimeError(5); });
  // Answers the error box that the handler shows for the failure.
  env.user.Answer(platform::mb::Cancel);
  // No file is selected here, and the pop-up opens all the same.
  env.user.RightClick(form.File1);
  ASSERT_EQ(env.user.boxes.size(), 1u);
  EXPECT_EQ(env.user.boxes[0].title, "System Error!");
  // The entry must carry the name of the handler that failed, followed by the error's text and
  // number.
  EXPECT_NE(env.ErrorLog().find("frmMainFile1_MouseDown - Invalid procedure call or argument (5)"),
            std::string::npos)
      << env.ErrorLog();
}

}  // namespace
}  // namespace kestrel

// The scripted user answers boxes and presses Enter and Esc in a dialog as the real toolkit does:
// from the one table of message-box roles and the form's default and cancel buttons.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include "platform/controls.h"
#include "platform/form.h"
#include "platform/message_box_roles.h"
#include "platform/services.h"
#include "platform/window_toolkit.h"
#include "tests/support/scripted_user.h"

namespace kestrel::test {
namespace {

namespace mb = platform::mb;

// Checks the test double for the window toolkit: which answer a box returns with and without
// queued answers, and which button a key reaches. The fixture installs the double in the global
// services and puts the earlier services back afterwards. Box answers are also compared with the
// role table, so the two cannot drift apart. Key presses go to a small dialog that logs its
// handler calls in order, which shows both what ran and when.
class ScriptedUserTest : public ::testing::Test {
 protected:
  // The services are copied into saved_ before the body replaces the toolkit pointer.
  ScriptedUserTest() : saved_(platform::Svc()) { platform::Svc().toolkit = &user; }
  // Runs before the member user is destroyed, so the global pointer does not outlive its object.
  ~ScriptedUserTest() override { platform::Svc() = saved_; }
  ScriptedUser user;

 private:
  platform::Services saved_;
};

TEST_F(ScriptedUserTest, UnansweredBoxTakesItsStylesDefaultButton) {
  // A style is a sum: the low part picks the buttons, 256 or 512 makes the second or third one the
  // default, and 16 or 48 adds an icon. 2 + 512 offers Abort, Retry and Ignore, so the third gives
  // Ignore. 4 + 512 asks for a third button where there are two and falls back to the first, Yes.
  const struct {
    int style, answer;
  } cases[] = {
      {0, mb::OK},          {1, mb::OK},           {2, mb::Abort},        {3, mb::Yes},
      {4, mb::Yes},         {5, mb::Retry},        {5 + 16, mb::Retry},   {1 + 256, mb::Cancel},
      {2 + 512, mb::Ignore}, {3 + 512, mb::Cancel}, {4 + 256, mb::No},     {4 + 512, mb::Yes},
      {0 + 48, mb::OK},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(user.MsgBox("Go on?", c.style, "Kestrel"), c.answer) << "style " << c.style;
    EXPECT_EQ(platform::RolesOf(c.style).defaultAnswer, c.answer) << "style " << c.style;
  }
  EXPECT_EQ(user.boxes.size(), std::size(cases));
}

TEST_F(ScriptedUserTest, QueuedAnswersAreTakenInOrderWhenTheBoxOffersThem) {
  // The two closes wait behind the two answers, so the first two boxes take No and Cancel.
  user.Answer(mb::No);
  user.Answer(mb::Cancel);
  user.CloseNextBox();
  user.CloseNextBox();
  EXPECT_EQ(user.MsgBox("Replace?", mb::YesNo, "Kestrel"), mb::No);
  EXPECT_EQ(user.MsgBox("Retry?", mb::RetryCancel, "Kestrel"), mb::Cancel);
  // Closing gives Cancel where the box offers it, and OK where that is the only button.
  EXPECT_EQ(user.MsgBox("Retry?", mb::RetryCancel + mb::IconError, "Kestrel"), mb::Cancel);  // closed
  EXPECT_EQ(user.MsgBox("Done.", mb::OkOnly, "Kestrel"), mb::OK);                            // closed
}

TEST_F(ScriptedUserTest, AnswerTheBoxDoesNotOfferFailsTheTest) {
  // Passes only when the block produces exactly one non-fatal failure containing the text, so a
  // wrong answer must be reported that way and not by an exception.
  EXPECT_NONFATAL_FAILURE(
      {
        user.Answer(mb::Cancel);
        user.MsgBox("Expansion Completed", mb::OkOnly, "Kestrel");
      },
      "no button of the box of style 0");
  EXPECT_NONFATAL_FAILURE(
      {
        user.Answer(mb::OK);
        user.MsgBox("Replace?", mb::YesNo, "Kestrel");
      },
      "no button of the box of style 4");
  // This box has three buttons and no Cancel, so closing it has no answer to give.
  EXPECT_NONFATAL_FAILURE(
      {
        user.CloseNextBox();
        user.MsgBox("Abort?", mb::AbortRetryIgnore, "Kestrel");
      },
      "cannot be closed");
}

// A dialog with a name box, a default and a cancel button, and a framed button of each kind.
class Dialog : public platform::Form {
 public:
  // Two buttons are marked default and two cancel; which one a key presses depends on what is
  // visible and enabled at that moment.
  Dialog() : Form("frmDialog", 3000, 2000) {
    save.SetDefault(true);
    cancel.SetCancel(true);
    framedSave.SetDefault(true);
    framedCancel.SetCancel(true);
    save.Click = [this] { log.push_back("save"); };
    cancel.Click = [this] { log.push_back("cancel"); };
    framedSave.Click = [this] { log.push_back("framed save"); };
    framedCancel.Click = [this] { log.push_back("framed cancel"); };
    // The key comes by reference, and setting it to 0 swallows it. It is logged first, so
    // swallowed keys still appear.
    name.KeyPress = [this](int16_t& key) {
      log.push_back("key " + std::to_string(key));
      if (key == swallow) key = 0;
    };
  }
  // Declared before the framed buttons, which take its address as their container while they are
  // built.
  platform::Frame frame{*this, "fButtons", nullptr, 0, 0, 3000, 800};
  platform::CommandButton framedSave{*this, "cmdFramedSave", &frame, 0, 0, 900, 300};
  platform::CommandButton framedCancel{*this, "cmdFramedCancel", &frame, 1000, 0, 900, 300};
  platform::TextBox name{*this, "txtFileName", nullptr, 0, 900, 2000, 300};
  platform::CommandButton save{*this, "cmdSave", nullptr, 0, 1300, 900, 300};
  platform::CommandButton cancel{*this, "cmdCancel", nullptr, 1000, 1300, 900, 300};
  std::vector<std::string> log;
  int16_t swallow = -1;
};

TEST_F(ScriptedUserTest, EnterAndEscPressTheDefaultAndCancelButtonsAfterTheKeyPress) {
  Dialog d;
  d.frame.SetVisible(false);  // the framed buttons cannot be pressed
  // PressKey tells whether the key goes on: 13 and 27 are used up by the buttons, while 'a' (97)
  // passes through.
  EXPECT_FALSE(user.PressKey(d.name, 13));
  EXPECT_FALSE(user.PressKey(d.name, 27));
  EXPECT_TRUE(user.PressKey(d.name, 'a'));
  EXPECT_EQ(d.log, (std::vector<std::string>{"key 13", "save", "key 27", "cancel", "key 97"}));

  d.log.clear();
  d.swallow = 13;  // a handler that takes Enter keeps it from the default button
  EXPECT_FALSE(user.PressKey(d.name, 13));
  EXPECT_EQ(d.log, (std::vector<std::string>{"key 13"}));

  d.log.clear();
  d.swallow = -1;
  // Each button is ruled out differently: save is disabled, cancel is hidden, and the framed pair
  // sits in a disabled frame.
  d.save.SetEnabled(false);
  d.cancel.SetVisible(false);
  d.frame.SetVisible(true);
  d.frame.SetEnabled(false);
  EXPECT_TRUE(user.PressKey(d.name, 13));  // no usable default button: the key goes through
  EXPECT_TRUE(user.PressKey(d, 27));       // the focus is nowhere: the form's own keys
  EXPECT_EQ(d.log, (std::vector<std::string>{"key 13"}));

  d.log.clear();
  // Enabling the frame is enough, since save and cancel are still unusable. Pressing on the form
  // bypasses the text box, so no "key" entry is logged.
  d.frame.SetEnabled(true);
  EXPECT_FALSE(user.PressKey(d, 13));
  EXPECT_FALSE(user.PressKey(d, 27));
  EXPECT_EQ(d.log, (std::vector<std::string>{"framed save", "framed cancel"}));
}

}  // namespace
}  // namespace kestrel::test

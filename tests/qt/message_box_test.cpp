// Message boxes: the buttons, icon, default and Esc of each style, and the answer of the button the
// user presses in a real box.
#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <filesystem>

#include "platform/linux/linux_file_operation.h"
#include "platform/message_box_roles.h"
#include "platform/qt/views/message_box.h"
#include "tests/qt/toolkit_fixture.h"

namespace kestrel::test {
namespace {

using SB = QMessageBox::StandardButton;
namespace qtview = kestrel::platform::qtview;

// The answer belongs to the button, whatever the style: Cancel gives 2 in styles 1, 3 and 5.
struct Press {
  int style;
  SB button;  // NoButton: press Esc
  int answer;
};

class MessageBoxTest : public ToolkitTest {};

TEST_F(MessageBoxTest, ThePressedButtonIsTheAnswer) {
  // Covers each button of styles 0 to 5, then Esc for the styles that have an answer to it. Style
  // 0 has no Cancel, so Esc gives its lone OK's 1. Styles 2 and 4 have no Esc row because Esc does
  // not close their boxes.
  const Press cases[] = {
      {0, SB::Ok, 1},          {1, SB::Ok, 1},      {1, SB::Cancel, 2},      {2, SB::Abort, 3},
      {2, SB::Retry, 4},       {2, SB::Ignore, 5},  {3, SB::Yes, 6},         {3, SB::No, 7},
      {3, SB::Cancel, 2},      {4, SB::Yes, 6},     {4, SB::No, 7},          {5, SB::Retry, 4},
      {5, SB::Cancel, 2},      {0, SB::NoButton, 1}, {1, SB::NoButton, 2},   {3, SB::NoButton, 2},
      {5 + 48, SB::NoButton, 2},
  };
  for (const Press& c : cases) {
    SCOPED_TRACE("style " + std::to_string(c.style) + " button " + std::to_string(c.button));
    // Must be set up before MsgBox, which does not return until the box is answered; the action
    // then runs from a timer inside the box's own event loop.
    WhenModal([c](QWidget* w) {
      auto* box = qobject_cast<QMessageBox*>(w);
      // A failed ASSERT leaves only this lambda, with the box still open; the guard in WhenModal
      // then closes it so that MsgBox returns.
      ASSERT_NE(box, nullptr);
      if (c.button == SB::NoButton)
        QTest::keyClick(box, Qt::Key_Escape);
      else
        box->button(c.button)->click();
    });
    EXPECT_EQ(toolkit.MsgBox("Question?", c.style, "Kestrel"), c.answer);
  }
}

TEST_F(MessageBoxTest, ShowsPromptLinesTitleIconAndDefault) {
  QString text, title;
  QMessageBox::Icon icon = QMessageBox::NoIcon;
  SB def = SB::NoButton;
  WhenModal([&](QWidget* w) {
    auto* box = qobject_cast<QMessageBox*>(w);
    ASSERT_NE(box, nullptr);
    text = box->text();
    title = box->windowTitle();
    icon = box->icon();
    // Turns the default button's pointer into its enum value, read here while the box is up. In 3
    // + 32 + 512, 512 picks the third of Yes, No and Cancel, so Cancel is expected and clicking it
    // answers 2.
    def = box->standardButton(box->defaultButton());
    EXPECT_EQ(box->windowModality(), Qt::ApplicationModal);
    box->defaultButton()->click();
  });
  // Yes/No/Cancel, question icon, third button default.
  EXPECT_EQ(toolkit.MsgBox("Line one\r\nLine <b>two</b>", 3 + 32 + 512, "Delete File"), 2);
  // The CR LF pair arrives as one newline, and the tags stay in the text as typed.
  EXPECT_EQ(text, QString("Line one\nLine <b>two</b>"));
  EXPECT_EQ(title, QString("Delete File"));
  EXPECT_EQ(icon, QMessageBox::Question);
  EXPECT_EQ(def, SB::Cancel);
}

TEST_F(MessageBoxTest, StyleNumbersGiveTheirLook) {
  struct Case {
    int style;
    std::vector<SB> buttons;
    QMessageBox::Icon icon;
    SB def, esc;
  };
  // A style is a sum of button set, icon and default: 4 + 48 + 256 is Yes/No, the warning icon and
  // the second button, No. Esc maps to Cancel, or to a lone OK, and otherwise to NoButton. In the
  // last row 512 asks for a third button where there are two, so the default falls back to the
  // first, Yes.
  const Case cases[] = {
      {0, {SB::Ok}, QMessageBox::NoIcon, SB::Ok, SB::Ok},
      {1 + 256, {SB::Ok, SB::Cancel}, QMessageBox::NoIcon, SB::Cancel, SB::Cancel},
      {2 + 16 + 512, {SB::Abort, SB::Retry, SB::Ignore}, QMessageBox::Critical, SB::Ignore, SB::NoButton},
      {3 + 32, {SB::Yes, SB::No, SB::Cancel}, QMessageBox::Question, SB::Yes, SB::Cancel},
      {4 + 48 + 256, {SB::Yes, SB::No}, QMessageBox::Warning, SB::No, SB::NoButton},
      {5 + 64, {SB::Retry, SB::Cancel}, QMessageBox::Information, SB::Retry, SB::Cancel},
      {4 + 512, {SB::Yes, SB::No}, QMessageBox::NoIcon, SB::Yes, SB::NoButton},  // no third button
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("style " + std::to_string(c.style));
    const qtview::BoxLook look = qtview::LookOf(c.style);
    EXPECT_EQ(look.buttons, c.buttons);
    EXPECT_EQ(look.icon, c.icon);
    EXPECT_EQ(look.defaultButton, c.def);
    EXPECT_EQ(look.escapeButton, c.esc);
  }
}

// Compares the real box with RolesOf rather than with literal numbers, so a change to the default
// button on one side alone fails here.
TEST_F(MessageBoxTest, EnterAnswersTheDefaultOfTheRolesTableTheScriptedUserTakes) {
  for (int style : {0, 1, 2, 3, 4, 5, 5 + 16, 1 + 256, 2 + 512, 4 + 256}) {
    SCOPED_TRACE("style " + std::to_string(style));
    WhenModal([](QWidget* w) { QTest::keyClick(w, Qt::Key_Return); });
    EXPECT_EQ(toolkit.MsgBox("Go on?", style, "Kestrel"), platform::RolesOf(style).defaultAnswer);
  }
}

TEST_F(MessageBoxTest, BoxWithoutCancelIgnoresEscAndTheCloseBox) {
  bool stillOpen = false;
  WhenModal([&](QWidget* w) {
    auto* box = qobject_cast<QMessageBox*>(w);
    ASSERT_NE(box, nullptr);
    QTest::keyClick(box, Qt::Key_Escape);
    // Left to itself, Qt takes a single No button as the escape button, which would end this box
    // with 7. Both Esc and close must leave it open, so visibility is read after the two and
    // before Yes is clicked.
    box->close();
    stillOpen = box->isVisible();
    box->button(SB::Yes)->click();
  });
  EXPECT_EQ(toolkit.MsgBox("Replace it?", 4, "Kestrel"), 6);
  EXPECT_TRUE(stillOpen);
}

// The shell's confirmation before a file goes to the trash is a question like the help's "decline,
// or close the box, to keep the file": Esc and the close box answer No, and the file stays.
TEST_F(MessageBoxTest, TrashConfirmationTakesEscAndTheCloseBoxForNo) {
  const std::string file = tmp.MakeFile("keep/SETUP.EX_", "s");
  platform::LinuxFileOperation shell(mountInfo);
  for (const char* how : {"Esc", "close box"}) {
    SCOPED_TRACE(how);
    QString title;
    WhenModal([&](QWidget* w) {
      title = w->windowTitle();
      if (std::string(how) == "Esc")
        QTest::keyClick(w, Qt::Key_Escape);
      else
        w->close();
    });
    platform::SHFILEOPSTRUCT request;
    request.wFunc = platform::shellop::FO_DELETE;
    request.fFlags = platform::shellop::FOF_ALLOWUNDO;
    request.pFrom = file + std::string(2, '\0');  // the path, its NUL and the list's
    shell.SHFileOperationA(request);
    EXPECT_EQ(title.toStdString(), "Move to Trash");
    EXPECT_EQ(request.fAnyOperationsAborted, 1);
    EXPECT_TRUE(std::filesystem::exists(file));
  }
  // The program's own Yes No boxes still take no Esc.
  EXPECT_EQ(platform::RolesOf(4 + 32).cancelAnswer, 0);
  EXPECT_EQ(platform::RolesOf(4 + 32 + platform::mb::EscapeAnswersNo).cancelAnswer, platform::mb::No);
  EXPECT_EQ(platform::RolesOf(0 + platform::mb::EscapeAnswersNo).cancelAnswer, platform::mb::OK);
}

TEST_F(MessageBoxTest, CloseBoxAnswersCancel) {
  WhenModal([](QWidget* w) { w->close(); });
  EXPECT_EQ(toolkit.MsgBox("Retry?", 5, "Kestrel"), 2);
}

// A failure while the program ends still reaches the user: with the windows gone, its box stands on
// its own and waits for the answer.
TEST_F(MessageBoxTest, BoxRaisedWhileTheProgramEndsIsStillShown) {
  ShowForm();
  // Called with no event loop running, unlike in the next test, so the box below can still wait
  // for its answer.
  toolkit.EndProgram();
  EXPECT_TRUE(toolkit.Ending());
  EXPECT_FALSE(Window()->isVisible());
  bool alone = false;
  QString text;
  WhenModal([&](QWidget* w) {
    auto* box = qobject_cast<QMessageBox*>(w);
    ASSERT_NE(box, nullptr);
    alone = box->parentWidget() == nullptr;
    text = box->text();
    box->button(SB::Retry)->click();
  });
  // 21 is 5 + 16: Retry and Cancel with the critical icon. Retry answers 4.
  EXPECT_EQ(toolkit.MsgBox("Error Number: 70\r\n\r\nPermission denied", 21, "System Error!"), 4);
  EXPECT_TRUE(alone);
  EXPECT_EQ(text, "Error Number: 70\n\nPermission denied");
}

// Once the event loop has been left no box can wait for an answer: the text goes to standard error
// and the answer is Esc's.
TEST_F(MessageBoxTest, BoxThatCannotWaitForItsAnswerGoesToStandardError) {
  int answer = 0;
  bool shown = false;
  testing::internal::CaptureStderr();
  // Runs once exec below has started, so MsgBox is called when the application's loop has already
  // been told to leave. It has to return without a user, giving 2, which is Cancel's answer in
  // style 21.
  QTimer::singleShot(0, qApp, [&] {
    toolkit.EndProgram();  // inside the running loop: leaves it
    QTimer::singleShot(0, qApp, [&] { shown = QApplication::activeModalWidget() != nullptr; });
    answer = toolkit.MsgBox("Error Number: 70\r\n\r\nPermission denied", 21, "System Error!");
  });
  QCoreApplication::exec();
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(answer, 2);
  EXPECT_FALSE(shown);
  // Searches instead of comparing the whole capture, since other output may share standard error.
  // The exact wording is pinned by the next test.
  EXPECT_NE(err.find(qtview::UnshownBoxLine(QCoreApplication::applicationName().toStdString(), "System Error!",
                                            "Error Number: 70\r\n\r\nPermission denied") + "\n"),
            std::string::npos)
      << err;
}

TEST(UnshownBoxLine, TitleAndPromptOnOneLine) {
  // Each CR LF pair becomes one space, so the blank line leaves two; a lone LF or CR becomes one
  // space as well.
  EXPECT_EQ(qtview::UnshownBoxLine("Kestrel", "System Error!", "Error Number: 70\r\n\r\nPermission denied\nend\rx"),
            "Kestrel: \"System Error!\" (no box could be shown): Error Number: 70  Permission denied end x");
}

}  // namespace
}  // namespace kestrel::test

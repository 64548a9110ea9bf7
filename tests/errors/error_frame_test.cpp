// The error frame, HandleError and the error log, with the scripted user answering the boxes.
#include <gtest/gtest.h>

#include <filesystem>
#include <new>
#include <stdexcept>
#include <vector>

#include "errors/ErrorFrame.h"
#include "errors/OnError.h"
#include "errors/skip_failure.h"
#include "platform/controls.h"
#include "platform/form.h"
#include "platform/run_time_error.h"
#include "platform/window_toolkit.h"
#include "tests/support/program_services.h"

namespace kestrel {
namespace {

using platform::RunTimeError;
using test::ProgramServices;

// googletest builds a new fixture object for each test, so the services, the scripted user's boxes
// and the log start over each time. A test queues its answers on env.user first, then runs steps
// through an ErrorFrame, and finally reads back the log, the boxes and the events.
class ErrorFrameTest : public ::testing::Test {
 protected:
  ProgramServices env;
  // The expected log lines begin with this text and a blank. It comes from the same file services
  // the tests install, so no date is written into the expectations.
  std::string Today() { return env.files.DateText(); }
};

TEST_F(ErrorFrameTest, FailingStepIsLoggedBeepedAndAskedWithTheSixLineBox) {
  // The answer has to be queued before the step runs, because the box comes up and is answered
  // inside step().
  env.user.Answer(platform::mb::Cancel);
  ErrorFrame frame("frmMaincmdWhatsThis_Click");
  frame.step([] { throw RunTimeError(53); });

  EXPECT_EQ(env.ErrorLog(), Today() + " frmMaincmdWhatsThis_Click - File not found (53)\r\n");
  ASSERT_EQ(env.user.boxes.size(), 1u);
  EXPECT_EQ(env.user.boxes[0].title, "System Error!");
  EXPECT_EQ(env.user.boxes[0].style, 21);
  EXPECT_EQ(env.user.boxes[0].prompt,
            "Error Number: 53\r\n\r\nFile not found\r\n\r\nPlease press Retry to try again or Cancel\r\n"
            "to abort the operation");
  // The events are compared in order: both beeps come before the box, not after the user has
  // answered it.
  EXPECT_EQ(env.user.events, (std::vector<std::string>{"beep", "beep", "box:System Error!"}));
}

TEST_F(ErrorFrameTest, ErrorFiftyTwoReadsNoDiskInDriveButKeepsItsNumber) {
  env.user.Answer(platform::mb::Cancel);
  ErrorFrame frame("frmMainmnuRefresh_Click");
  frame.step([] { throw RunTimeError(52); });
  EXPECT_EQ(env.ErrorLog(), Today() + " frmMainmnuRefresh_Click - No Disk in Drive (52)\r\n");
  ASSERT_EQ(env.user.boxes.size(), 1u);
  // 36 characters cover the number line (16), two CR LF pairs (4) and the message (16), so the
  // advice that follows is left out of the comparison.
  EXPECT_EQ(env.user.boxes[0].prompt.substr(0, 36), "Error Number: 52\r\n\r\nNo Disk in Drive");
}

TEST_F(ErrorFrameTest, NegativeNumbersKeepTheirSign) {
  env.user.Answer(platform::mb::Cancel);
  ErrorFrame frame("frmMainForm_Unload");
  // This error carries its own text, which must reach the log as given. The tests that pass only a
  // number expect a standard text for it.
  frame.step([] { throw RunTimeError(-2147467259, "Unspecified error"); });
  EXPECT_EQ(env.ErrorLog(), Today() + " frmMainForm_Unload - Unspecified error (-2147467259)\r\n");
}

TEST_F(ErrorFrameTest, RetryRunsTheFailingStepAgainAsOftenAsChosen) {
  int attempts = 0;
  std::vector<std::string> ran;
  // One answer is needed for each failure. Attempts 1 and 2 throw and use up the two Retries, and
  // attempt 3 completes without a box.
  env.user.Answer(platform::mb::Retry);
  env.user.Answer(platform::mb::Retry);
  ErrorFrame frame("frmMainmexit_Click");
  EXPECT_TRUE(frame.step([&] { ran.push_back("first"); }));
  EXPECT_TRUE(frame.step([&] {
    ++attempts;
    if (attempts < 3) throw RunTimeError(71);
    ran.push_back("second");
  })) << "completed on the second Retry";
  frame.step([&] { ran.push_back("third"); });

  EXPECT_EQ(attempts, 3);
  EXPECT_EQ(ran, (std::vector<std::string>{"first", "second", "third"}));
  EXPECT_EQ(env.user.boxes.size(), 2u);
  // Each failed attempt beeps twice and logs its own line, so two failures give 4 beeps and the
  // same line twice.
  EXPECT_EQ(env.user.beeps, 4);
  std::string line = Today() + " frmMainmexit_Click - Disk not ready (71)\r\n";
  EXPECT_EQ(env.ErrorLog(), line + line);
}

TEST_F(ErrorFrameTest, CancelOrAClosedBoxGoesOnWithTheNextStep) {
  for (bool closed : {false, true}) {
    std::vector<std::string> ran;
    if (closed)
      env.user.CloseNextBox();
    else
      env.user.Answer(platform::mb::Cancel);
    ErrorFrame frame("frmMainForm_Unload");
    // The false result tells the caller that the step was given up. The frame itself stays usable,
    // so the next step runs as usual.
    EXPECT_FALSE(frame.step([&] {
      ran.push_back("failing");
      throw RunTimeError(70);
    })) << "gone on without it";
    frame.step([&] { ran.push_back("next"); });
    EXPECT_EQ(ran, (std::vector<std::string>{"failing", "next"})) << (closed ? "closed" : "Cancel");
  }
}

// A step whose memory cannot be had is a run-time failure like any other: 7 "Out of memory" in the
// log and the box, Retry runs it again, and the procedure goes on.
TEST_F(ErrorFrameTest, OutOfMemoryIsErrorSevenLikeAnyRunTimeFailure) {
  env.user.Answer(platform::mb::Retry);
  ErrorFrame frame("frmMainmPopUp2_Click");
  int attempts = 0;
  frame.step([&] {
    std::vector<char> huge;
    // The size must stay below the vector's max_size() (2^63 - 1 for char on 64-bit), or reserve
    // would throw std::length_error instead of the std::bad_alloc wanted here. Only the first
    // attempt asks for it, so the Retry succeeds.
    if (++attempts == 1) huge.reserve(size_t{1} << 62);  // more than any address space holds
  });
  bool next = false;
  frame.step([&] { next = true; });

  EXPECT_EQ(attempts, 2);
  EXPECT_TRUE(next);
  EXPECT_EQ(env.ErrorLog(), Today() + " frmMainmPopUp2_Click - Out of memory (7)\r\n");
  ASSERT_EQ(env.user.boxes.size(), 1u);
  EXPECT_EQ(env.user.boxes[0].prompt.substr(0, 32), "Error Number: 7\r\n\r\nOut of memory");
}

// Outside any frame, a handler that runs out of memory is reported like an unhandled run-time error,
// and the program goes on.
TEST_F(ErrorFrameTest, OutOfMemoryInAHandlerWithoutAFrameIsShownAsErrorSeven) {
  platform::Form form("frmTest", 1500, 1500);
  platform::CommandButton button{form, "cmdTest", nullptr, 0, 0, 600, 300};
  // No ErrorFrame encloses this body, so the std::bad_alloc leaves the handler and has to be
  // turned into a box by the code that called it.
  button.Click = [] {
    std::vector<char> huge;
    huge.reserve(size_t{1} << 62);  // more than any address space holds
  };
  button.UserClick();
  ASSERT_EQ(env.user.boxes.size(), 1u);
  EXPECT_EQ(env.user.boxes[0].prompt, "Error 7:  Out of memory.");
  EXPECT_EQ(env.user.boxes[0].style, 48);
}

TEST_F(ErrorFrameTest, FailedTestTakesItsThenBranchWhenNotRetried) {
  ErrorFrame frame("frmMainmPopUp2_Click");
  env.user.Answer(platform::mb::Cancel);
  // The lambda only throws, so without the explicit bool its return type would be deduced as void.
  // A condition that fails and is cancelled counts as true, while one that runs keeps its own
  // value, as the next check shows.
  EXPECT_TRUE(frame.test([]() -> bool { throw RunTimeError(5); }));
  EXPECT_FALSE(frame.test([] { return false; }));
  env.user.Answer(platform::mb::Retry);
  int tries = 0;
  // The first try throws and the queued Retry evaluates the condition again. The second try's
  // false is then returned, not the true that stands for a cancelled failure.
  EXPECT_FALSE(frame.test([&]() -> bool {
    if (++tries == 1) throw RunTimeError(5);
    return false;
  }));
}

TEST_F(ErrorFrameTest, LogOnlyGrowsAndIsCreatedWhenMissing) {
  std::string log = env.programFolder + "/error.log";
  EXPECT_FALSE(test::PathExists(log));
  LogError("first");
  EXPECT_EQ(env.ErrorLog(), Today() + " first\r\n");
  LogError("second");
  EXPECT_EQ(env.ErrorLog(), Today() + " first\r\n" + Today() + " second\r\n");
}

// The box still follows, and the line goes to standard error rather than nowhere.
TEST_F(ErrorFrameTest, LogThatCannotBeWrittenLeavesTheLineOnStandardErrorAndStillAsks) {
  const std::string log = env.programFolder + "/error.log";
  // A directory of that name cannot be opened as a file for writing, whichever user runs the test,
  // so no permissions need changing.
  std::filesystem::create_directory(log);  // a folder where the log should be
  env.user.Answer(platform::mb::Cancel);
  ErrorFrame frame("frmMainForm_Unload");
  // Capturing has to start before the step, since the line is written while the failure is
  // handled. GetCapturedStderr ends it.
  testing::internal::CaptureStderr();
  frame.step([] { throw RunTimeError(70); });
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "Kestrel: " + log + " cannot be written (Path/File access error): " + Today() +
                " frmMainForm_Unload - Permission denied (70)\n");
  EXPECT_EQ(env.user.boxes.size(), 1u);
  EXPECT_EQ(env.user.beeps, 2);
}

// The procedures that ignore their failures: a failing step is skipped without a log line or a box,
// whatever it throws, and the next one runs.
TEST_F(ErrorFrameTest, SkipFailureSkipsAFailingStepSilently) {
  std::vector<std::string> ran;
  // The three throws differ on purpose: a run-time error, a std::bad_alloc and an unrelated
  // standard exception must all give false, so catching RunTimeError alone would not be enough.
  EXPECT_FALSE(SkipFailure([] { throw RunTimeError(70); }));
  EXPECT_FALSE(SkipFailure([] { throw std::bad_alloc(); }));
  EXPECT_FALSE(SkipFailure([] { throw std::logic_error("any"); }));
  EXPECT_TRUE(SkipFailure([&] { ran.push_back("next"); }));
  EXPECT_EQ(ran, std::vector<std::string>{"next"});
  EXPECT_TRUE(env.user.boxes.empty());
  EXPECT_EQ(env.user.beeps, 0);
  EXPECT_EQ(env.ErrorLog(), "");
}

// This is a plain TEST without the fixture, so no ProgramServices object is set up here.
// ErrorMessage and ErrorLogText must keep working from their arguments alone.
TEST(ErrorLogWithoutServices, PureTextsMatchTheirFormats) {
  // For 52 the text passed in is replaced, while 53 keeps its own.
  EXPECT_EQ(ErrorMessage(52, "Bad file name or number"), "No Disk in Drive");
  EXPECT_EQ(ErrorMessage(53, "File not found"), "File not found");
  EXPECT_EQ(ErrorLogText("frmSplashPicture1_Click", 9, "Subscript out of range"),
            "frmSplashPicture1_Click - Subscript out of range (9)");
}

}  // namespace
}  // namespace kestrel

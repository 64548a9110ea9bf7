// The end of the session reaching the program, offscreen: a signal asks for the end on the event
// loop, and so does Qt's end of the loop (where a session manager's quit leads), and a quit that
// ends only a box's loop.
#include <gtest/gtest.h>
#include <signal.h>
#include <QCoreApplication>
#include <QEvent>
#include <QEventLoop>
#include <QTest>
#include <QTimer>

#include "platform/qt/end_on_signals.h"

namespace kestrel::platform {
namespace {

TEST(EndOnSignals, EachSignalAsksForTheEndOnTheEventLoop) {
  for (int signo : {SIGTERM, SIGHUP, SIGINT}) {
    int ends = 0;
    EndOnSignals end([&] { ++ends; });
    raise(signo);
    EXPECT_EQ(ends, 0) << signo;  // not inside the signal handler
    for (int i = 0; i < 200 && ends == 0; ++i) QTest::qWait(5);
    EXPECT_EQ(ends, 1) << signo;
  }
}

TEST(EndOnSignals, TheEndOfTheEventLoopAsksForTheEnd) {
  int ends = 0;
  EndOnSignals end([&] { ++ends; });
  QTimer::singleShot(0, [] { QCoreApplication::quit(); });
  QCoreApplication::exec();
  EXPECT_EQ(ends, 1);
}

// A session manager's quit while a box waits at start-up, before the program's event loop runs.
TEST(EndOnSignals, AQuitEndingOnlyABoxsLoopAsksForTheEndOnTheNextLoop) {
  int ends = 0;
  EndOnSignals end([&] { ++ends; });
  QEventLoop box;
  QTimer::singleShot(0, [] {
    QEvent quit(QEvent::Quit);  // as Qt's session handling sends it on the session manager's "die"
    QCoreApplication::sendEvent(qApp, &quit);
  });
  QTimer::singleShot(5000, &box, [&box] { box.exit(1); });
  ASSERT_EQ(box.exec(), 0);  // ended by the quit
  EXPECT_EQ(ends, 0);
  for (int i = 0; i < 200 && ends == 0; ++i) QTest::qWait(5);
  EXPECT_EQ(ends, 1);
}

}  // namespace
}  // namespace kestrel::platform

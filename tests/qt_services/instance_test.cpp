// The process services between real processes: the peer program or the test process as the first
// copy, QtInstance in the other as the later copy.
#include "platform/qt/qt_instance.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <pwd.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>
#include <grp.h>

#include <QApplication>
#include <QKeyEvent>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>
#include <algorithm>
#include <cstring>
#include <filesystem>
#include <memory>
#include <optional>
#include <thread>
#include <vector>

#include "platform/instance_protocol.h"
#include "platform/linux/local_socket.h"
#include "tests/qt_services/peer_process.h"
#include "tests/qt_services/scoped_env.h"
#include "tests/support/privileges.h"
#include "tests/support/temp_dir.h"

namespace kestrel::platform {
namespace {

using namespace std::chrono_literals;
using test::PeerProcess;
namespace fs = std::filesystem;

const QString kApp = "KestrelTest";

// A window of the test process with a focused control that counts the Enter presses it gets.
class EnterCounter : public QWidget {
 public:
  explicit EnterCounter(const QString& title) {
    setWindowTitle(title);
    auto* layout = new QVBoxLayout(this);
    field_ = new Field(this);
    layout->addWidget(field_);
    field_->setFocus();
  }
  int Presses() const { return field_->presses; }

 private:
  struct Field : QWidget {
    explicit Field(QWidget* parent) : QWidget(parent) { setFocusPolicy(Qt::StrongFocus); }
    void keyPressEvent(QKeyEvent* e) override {
      if (e->key() == Qt::Key_Return) ++presses;
    }
    int presses = 0;
  };
  Field* field_;
};

class InstanceTest : public ::testing::Test {
 protected:
  InstanceTest() : run_(root.MakeFolder("run")) {
    chmod(run_.c_str(), 0700);
    env.Set(run_);
  }

  std::string Log(const std::string& name = "peer.log") const { return root / name; }
  // The peer as the first copy with windows of these titles, once it has shown them.
  std::unique_ptr<PeerProcess> StartFirstCopy(QStringList titles) {
    auto peer = std::make_unique<PeerProcess>(Log(), QStringList{"first", kApp} + titles);
    EXPECT_TRUE(peer->WaitForLine("READY")) << "the first copy did not come up";
    return peer;
  }

  test::TempDir root;
  test::ScopedEnv env{"XDG_RUNTIME_DIR"};
  std::string run_;
};

TEST_F(InstanceTest, SecondCopyBringsUpTheFirstAndPressesEnterThereOnce) {
  auto first = StartFirstCopy({"Kestrel"});
  QtInstance second(kApp.toStdString());
  EXPECT_TRUE(second.PrevInstance());
  EXPECT_TRUE(second.PrevInstance());  // decided once
  EXPECT_TRUE(second.AppActivate("Kestrel"));
  second.SendEnter();
  // The answer came after the key was dispatched: the press is on record already.
  EXPECT_EQ(first->Count("PRESS Kestrel Return"), 1);
  EXPECT_TRUE(first->WaitForLine("ACTIVE Kestrel"));
  first->CloseInput();
  ASSERT_TRUE(first->WaitForExit());
  EXPECT_EQ(first->ExitCode(), 0);
  EXPECT_EQ(first->Count("PRESS Kestrel Return"), 1);
  EXPECT_EQ(first->Count("RELEASE Kestrel Return"), 1);
  // The first copy let go of its lock and socket on the way out.
  EXPECT_FALSE(fs::exists(run_ + "/KestrelTest.lock"));
  EXPECT_FALSE(fs::exists(run_ + "/KestrelTest.socket"));
}

// The replies as a later copy reads them: the line another copy wrote on the socket, and what it
// decodes to.
TEST_F(InstanceTest, RepliesOfAnotherCopyReadAsWhatItDid) {
  using instance_protocol::Reply;
  namespace ls = local_socket;
  struct Step {
    std::string request;
    std::string line;  // as written on the socket, without its line end
    Reply reply;
  };
  const auto exchange = [&](const std::vector<Step>& steps) {
    const ls::Deadline deadline = ls::Clock::now() + 10s;
    UniqueFd fd = ls::Connect(run_ + "/KestrelTest.socket", deadline);
    ASSERT_TRUE(fd);
    std::string pending;
    for (const Step& step : steps) {
      SCOPED_TRACE(step.request);
      ASSERT_TRUE(ls::SendAll(fd.Get(), step.request, deadline));
      const std::optional<std::string> line = ls::ReadLine(fd.Get(), pending, instance_protocol::kMaxLineLength, deadline);
      ASSERT_TRUE(line.has_value()) << "no reply";
      EXPECT_EQ(*line, step.line);
      EXPECT_EQ(instance_protocol::ParseReply(*line), step.reply);
    }
  };
  {
    auto first = StartFirstCopy({"Kestrel", "100% done"});
    exchange({
        {instance_protocol::ActivateRequest("Kestrel"), "FOUND", Reply::Found},
        {instance_protocol::EnterRequest(), "DONE", Reply::Done},
        {instance_protocol::ActivateRequest("100% done"), "FOUND", Reply::Found},
        {instance_protocol::ActivateRequest("Nothing"), "NOTFOUND", Reply::NotFound},
        {"HELLO\n", "ERROR", Reply::Error},
    });
    EXPECT_EQ(first->Count("PRESS Kestrel Return"), 1);
  }
  // With no window shown there is none to press Enter in.
  auto first = StartFirstCopy({"hidden:Secret"});
  exchange({
      {instance_protocol::ActivateRequest("Secret"), "NOTFOUND", Reply::NotFound},
      {instance_protocol::EnterRequest(), "NOWINDOW", Reply::NoWindow},
  });
  EXPECT_EQ(first->Count("PRESS Secret Return"), 0);
}

TEST_F(InstanceTest, ExactTitleWinsOverPrefixAndHiddenWindowsAreNotFound) {
  auto first = StartFirstCopy({"Kestrel Setup", "Kestrel", "Kestrel 2", "Other", "hidden:Secret"});
  struct Case {
    std::string title;
    const char* window;  // whose control gets the Enter; null: not found
  };
  const Case cases[] = {
      {"Kestrel", "Kestrel"},     {"Kestrel S", "Kestrel Setup"}, {"Oth", "Other"},
      {"Other", "Other"},         {"Secret", nullptr},            {"kestrel", nullptr},
      {"Kestrel Setup2", nullptr}, {"Kestrel Setup", "Kestrel Setup"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title);
    QtInstance second(kApp.toStdString());
    ASSERT_TRUE(second.PrevInstance());
    EXPECT_EQ(second.AppActivate(c.title), c.window != nullptr);
    if (!c.window) continue;
    const std::string press = std::string("PRESS ") + c.window + " Return";
    const int before = first->Count(press);
    second.SendEnter();
    EXPECT_EQ(first->Count(press), before + 1);
  }
  EXPECT_EQ(first->Count("PRESS Secret Return"), 0);
}

TEST_F(InstanceTest, EnterThatOpensAModalBoxDoesNotHoldTheSecondCopy) {
  auto first = StartFirstCopy({"--modal-on-enter", "Kestrel"});
  QtInstance second(kApp.toStdString(), 3s);
  ASSERT_TRUE(second.PrevInstance());
  ASSERT_TRUE(second.AppActivate("Kestrel"));
  second.SendEnter();
  EXPECT_EQ(first->Count("MODAL OPEN"), 1);
  EXPECT_EQ(first->Count("MODAL CLOSED"), 0);
  // Had SendEnter run out of time waiting for the box to close, this copy would ask no more.
  EXPECT_TRUE(second.AppActivate("Kestrel"));
  EXPECT_EQ(first->Count("MODAL CLOSED"), 0);
  // A path to open waits while the box is open: the command that opened it is still running.
  second.SendOpen("/media/disk 1/SETUP.EX_");
  QTest::qWait(300);
  EXPECT_EQ(first->Count("OPENED /media/disk 1/SETUP.EX_"), 0);
  // The next copy's Enter goes to the box, the window on top, and answers it; the window under
  // it gets no second press.
  QtInstance third(kApp.toStdString(), 3s);
  ASSERT_TRUE(third.PrevInstance());
  ASSERT_TRUE(third.AppActivate("Kestrel"));
  third.SendEnter();
  EXPECT_TRUE(first->WaitForLine("MODAL CLOSED"));
  EXPECT_TRUE(first->WaitForLine("OPENED /media/disk 1/SETUP.EX_"));
  const std::vector<std::string> lines = first->Lines();
  EXPECT_LT(std::find(lines.begin(), lines.end(), "MODAL CLOSED"),
            std::find(lines.begin(), lines.end(), "OPENED /media/disk 1/SETUP.EX_"));
  EXPECT_EQ(first->Count("PRESS Kestrel Return"), 1);
  EXPECT_EQ(first->Count("MODAL OPEN"), 1);
}

TEST_F(InstanceTest, PathOfALaterCopyIsOpenedByTheFirstInPlaceOfAKey) {
  auto first = StartFirstCopy({"Kestrel"});
  QtInstance second(kApp.toStdString());
  ASSERT_TRUE(second.PrevInstance());
  ASSERT_TRUE(second.AppActivate("Kestrel"));
  second.SendOpen("/home/u/100% new name.ex_");
  EXPECT_TRUE(first->WaitForLine("OPENED /home/u/100% new name.ex_"));
  EXPECT_EQ(first->Count("PRESS Kestrel Return"), 0);
}

TEST_F(InstanceTest, FirstCopyThatDoesNotAnswerMakesTheCallsFailQuietly) {
  auto first = StartFirstCopy({"Kestrel"});
  ASSERT_EQ(kill(static_cast<pid_t>(first->Pid()), SIGSTOP), 0);
  {
    QtInstance second(kApp.toStdString(), 500ms);
    EXPECT_TRUE(second.PrevInstance());  // a stopped process still holds its lock
    EXPECT_FALSE(second.AppActivate("Kestrel"));
    second.SendEnter();
    EXPECT_FALSE(second.AppActivate("Kestrel"));
  }
  kill(static_cast<pid_t>(first->Pid()), SIGCONT);
  first->CloseInput();
  ASSERT_TRUE(first->WaitForExit());
  EXPECT_EQ(first->Count("PRESS Kestrel Return"), 0);
}

TEST_F(InstanceTest, LockOfAKilledCopyIsTakenOverAndTheNewFirstCopyAnswers) {
  {
    auto dead = StartFirstCopy({"Kestrel"});
    ASSERT_EQ(kill(static_cast<pid_t>(dead->Pid()), SIGKILL), 0);
    ASSERT_TRUE(dead->WaitForExit());
  }
  ASSERT_TRUE(fs::exists(run_ + "/KestrelTest.lock"));    // left behind
  ASSERT_TRUE(fs::exists(run_ + "/KestrelTest.socket"));  // and no one listens there

  QtInstance first(kApp.toStdString());
  EXPECT_FALSE(first.PrevInstance());
  EnterCounter window("Kestrel");
  window.show();
  PeerProcess second(Log("second.log"), {"second", kApp, "Kestrel"});
  ASSERT_TRUE(second.WaitForExit());
  EXPECT_EQ(second.Lines(), (std::vector<std::string>{"PREV 1", "ACTIVATE 1", "ENTERED"}));
  EXPECT_EQ(window.Presses(), 1);
}

TEST_F(InstanceTest, FirstCopyOwnsItsSocketAndLetsGoWhenItEnds) {
  auto first = std::make_unique<QtInstance>(kApp.toStdString());
  EXPECT_FALSE(first->PrevInstance());
  EXPECT_FALSE(first->AppActivate("Kestrel"));  // the first copy asks no one
  struct stat st {};
  ASSERT_EQ(lstat(first->SocketPath().c_str(), &st), 0);
  EXPECT_TRUE(S_ISSOCK(st.st_mode));
  EXPECT_EQ(st.st_mode & 077, 0u);
  {
    QtInstance later(kApp.toStdString());
    EXPECT_TRUE(later.PrevInstance());  // the lock's process (this one) is alive
  }
  const std::string lock = first->LockPath(), socket = first->SocketPath();
  first.reset();
  EXPECT_FALSE(fs::exists(lock));
  EXPECT_FALSE(fs::exists(socket));
  QtInstance next(kApp.toStdString());
  EXPECT_FALSE(next.PrevInstance());
}

// The first copy hears the reports of the programs it starts (the compression script's interpreter):
// it names its socket to them in the environment, answers DONE at once, then hands the text on.
TEST_F(InstanceTest, FirstCopyPassesOnTheReportsOfTheProgramsItStarts) {
  test::ScopedEnv variable{instance_protocol::kReportSocketVariable};
  QtInstance first(kApp.toStdString());
  std::vector<std::string> reports;
  first.OnReport([&](const std::string& text) { reports.push_back(text); });
  EXPECT_FALSE(first.PrevInstance());
  ASSERT_NE(std::getenv("KESTREL_REPORT_SOCKET"), nullptr);
  EXPECT_EQ(std::string(std::getenv("KESTREL_REPORT_SOCKET")), first.SocketPath());
  const std::string text = "The file 'a 100%.txt' was not compressed:\r\nNo space left on device";
  std::optional<std::string> reply;
  std::thread program([&] {
    const auto deadline = local_socket::Clock::now() + 10s;
    UniqueFd fd = local_socket::Connect(first.SocketPath(), deadline);
    std::string pending;
    if (fd &&
        local_socket::SendAll(
            fd.Get(), "REPORT The file 'a 100%25.txt' was not compressed:%0D%0ANo space left on device\n", deadline))
      reply = local_socket::ReadLine(fd.Get(), pending, 4096, deadline);
  });
  const auto deadline = std::chrono::steady_clock::now() + 10s;
  while (reports.empty() && std::chrono::steady_clock::now() < deadline)
    QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
  program.join();
  EXPECT_EQ(reply, std::optional<std::string>("DONE"));
  EXPECT_EQ(reports, std::vector<std::string>{text});
}

// What a child process that connects to the socket gets for its request.
enum ChildResult {
  Answered = 10,
  Dropped = 11,
  NoAnswer = 12,
  CannotConnect = 13,
  CannotSwitchUser = 14,
  WrongAnswer = 15,
  LeftAtOnce = 16
};

struct Exchange {
  std::string request = "ACTIVATE Kestrel\n";
  std::string reply;         // expected in full; empty: any reply will do
  bool leaveAtOnce = false;  // the child ends as soon as it has sent the request
};

// Forks a child that connects as uid and gid (when not -1) and makes the exchange, first setting its
// descriptor limit to descriptors when given.
pid_t StartExchange(const std::string& socketPath, const Exchange& e, long uid = -1, long gid = -1,
                    const rlimit* descriptors = nullptr) {
  const std::size_t want = e.reply.empty() ? 1 : e.reply.size();
  std::vector<char> received(want);
  const pid_t pid = fork();
  if (pid == 0) {
    // Only system calls from here: the child of a process with a GUI.
    if (descriptors && setrlimit(RLIMIT_NOFILE, descriptors) != 0) _exit(CannotConnect);
    if (uid >= 0 && (setgroups(0, nullptr) != 0 || setgid(static_cast<gid_t>(gid)) != 0 ||
                     setuid(static_cast<uid_t>(uid)) != 0))
      _exit(CannotSwitchUser);
    int fd = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    std::strncpy(addr.sun_path, socketPath.c_str(), sizeof addr.sun_path - 1);
    if (fd < 0 || connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) _exit(CannotConnect);
    for (std::size_t sent = 0; sent < e.request.size();) {
      const ssize_t n = send(fd, e.request.data() + sent, e.request.size() - sent, MSG_NOSIGNAL);
      if (n <= 0) _exit(Dropped);
      sent += static_cast<std::size_t>(n);
    }
    if (e.leaveAtOnce) _exit(LeftAtOnce);
    for (std::size_t got = 0; got < want;) {
      pollfd p{fd, POLLIN, 0};
      if (poll(&p, 1, 5000) <= 0) _exit(NoAnswer);
      const ssize_t n = read(fd, received.data() + got, want - got);
      if (n <= 0) _exit(Dropped);
      got += static_cast<std::size_t>(n);
    }
    _exit(e.reply.empty() || std::memcmp(received.data(), e.reply.data(), want) == 0 ? Answered : WrongAnswer);
  }
  return pid;
}

// The result of a child of StartExchange, while the event loop runs.
int ExchangeResult(pid_t pid) {
  int status = 0;
  pid_t done = 0;
  test::SpinUntil([&] { return (done = waitpid(pid, &status, WNOHANG)) != 0; }, 10000);
  if (done == 0) {
    kill(pid, SIGKILL);
    waitpid(pid, &status, 0);
    return -1;
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

int ExchangeFromChild(const std::string& socketPath, const Exchange& e, long uid = -1, long gid = -1) {
  return ExchangeResult(StartExchange(socketPath, e, uid, gid));
}

// What a child process that connects to the socket gets for "ACTIVATE Kestrel".
int ConnectFromChild(const std::string& socketPath, long uid, long gid) {
  return ExchangeFromChild(socketPath, {}, uid, gid);
}

TEST_F(InstanceTest, PeersOfAnotherUserAreDropped) {
  if (std::string why = test::CannotRunAsNobody(); !why.empty()) GTEST_SKIP() << why;
  QtInstance first(kApp.toStdString());
  ASSERT_FALSE(first.PrevInstance());
  EnterCounter window("Kestrel");
  window.show();
  // Open the way to the socket for everyone, so that only the check of the peer's user stands.
  chmod(root.path().c_str(), 0711);
  chmod(run_.c_str(), 0711);
  chmod(first.SocketPath().c_str(), 0777);
  const passwd* nobody = getpwnam("nobody");
  ASSERT_NE(nobody, nullptr);
  EXPECT_EQ(ConnectFromChild(first.SocketPath(), static_cast<long>(nobody->pw_uid), static_cast<long>(nobody->pw_gid)), Dropped);
  EXPECT_EQ(ConnectFromChild(first.SocketPath(), -1, -1), Answered);  // the same user, the same way
}

// The descriptors this process has open.
int OpenDescriptors() {
  int count = 0;
  for ([[maybe_unused]] const auto& entry : fs::directory_iterator("/proc/self/fd")) ++count;
  return count;
}

TEST_F(InstanceTest, PeersThatEndOrOverrunTheLineLimitAreClosedAndOthersStillAnswered) {
  QtInstance first(kApp.toStdString());
  ASSERT_FALSE(first.PrevInstance());
  EnterCounter window("Kestrel");
  window.show();
  const int descriptors = OpenDescriptors();
  const std::size_t limit = instance_protocol::kMaxLineLength;
  // Replies still go out after this peer has gone: no signal may end the first copy for it.
  std::string gone = "ACTIVATE Kestrel\nENTER\n";
  for (int i = 0; i < 20000; ++i) gone += "BAD\n";
  struct Case {
    const char* what;
    Exchange exchange;
    int result;
  };
  const Case cases[] = {
      {"gone after its reply", {"ACTIVATE Kestrel\n", "FOUND\n"}, Answered},
      {"a line of the longest length", {std::string(limit - 1, 'x') + "\n", "ERROR\n"}, Answered},
      {"a line one byte too long", {std::string(limit, 'x') + "\n", ""}, Dropped},
      {"no line end within the limit", {std::string(limit, 'x'), ""}, Dropped},
      {"gone before reading its replies", {gone, "", true}, LeftAtOnce},
      {"gone after a reply that found nothing", {"ACTIVATE Other\n", "NOTFOUND\n"}, Answered},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(ExchangeFromChild(first.SocketPath(), c.exchange), c.result);
  }
  // Every one of those connections is closed once the first copy has seen its peer go.
  EXPECT_TRUE(test::SpinUntil([&] { return OpenDescriptors() == descriptors; }, 5000))
      << OpenDescriptors() << " descriptors open, " << descriptors << " before";
  EXPECT_EQ(ExchangeFromChild(first.SocketPath(), {"ACTIVATE Kestrel\n", "FOUND\n"}), Answered);
}

// Counts the socket notifications the event loop hands out while it lives.
class SocketNotifications : public QObject {
 public:
  SocketNotifications() { QCoreApplication::instance()->installEventFilter(this); }
  ~SocketNotifications() override { QCoreApplication::instance()->removeEventFilter(this); }
  int count = 0;

 protected:
  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() == QEvent::SockAct) ++count;
    return false;
  }
};

TEST_F(InstanceTest, PeerWaitingWhileNoDescriptorIsFreeIsServedOnceOneIsWithoutBusyWaiting) {
  QtInstance first(kApp.toStdString());
  ASSERT_FALSE(first.PrevInstance());
  rlimit original{};
  ASSERT_EQ(getrlimit(RLIMIT_NOFILE, &original), 0);
  // The lowest free descriptor becomes the limit: the first copy can open none.
  const int lowestFree = open("/dev/null", O_RDONLY | O_CLOEXEC);
  ASSERT_GE(lowestFree, 0);
  close(lowestFree);
  rlimit full = original;
  full.rlim_cur = static_cast<rlim_t>(lowestFree);
  ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &full), 0);
  const pid_t child = StartExchange(first.SocketPath(), {"ACTIVATE Nothing\n", "NOTFOUND\n"}, -1, -1, &original);
  // The waiting connection keeps the listener ready; the event loop must not spin on it meanwhile:
  // a few tries in 600 ms, not one after another (bench/instance measures the processor time).
  int notifications = 0;
  {
    SocketNotifications counter;
    test::SpinUntil([] { return false; }, 600);
    notifications = counter.count;
  }
  ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &original), 0);
  EXPECT_LT(notifications, 30) << "socket notifications in 600 ms while no descriptor was free";
  EXPECT_EQ(ExchangeResult(child), Answered);
}

TEST_F(InstanceTest, RepliesTheSocketCannotTakeAtOnceAllArriveInOrder) {
  QtInstance first(kApp.toStdString());
  ASSERT_FALSE(first.PrevInstance());
  // Many more replies than the socket holds, all asked for before the peer reads any.
  Exchange e{"", ""};
  for (int i = 0; i < 20000; ++i) {
    e.request += i % 2 ? "ACTIVATE Nothing\n" : "BAD\n";
    e.reply += i % 2 ? "NOTFOUND\n" : "ERROR\n";
  }
  EXPECT_EQ(ExchangeFromChild(first.SocketPath(), e), Answered);
}

}  // namespace
}  // namespace kestrel::platform

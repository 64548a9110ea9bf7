/*
 * Runs the peer program as a child process and learns what it did from the log file it writes. The
 * waits run this process's event loop meanwhile, so a QtInstance living in the test can answer the
 * peer. Each look at the log reads the whole file again.
 */
#include "tests/qt_services/peer_process.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QTimer>
#include <algorithm>
#include <sstream>

#include "tests/support/temp_dir.h"

namespace kestrel::test {

bool SpinUntil(const std::function<bool()>& done, int timeoutMs) {
  const QDeadlineTimer deadline(timeoutMs);
  QTimer tick;  // wakes the wait below even when nothing else happens
  tick.start(10);
  while (!done()) {
    // One last look, as the final round of events may have met the condition.
    if (deadline.hasExpired()) return done();
    QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
  }
  return true;
}

PeerProcess::PeerProcess(const std::string& logPath, const QStringList& args) : log_(logPath) {
  // The peer appends to its log, so lines of an earlier run would be counted again.
  std::remove(log_.c_str());
  process_.setProcessChannelMode(QProcess::ForwardedChannels);
  process_.start(KESTREL_PEER_PROGRAM, QStringList{QString::fromStdString(log_)} + args);
  process_.waitForStarted(10000);
}

PeerProcess::~PeerProcess() {
  if (process_.state() == QProcess::NotRunning) return;
  // A peer in "first" mode ends when its input closes; killing is for one that does not.
  process_.closeWriteChannel();
  if (!WaitForExit(5000)) {
    process_.kill();
    process_.waitForFinished(5000);
  }
}

std::vector<std::string> PeerProcess::Lines() const {
  std::vector<std::string> lines;
  std::istringstream in(ReadWholeFile(log_));
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

int PeerProcess::Count(const std::string& line) const {
  const std::vector<std::string> lines = Lines();
  return static_cast<int>(std::count(lines.begin(), lines.end(), line));
}

bool PeerProcess::WaitForLine(const std::string& line, int timeoutMs) {
  // A peer that has ended also stops the wait, so the log decides the result.
  return SpinUntil([&] { return Count(line) > 0 || process_.state() == QProcess::NotRunning; }, timeoutMs) &&
         Count(line) > 0;
}

bool PeerProcess::WaitForExit(int timeoutMs) {
  return SpinUntil([&] { return process_.state() == QProcess::NotRunning; }, timeoutMs);
}

}  // namespace kestrel::test

#pragma once
// The peer program (qt_services_peer) run from a test: its report lines are read from its log file
// while the test's own event loop keeps running, since the test process may be the copy that answers.
#include <QProcess>
#include <QStringList>
#include <functional>
#include <string>
#include <vector>

namespace kestrel::test {

// Runs the event loop until done() or timeoutMs have passed; returns done().
bool SpinUntil(const std::function<bool()>& done, int timeoutMs);

class PeerProcess {
 public:
  // Starts the peer with the test's environment; logPath: its report file (made afresh).
  PeerProcess(const std::string& logPath, const QStringList& args);
  ~PeerProcess();  // closes its input and waits; kills it when it does not end in time
  PeerProcess(const PeerProcess&) = delete;
  PeerProcess& operator=(const PeerProcess&) = delete;

  std::vector<std::string> Lines() const;  // the report lines so far
  int Count(const std::string& line) const;
  // Waits until a report line equals line (or the peer ends).
  bool WaitForLine(const std::string& line, int timeoutMs = 10000);
  void CloseInput() { process_.closeWriteChannel(); }
  bool WaitForExit(int timeoutMs = 10000);
  int ExitCode() const { return process_.exitCode(); }
  qint64 Pid() const { return process_.processId(); }

 private:
  std::string log_;
  QProcess process_;
};

}  // namespace kestrel::test

#pragma once
// The process services on Qt. The first copy of the program for a user holds a lock file and listens
// on a local socket, both in the user's runtime folder (instance_runtime_folder.h); a later copy finds
// the lock held and hands over through the socket (instance_protocol.h). Make it after the
// QApplication; the first copy answers from its event loop.
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/instance.h"
#include "platform/linux/unique_fd.h"

namespace kestrel::platform {

class InstanceLock;
class InstanceServer;

class QtInstance : public Instance {
 public:
  // app names the lock file and the socket (QCoreApplication::applicationName() when empty).
  // replyTimeout bounds every wait of a later copy for the first one.
  explicit QtInstance(std::string app = {}, std::chrono::milliseconds replyTimeout = std::chrono::seconds(5));
  ~QtInstance() override;  // the first copy lets go of the socket and the lock
  QtInstance(const QtInstance&) = delete;
  QtInstance& operator=(const QtInstance&) = delete;

  // True when a live process holds the lock. Otherwise this copy takes it (taking over a lock whose
  // process has ended), starts answering later copies and returns false; it also returns false, and
  // answers no one, when no private runtime folder or lock can be had. Decided once: later calls
  // return the same.
  bool PrevInstance() override;
  // Asks the first copy; false when it cannot be reached or does not answer in time.
  bool AppActivate(const std::string& title) override;
  // Asks the first copy to press Enter in its open modal window, else in the window the last
  // AppActivate found (else its active window), and waits for it to be dispatched; returns quietly when the first copy
  // cannot be reached or does not answer in time.
  void SendEnter() override;
  // Asks the first copy to open path; returns quietly when it cannot be reached or does not answer
  // in time.
  void SendOpen(const std::string& path) override;
  // The first copy's server hands the paths it is asked to open to handler.
  void SetOpenHandler(std::function<void(const std::string& path)> handler) override;

  // The reports of the programs this copy starts (REPORT requests): handler gets each text from the
  // event loop. The first copy names its socket to them in $KESTREL_REPORT_SOCKET
  // (instance_protocol.h), which the programs it starts inherit.
  void OnReport(std::function<void(const std::string&)> handler);

  // The lock file and the socket, once PrevInstance has found the runtime folder; empty before.
  std::string LockPath() const;
  std::string SocketPath() const;

 private:
  // Sends one request line and reads the reply; nothing on any failure. After a wait has run out
  // the first copy counts as unresponsive and every later request fails at once.
  std::optional<std::string> Ask(const std::string& request);
  std::string Folder();

  std::string app_;
  std::chrono::milliseconds timeout_;
  std::string folder_;
  std::optional<bool> prevInstance_;
  std::unique_ptr<InstanceLock> lock_;
  std::unique_ptr<InstanceServer> server_;
  std::function<void(const std::string&)> openHandler_;
  UniqueFd client_;
  std::string clientPending_;  // reply bytes received after the last reply line
  bool unresponsive_ = false;
  std::function<void(const std::string&)> onReport_;
};

}  // namespace kestrel::platform

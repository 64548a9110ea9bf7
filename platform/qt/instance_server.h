#pragma once
// The first copy's end of the hand-over: a local socket that only this user's processes can use,
// answering the requests of instance_protocol.h. Served from the GUI thread's event loop through
// socket notifiers.
#include <QObject>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/linux/unique_fd.h"

class QSocketNotifier;
class QTimer;

namespace kestrel::platform {

class InstanceServer {
 public:
  // open receives the paths of OPEN requests, each once no modal window or pop-up menu is open.
  explicit InstanceServer(std::function<void(const std::string&)> open = {});
  ~InstanceServer();  // drops every connection, stops listening and removes the socket
  InstanceServer(const InstanceServer&) = delete;
  InstanceServer& operator=(const InstanceServer&) = delete;

  // Listens at socketPath with access for this user only, first removing a socket left there by a
  // copy that ended without cleaning up: call it only while holding the lock. False when it cannot.
  bool Listen(const std::string& socketPath);
  // Receives the text of each REPORT request, from the event loop.
  void OnReport(std::function<void(const std::string&)> handler) { onReport_ = std::move(handler); }

 private:
  struct Connection;
  using ConnectionPtr = std::shared_ptr<Connection>;

  void Accept();
  void PauseAccepting();
  void Receive(const ConnectionPtr& c);
  void ServeLines(const ConnectionPtr& c);
  void Serve(const ConnectionPtr& c, std::string_view line);
  void SendLine(const ConnectionPtr& c, std::string_view line);
  void Flush(const ConnectionPtr& c);
  void Drop(const ConnectionPtr& c);
  void OpenWhenFree();

  QObject owner_;  // parent of the notifiers and receiver of the queued replies: all go with the server
  UniqueFd listener_;
  std::string path_;
  QSocketNotifier* incoming_ = nullptr;
  std::vector<ConnectionPtr> connections_;
  std::function<void(const std::string&)> open_;
  std::optional<std::string> pendingOpen_;  // the last path asked for while a modal window was open
  QTimer* openRetry_ = nullptr;
  std::function<void(const std::string&)> onReport_;
};

}  // namespace kestrel::platform

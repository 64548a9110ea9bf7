#pragma once
// The first copy's end of the hand-over: a local socket that only this user's processes can use,
// answering the requests of instance_protocol.h. Runs in the event loop of the GUI thread.
#include <QLocalServer>
#include <QString>

namespace kestrel::platform {

class InstanceServer {
 public:
  InstanceServer();
  ~InstanceServer();  // stops listening and removes the socket
  InstanceServer(const InstanceServer&) = delete;
  InstanceServer& operator=(const InstanceServer&) = delete;

  // Listens at socketPath with access for this user only, first removing a socket left there by a
  // copy that ended without cleaning up: call it only while holding the lock. False when it cannot.
  bool Listen(const QString& socketPath);

 private:
  void Accept();
  QLocalServer server_;
};

// The user id of the process at the other end of a connected local socket, or -1 when it cannot be had.
long PeerUid(qintptr socketDescriptor);

}  // namespace kestrel::platform

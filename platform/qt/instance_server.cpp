#include "platform/qt/instance_server.h"

#include <sys/socket.h>
#include <unistd.h>

#include <QApplication>
#include <QLocalSocket>
#include <QPointer>
#include <QWidget>
#include <memory>

#include "platform/qt/instance_protocol.h"
#include "platform/qt/instance_windows.h"

namespace kestrel::platform {

namespace ip = instance_protocol;

namespace {

// One accepted connection: the bytes not yet read as lines, the window its last ACTIVATE found, and
// whether an Enter is still being dispatched (later requests wait so that replies keep their order).
struct Connection {
  QLocalSocket* socket;
  QByteArray pending;
  QPointer<QWidget> target;
  bool enterInFlight = false;
};

void Send(QLocalSocket* socket, ip::Reply reply) {
  const std::string line = ip::ReplyLine(reply);
  socket->write(line.data(), static_cast<qint64>(line.size()));
}

void ServeLines(const std::shared_ptr<Connection>& c);

void Serve(const std::shared_ptr<Connection>& c, std::string_view line) {
  std::optional<ip::Request> request = ip::ParseRequest(line);
  if (!request) return Send(c->socket, ip::Reply::Error);
  if (request->kind == ip::RequestKind::Activate) {
    QWidget* window = FindTopLevelWindow(QString::fromStdString(request->title));
    c->target = window;
    if (window) BringToFront(window);
    return Send(c->socket, window ? ip::Reply::Found : ip::Reply::NotFound);
  }
  QWidget* window = c->target && c->target->isVisible() ? c->target.data() : QApplication::activeWindow();
  if (!window) return Send(c->socket, ip::Reply::NoWindow);
  PostEnter(window);
  // Queued behind the key events: answered once they are dispatched, even when the key opens a modal
  // box whose own event loop then runs.
  c->enterInFlight = true;
  QPointer<QLocalSocket> socket = c->socket;
  QMetaObject::invokeMethod(
      c->socket,
      [c, socket] {
        if (!socket) return;
        c->enterInFlight = false;
        Send(socket, ip::Reply::Done);
        ServeLines(c);
      },
      Qt::QueuedConnection);
}

void ServeLines(const std::shared_ptr<Connection>& c) {
  while (!c->enterInFlight) {
    const qsizetype end = c->pending.indexOf('\n');
    if (end < 0) break;
    if (static_cast<std::size_t>(end) + 1 > ip::kMaxLineLength) return c->socket->abort();
    const QByteArray line = c->pending.left(end);
    c->pending.remove(0, end + 1);
    Serve(c, std::string_view(line.constData(), static_cast<std::size_t>(line.size())));
  }
  if (c->pending.indexOf('\n') < 0 && static_cast<std::size_t>(c->pending.size()) >= ip::kMaxLineLength)
    c->socket->abort();
}

}  // namespace

long PeerUid(qintptr socketDescriptor) {
  struct ucred cred {};
  socklen_t len = sizeof cred;
  if (socketDescriptor < 0 || getsockopt(static_cast<int>(socketDescriptor), SOL_SOCKET, SO_PEERCRED, &cred, &len) != 0 ||
      len != sizeof cred)
    return -1;
  return static_cast<long>(cred.uid);
}

InstanceServer::InstanceServer() {
  server_.setSocketOptions(QLocalServer::UserAccessOption);
  QObject::connect(&server_, &QLocalServer::newConnection, &server_, [this] { Accept(); });
}

InstanceServer::~InstanceServer() { server_.close(); }

bool InstanceServer::Listen(const QString& socketPath) {
  QLocalServer::removeServer(socketPath);
  return server_.listen(socketPath);
}

void InstanceServer::Accept() {
  while (QLocalSocket* socket = server_.nextPendingConnection()) {
    QObject::connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
    // The socket file is this user's only, but its folder may not be: the peer's own id decides.
    if (PeerUid(socket->socketDescriptor()) != static_cast<long>(geteuid())) {
      socket->abort();
      socket->deleteLater();
      continue;
    }
    auto c = std::make_shared<Connection>();
    c->socket = socket;
    QObject::connect(socket, &QLocalSocket::readyRead, socket, [c] {
      c->pending += c->socket->readAll();
      ServeLines(c);
    });
  }
}

}  // namespace kestrel::platform

#include "platform/qt/instance_server.h"

#include <unistd.h>

#include <QApplication>
#include <QPointer>
#include <QSocketNotifier>
#include <QTimer>
#include <QWidget>

#include "platform/instance_protocol.h"
#include "platform/linux/local_socket.h"
#include "platform/qt/instance_windows.h"

namespace kestrel::platform {

namespace ip = instance_protocol;
namespace ls = local_socket;

// One accepted connection: the bytes not yet read as lines, the reply bytes the socket has not taken
// yet, the window its last ACTIVATE found, and whether an Enter is still being dispatched (later
// requests wait so that replies keep their order).
struct InstanceServer::Connection {
  UniqueFd fd;
  QSocketNotifier* readable = nullptr;
  QSocketNotifier* writable = nullptr;  // enabled while unsent holds bytes
  std::string pending;
  std::string unsent;
  QPointer<QWidget> target;
  bool enterInFlight = false;

  bool Open() const { return static_cast<bool>(fd); }
  // Stops the notifiers, deleting them later since one of them may be reporting right now, and
  // closes the socket.
  void Close() {
    for (QSocketNotifier* notifier : {readable, writable}) {
      if (!notifier) continue;
      notifier->setEnabled(false);
      notifier->deleteLater();
    }
    readable = writable = nullptr;
    fd.Reset();
  }
  ~Connection() { Close(); }
};

InstanceServer::InstanceServer(std::function<void(const std::string&)> open) : open_(std::move(open)) {}

InstanceServer::~InstanceServer() {
  for (const ConnectionPtr& c : connections_) c->Close();
  connections_.clear();
  delete incoming_;
  if (listener_) {
    listener_.Reset();
    unlink(path_.c_str());
  }
}

bool InstanceServer::Listen(const std::string& socketPath) {
  listener_ = ls::Listen(socketPath);
  if (!listener_) return false;
  path_ = socketPath;
  incoming_ = new QSocketNotifier(listener_.Get(), QSocketNotifier::Read, &owner_);
  QObject::connect(incoming_, &QSocketNotifier::activated, &owner_, [this] { Accept(); });
  return true;
}

void InstanceServer::Accept() {
  int error = 0;
  while (UniqueFd fd = ls::Accept(listener_.Get(), &error)) {
    // The socket file is this user's only, but its folder may not be: the peer's own id decides.
    if (ls::PeerUid(fd.Get()) != static_cast<long>(geteuid())) continue;  // closed as fd goes
    auto c = std::make_shared<Connection>();
    c->fd = std::move(fd);
    const std::weak_ptr<Connection> weak = c;
    c->readable = new QSocketNotifier(c->fd.Get(), QSocketNotifier::Read, &owner_);
    QObject::connect(c->readable, &QSocketNotifier::activated, &owner_, [this, weak] {
      if (const ConnectionPtr c = weak.lock()) Receive(c);
    });
    c->writable = new QSocketNotifier(QSocketNotifier::Write, &owner_);
    c->writable->setSocket(c->fd.Get());  // and stays disabled until a reply is held back
    QObject::connect(c->writable, &QSocketNotifier::activated, &owner_, [this, weak] {
      if (const ConnectionPtr c = weak.lock()) Flush(c);
    });
    connections_.push_back(std::move(c));
  }
  if (ls::AcceptLacksResources(error)) PauseAccepting();
}

// With no descriptor to take the waiting connection, the notifier would report the listener ready
// again at once, and the event loop would do nothing else: try again a little later instead.
void InstanceServer::PauseAccepting() {
  constexpr int kRetryMs = 200;
  incoming_->setEnabled(false);
  QTimer::singleShot(kRetryMs, &owner_, [this] {
    incoming_->setEnabled(true);
    Accept();
  });
}

void InstanceServer::Receive(const ConnectionPtr& c) {
  if (!c->Open()) return;
  if (ls::ReceiveSome(c->fd.Get(), c->pending) < 0) return Drop(c);  // the peer has gone
  ServeLines(c);
}

void InstanceServer::ServeLines(const ConnectionPtr& c) {
  while (c->Open() && !c->enterInFlight) {
    const std::size_t end = c->pending.find('\n');
    if (end == std::string::npos) break;
    if (end + 1 > ip::kMaxLineLength) return Drop(c);
    const std::string line = c->pending.substr(0, end);
    c->pending.erase(0, end + 1);
    Serve(c, line);
  }
  if (c->Open() && c->pending.find('\n') == std::string::npos && c->pending.size() >= ip::kMaxLineLength) Drop(c);
}

void InstanceServer::Serve(const ConnectionPtr& c, std::string_view line) {
  std::optional<ip::Request> request = ip::ParseRequest(line);
  if (!request) return SendLine(c, ip::ReplyLine(ip::Reply::Error));
  if (request->kind == ip::RequestKind::Report) {
    // Answered first: the peer does not wait for what the report sets off (a box, say).
    SendLine(c, ip::ReplyLine(ip::Reply::Done));
    if (onReport_) onReport_(request->title);
    return;
  }
  if (request->kind == ip::RequestKind::Open) {
    pendingOpen_ = request->title;
    SendLine(c, ip::ReplyLine(ip::Reply::Done));
    // From the event loop, never inside the reading of a request.
    QTimer::singleShot(0, &owner_, [this] { OpenWhenFree(); });
    return;
  }
  if (request->kind == ip::RequestKind::Activate) {
    QWidget* window = FindTopLevelWindow(QString::fromStdString(request->title));
    c->target = window;
    if (window) ActivateForHandOver(window);
    return SendLine(c, ip::ReplyLine(window ? ip::Reply::Found : ip::Reply::NotFound));
  }
  QWidget* window = HandOverTarget(c->target && c->target->isVisible() ? c->target.data() : nullptr);
  if (!window) return SendLine(c, ip::ReplyLine(ip::Reply::NoWindow));
  PostEnter(window);
  // Queued behind the key events: answered once they are dispatched, even when the key opens a modal
  // box whose own event loop then runs.
  c->enterInFlight = true;
  const std::weak_ptr<Connection> weak = c;
  QMetaObject::invokeMethod(
      &owner_,
      [this, weak] {
        const ConnectionPtr c = weak.lock();
        if (!c || !c->Open()) return;
        c->enterInFlight = false;
        SendLine(c, ip::ReplyLine(ip::Reply::Done));
        ServeLines(c);
      },
      Qt::QueuedConnection);
}

// A modal window or a pop-up menu belongs to a command that is waiting in it: the lists it will act on
// when it goes on must not move under it. The path is opened once none is left.
void InstanceServer::OpenWhenFree() {
  constexpr int kRetryMs = 100;
  if (!pendingOpen_ || !open_) return;
  if (QApplication::activeModalWidget() || QApplication::activePopupWidget()) {
    if (!openRetry_) {
      openRetry_ = new QTimer(&owner_);
      openRetry_->setInterval(kRetryMs);
      QObject::connect(openRetry_, &QTimer::timeout, &owner_, [this] { OpenWhenFree(); });
    }
    openRetry_->start();
    return;
  }
  if (openRetry_) openRetry_->stop();
  const std::string path = std::move(*pendingOpen_);
  pendingOpen_.reset();
  open_(path);
}

void InstanceServer::SendLine(const ConnectionPtr& c, std::string_view line) {
  if (!c->Open()) return;
  if (c->unsent.empty()) {
    const long sent = ls::SendSome(c->fd.Get(), line);
    if (sent < 0) return Drop(c);
    line.remove_prefix(static_cast<std::size_t>(sent));
    if (line.empty()) return;
  }
  // What the socket could not take goes out, in order, once it can.
  c->unsent.append(line);
  c->writable->setEnabled(true);
}

void InstanceServer::Flush(const ConnectionPtr& c) {
  if (!c->Open()) return;
  const long sent = ls::SendSome(c->fd.Get(), c->unsent);
  if (sent < 0) return Drop(c);
  c->unsent.erase(0, static_cast<std::size_t>(sent));
  if (c->unsent.empty()) c->writable->setEnabled(false);
}

void InstanceServer::Drop(const ConnectionPtr& c) {
  c->Close();
  std::erase(connections_, c);
}

}  // namespace kestrel::platform

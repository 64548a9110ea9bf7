#include "platform/qt/qt_instance.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QLocalSocket>
#include <QLockFile>
#include <QThread>

#include "platform/qt/instance_protocol.h"
#include "platform/qt/instance_runtime_folder.h"
#include "platform/qt/instance_server.h"

namespace kestrel::platform {

namespace ip = instance_protocol;

namespace {
QString Q(const std::string& s) { return QString::fromStdString(s); }

int Remaining(const QDeadlineTimer& deadline) { return static_cast<int>(std::max<qint64>(0, deadline.remainingTime())); }
}  // namespace

QtInstance::QtInstance(std::string app, std::chrono::milliseconds replyTimeout)
    : app_(app.empty() ? QCoreApplication::applicationName().toStdString() : std::move(app)), timeout_(replyTimeout) {
  if (app_.empty()) app_ = "Kestrel";
}

QtInstance::~QtInstance() {
  client_.reset();
  server_.reset();  // before the lock goes, so that a copy taking the lock finds no socket of ours
  lock_.reset();
}

std::string QtInstance::Folder() {
  if (folder_.empty()) folder_ = InstanceRuntimeFolder(app_);
  return folder_;
}

std::string QtInstance::LockPath() const { return folder_.empty() ? std::string() : folder_ + "/" + app_ + ".lock"; }
std::string QtInstance::SocketPath() const {
  return folder_.empty() ? std::string() : folder_ + "/" + app_ + ".socket";
}

bool QtInstance::PrevInstance() {
  if (prevInstance_) return *prevInstance_;
  prevInstance_ = false;
  if (Folder().empty()) return false;  // no folder of our own: run alone rather than share one
  lock_ = std::make_unique<QLockFile>(Q(LockPath()));
  lock_->setStaleLockTime(0);  // only a lock whose process has ended is stale, however old it is
  if (lock_->tryLock(0)) {
    server_ = std::make_unique<InstanceServer>();
    server_->Listen(Q(SocketPath()));  // without it this copy still runs, just unreachable
    return false;
  }
  prevInstance_ = lock_->error() == QLockFile::LockFailedError;
  lock_.reset();
  return *prevInstance_;
}

bool QtInstance::Connect() {
  const QDeadlineTimer deadline(timeout_);
  // The first copy listens just after taking the lock: a copy started in between retries briefly.
  for (;;) {
    client_ = std::make_unique<QLocalSocket>();
    client_->connectToServer(Q(SocketPath()));
    if (client_->waitForConnected(Remaining(deadline))) return true;
    client_.reset();
    if (deadline.hasExpired()) return false;
    QThread::msleep(std::min(50, Remaining(deadline)));
  }
}

std::optional<std::string> QtInstance::Ask(const std::string& request) {
  // Only a copy that found another running asks; the first copy, or one that runs alone, asks no one.
  if (unresponsive_ || !prevInstance_.value_or(true) || Folder().empty()) return std::nullopt;
  if (!client_ || client_->state() != QLocalSocket::ConnectedState) {
    if (!Connect()) {
      unresponsive_ = true;
      return std::nullopt;
    }
  }
  const QDeadlineTimer deadline(timeout_);
  auto fail = [this]() -> std::optional<std::string> {
    client_.reset();
    unresponsive_ = true;
    return std::nullopt;
  };
  client_->write(request.data(), static_cast<qint64>(request.size()));
  while (client_->bytesToWrite() > 0)
    if (!client_->waitForBytesWritten(Remaining(deadline))) return fail();
  while (!client_->canReadLine()) {
    if (static_cast<std::size_t>(client_->bytesAvailable()) >= ip::kMaxLineLength) return fail();
    if (deadline.hasExpired() || !client_->waitForReadyRead(Remaining(deadline))) {
      if (client_->canReadLine()) break;
      return fail();
    }
  }
  QByteArray line = client_->readLine(ip::kMaxLineLength + 1);
  if (line.endsWith('\n')) line.chop(1);
  return line.toStdString();
}

bool QtInstance::AppActivate(const std::string& title) {
  std::optional<std::string> reply = Ask(ip::ActivateRequest(title));
  return reply && ip::ParseReply(*reply) == ip::Reply::Found;
}

void QtInstance::SendEnter() { Ask(ip::EnterRequest()); }

}  // namespace kestrel::platform

#include "platform/qt/qt_instance.h"

#include <QCoreApplication>
#include <cstdlib>

#include "platform/instance_protocol.h"
#include "platform/linux/instance_lock.h"
#include "platform/linux/local_socket.h"
#include "platform/qt/instance_runtime_folder.h"
#include "platform/qt/instance_server.h"

namespace kestrel::platform {

namespace ip = instance_protocol;
namespace ls = local_socket;

QtInstance::QtInstance(std::string app, std::chrono::milliseconds replyTimeout)
    : app_(app.empty() ? QCoreApplication::applicationName().toStdString() : std::move(app)), timeout_(replyTimeout) {
  if (app_.empty()) app_ = "Kestrel";
}

QtInstance::~QtInstance() {
  client_.Reset();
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
  lock_ = std::make_unique<InstanceLock>(LockPath());
  if (lock_->state() == InstanceLock::State::Held) {
    server_ = std::make_unique<InstanceServer>([this](const std::string& path) {
      if (openHandler_) openHandler_(path);
    });
    // Without the socket this copy still runs, just unreachable.
    if (server_->Listen(SocketPath())) {
      server_->OnReport(onReport_);
      setenv(ip::kReportSocketVariable, SocketPath().c_str(), 1);
    }
    return false;
  }
  prevInstance_ = lock_->state() == InstanceLock::State::HeldElsewhere;
  lock_.reset();
  return *prevInstance_;
}

void QtInstance::OnReport(std::function<void(const std::string&)> handler) {
  onReport_ = std::move(handler);
  if (server_) server_->OnReport(onReport_);
}

std::optional<std::string> QtInstance::Ask(const std::string& request) {
  // Only a copy that found another running asks; the first copy, or one that runs alone, asks no one.
  if (unresponsive_ || !prevInstance_.value_or(true) || Folder().empty()) return std::nullopt;
  auto fail = [this]() -> std::optional<std::string> {
    client_.Reset();
    unresponsive_ = true;
    return std::nullopt;
  };
  if (!client_ || ls::HungUp(client_.Get())) {
    // The first copy listens just after taking the lock: Connect retries briefly for one started in
    // between.
    client_ = ls::Connect(SocketPath(), ls::Clock::now() + timeout_);
    clientPending_.clear();
    if (!client_) return fail();
  }
  const ls::Deadline deadline = ls::Clock::now() + timeout_;
  if (!ls::SendAll(client_.Get(), request, deadline)) return fail();
  std::optional<std::string> line = ls::ReadLine(client_.Get(), clientPending_, ip::kMaxLineLength, deadline);
  if (!line) return fail();
  return line;
}

bool QtInstance::AppActivate(const std::string& title) {
  std::optional<std::string> reply = Ask(ip::ActivateRequest(title));
  return reply && ip::ParseReply(*reply) == ip::Reply::Found;
}

void QtInstance::SendEnter() { Ask(ip::EnterRequest()); }

void QtInstance::SendOpen(const std::string& path) { Ask(ip::OpenRequest(path)); }

void QtInstance::SetOpenHandler(std::function<void(const std::string& path)> handler) {
  openHandler_ = std::move(handler);
}

}  // namespace kestrel::platform

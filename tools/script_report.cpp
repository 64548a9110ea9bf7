#include "tools/script_report.h"

#include <chrono>

#include "platform/instance_protocol.h"
#include "platform/linux/local_socket.h"

namespace kestrel::tools {

namespace ip = platform::instance_protocol;
namespace ls = platform::local_socket;

namespace {
constexpr size_t kShownFailures = 5;
constexpr size_t kLongestText = 3000;  // with its escapes, the request stays within one protocol line
// A program that has ended leaves no socket, or (killed) one that refuses: the connection is tried
// only briefly. A program that is there answers at once, before it shows anything.
constexpr auto kConnectWait = std::chrono::seconds(1);
constexpr auto kAnswerWait = std::chrono::seconds(5);
}  // namespace

std::string ReportText(const std::vector<std::string>& failures) {
  std::string text;
  for (size_t i = 0; i < failures.size() && i < kShownFailures; ++i) text += (i ? "\r\n" : "") + failures[i];
  if (failures.size() > kShownFailures)
    text += "\r\n(and " + std::to_string(failures.size() - kShownFailures) + " more failures, in error.log)";
  if (text.size() > kLongestText) text = text.substr(0, kLongestText) + "...";
  return text;
}

bool SendReport(const std::string& socketPath, const std::string& text) {
  platform::UniqueFd fd = ls::Connect(socketPath, ls::Clock::now() + kConnectWait);
  if (!fd) return false;
  const ls::Deadline deadline = ls::Clock::now() + kAnswerWait;
  std::string request = ip::ReportRequest(text);
  if (request.size() > ip::kMaxLineLength) return false;
  if (!ls::SendAll(fd.Get(), request, deadline)) return false;
  std::string pending;
  const std::optional<std::string> reply = ls::ReadLine(fd.Get(), pending, ip::kMaxLineLength, deadline);
  return reply && ip::ParseReply(*reply) == ip::Reply::Done;
}

}  // namespace kestrel::tools

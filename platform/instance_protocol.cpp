#include "platform/instance_protocol.h"

#include <array>
#include <utility>

namespace kestrel::platform::instance_protocol {

namespace {
constexpr std::string_view kActivate = "ACTIVATE ";
constexpr std::string_view kEnter = "ENTER";
constexpr std::string_view kOpen = "OPEN ";
constexpr std::string_view kReport = "REPORT ";

constexpr std::array<std::pair<Reply, std::string_view>, 5> kReplies{{
    {Reply::Found, "FOUND"},
    {Reply::NotFound, "NOTFOUND"},
    {Reply::Done, "DONE"},
    {Reply::NoWindow, "NOWINDOW"},
    {Reply::Error, "ERROR"},
}};

bool IsControl(unsigned char c) { return c < 0x20 || c == 0x7f; }

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}
}  // namespace

std::string EscapeTitle(std::string_view title) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(title.size());
  for (char ch : title) {
    auto c = static_cast<unsigned char>(ch);
    if (c == '%' || IsControl(c)) {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 0xf];
    } else {
      out += ch;
    }
  }
  return out;
}

std::optional<std::string> UnescapeTitle(std::string_view escaped) {
  std::string out;
  out.reserve(escaped.size());
  for (std::size_t i = 0; i < escaped.size(); ++i) {
    char ch = escaped[i];
    if (IsControl(static_cast<unsigned char>(ch))) return std::nullopt;
    if (ch != '%') {
      out += ch;
      continue;
    }
    if (i + 2 >= escaped.size()) return std::nullopt;
    int hi = HexValue(escaped[i + 1]), lo = HexValue(escaped[i + 2]);
    if (hi < 0 || lo < 0) return std::nullopt;
    out += static_cast<char>(hi * 16 + lo);
    i += 2;
  }
  return out;
}

std::string ActivateRequest(std::string_view title) { return std::string(kActivate) + EscapeTitle(title) + '\n'; }

std::string EnterRequest() { return std::string(kEnter) + '\n'; }

std::string OpenRequest(std::string_view path) { return std::string(kOpen) + EscapeTitle(path) + '\n'; }
std::string ReportRequest(std::string_view text) { return std::string(kReport) + EscapeTitle(text) + '\n'; }

std::optional<Request> ParseRequest(std::string_view line) {
  if (line == kEnter) return Request{RequestKind::Enter, {}};
  for (const auto& [prefix, kind] : {std::pair{kActivate, RequestKind::Activate}, std::pair{kOpen, RequestKind::Open},
                                     std::pair{kReport, RequestKind::Report}}) {
    if (!line.starts_with(prefix)) continue;
    std::optional<std::string> text = UnescapeTitle(line.substr(prefix.size()));
    if (text) return Request{kind, std::move(*text)};
  }
  return std::nullopt;
}

std::string ReplyLine(Reply reply) {
  for (const auto& [r, text] : kReplies)
    if (r == reply) return std::string(text) + '\n';
  return "ERROR\n";
}

std::optional<Reply> ParseReply(std::string_view line) {
  for (const auto& [r, text] : kReplies)
    if (line == text) return r;
  return std::nullopt;
}

}  // namespace kestrel::platform::instance_protocol

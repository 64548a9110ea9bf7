#pragma once
// The hand-over protocol between a second copy of the program and the first, over the first copy's
// per-user local socket. Line-based: every message is one line of UTF-8 text ending in '\n', at most
// kMaxLineLength bytes with the '\n'. The second copy sends requests; the first answers each with one
// reply, in order.
//
//   ACTIVATE <title>   bring to the front the top-level window titled <title> (an exact match first,
//                      otherwise one whose title begins with it); the title is escaped (EscapeTitle)
//                      -> FOUND | NOTFOUND
//   ENTER              press and release Enter in the focused control of the open modal window when
//                      there is one, else of the window the last ACTIVATE on this connection found
//                      (else of the active window); answered once the key events have been dispatched
//                      -> DONE | NOWINDOW
//   OPEN <path>        open the file or folder at the absolute <path> (escaped as a title is) in the
//                      main window; answered at once, the opening waits while a modal window or a
//                      pop-up menu is open
//   REPORT <text>      a program this copy started (the compression script's interpreter) reports a
//                      failure of its background run, for the copy to show; the text is escaped as
//                      titles are (EscapeTitle)
//                      -> DONE
//   anything else      -> ERROR
//
// These functions only build and read the texts; they are pure std C++.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace kestrel::platform::instance_protocol {

constexpr std::size_t kMaxLineLength = 4096;

// The environment variable through which the first copy names its socket to the programs it starts,
// for their REPORT requests.
inline constexpr const char* kReportSocketVariable = "KESTREL_REPORT_SOCKET";

enum class RequestKind { Activate, Enter, Open, Report };
struct Request {
  RequestKind kind;
  std::string title;  // ACTIVATE: the title; OPEN: the path; REPORT: the text; unescaped
  bool operator==(const Request&) const = default;
};

enum class Reply { Found, NotFound, Done, NoWindow, Error };

// '%' and the control characters (line ends among them) as %XX with upper-case hex; all else as is.
std::string EscapeTitle(std::string_view title);
// The reverse; nothing when a '%' is not followed by two hex digits or a control character is left.
std::optional<std::string> UnescapeTitle(std::string_view escaped);

// The request lines, '\n' included.
std::string ActivateRequest(std::string_view title);
std::string EnterRequest();
std::string OpenRequest(std::string_view path);
std::string ReportRequest(std::string_view text);
// A received line without its '\n'; nothing for a line that is no request.
std::optional<Request> ParseRequest(std::string_view line);

// The reply line, '\n' included.
std::string ReplyLine(Reply reply);
// A received line without its '\n'; nothing for a line that is no reply.
std::optional<Reply> ParseReply(std::string_view line);

}  // namespace kestrel::platform::instance_protocol

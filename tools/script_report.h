#pragma once
// The interpreter's report of a failed run to the running program that started it, over that
// program's per-user socket (the REPORT request of platform/instance_protocol.h).
#include <string>
#include <vector>

namespace kestrel::tools {

// The report's text: the first few failures' texts, one a line (CR LF between them), and how many
// more there were. Empty when there were none.
std::string ReportText(const std::vector<std::string>& failures);

// Sends text to the program listening at socketPath and waits (a few seconds at most) for its
// answer. False when it cannot be reached or does not answer; the caller has the log as well.
bool SendReport(const std::string& socketPath, const std::string& text);

}  // namespace kestrel::tools

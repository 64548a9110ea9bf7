#pragma once
// The shared error handler and the error log.
#include <cstdint>
#include <string>

namespace kestrel {

// The failure being handled: the error frame sets it before it calls HandleError.
struct ErrObject {
  int32_t Number = 0;
  std::string Description;
};
ErrObject& Err();

// Logs the pending error (Err()) under contextName, beeps twice and asks Retry or Cancel in the
// "System Error!" box. Returns 4 for Retry, 2 for Cancel or a closed box.
int16_t HandleError(const std::string& contextName);

// Appends the date, a space and text as one line to error.log. Never fails: when the log cannot be
// written the line goes to standard error instead (LostLogLine).
void LogError(const std::string& text);
// The line standard error gets then: the log's path (or "error.log"), why it failed, the line.
std::string LostLogLine(const std::string& path, const std::string& reason, const std::string& line);

// The log's path: error.log in the folder where the program writes its own files.
std::string ErrorLogPath();

// "No Disk in Drive" for error 52, otherwise the description.
std::string ErrorMessage(int32_t number, const std::string& description);
// The text LogError is given: context, " - ", message, " (", number, ")".
std::string ErrorLogText(const std::string& contextName, int32_t number, const std::string& message);
// The six-line text of the "System Error!" box.
std::string ErrorBoxText(int32_t number, const std::string& message);

}  // namespace kestrel

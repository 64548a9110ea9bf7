/*
 * Turns the failure held in the shared Err() object into a log line and a Retry or Cancel
 * question. HandleError expects the number and description to be set beforehand, builds both texts
 * from them, and logs before it asks, so the record exists while the box is still open. A failing
 * log does not stop the question.
 */
#include "errors/OnError.h"

#include <cstdio>
#include <exception>

#include "platform/files.h"
#include "platform/paths.h"
#include "platform/services.h"
#include "platform/window_toolkit.h"

namespace kestrel {

using platform::Svc;

ErrObject& Err() {
  static ErrObject pending;
  return pending;
}

std::string ErrorMessage(int32_t number, const std::string& description) {
  return number == 52 ? "No Disk in Drive" : description;
}

std::string ErrorLogText(const std::string& contextName, int32_t number, const std::string& message) {
  return contextName + " - " + message + " (" + std::to_string(number) + ")";
}

std::string ErrorBoxText(int32_t number, const std::string& message) {
  const std::string crlf = "\r\n";
  return "Error Number: " + std::to_string(number) + crlf + crlf + message + crlf + crlf +
         "Please press Retry to try again or Cancel" + crlf + "to abort the operation";
}

std::string ErrorLogPath() { return platform::JoinPath(Svc().files->WritableProgramFolder(), "error.log"); }

std::string LostLogLine(const std::string& path, const std::string& reason, const std::string& line) {
  return "Kestrel: " + (path.empty() ? std::string("error.log") : path) + " cannot be written (" + reason +
         "): " + line;
}

void LogError(const std::string& text) {
  // Declared outside the try so that the handlers can report how far it got: if DateText() throws,
  // path is already set and line is still the undated text.
  std::string path, line = text;
  try {
    platform::Files& files = *Svc().files;
    path = ErrorLogPath();
    line = files.DateText() + " " + text;
    files.AppendLine(path, line);
  } catch (const std::exception& e) {
    // The log cannot take the line: standard error gets it; the caller goes on.
    std::fprintf(stderr, "%s\n", LostLogLine(path, e.what(), line).c_str());
  } catch (...) {
    std::fprintf(stderr, "%s\n", LostLogLine(path, "unknown failure", line).c_str());
  }
}

int16_t HandleError(const std::string& contextName) {
  // Number and message are copied first, so the log and the box agree even if Err() changes in
  // between.
  const int32_t n = Err().Number;
  const std::string m = ErrorMessage(n, Err().Description);
  platform::Toolkit& toolkit = *Svc().toolkit;
  toolkit.Beep();
  LogError(ErrorLogText(contextName, n, m));
  toolkit.Beep();
  int answer = toolkit.MsgBox(ErrorBoxText(n, m), platform::mb::RetryCancel | platform::mb::IconError,
                              "System Error!");
  // ErrorFrame runs the step again only on 4.
  return answer == platform::mb::Retry ? 4 : 2;
}

}  // namespace kestrel

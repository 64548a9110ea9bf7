/*
 * Runs event code and shows a message box for a RunTimeError or a failed allocation that escapes
 * it. Other exceptions pass through to the caller.
 */
#include "platform/model/report_error.h"

#include <new>
#include <string>

#include "platform/services.h"
#include "platform/window_toolkit.h"

namespace kestrel::platform {

void ReportUnhandledError(const RunTimeError& e) {
  Services& s = Svc();
  s.toolkit->MsgBox("Error " + std::to_string(e.Number()) + ":  " + e.Description() + ".", mb::IconExclamation,
                    s.app.Title);
}

void RunReportingErrors(const std::function<void()>& f) {
  try {
    f();
  } catch (const RunTimeError& e) {
    ReportUnhandledError(e);
  } catch (const std::bad_alloc&) {
    // Mapped to a RunTimeError so that it is shown in the same form.
    ReportUnhandledError(RunTimeError(err::OutOfMemory));
  }
}

}  // namespace kestrel::platform

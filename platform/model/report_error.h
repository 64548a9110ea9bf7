#pragma once
// How the control models report a failure that no handler dealt with: a box reading
// "Error N:  description." (style 48) under the application title.
#include <functional>

#include "platform/run_time_error.h"

namespace kestrel::platform {

void ReportUnhandledError(const RunTimeError& e);
// Runs f, reporting a RunTimeError that escapes it.
void RunReportingErrors(const std::function<void()>& f);

}  // namespace kestrel::platform

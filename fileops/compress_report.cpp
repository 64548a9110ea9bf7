/*
 * Shows the report through SkipFailure, so that no exception from building the text or showing the
 * box reaches the caller.
 */
#include "fileops/compress_report.h"

#include "errors/skip_failure.h"
#include "fileops/compress_messages.h"
#include "platform/services.h"
#include "platform/window_toolkit.h"

namespace kestrel {

void ShowCompressReport(const std::string& report) {
  using namespace platform;
  SkipFailure(
      [&] { Svc().toolkit->MsgBox(BackgroundFailureMessage(report), mb::OkOnly | mb::IconExclamation, "Kestrel"); });
}

}  // namespace kestrel

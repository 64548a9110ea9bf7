// The first-run step of start-up: the help's contents open on the very first start.
#include "platform/run_time_error.h"
#include "shell/frmMain.h"
#include "shell/settings.h"

namespace kestrel {

void frmMain::FirstRunStep() {
  if (ReadIntegerSetting("RunOnce", 0) != 0) return;
  // The flag goes first, so a help that fails to open is not tried again at the next start. A store
  // that cannot be written costs only that: the help still opens.
  try {
    WriteSetting("RunOnce", "1");
  } catch (const platform::RunTimeError&) {
  }
  mcontents_Click();
}

}  // namespace kestrel

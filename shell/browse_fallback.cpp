#include "shell/browse_fallback.h"

#include <new>

#include "errors/ErrorFrame.h"
#include "platform/drives.h"
#include "platform/run_time_error.h"
#include "platform/services.h"
#include "platform/window_toolkit.h"
#include "shell/browse_messages.h"

namespace kestrel {

using namespace platform;

namespace {
void ShowBrowseError(const RunTimeError& e) {
  Svc().toolkit->MsgBox(BrowseErrorText(e.Number(), e.Description()), mb::IconExclamation, Svc().app.Title);
}

// Runs f; a run-time failure, or memory running out (7), is shown. Returns whether f succeeded.
bool ShownOnFailure(const std::function<void()>& f) {
  try {
    f();
    return true;
  } catch (const RunTimeError& e) {
    ShowBrowseError(e);
  } catch (const std::bad_alloc&) {
    ShowBrowseError(RunTimeError(err::OutOfMemory));
  }
  return false;
}
}  // namespace

void BrowseFallback::Run(const std::function<void()>& step) {
  if (ShownOnFailure(step)) return;
  // A failure inside a fallback already under way is left to that fallback: no second one.
  if (recovering_) return;
  recovering_ = true;
  ShownOnFailure([&] {
    Drives& drives = *Svc().drives;
    const std::string home = drives.HomeFolder();
    const std::string homeDrive = drives.DriveOf(home);
    drives.SetCurrentFolder(homeDrive, home);
    drive_.SetDrive(homeDrive);  // moves the folder list there when the drive changes
    step();                      // the failed step, once more
  });
  recovering_ = false;
}

void OpenHighlightedFolderOnEnter(ErrorFrame& frame, DirListBox& dir, int16_t& keyAscii) {
  if (frame.test([&] { return keyAscii == 13; })) {
    frame.step([&] { keyAscii = 0; });
    frame.step([&] { dir.SetPath(dir.List(dir.ListIndex())); });
  }
}

}  // namespace kestrel

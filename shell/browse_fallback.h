#pragma once
// The change handling shared by every window with a drive list and a folder list: a step that
// fails shows "Error N:  description." (style 48), then the lists fall back once to the home
// folder's drive, with the home folder as its current folder, and the step runs again. A failure
// during that fallback shows its message and leaves the lists where they were: nothing loops.
#include <cstdint>
#include <functional>

#include "platform/browse_lists.h"

namespace kestrel {

class BrowseFallback {
 public:
  explicit BrowseFallback(platform::DriveListBox& drive) : drive_(drive) {}
  // Runs one step of a drive or folder list's Change handling under that failure handling.
  void Run(const std::function<void()>& step);

 private:
  platform::DriveListBox& drive_;
  bool recovering_ = false;
};

// Enter (13) in a folder list: swallows the key and opens the highlighted folder; other keys are
// left to the list. Each of the two is one step of the caller's error frame.
class ErrorFrame;
void OpenHighlightedFolderOnEnter(ErrorFrame& frame, platform::DirListBox& dir, int16_t& keyAscii);

}  // namespace kestrel

#pragma once
// Process services: another running copy, activating its window, one keystroke.
#include <string>

namespace kestrel::platform {

class Instance {
 public:
  virtual ~Instance() = default;
  // Whether another copy of the program runs for this user. When none does, this copy becomes the
  // one that later copies hand over to.
  virtual bool PrevInstance() = 0;
  // Brings to the front the running copy's top-level window whose title is title (an exact match
  // first, otherwise one whose title begins with it). Returns whether such a window was found.
  virtual bool AppActivate(const std::string& title) = 0;
  // Sends one Enter key press to the active window's focused control and waits until it is processed.
  virtual void SendEnter() = 0;
};

}  // namespace kestrel::platform

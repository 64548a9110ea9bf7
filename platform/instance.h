#pragma once
// Process services: another running copy, activating its window, one keystroke or a path to open.
#include <functional>
#include <string>

namespace kestrel::platform {

class Instance {
 public:
  virtual ~Instance() = default;
  // Whether another copy of the program runs for this user. When none does, this copy becomes the
  // one that later copies hand over to.
  virtual bool PrevInstance() = 0;
  // Brings to the front the running copy's top-level window whose title is title (an exact match
  // first, otherwise one whose title begins with it), and above it the copy's open modal window
  // when there is one. Returns whether such a window was found.
  virtual bool AppActivate(const std::string& title) = 0;
  // Sends one Enter key press to the focused control of the running copy's active window (its open
  // modal window when there is one) and waits until it is processed.
  virtual void SendEnter() = 0;
  // Asks the running copy to open path (absolute: a folder, or a file whose folder it opens and
  // which it selects) and waits for its answer; the copy does it once no modal window of its is
  // open.
  virtual void SendOpen(const std::string& path) = 0;
  // The first copy: what runs when a later copy's SendOpen arrives, on the user-interface thread
  // between events. Null: such requests are answered and dropped.
  virtual void SetOpenHandler(std::function<void(const std::string& path)> handler) = 0;
};

}  // namespace kestrel::platform

#pragma once
// Work Qt does in any case before the first window can be shown, started on threads of their own as
// soon as the application object exists, so that it runs while the program builds its window:
// - the list of installed fonts and the fallback faces of the desktop face (the first text the
//   window measures needs them);
// - the session bus connection, which the accessibility bridge opens, and waits for, the first time
//   a widget asks whether accessibility is on (without a session bus that means trying to start one).
// Both results are kept by Qt for the whole process; a later caller gets them ready or waits for the
// one already under way.

#include <thread>

#include "platform/qt/font_warmup.h"

namespace kestrel::platform {

class ApplicationWarmup {
 public:
  // Make it just after the QApplication and destroy it before; the destructor waits for both.
  // It first waits for the font configuration, so that from then on Qt and the program find it
  // loaded and current.
  explicit ApplicationWarmup(FontWarmup& configuration);

 private:
  std::jthread fonts_;
  std::jthread bus_;
};

}  // namespace kestrel::platform

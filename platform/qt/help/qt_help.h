#pragma once
// The help service on Qt Help: one viewer window per help file (made on first use, kept for the
// run) and the What's This pop-ups, whose topics come from the same help file.
#include <QPointer>
#include <memory>

#include "platform/help.h"

namespace kestrel::platform::qthelp {
class HelpViewer;
class HelpPopup;
}  // namespace kestrel::platform::qthelp

namespace kestrel::platform {

class QtHelp : public Help {
 public:
  QtHelp();
  ~QtHelp() override;

  void Contents(const std::string& helpFile) override;
  void PartialKey(const std::string& helpFile, const std::string& keyword) override;
  void ContextPopup(const std::string& helpFile, int topic) override;

  // The viewer window, or null before the first call (for tests).
  qthelp::HelpViewer* Viewer() const { return viewer_.get(); }
  // The pop-up on show, or null.
  qthelp::HelpPopup* Popup() const;

 private:
  qthelp::HelpViewer& ViewerFor(const std::string& helpFile);

  std::unique_ptr<qthelp::HelpViewer> viewer_;
  QPointer<qthelp::HelpPopup> popup_;
};

}  // namespace kestrel::platform

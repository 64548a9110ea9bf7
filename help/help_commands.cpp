// The Help menu's commands, Contents, Search and What's This, and the toolbar's What's This button.
// (The toolbar's Help button, which calls Contents, is with the other command surfaces.)
#include <functional>

#include "errors/ErrorFrame.h"
#include "platform/help.h"
#include "platform/run_time_error.h"
#include "platform/services.h"
#include "platform/window_toolkit.h"
#include "shell/frmMain.h"

namespace kestrel {

using namespace platform;

namespace {

constexpr const char* kNoHelp =
    "Unable to display Help Contents. There is no Help associated with this project.";

// Contents and Search: with no help file, the information box under the window's caption; otherwise
// the help call, whose own failure is shown once in a plain box and not logged.
void CallHelp(frmMain& form, const std::function<void(Help&, const std::string&)>& call) {
  Services& s = Svc();
  if (s.app.HelpFile.empty()) {
    s.toolkit->MsgBox(kNoHelp, mb::IconInformation, form.Caption());
    return;
  }
  try {
    call(*s.help, s.app.HelpFile);
  } catch (const RunTimeError& e) {
    s.toolkit->MsgBox(e.Description(), mb::OkOnly, s.app.Title);
  }
}

}  // namespace

void frmMain::mcontents_Click() {
  CallHelp(*this, [](Help& help, const std::string& file) { help.Contents(file); });
}

void frmMain::msearch_Click() {
  // An empty keyword: the index opens with nothing typed in.
  CallHelp(*this, [](Help& help, const std::string& file) { help.PartialKey(file, ""); });
}

void frmMain::mwhatsthis_Click() {
  ErrorFrame frame("frmMainmwhatsthis_Click");
  frame.step([&] { Svc().toolkit->WhatsThisMode(*this); });
}

void frmMain::cmdWhatsThis_Click() {
  ErrorFrame frame("frmMaincmdWhatsThis_Click");
  frame.step([&] { lblStatus.SetCaption(""); });
  frame.step([&] { Svc().toolkit->WhatsThisMode(*this); });
}

}  // namespace kestrel

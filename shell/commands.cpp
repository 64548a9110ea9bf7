// The command surfaces: toolbar buttons, File menu items, the file list's double click, Enter,
// Delete, F2 and right click. Each file command goes to the dispatcher with its command code; the rest go to the
// handlers of the subsystems that own them.
#include <string>

#include "errors/ErrorFrame.h"
#include "platform/services.h"
#include "platform/window_toolkit.h"
#include "shell/frmMain.h"

namespace kestrel {

namespace {

// The dispatcher's command codes, equal to the indexes of the file pop-up menu's items.
constexpr int16_t kCompress = 0;
constexpr int16_t kExpand = 1;
constexpr int16_t kDelete = 4;
constexpr int16_t kRename = 5;
constexpr int16_t kProperties = 7;

void Dispatch(frmMain& form, ErrorFrame& frame, int16_t code) {
  frame.step([&] {
    int16_t Index = code;
    form.mPopUp2_Click(Index);
  });
}

// A toolbar button or the file list's double click: clear the status line, then the command.
void ClearThenDispatch(frmMain& form, const std::string& handler, int16_t code) {
  ErrorFrame frame("frmMain" + handler);
  frame.step([&] { form.lblStatus.SetCaption(""); });
  Dispatch(form, frame, code);
}

// A File menu item: the dispatcher clears the status line itself.
void DispatchOnly(frmMain& form, const std::string& handler, int16_t code) {
  ErrorFrame frame("frmMain" + handler);
  Dispatch(form, frame, code);
}

}  // namespace

void frmMain::cmdCompress_Click() { ClearThenDispatch(*this, "cmdCompress_Click", kCompress); }
void frmMain::cmdExpand_Click() { ClearThenDispatch(*this, "cmdExpand_Click", kExpand); }
void frmMain::cmdDelete_Click() { ClearThenDispatch(*this, "cmdDelete_Click", kDelete); }
void frmMain::cmdProperties_Click() { ClearThenDispatch(*this, "cmdProperties_Click", kProperties); }

void frmMain::cmdHelp_Click() {
  ErrorFrame frame("frmMaincmdHelp_Click");
  frame.step([&] { lblStatus.SetCaption(""); });
  frame.step([&] { mcontents_Click(); });
}

void frmMain::mnuCompress_Click() { DispatchOnly(*this, "mnuCompress_Click", kCompress); }
void frmMain::mnuExpand_Click() { DispatchOnly(*this, "mnuExpand_Click", kExpand); }
void frmMain::mnuDelete_Click() { DispatchOnly(*this, "mnuDelete_Click", kDelete); }
void frmMain::mnuRename_Click() { DispatchOnly(*this, "mnuRename_Click", kRename); }
void frmMain::mnuProperties_Click() { DispatchOnly(*this, "mnuProperties_Click", kProperties); }

void frmMain::File1_DblClick() { ClearThenDispatch(*this, "File1_DblClick", kProperties); }

void frmMain::File1_KeyPress(int16_t& KeyAscii) {
  ErrorFrame frame("frmMainFile1_KeyPress");
  frame.step([&] { lblStatus.SetCaption(""); });
  if (frame.test([&] { return KeyAscii == 13; })) Dispatch(*this, frame, kProperties);
}

void frmMain::File1_KeyDown(int16_t& KeyCode, int16_t Shift) {
  constexpr int16_t kKeyDelete = 46, kKeyF2 = 113;
  if (Shift != 0 || (KeyCode != kKeyDelete && KeyCode != kKeyF2)) return;
  ClearThenDispatch(*this, "File1_KeyDown", KeyCode == kKeyDelete ? kDelete : kRename);
}

void frmMain::File1_MouseDown(int16_t Button, int16_t /*Shift*/, float /*X*/, float /*Y*/) {
  ErrorFrame frame("frmMainFile1_MouseDown");
  frame.step([&] { lblStatus.SetCaption(""); });
  // The menu acts on the file already selected: a right click does not move the selection.
  if (frame.test([&] { return Button == 2; }))
    frame.step([&] { platform::Svc().toolkit->PopupMenu(*this, mnuPopUp2); });
}

}  // namespace kestrel

#pragma once
// The main window: the drive, folder and file lists, the toolbar, the menus and the status line.
// This header declares all its controls, handlers and shared procedures; each definition lives in
// the folder of the subsystem that owns it.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/browse_lists.h"
#include "platform/controls.h"
#include "platform/form.h"
#include "platform/menu.h"
#include "shell/browse_fallback.h"

namespace kestrel {

class ErrorFrame;

class frmMain : public platform::Form {
 public:
  frmMain();

  // ---- controls, in drawing order (later ones draw above earlier ones) ----
  platform::Frame fToolbar{*this, "fToolbar", nullptr, -15, -60, 7530, 540};
  platform::DriveListBox Drive1{*this, "Drive1", &fToolbar, 15, 165, 3035, 315};
  platform::CommandButton cmdCompress{*this, "cmdCompress", &fToolbar, 3960, 165, 360, 330};
  platform::CommandButton cmdExpand{*this, "cmdExpand", &fToolbar, 4440, 165, 360, 330};
  platform::CommandButton cmdDelete{*this, "cmdDelete", &fToolbar, 4920, 165, 360, 330};
  platform::CommandButton cmdProperties{*this, "cmdProperties", &fToolbar, 5325, 165, 360, 330};
  platform::CommandButton cmdHelp{*this, "cmdHelp", &fToolbar, 5730, 165, 360, 330};
  platform::CommandButton cmdWhatsThis{*this, "cmdWhatsThis", &fToolbar, 6135, 165, 360, 330};
  platform::CommandButton cmdExit{*this, "cmdExit", &fToolbar, 6795, 165, 360, 330};
  platform::Line Line1{*this, "Line1", nullptr, 30, 450, 6645, 450, 0x00808080};
  platform::Line Line2{*this, "Line2", nullptr, 0, 480, 6630, 480, 0x00FFFFFF};
  platform::Frame fSource{*this, "fSource", nullptr, 0, 525, 7350, 2580};
  platform::DirListBox Dir1{*this, "Dir1", &fSource, 0, 0, 3255, 2565};
  platform::Image imgSplitter{*this, "imgSplitter", &fSource, 3330, 435, 150, 1125};
  platform::PictureBox picSplitter{*this, "picSplitter", &fSource, 3345, 390, 72, 1155};
  platform::FileListBox File1{*this, "File1", &fSource, 3400, -15, 3840, 2625};
  platform::Image imgStatus{*this, "imgStatus", nullptr, -30, 3090, 7320, 345};
  platform::Label lblStatus{*this, "lblStatus", nullptr, 60, 3165, 6870, 210};

  // ---- hidden working fields of the file operations ----
  platform::TextBox txtDOSPath{*this, "txtDOSPath", nullptr, 0, 0, 0, 0};
  platform::TextBox txtPATH{*this, "txtPATH", nullptr, 0, 0, 0, 0};
  platform::TextBox txtLongPathName{*this, "txtLongPathName", nullptr, 0, 0, 0, 0};
  platform::TextBox txtShortPathName{*this, "txtShortPathName", nullptr, 0, 0, 0, 0};
  platform::ListBox lstToCompress{*this, "lstToCompress", nullptr, 0, 0, 0, 0};
  platform::ListBox lstLongName{*this, "lstLongName", nullptr, 0, 0, 0, 0};
  platform::ListBox lstDOSName{*this, "lstDOSName", nullptr, 0, 0, 0, 0};

  // ---- menus ----
  platform::Menu mnuFile{*this, "mnuFile", "&File"};
  platform::Menu mnuCompress{*this, "mnuCompress", "Com&press", &mnuFile};
  platform::Menu mnuExpand{*this, "mnuExpand", "&Expand", &mnuFile};
  platform::Menu separator1{*this, "separator1", "-", &mnuFile};
  platform::Menu mnuDelete{*this, "mnuDelete", "&Delete", &mnuFile};
  platform::Menu mnuRename{*this, "mnuRename", "Rena&me", &mnuFile};
  platform::Menu mnuProperties{*this, "mnuProperties", "P&roperties", &mnuFile};
  platform::Menu separator2{*this, "separator2", "-", &mnuFile};
  platform::Menu mexit{*this, "mexit", "E&xit", &mnuFile};
  platform::Menu mnuView{*this, "mnuView", "&View"};
  platform::Menu mnuRefresh{*this, "mnuRefresh", "&Refresh Files", &mnuView};
  platform::Menu seprator3{*this, "seprator3", "-", &mnuView};
  platform::Menu mnuHide{*this, "mnuHide", "&Hide Kestrel", &mnuView};
  platform::Menu mnuShow{*this, "mnuShow", "&Show Kestrel", &mnuView};
  platform::Menu separator4{*this, "separator4", "-", &mnuView};
  platform::Menu mnuRemove{*this, "mnuRemove", "Remo&ve From System Tray", &mnuView};
  platform::Menu mnuAdd{*this, "mnuAdd", "A&dd To System Tray", &mnuView};
  platform::Menu mhelp{*this, "mhelp", "&Help"};
  platform::Menu mcontents{*this, "mcontents", "&Contents", &mhelp};
  platform::Menu msearch{*this, "msearch", "&Search For Help On...", &mhelp};
  platform::Menu mwhatsthis{*this, "mwhatsthis", "What's This", &mhelp};
  platform::Menu sep3{*this, "sep3", "-", &mhelp};
  platform::Menu mabout{*this, "mabout", "&About Kestrel", &mhelp};
  // Pop-up menus: never in the menu bar.
  platform::Menu mnuPopUp2{*this, "mnuPopUp2", "PopUp2"};
  platform::Menu mPopUp2_0{*this, "mPopUp2", "Compress", &mnuPopUp2, 0};
  platform::Menu mPopUp2_1{*this, "mPopUp2", "Expand", &mnuPopUp2, 1};
  platform::Menu mPopUp2_3{*this, "mPopUp2", "-", &mnuPopUp2, 3};
  platform::Menu mPopUp2_4{*this, "mPopUp2", "Delete", &mnuPopUp2, 4};
  platform::Menu mPopUp2_5{*this, "mPopUp2", "Rename", &mnuPopUp2, 5};
  platform::Menu mPopUp2_6{*this, "mPopUp2", "-", &mnuPopUp2, 6};
  platform::Menu mPopUp2_7{*this, "mPopUp2", "Properties", &mnuPopUp2, 7};
  platform::Menu mnuPopUp{*this, "mnuPopUp", "PopUp"};
  platform::Menu mPopUp_0{*this, "mPopUp", "Hide Kestrel", &mnuPopUp, 0};
  platform::Menu mPopUp_1{*this, "mPopUp", "Show Kestrel", &mnuPopUp, 1};

  // ---- start-up and shut-down (shell/) ----
  void Form_Load();
  void Form_Unload(int16_t& Cancel);
  void mexit_Click();
  void cmdExit_Click();

  // ---- a file or folder named from outside: command line, a later copy, a drop (shell/) ----
  // Opens path's drive and folder in the lists and selects the file, focusing the file list. A
  // folder's path ends in "/"; any other path names a file. Its own error frame.
  void OpenPath(const std::string& path);
  void Form_OLEDragDrop(const std::string& path);

  // ---- browsing (shell/) ----
  void Drive1_Change();
  void Dir1_Change();
  void Dir1_KeyPress(int16_t& KeyAscii);
  void File1_Click();
  void mnuRefresh_Click();

  // ---- command surfaces (shell/commands.cpp) ----
  void cmdCompress_Click();
  void cmdExpand_Click();
  void cmdDelete_Click();
  void cmdProperties_Click();
  void cmdHelp_Click();
  void mnuCompress_Click();
  void mnuExpand_Click();
  void mnuDelete_Click();
  void mnuRename_Click();
  void mnuProperties_Click();
  void File1_DblClick();
  void File1_KeyPress(int16_t& KeyAscii);
  // Delete (46) runs Delete, F2 (113) runs Rename, as in a file manager; other keys do nothing.
  void File1_KeyDown(int16_t& KeyCode, int16_t Shift);
  void File1_MouseDown(int16_t Button, int16_t Shift, float X, float Y);

  // ---- file operations (fileops/) ----
  // The dispatcher: 0 Compress, 1 Expand, 4 Delete, 5 Rename, 7 Properties; other values do nothing.
  void mPopUp2_Click(int16_t& Index);
  // Its cases. Each step of theirs is a step of the dispatcher's error frame.
  void CompressCase(ErrorFrame& frame);
  void ExpandCase(ErrorFrame& frame);
  void DeleteCase(ErrorFrame& frame);  // through ShellDelete
  void RenameCase(ErrorFrame& frame);
  void PropertiesCase(ErrorFrame& frame);
  // Delete's shell request (fileops/delete_file.cpp): the operation code, FO_DELETE (3) once a
  // Delete has run, and the flag word of the last request.
  int32_t lOperation = 0;
  int32_t lFlags = 0;
  // Sends one shell request for every path of sFileArray (its elements 1 to n are the vector's
  // 0 to n-1), in order; sDestination is the request's pTo. Neither is changed.
  void ShellDelete(std::vector<std::string>& sFileArray, std::string& sDestination);
  // The flag word of a shell request: FOF_ALLOWUNDO (0x40), never anything else.
  int32_t BuildFlags();
  // The path resolution Compress and Expand share (fileops/path_resolution.cpp).
  // No current entry in the file list: false, and the working fields keep the previous run's texts.
  // Otherwise the seven working fields are emptied.
  bool SelectionCheck(ErrorFrame& frame);
  // Fills txtDOSPath, lstToCompress, lstLongName, lstDOSName and txtPATH from the selected files;
  // false when none is selected.
  bool CollectSources(ErrorFrame& frame);
  // After a Save In dialog: false when it was cancelled (gSaveDirectory empty). Otherwise
  // txtLongPathName takes gSaveDirectory, which is emptied, and txtShortPathName and D take the
  // folder's short form with one trailing separator.
  bool ResolveDestination(ErrorFrame& frame, std::string& D);

  // ---- tray commands (tray/) ----
  void mnuHide_Click();
  void mnuShow_Click();
  void mnuAdd_Click();
  void mnuRemove_Click();
  void mPopUp_Click(int16_t& Index);
  // The tray icon and the window hook (tray/tray_icon.cpp). ShellTrayAdd always returns 0.
  int32_t ShellTrayAdd();
  void ShellTrayRemove();
  void SubClass(int32_t hWnd);
  void UnSubClass();
  // Every message of the main window while the hook is installed; acts on the tray callback only.
  void ProcMsg(int32_t hWnd, int32_t uMsg, int32_t wParam, int32_t lParam);
  // The desktop's tray came or went: Hide is offered only while the icon can bring the window back.
  void TrayAvailabilityChanged(bool available);

  // ---- help commands (help/) ----
  void mcontents_Click();
  void msearch_Click();
  void mwhatsthis_Click();
  void cmdWhatsThis_Click();

  // ---- the About window (shell/about.cpp) ----
  void mabout_Click();

  // ---- layout and splitter (shell/layout.cpp) ----
  // Places the folder list, the grip and the file list around the split position X (twips); every
  // failing step is skipped.
  void SizeControls(float& X);
  void Form_Resize();
  void Form_Paint();
  void imgSplitter_MouseDown(int16_t Button, int16_t Shift, float X, float Y);
  void imgSplitter_MouseMove(int16_t Button, int16_t Shift, float X, float Y);
  void imgSplitter_MouseUp(int16_t Button, int16_t Shift, float X, float Y);
  bool SplitterDragging = false;

  // ---- step slots of start-up and shut-down, filled by the tray and help subsystems ----
  void StartupTrayStep();
  void FirstRunStep();
  void ShutdownTrayStep();

 private:
  void WireEvents();
  // Drive1_Change and Dir1_Change run their steps under their own failure handling.
  BrowseFallback browseFallback_{Drive1};
  bool splitterMoved_ = false;  // the bar moved since the press on the grip
};

}  // namespace kestrel

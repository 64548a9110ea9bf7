// Compress: the launcher and compressor checks, the Compress To dialog, then the script
// _tempcom.bat written where the program writes its own files and started through kestrel.pif,
// which is not waited for. Names the script cannot carry are refused before anything is written,
// and so is a name ending in "_" compressed into its own folder. A script that could not be written
// whole is not started, and the status line then does not report completion.
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "errors/ErrorFrame.h"
#include "fileops/compress_messages.h"
#include "fileops/compress_script.h"
#include "fileops/frmSaveDirectory.h"
#include "fileops/save_in_hand_back.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "platform/run_time_error.h"
#include "platform/services.h"
#include "platform/shell.h"
#include "platform/short_paths.h"
#include "platform/text.h"
#include "platform/window_toolkit.h"
#include "shell/frmMain.h"

namespace kestrel {

using namespace platform;

namespace {

constexpr int kErrorStyle = 16;        // MB_ICONERROR with OK
constexpr int kExclamationStyle = 48;  // MB_ICONEXCLAMATION with OK

// The name in folder, as it is spelled there, of a file that is wanted (lower case) in any letter
// case; hidden files do not count. Empty when there is none or the folder cannot be read.
std::string FindIgnoringCase(const std::string& folder, const std::string& wanted) {
  try {
    for (const std::string& name : Svc().files->FileNames(folder))
      if (LowerAscii(name) == wanted) return name;
  } catch (const RunTimeError&) {
    // A folder that cannot be read (a PATH entry that does not exist) holds no such file.
  }
  return {};
}

// The folders of PATH, in order.
std::vector<std::string> PathFolders() {
  std::vector<std::string> folders;
  const char* path = std::getenv("PATH");
  if (!path) return folders;
  const std::string list = path;
  size_t start = 0;
  while (start <= list.size()) {
    size_t end = list.find(':', start);
    if (end == std::string::npos) end = list.size();
    if (end > start) folders.push_back(list.substr(start, end - start));
    start = end + 1;
  }
  return folders;
}

std::vector<std::string> Items(const ListBox& list) {
  std::vector<std::string> items;
  for (int16_t i = 0; i < list.ListCount(); ++i) items.push_back(list.List(i));
  return items;
}

}  // namespace

void frmMain::CompressCase(ErrorFrame& frame) {
  if (!SelectionCheck(frame)) return;

  // Launcher check: kestrel.pif beside the program, in any letter case.
  std::string launcher;
  frame.step([&] { launcher = FindIgnoringCase(Svc().files->ProgramFolder(), kLauncherName); });
  if (frame.test([&] { return LowerAscii(launcher) != kLauncherName; })) {
    frame.step([&] { Svc().toolkit->MsgBox(LauncherMissingMessage(), kErrorStyle, "Kestrel"); });
    return;
  }

  // Compressor check: compress.exe beside the program, or else in a folder of PATH.
  std::string compressor;
  frame.step([&] {
    compressor = FindIgnoringCase(Svc().files->ProgramFolder(), kCompressorName);
    for (const std::string& folder : PathFolders()) {
      if (!compressor.empty()) break;
      compressor = FindIgnoringCase(folder, kCompressorName);
    }
  });
  if (frame.test([&] { return LowerAscii(compressor) != kCompressorName; })) {
    frame.step([&] { Svc().toolkit->MsgBox(CompressorMissingMessage(), kErrorStyle, "Kestrel"); });
    return;
  }

  if (!CollectSources(frame)) return;
  for (int16_t j = 0; j < lstToCompress.ListCount(); ++j) {
    if (frame.test([&] { return !FitsRenameLine(lstLongName.List(j)) || lstDOSName.List(j).empty(); })) {
      frame.step([&] { Svc().toolkit->MsgBox(NameNotScriptableMessage(lstLongName.List(j)), kExclamationStyle, "Kestrel"); });
      return;
    }
  }

  frame.step([&] { gSaveDirectory.clear(); });
  std::optional<frmSaveDirectory> dialog;
  frame.step([&] {
    if (!dialog) dialog.emplace(*this);
    dialog->SetCaption("Compress To");
  });
  frame.step([&] {
    if (dialog) dialog->Show(1);
  });
  std::string D;
  if (!ResolveDestination(frame, D)) return;
  if (frame.test([&] { return Svc().shortPaths->ShortPathName(txtLongPathName.Text()).empty(); })) {
    frame.step([&] { Svc().toolkit->MsgBox(FolderNotScriptableMessage(txtLongPathName.Text()), kExclamationStyle, "Kestrel"); });
    return;
  }
  for (int16_t j = 0; j < lstToCompress.ListCount(); ++j) {
    if (frame.test([&] {
          return CompressedName(lstLongName.List(j)) == lstLongName.List(j) &&
                 NormalizePath(txtPATH.Text()) == NormalizePath(txtLongPathName.Text());
        })) {
      frame.step([&] { Svc().toolkit->MsgBox(WouldReplaceItselfMessage(lstLongName.List(j)), kExclamationStyle, "Kestrel"); });
      return;
    }
  }

  frame.step([&] { Svc().toolkit->SetMousePointer(pointer::Hourglass); });
  std::string scriptFolder, scriptPath;
  std::vector<std::string> lines;
  int32_t handle = -1;
  bool written = true;  // false once a step of the writing has failed for good
  auto writeStep = [&](auto&& f) {
    bool done = false;
    frame.step([&] {
      f();
      done = true;
    });
    written = written && done;
  };
  writeStep([&] { scriptFolder = Svc().files->WritableProgramFolder(); });
  writeStep([&] { scriptPath = JoinPath(scriptFolder, kScriptName); });
  writeStep([&] { lines = CompressScriptLines(txtDOSPath.Text(), Items(lstDOSName), Items(lstLongName), D); });
  writeStep([&] { handle = Svc().files->OpenForOutput(scriptPath); });
  for (const std::string& line : lines) writeStep([&] { Svc().files->WriteLine(handle, line); });
  writeStep([&] { Svc().files->Close(handle); });
  if (written) {
    // The launch only notifies: its result is not examined.
    frame.step([&] { Svc().shell->ShellExecute(JoinPath(Svc().files->ProgramFolder(), launcher), scriptFolder); });
  }
  frame.step([&] { Svc().toolkit->SetMousePointer(pointer::Default); });
  if (written) frame.step([&] { lblStatus.SetCaption("Compression Completed"); });
  frame.step([&] { File1.Refresh(); });
}

}  // namespace kestrel

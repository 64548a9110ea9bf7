// Compress: the launcher and compressor checks, the checks on the sources and the destination that
// can be made before anything runs, the Compress To dialog, then the script _tempcom.bat written
// where the program writes its own files and started through kestrel.pif, which is not waited for.
// A check that fails shows its box and nothing is written. The script is written and started under
// the lock on its folder, so that no other copy of the program writes over it before the interpreter
// has read it. A script that could not be written whole, or whose launcher could not be started, is
// removed again and the status line does not report completion.
#include <cstdlib>
#include <memory>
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

constexpr int kMissingStyle = mb::OkOnly | mb::IconError;        // 16: a component is missing
constexpr int kRefusedStyle = mb::OkOnly | mb::IconExclamation;  // 48: this file or folder cannot be done
constexpr int64_t kLargestSource = (int64_t{1} << 32) - 1;       // the format stores the length in 32 bits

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

std::vector<std::string> Items(const ListBox& list) {
  std::vector<std::string> items;
  for (int16_t i = 0; i < list.ListCount(); ++i) items.push_back(list.List(i));
  return items;
}

// The description of the failure f throws, or nothing when it runs through.
template <class F>
std::optional<std::string> FailureOf(F&& f) {
  try {
    f();
    return std::nullopt;
  } catch (const RunTimeError& e) {
    return e.Description();
  }
}

// One check of Compress: when refused() holds (a failing test counts as refused), the box
// message() is shown and the call is to end. True when refused.
template <class Test, class Message>
bool Refuses(ErrorFrame& frame, Test&& refused, Message&& message, int style) {
  if (!frame.test(refused)) return false;
  frame.step([&] { Svc().toolkit->MsgBox(message(), style, "Kestrel"); });
  return true;
}

// Launcher check: kestrel.pif beside the program, in any letter case; launcher gets its spelling.
bool LauncherMissing(ErrorFrame& frame, std::string& launcher) {
  frame.step([&] { launcher = FindIgnoringCase(Svc().files->ProgramFolder(), kLauncherName); });
  return Refuses(
      frame, [&] { return LowerAscii(launcher) != kLauncherName; }, [] { return LauncherMissingMessage(); },
      kMissingStyle);
}

// Compressor check: compress.exe beside the program, or else in a folder of PATH (the interpreter
// looks in the same places, in the same order).
bool CompressorMissing(ErrorFrame& frame) {
  std::string compressor;
  frame.step([&] {
    compressor = FindIgnoringCase(Svc().files->ProgramFolder(), kCompressorName);
    for (const std::string& folder : SearchPathFolders(std::getenv("PATH"))) {
      if (!compressor.empty()) break;
      compressor = FindIgnoringCase(folder, kCompressorName);
    }
  });
  return Refuses(
      frame, [&] { return LowerAscii(compressor) != kCompressorName; },
      [] { return CompressorMissingMessage(Svc().files->ProgramFolder()); }, kMissingStyle);
}

// The sources' checks: a name the script can carry, a file that can be read, a length the format
// can store.
bool SourceRefused(ErrorFrame& frame, const std::string& path, const std::string& longName,
                   const std::string& dosName) {
  if (Refuses(
          frame, [&] { return !FitsRenameLine(longName) || dosName.empty(); },
          [&] { return NameNotScriptableMessage(longName); }, kRefusedStyle))
    return true;
  std::optional<std::string> unreadable;
  frame.step([&] { unreadable = FailureOf([&] { Svc().files->CheckReadable(path); }); });
  if (Refuses(
          frame, [&] { return unreadable.has_value(); }, [&] { return SourceUnreadableMessage(longName, *unreadable); },
          kRefusedStyle))
    return true;
  return Refuses(
      frame, [&] { return Svc().files->FileLength(path) > kLargestSource; },
      [&] { return SourceTooLargeMessage(longName); }, kRefusedStyle);
}

// The destination's checks: a path the script can carry, no file compressed over itself, a folder
// in which the compressor can make its files.
bool DestinationRefused(ErrorFrame& frame, const frmMain& form) {
  const std::string folder = form.txtLongPathName.Text();
  if (Refuses(
          frame, [&] { return Svc().shortPaths->ShortPathName(folder).empty(); },
          [&] { return FolderNotScriptableMessage(folder); }, kRefusedStyle))
    return true;
  for (int16_t j = 0; j < form.lstToCompress.ListCount(); ++j) {
    const std::string name = form.lstLongName.List(j);
    if (Refuses(
            frame,
            [&] { return CompressedName(name) == name && NormalizePath(form.txtPATH.Text()) == NormalizePath(folder); },
            [&] { return WouldReplaceItselfMessage(name); }, kRefusedStyle))
      return true;
  }
  std::optional<std::string> unwritable;
  frame.step([&] { unwritable = FailureOf([&] { Svc().files->CheckWritableFolder(folder); }); });
  return Refuses(
      frame, [&] { return unwritable.has_value(); }, [&] { return FolderNotWritableMessage(folder, *unwritable); },
      kRefusedStyle);
}

// Writes the script and starts the launcher, under the lock on the script's folder; true when it was started.
// Each step goes through the frame; when one has failed for good nothing is started, and a script
// that was begun, or whose launcher could not start, is removed again.
bool WriteAndLaunchScript(ErrorFrame& frame, const frmMain& form, const std::string& launcher, const std::string& D) {
  Files& files = *Svc().files;
  std::string scriptFolder, scriptPath;
  std::vector<std::string> lines;
  std::unique_ptr<FileLock> lock;
  int32_t handle = -1;
  bool written = true;
  auto writeStep = [&](auto&& f) { written = frame.step(f) && written; };
  writeStep([&] { scriptFolder = files.WritableProgramFolder(); });
  writeStep([&] { scriptPath = JoinPath(scriptFolder, kScriptName); });
  writeStep(
      [&] { lines = CompressScriptLines(form.txtDOSPath.Text(), Items(form.lstDOSName), Items(form.lstLongName), D); });
  writeStep([&] { lock = files.LockFolder(scriptFolder); });
  const bool opened = written && frame.step([&] { handle = files.OpenForOutput(scriptPath); });
  written = written && opened;
  for (const std::string& line : lines) writeStep([&] { files.WriteLine(handle, line); });
  writeStep([&] { files.Close(handle); });

  bool launched = false;
  if (written)
    frame.step([&] { launched = Svc().shell->ShellExecute(JoinPath(files.ProgramFolder(), launcher), scriptFolder); });
  if (opened && !launched) frame.step([&] { files.RemoveFile(scriptPath); });
  lock.reset();
  if (written && !launched)
    frame.step([&] { Svc().toolkit->MsgBox(LauncherMissingMessage(), kMissingStyle, "Kestrel"); });
  return launched;
}
}  // namespace

void frmMain::CompressCase(ErrorFrame& frame) {
  if (!SelectionCheck(frame)) return;
  std::string launcher;
  if (LauncherMissing(frame, launcher)) return;
  if (CompressorMissing(frame)) return;

  if (!CollectSources(frame)) return;
  for (int16_t j = 0; j < lstToCompress.ListCount(); ++j)
    if (SourceRefused(frame, lstToCompress.List(j), lstLongName.List(j), lstDOSName.List(j))) return;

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
  if (DestinationRefused(frame, *this)) return;

  frame.step([&] { Svc().toolkit->SetMousePointer(pointer::Hourglass); });
  const bool launched = WriteAndLaunchScript(frame, *this, launcher, D);
  frame.step([&] { Svc().toolkit->SetMousePointer(pointer::Default); });
  if (launched) frame.step([&] { lblStatus.SetCaption("Compression Completed"); });
  frame.step([&] { File1.Refresh(); });
}

}  // namespace kestrel

/*
 * Keeps the entries and the selection of the drive, folder and file lists in step with the
 * services that read the disk. The folder and file lists open on the first start folder that
 * loads, then hold a watch that rereads the folder when it changes. A reading that throws does so
 * before any entry or path is replaced, so the list stays on its old folder. Setters throw to
 * their caller, while the user's choices run under Guarded.
 */
#include "platform/browse_lists.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "platform/files.h"
#include "platform/folder_watcher.h"
#include "platform/paths.h"
#include "platform/run_time_error.h"
#include "platform/services.h"

namespace kestrel::platform {
namespace {

// Uses the error_code form, so a working folder that was deleted gives the empty text, not an
// exception.
std::string ProcessFolder() {
  std::error_code ec;
  auto cwd = std::filesystem::current_path(ec);
  return ec ? std::string() : NormalizePath(cwd.string());
}

// Tries the process's folder, then the home folder, then the root, with the given loader.
template <class LoadFn>
void OpenOnStartFolder(LoadFn load) {
  // A RunTimeError only moves on to the next folder. When all three fail, the constructor still
  // succeeds and the list has loaded nothing.
  for (const std::string& folder : {ProcessFolder(), Svc().drives->HomeFolder(), std::string("/")}) {
    if (folder.empty()) continue;
    try {
      load(folder);
      return;
    } catch (const RunTimeError&) {
    }
  }
}

// A watch of folder that runs changed, or none when no folder watcher is installed.
std::unique_ptr<FolderWatch> WatchOf(const std::string& folder, std::function<void()> changed) {
  // A null watch is allowed: the list then changes only when Refresh or a setter is called.
  FolderWatcher* watcher = Svc().folderWatcher;
  return watcher && !folder.empty() ? watcher->Watch(folder, std::move(changed)) : nullptr;
}

}  // namespace

// ---- DriveListBox ----

DriveListBox::DriveListBox(Form& form, std::string name, Control* container, float left, float top, float width,
                           float height)
    : Control(form, std::move(name), container, left, top, width, height) {
  drives_ = Svc().drives->List();
  // The list is never left empty, so listIndex_ has an entry to name from the start; Refresh keeps
  // the same rule.
  if (drives_.empty()) drives_.push_back(DriveInfo{"/", "/"});
  std::string folder = ProcessFolder();
  int16_t i = IndexOf(Svc().drives->DriveOf(folder.empty() ? "/" : folder));
  listIndex_ = i < 0 ? 0 : i;
}

int16_t DriveListBox::IndexOf(const std::string& root) const {
  for (size_t i = 0; i < drives_.size(); ++i)
    if (drives_[i].root == root) return static_cast<int16_t>(i);
  return -1;
}

// Takes any absolute path on the drive, not just its root. A relative or empty one normalizes to
// the empty text and is refused.
void DriveListBox::SetDrive(const std::string& rootOrPath) {
  std::string path = NormalizePath(rootOrPath);
  if (path.empty()) throw RunTimeError(err::DeviceUnavailable);
  std::string root = Svc().drives->DriveOf(path);
  int16_t i = IndexOf(root);
  if (i < 0) {
    // The drive may have appeared since the list was read, so it is read again once before giving
    // up.
    Refresh();
    i = IndexOf(root);
  }
  if (i < 0) throw RunTimeError(err::DeviceUnavailable);
  // Compared only after the possible Refresh, which can move listIndex_. Choosing the current
  // drive again raises no Change.
  if (i == listIndex_) return;
  listIndex_ = i;
  Notify(Aspect::Selection);
  Change();
}

const std::string& DriveListBox::List(int16_t i) const {
  if (i < 0 || i >= ListCount()) throw RunTimeError(err::InvalidPropertyArrayIndex);
  return drives_[static_cast<size_t>(i)].label;
}

const std::string& DriveListBox::RootAt(int16_t i) const {
  if (i < 0 || i >= ListCount()) throw RunTimeError(err::InvalidPropertyArrayIndex);
  return drives_[static_cast<size_t>(i)].root;
}

// Unlike the other lists, -1 is refused, since some drive is always current.
void DriveListBox::SetListIndex(int16_t i) {
  if (i < 0 || i >= ListCount()) throw RunTimeError(err::InvalidPropertyValue);
  SetDrive(drives_[static_cast<size_t>(i)].root);
}

void DriveListBox::Refresh() {
  // The selection is followed by root, not by position: with "/", "/media/a", "/media/b" and index
  // 2, losing "/media/a" makes the index 1. A current drive that is gone falls back to entry 0.
  std::string current = drives_.at(static_cast<size_t>(listIndex_)).root;
  std::vector<DriveInfo> fresh = Svc().drives->List();
  if (fresh.empty()) fresh.push_back(DriveInfo{"/", "/"});
  drives_ = std::move(fresh);
  int16_t i = IndexOf(current);
  listIndex_ = i < 0 ? 0 : i;
  Notify(Aspect::Entries);
}

void DriveListBox::UserSelect(int16_t i) {
  Guarded([&] { SetListIndex(i); });
  Notify(Aspect::Selection);  // the view shows the drive the list ended on
}

// ---- DirListBox ----

DirListBox::DirListBox(Form& form, std::string name, Control* container, float left, float top, float width,
                       float height)
    : Control(form, std::move(name), container, left, top, width, height) {
  OpenOnStartFolder([this](const std::string& folder) { Load(folder); });
}

DirListBox::~DirListBox() = default;

void DirListBox::Load(const std::string& path) {
  // Read first because it can throw; the members are replaced only once the entries are in hand.
  std::vector<std::string> subs = Svc().files->SubFolders(path);
  chain_ = FolderChain(Svc().drives->DriveOf(path), path);
  subFolders_ = std::move(subs);
  // Rereading the same folder keeps its watch, and a missing watch is tried again at each load.
  // The test needs the old path_, so path_ is set after it.
  if (path != path_ || !watch_) watch_ = WatchOf(path, [this] { FolderChanged(); });
  path_ = path;
}

// Runs from the watch, so errors are caught here and not passed to the watcher.
void DirListBox::FolderChanged() {
  try {
    Refresh();
    return;
  } catch (const std::exception&) {
  }
  // The folder went, or can no longer be read: up to the nearest folder that can be.
  for (size_t n = chain_.size(); n > 1; --n) {
    try {
      // Starts at the parent, as chain_ ends with the folder itself: for "/", "/home", "/home/a"
      // it tries "/home", then "/". A failed load leaves chain_ unchanged, so the loop can go on.
      SetPath(chain_[n - 2]);
      return;
    } catch (const std::exception&) {
    }
  }
}

void DirListBox::SetPath(const std::string& path) {
  // Relative paths start from the open folder: "../b" in "/home/a" gives "/home/b". An empty path
  // gives the open folder itself, and so changes nothing.
  std::string target = NormalizePath(path.empty() || path.front() != '/' ? JoinPath(path_, path) : path);
  if (target.empty()) throw RunTimeError(err::PathNotFound);
  if (target == path_) return;
  try {
    Load(target);
  } catch (...) {
    // The list stays on its folder, and shows so: the highlight leaves the folder that failed.
    if (listIndex_ != -1) {
      listIndex_ = -1;
      Notify(Aspect::Selection);
    }
    throw;
  }
  // The old index counted the entries of the folder just left. -1 now stands for the newly opened
  // folder, as in List.
  listIndex_ = -1;
  Notify(Aspect::Entries);
  Change();
}

// Opens the folder the drive service holds as current for that drive, which need not be its root.
void DirListBox::SetPath(const DriveSpec& drive) { SetPath(Svc().drives->CurrentFolder(drive.root)); }

std::string DirListBox::List(int16_t i) const {
  if (i < -ChainLength() || i >= ListCount()) throw RunTimeError(err::InvalidPropertyArrayIndex);
  // Negative indexes count back from the open folder: with the chain "/", "/home", "/home/a", -1
  // is "/home/a" and -3 is "/". From 0 on come the subfolders.
  if (i < 0) return chain_[static_cast<size_t>(ChainLength() + i)];
  return JoinPath(path_, subFolders_[static_cast<size_t>(i)]);
}

std::string DirListBox::EntryText(int16_t i) const {
  // The top of the chain shows its full path, "/media/usb" for example, and the entries below it
  // only their last element.
  if (i == -ChainLength()) return List(i);
  return LastElement(List(i));
}

void DirListBox::SetListIndex(int16_t i) {
  if (i < -ChainLength() || i >= ListCount()) throw RunTimeError(err::InvalidPropertyValue);
  listIndex_ = i;
  Notify(Aspect::Selection);
}

void DirListBox::Refresh() {
  // The name is saved before Load replaces subFolders_, so the highlight follows its folder to a
  // new position. A negative index points into the chain and is left alone.
  const std::string highlighted = listIndex_ >= 0 ? subFolders_[static_cast<size_t>(listIndex_)] : std::string();
  Load(path_);
  if (!highlighted.empty()) {
    auto it = std::find(subFolders_.begin(), subFolders_.end(), highlighted);
    listIndex_ = it == subFolders_.end() ? -1 : static_cast<int16_t>(it - subFolders_.begin());
  }
  Notify(Aspect::Entries);
}

// Only highlights the entry; opening it takes a double click.
void DirListBox::UserSelect(int16_t i) {
  Guarded([&] {
    SetListIndex(i);
    Click();
  });
}

void DirListBox::UserDblClick() {
  Guarded([&] {
    DblClick();
    // listIndex_ is read after the handler, which may have moved the highlight. A handler that
    // throws keeps the folder from opening.
    SetPath(List(listIndex_));
  });
}

// ---- FileListBox ----

FileListBox::FileListBox(Form& form, std::string name, Control* container, float left, float top, float width,
                         float height)
    : Control(form, std::move(name), container, left, top, width, height) {
  OpenOnStartFolder([this](const std::string& folder) { Read(folder); });
}

FileListBox::~FileListBox() = default;

void FileListBox::Read(const std::string& folder) {
  // Comes first because it can throw: the old names, watch and path then stay together.
  names_ = Svc().files->FileNames(folder);
  if (folder != path_ || !watch_) {
    watch_ = WatchOf(folder, [this] {
      // A folder that can no longer be read is left to the folder list, which moves away from it.
      try {
        Refresh();
      } catch (const std::exception&) {
      }
    });
  }
  path_ = folder;
}

void FileListBox::SetPath(const std::string& path) {
  std::string target = NormalizePath(path.empty() || path.front() != '/' ? JoinPath(path_, path) : path);
  if (target.empty()) throw RunTimeError(err::PathNotFound);
  if (target == path_) return;
  Read(target);
  // The index belonged to the old folder's names, so it is cleared before the view is told to
  // redraw.
  listIndex_ = -1;
  Notify(Aspect::Entries);
}

void FileListBox::Refresh() {
  std::vector<std::string> fresh = Svc().files->FileNames(path_);
  // Taken while names_ still holds the old entries that listIndex_ counts; a file that is gone
  // leaves nothing selected.
  std::string selected = listIndex_ >= 0 ? names_[static_cast<size_t>(listIndex_)] : std::string();
  names_ = std::move(fresh);
  listIndex_ = -1;
  if (!selected.empty()) {
    auto it = std::find(names_.begin(), names_.end(), selected);
    if (it != names_.end()) listIndex_ = static_cast<int32_t>(it - names_.begin());
  }
  Notify(Aspect::Entries);
}

const std::string& FileListBox::List(int32_t i) const {
  if (i < 0 || i >= ListCount()) throw RunTimeError(err::InvalidPropertyArrayIndex);
  return names_[static_cast<size_t>(i)];
}

void FileListBox::SetListIndex(int32_t i) {
  // -1 is valid here and means no file is selected.
  if (i < -1 || i >= ListCount()) throw RunTimeError(err::InvalidPropertyValue);
  listIndex_ = i;
  Notify(Aspect::Selection);
}

void FileListBox::UserSelect(int32_t i) {
  Guarded([&] {
    SetListIndex(i);
    Click();
  });
}

}  // namespace kestrel::platform

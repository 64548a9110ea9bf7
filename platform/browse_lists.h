#pragma once
// The three browsing lists: drives, the folders of one drive, the files of one folder.
// Each reads the disk through the installed Files and Drives services; a read that fails throws
// RunTimeError and leaves the list as it was.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/control.h"
#include "platform/drives.h"

namespace kestrel::platform {

class FolderWatch;

// A drive as the drive list names it. A folder list told to go to a DriveSpec moves to that
// drive's current folder, where a plain path names the folder itself.
struct DriveSpec {
  std::string root;
  bool operator==(const DriveSpec&) const = default;
};

class DriveListBox : public Control {
 public:
  // Opens on the drive that holds the process's current folder.
  DriveListBox(Form& form, std::string name, Control* container, float left, float top, float width, float height);
  ControlKind Kind() const override { return ControlKind::DriveListBox; }

  DriveSpec Drive() const { return DriveSpec{drives_.at(static_cast<size_t>(listIndex_)).root}; }
  // Chooses the drive that holds the given drive root or path; raises Change when the drive changes.
  void SetDrive(const std::string& rootOrPath);
  void SetDrive(const DriveSpec& drive) { SetDrive(drive.root); }

  int16_t ListCount() const { return static_cast<int16_t>(drives_.size()); }
  const std::string& List(int16_t i) const;    // the drive's label; 381 outside the list
  const std::string& RootAt(int16_t i) const;  // the drive's root; 381 outside the list
  int16_t ListIndex() const { return listIndex_; }
  void SetListIndex(int16_t i);  // chooses drive i; 380 outside the list
  void Refresh();                // reads the drives again, keeping the current one

  Event<> Change;

  // The user picked entry i in the drop-down.
  void UserSelect(int16_t i);

 private:
  int16_t IndexOf(const std::string& root) const;
  std::vector<DriveInfo> drives_;
  int16_t listIndex_ = 0;
};

// The chain of folders from the drive's root down to the current folder, then its subfolders.
// Indexes follow the classic folder list: the current folder is -1, its parent -2, and so on up to
// the root at -ChainLength(); the subfolders are 0 .. ListCount() - 1. List(i) is a full path.
// With a folder watcher installed the list follows the disk: subfolders made, removed or renamed by
// anyone show at once (the highlighted one stays highlighted while it is there), and when the
// current folder itself goes the list moves up to the nearest folder that can be read (raising
// Change).
class DirListBox : public Control {
 public:
  // Opens on the process's current folder (the home folder, then "/", when that cannot be read).
  DirListBox(Form& form, std::string name, Control* container, float left, float top, float width, float height);
  ~DirListBox() override;
  ControlKind Kind() const override { return ControlKind::DirListBox; }

  const std::string& Path() const { return path_; }
  // Opens the folder (a relative path is taken from the current one); raises Change when it differs
  // from the current folder. The highlight goes to the current folder (-1), also when the folder
  // cannot be opened: the list then stays on its folder, which the highlight shows again.
  void SetPath(const std::string& path);
  // Opens the drive's current folder.
  void SetPath(const DriveSpec& drive);

  int16_t ListCount() const { return static_cast<int16_t>(subFolders_.size()); }
  int16_t ChainLength() const { return static_cast<int16_t>(chain_.size()); }
  std::string List(int16_t i) const;  // 381 outside -ChainLength() .. ListCount() - 1
  // The name shown for entry i: the folder's own name; the drive's root shows its path.
  std::string EntryText(int16_t i) const;
  int16_t ListIndex() const { return listIndex_; }
  void SetListIndex(int16_t i);  // 380 outside the entries
  // Reads the subfolders again; a highlighted subfolder stays highlighted while it is still there,
  // otherwise the highlight goes to the current folder.
  void Refresh();

  Event<> Change;

  // The user highlighted entry i (a click or an arrow key); raises Click.
  void UserSelect(int16_t i);
  // A double click opens the highlighted folder.
  void UserDblClick() override;

 private:
  void Load(const std::string& path);
  void FolderChanged();
  std::string path_;
  std::vector<std::string> chain_;
  std::vector<std::string> subFolders_;  // names
  int16_t listIndex_ = -1;
  std::unique_ptr<FolderWatch> watch_;  // of path_
};

// The files of one folder, one selected at a time. With a folder watcher installed the list follows
// the disk: files made, removed or renamed by anyone show at once, as by Refresh.
class FileListBox : public Control {
 public:
  // Opens on the process's current folder (the home folder, then "/", when that cannot be read).
  FileListBox(Form& form, std::string name, Control* container, float left, float top, float width, float height);
  ~FileListBox() override;
  ControlKind Kind() const override { return ControlKind::FileListBox; }

  const std::string& Path() const { return path_; }
  // Lists the folder; nothing happens when it is the current one. The selection is cleared.
  void SetPath(const std::string& path);
  // Reads the folder again; the selected file stays selected while it is still there.
  void Refresh();

  int32_t ListCount() const { return static_cast<int32_t>(names_.size()); }
  const std::string& List(int32_t i) const;  // 381 outside the list
  int32_t ListIndex() const { return listIndex_; }
  void SetListIndex(int32_t i);  // -1 for none; 380 outside the list
  bool Selected(int32_t i) const { return i >= 0 && i == listIndex_; }

  // The user selected entry i, or none with -1 (a click on a file or beside the files, an arrow
  // key): the selection moves, then Click runs.
  void UserSelect(int32_t i);

 private:
  void Read(const std::string& folder);  // lists the folder and watches it
  std::string path_;
  std::vector<std::string> names_;
  int32_t listIndex_ = -1;
  std::unique_ptr<FolderWatch> watch_;  // of path_
};

}  // namespace kestrel::platform

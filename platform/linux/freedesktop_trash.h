#pragma once
// The desktop's trash, as the freedesktop.org Trash standard lays it out, so that the desktop's
// own trash tools can list and restore what the program put there. Each trashed file gets a
// "<name>.trashinfo" in the trash's info/ folder, made first under a free name, and is then renamed
// into files/ under the same name, as the standard asks of the information file: "This file MUST have
// exactly the same name as the file or directory in $trash/files, plus the extension ".trashinfo"."
// Nothing is ever copied: a file that cannot be renamed into a trash on its own file system stays
// where it was.
#include <ctime>
#include <string>

namespace kestrel::platform {

// A path as a "Path=" value: every byte other than a letter, a digit, "-", ".", "_", "~" and "/"
// becomes "%" and two upper-case hex digits ("%" itself too).
std::string TrashInfoEncodePath(const std::string& path);
// A local time as a "DeletionDate=" value: YYYY-MM-DDThh:mm:ss.
std::string TrashInfoDate(std::time_t time);
// The whole text of a .trashinfo for a path ("Path=" encoded) deleted at the given time.
std::string TrashInfoText(const std::string& path, std::time_t deletedAt);

// The home trash: $XDG_DATA_HOME/Trash, or $HOME/.local/share/Trash when $XDG_DATA_HOME is unset or
// not absolute (xdg_folders.h); the empty text without a usable home (then only a mount's own trash
// can take a file).
std::string HomeTrashFolder();

struct TrashOutcome {
  bool moved = false;
  std::string reason;       // why the file stays where it was, when it was not moved
  std::string trashFolder;  // the trash it went to (the folder holding files/ and info/)
  std::string name;         // its name in files/; its .trashinfo is info/<name>.trashinfo
};

// Moves path (the entry itself: a link is moved, not its target) to the trash of its file system:
// the home trash when it shares the home trash's file system (the trash folders are made, mode 0700,
// with their parents, when missing); otherwise its mount's "$topdir/.Trash/$uid" when "$topdir/.Trash"
// is a real folder with the sticky bit, else "$topdir/.Trash-$uid", made when missing. There "Path="
// is relative to $topdir. A file whose folder cannot be changed (no write access, a read-only file
// system) stays, with that as the reason. mountInfoPath is the mount table read to find $topdir.
TrashOutcome MoveToTrash(const std::string& path, const std::string& mountInfoPath = "/proc/self/mountinfo");

}  // namespace kestrel::platform

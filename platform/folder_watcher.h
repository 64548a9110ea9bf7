#pragma once
// Tells the program when the entries of a folder change on disk, whoever changes them, so that the
// lists showing the folder can follow. Optional: without a watcher installed the lists change only
// when the program reads them again.
#include <functional>
#include <memory>
#include <string>

namespace kestrel::platform {

// One folder being watched; destroying it stops the watch, and its callback never runs afterwards.
class FolderWatch {
 public:
  virtual ~FolderWatch() = default;
};

class FolderWatcher {
 public:
  virtual ~FolderWatcher() = default;
  // Watches folder: changed runs on the user-interface thread, from its event loop, within a second
  // of an entry of the folder being created, removed or renamed, or of the folder itself going. A
  // burst of changes runs it once. A folder that cannot be watched gives a watch that never runs it.
  virtual std::unique_ptr<FolderWatch> Watch(const std::string& folder, std::function<void()> changed) = 0;
};

}  // namespace kestrel::platform

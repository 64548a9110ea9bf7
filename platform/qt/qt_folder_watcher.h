#pragma once
// The folder watcher on Qt's file system watcher (inotify on Linux). Changes are gathered for a
// short while after the first one, so a burst (a compressor writing, renaming, deleting) runs the
// callback once and a single change still shows well within a second.
#include "platform/folder_watcher.h"

namespace kestrel::platform {

class QtFolderWatcher : public FolderWatcher {
 public:
  static constexpr int kGatherMs = 150;  // how long changes are gathered before the callback runs
  std::unique_ptr<FolderWatch> Watch(const std::string& folder, std::function<void()> changed) override;
};

}  // namespace kestrel::platform

#pragma once
// The services the program runs on, installed once by main() (or by a test) before any form is made.
#include <string>

#include "platform/version.h"

namespace kestrel::platform {

class Toolkit;
class SettingsStore;
class Files;
class Drives;
class Instance;
class TrayArea;
class FileOperation;
class Shell;
class ShortPaths;
class Links;
class Help;
class FolderWatcher;

// What the program knows of itself.
struct AppInfo {
  std::string Title = "Kestrel";  // application title; the duplicate-instance hand-over changes it
  int Major = kVersionMajor;
  int Minor = kVersionMinor;
  int Revision = 0;
  std::string HelpFile;  // the help file's path, empty for no help; set by main()
  // The file or folder named on the command line, absolute, a folder's ending in "/"; empty for
  // none. Set by main().
  std::string StartPath;
};

struct Services {
  Toolkit* toolkit = nullptr;
  SettingsStore* settings = nullptr;
  Files* files = nullptr;
  Drives* drives = nullptr;
  Instance* instance = nullptr;
  TrayArea* tray = nullptr;
  FileOperation* fileOperation = nullptr;
  Shell* shell = nullptr;
  ShortPaths* shortPaths = nullptr;
  Links* links = nullptr;
  Help* help = nullptr;
  FolderWatcher* folderWatcher = nullptr;  // optional: the browsing lists follow the disk when set
  AppInfo app;
};

// The installed services. A missing service is a programming error: callers may assume all are set,
// except the folder watcher.
Services& Svc();

}  // namespace kestrel::platform

#pragma once
// A test's whole world: the scripted user as toolkit, the real Linux files and drives services, the
// real settings store, the real shell file operation and launch, and recording stand-ins for the
// process services and the help viewer (the help file: programFolder/kestrel.qhc); HOME, the
// configuration, data, state and cache folders, the program's folder and the process's current
// folder all in one temporary folder. The data and cache folders are not made: the trash and the
// help make them.
// Make one per test, before any form.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/instance.h"
#include "platform/links.h"
#include "platform/linux/linux_drives.h"
#include "platform/linux/linux_file_operation.h"
#include "platform/linux/linux_files.h"
#include "platform/linux/linux_shell.h"
#include "platform/linux/linux_short_paths.h"
#include "platform/services.h"
#include "platform/settings.h"
#include "tests/support/recording_tray.h"
#include "tests/support/recording_help.h"
#include "tests/support/scripted_user.h"
#include "tests/support/temp_dir.h"

namespace kestrel::test {

// Records the hand-over calls of a second copy; another copy "runs" when prevInstance is set.
class RecordingInstance : public platform::Instance {
 public:
  bool prevInstance = false;
  bool activateFinds = true;
  // "PrevInstance", "AppActivate:<title>", "SendEnter", "SendOpen:<path>", "SetOpenHandler",
  // "SetOpenHandler:null"
  std::vector<std::string> calls;
  std::function<void(const std::string&)> openHandler;
  bool PrevInstance() override {
    calls.push_back("PrevInstance");
    return prevInstance;
  }
  bool AppActivate(const std::string& title) override {
    calls.push_back("AppActivate:" + title);
    return activateFinds;
  }
  void SendEnter() override { calls.push_back("SendEnter"); }
  void SendOpen(const std::string& path) override { calls.push_back("SendOpen:" + path); }
  void SetOpenHandler(std::function<void(const std::string&)> handler) override {
    calls.push_back(handler ? "SetOpenHandler" : "SetOpenHandler:null");
    openHandler = std::move(handler);
  }
};

// Records the links the program asks the desktop to open.
class RecordingLinks : public platform::Links {
 public:
  std::vector<std::string> opened;
  void OpenLink(const std::string& address) override { opened.push_back(address); }
};

class ProgramServices {
 public:
  ProgramServices();
  ~ProgramServices();

  TempDir root;
  std::string home;           // root/home, also $HOME
  std::string programFolder;  // root/program: error.log goes here
  std::string workFolder;     // root/work: the process's current folder while the test runs
  std::string trashFolder;    // root/data/Trash: the home trash ($XDG_DATA_HOME is root/data)

 private:
  std::string previousFolder_;  // made before the services below, which read the current folder
  std::vector<std::pair<std::string, std::string>> savedEnv_;

 public:
  ScriptedUser user;
  RecordingInstance instance;
  RecordingTray tray;
  RecordingLinks links;
  RecordingHelp help;
  platform::LinuxFiles files;
  platform::LinuxDrives drives;
  platform::LinuxFileOperation fileOperation;
  platform::LinuxShell shell;
  platform::LinuxShortPaths shortPaths;
  std::unique_ptr<platform::SettingsStore> settings;

  std::string ErrorLog() const;  // the content of error.log
  // The stored text of a key of the program's settings, or "<missing>".
  std::string Setting(const std::string& key);
};

}  // namespace kestrel::test

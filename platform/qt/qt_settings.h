#pragma once
// The settings store on QSettings: one INI file per application name A, per user, at
// $XDG_CONFIG_HOME/A/A.ini (~/.config/A/A.ini when XDG_CONFIG_HOME is unset or not absolute, as the
// XDG base directory rules say) — where QSettings keeps IniFormat, UserScope, organization A,
// application A. The section is the INI group, the key the key. The folder is looked up on every
// call, so a change of XDG_CONFIG_HOME takes effect at once.
//
// What was saved in this run is also kept in memory and read back from there, so that a file that
// cannot be written loses nothing for the rest of the run. Where there is no usable home (and no
// absolute XDG_CONFIG_HOME), the settings live in memory only.
#include <map>
#include <string>

#include "platform/settings.h"

namespace kestrel::platform {

class QtSettingsStore : public SettingsStore {
 public:
  std::string GetSetting(const std::string& app, const std::string& section, const std::string& key,
                         const std::string& defaultValue) override;
  // Writes the file through at once. The first failure of a run is said in one box of the store's
  // own (style 48, the application's title) that names the file and the real reason (its folder is
  // a file, the file is a folder, permission denied, no home to keep it in); the value is kept in
  // memory, and later failures in the run keep theirs without a word. Without a toolkit (a
  // process with no window) the first failure throws RunTimeError with that text instead.
  void SaveSetting(const std::string& app, const std::string& section, const std::string& key,
                   const std::string& value) override;

  // The INI file of an application; the empty text when there is no folder for it.
  static std::string FileOf(const std::string& app);

 private:
  std::map<std::string, std::string> saved_;  // app, section and key joined by NULs: the value saved
  bool failureTold_ = false;
};

// Why the settings file cannot be written: a text naming it and the reason, and the errno that
// stands for the reason (ENOTDIR, EISDIR, EACCES, ...). Looked up on the disk.
struct SettingsProblem {
  int error = 0;
  std::string text;
};
SettingsProblem SettingsFileProblem(const std::string& file);

}  // namespace kestrel::platform

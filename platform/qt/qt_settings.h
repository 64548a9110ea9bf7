#pragma once
// The settings store on QSettings: one INI file per application name A, per user, at
// $XDG_CONFIG_HOME/A/A.ini (~/.config/A/A.ini when XDG_CONFIG_HOME is unset) — where QSettings keeps
// IniFormat, UserScope, organization A, application A. The section is the INI group, the key the
// key. The folder is looked up on every call, so a change of XDG_CONFIG_HOME takes effect at once.
#include <string>

#include "platform/settings.h"

namespace kestrel::platform {

class QtSettingsStore : public SettingsStore {
 public:
  std::string GetSetting(const std::string& app, const std::string& section, const std::string& key,
                         const std::string& defaultValue) override;
  // Writes the file through at once. Throws RunTimeError(err::PermissionDenied) when it cannot be written.
  void SaveSetting(const std::string& app, const std::string& section, const std::string& key,
                   const std::string& value) override;

  // The INI file of an application.
  static std::string FileOf(const std::string& app);
};

}  // namespace kestrel::platform

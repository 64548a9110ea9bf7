/*
 * Turns the stored help-file setting into a path by joining text alone; whether the file exists is
 * not checked here.
 */
#include "help/help_file.h"

#include "platform/files.h"
#include "platform/services.h"
#include "platform/settings.h"
#include "shell/settings.h"

namespace kestrel {

std::string HelpFilePath(const std::string& setting, const std::string& programFolder) {
  if (setting.empty() || setting.front() == '/') return setting;
  // An empty folder adds no slash, which would make the name absolute; "/" gives "/kestrel.qhc"
  // without doubling it.
  if (programFolder.empty() || programFolder.back() == '/') return programFolder + setting;
  return programFolder + "/" + setting;
}

std::string HelpFileFromSettings() {
  platform::Services& s = platform::Svc();
  const std::string setting = s.settings->GetSetting(kSettingsApp, kSettingsSection, "HelpFile", kInstalledHelpFile);
  return HelpFilePath(setting, s.files->ProgramFolder());
}

}  // namespace kestrel

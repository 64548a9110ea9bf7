/*
 * Keeps per-application settings in a map in memory, backed by an INI file. A save goes to the map
 * first and then to disk; a read asks the map, then the file, and falls back to the caller's
 * default. When the disk write is refused, SettingsFileProblem inspects the path for the reason,
 * and SaveSetting reports it once per store object.
 */
#include "platform/qt/qt_settings.h"

#include <sys/stat.h>
#include <unistd.h>

#include <QSettings>
#include <QString>
#include <cerrno>
#include <cstring>

#include "platform/linux/xdg_folders.h"
#include "platform/run_time_error.h"
#include "platform/services.h"
#include "platform/window_toolkit.h"

namespace kestrel::platform {

namespace {
QString Q(const std::string& s) { return QString::fromStdString(s); }

QString KeyPath(const std::string& section, const std::string& key) { return Q(section) + '/' + Q(key); }

std::string MemoryKey(const std::string& app, const std::string& section, const std::string& key) {
  // The NULs keep the parts apart: without them section "ab" with key "c" and section "a" with key
  // "bc" would share one entry.
  return app + '\0' + section + '\0' + key;
}

std::string FolderOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  // For "/A.ini" the slash is at 0 and the cut would leave an empty text, so the root is returned.
  return slash == 0 ? "/" : path.substr(0, slash);
}
}  // namespace

std::string QtSettingsStore::FileOf(const std::string& app) {
  // QSettings caches the user-scope folder for the whole process; naming the file directly keeps
  // the store following XDG_CONFIG_HOME, with the same file QSettings would have chosen.
  const std::string config = XdgFolder("XDG_CONFIG_HOME", ".config");
  return config.empty() ? std::string() : config + '/' + app + '/' + app + ".ini";
}

SettingsProblem SettingsFileProblem(const std::string& file) {
  // The first part of the path that is there but no folder.
  for (size_t at = file.find('/', 1); at != std::string::npos; at = file.find('/', at + 1)) {
    const std::string part = file.substr(0, at);
    struct stat st {};
    // A part that cannot be looked up ends the walk, as nothing below it can be either.
    if (stat(part.c_str(), &st) != 0) break;
    if (!S_ISDIR(st.st_mode)) return {ENOTDIR, part + " is a file where a folder is needed"};
  }
  struct stat st {};
  if (stat(file.c_str(), &st) == 0) {
    if (S_ISDIR(st.st_mode)) return {EISDIR, "it is a folder"};
    if (access(file.c_str(), W_OK) != 0) return {errno, std::strerror(errno)};
  } else {
    // Missing parts are made; the deepest that exists must take new entries.
    std::string folder = FolderOf(file);
    while (folder != "/" && stat(folder.c_str(), &st) != 0) folder = FolderOf(folder);
    // Making an entry in a folder takes both write and search permission.
    if (access(folder.c_str(), W_OK | X_OK) != 0)
      return {errno, "the folder " + folder + " cannot be written: " + std::strerror(errno)};
  }
  // Reached when the checks above find no obstacle, so only a general input/output error can be
  // given.
  return {EIO, "it cannot be written"};
}

std::string QtSettingsStore::GetSetting(const std::string& app, const std::string& section, const std::string& key,
                                        const std::string& defaultValue) {
  if (auto it = saved_.find(MemoryKey(app, section, key)); it != saved_.end()) return it->second;
  const std::string file = FileOf(app);
  if (file.empty()) return defaultValue;
  QSettings s(Q(file), QSettings::IniFormat);
  const QVariant v = s.value(KeyPath(section, key));
  // Only an absent key gives the default; one stored with an empty text returns that empty text.
  if (!v.isValid()) return defaultValue;
  return v.toString().toStdString();
}

void QtSettingsStore::SaveSetting(const std::string& app, const std::string& section, const std::string& key,
                                  const std::string& value) {
  saved_[MemoryKey(app, section, key)] = value;
  const std::string file = FileOf(app);
  SettingsProblem problem;
  if (file.empty()) {
    problem = {ENOENT,
               "The settings cannot be saved: there is no home folder to keep them in (HOME names no folder, and "
               "XDG_CONFIG_HOME is not an absolute path)."};
  } else {
    QSettings s(Q(file), QSettings::IniFormat);
    s.setValue(KeyPath(section, key), Q(value));
    // QSettings holds changes back; sync writes them now, so that status() tells how this write
    // went.
    s.sync();
    if (s.status() != QSettings::AccessError) return;
    problem = SettingsFileProblem(file);
    problem.text = "The settings cannot be saved in " + file + ": " + problem.text + ".";
  }
  if (failureTold_) return;
  // Set before the box opens: its event loop can run code that saves again and would raise a
  // second box.
  failureTold_ = true;
  if (!Svc().toolkit) throw RunTimeError(ErrorFromErrno(problem.error).Number(), problem.text);
  Svc().toolkit->MsgBox(problem.text + "\nThey are kept until the program ends.", mb::IconExclamation, Svc().app.Title);
}

}  // namespace kestrel::platform

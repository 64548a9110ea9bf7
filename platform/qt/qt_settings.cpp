#include "platform/qt/qt_settings.h"

#include <QSettings>
#include <QStandardPaths>
#include <QString>

#include "platform/run_time_error.h"

namespace kestrel::platform {

namespace {
QString Q(const std::string& s) { return QString::fromStdString(s); }

// QSettings caches the user-scope folder for the whole process; naming the file directly keeps the
// store following XDG_CONFIG_HOME, with the same file QSettings would have chosen.
QSettings Open(const std::string& app) { return QSettings(Q(QtSettingsStore::FileOf(app)), QSettings::IniFormat); }

QString KeyPath(const std::string& section, const std::string& key) { return Q(section) + '/' + Q(key); }
}  // namespace

std::string QtSettingsStore::FileOf(const std::string& app) {
  const QString config = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
  return (config + '/' + Q(app) + '/' + Q(app) + ".ini").toStdString();
}

std::string QtSettingsStore::GetSetting(const std::string& app, const std::string& section, const std::string& key,
                                        const std::string& defaultValue) {
  QSettings s = Open(app);
  const QVariant v = s.value(KeyPath(section, key));
  if (!v.isValid()) return defaultValue;
  return v.toString().toStdString();
}

void QtSettingsStore::SaveSetting(const std::string& app, const std::string& section, const std::string& key,
                                  const std::string& value) {
  QSettings s = Open(app);
  s.setValue(KeyPath(section, key), Q(value));
  s.sync();
  if (s.status() == QSettings::AccessError) throw RunTimeError(err::PermissionDenied);
}

}  // namespace kestrel::platform

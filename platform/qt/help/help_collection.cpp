/*
 * Keeps a cached copy of a help collection and decides by a text stamp whether it can be reused.
 * The stamp lists path, size and modification time of the installed collection and of each topics
 * file it registers. PrepareUserCollection has DescribeInstalled build that text and compares it
 * with the one stored beside the copy; on a mismatch it clears the folder, copies the collection
 * again and stores the new text. Trouble with the help file comes back as text in the result,
 * while a missing driver or unusable cache folder is thrown.
 */
#include "platform/qt/help/help_collection.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHelpEngineCore>
#include <QSqlDatabase>
#include <filesystem>
#include <system_error>

#include "platform/linux/xdg_folders.h"
#include "platform/run_time_error.h"

namespace kestrel::platform::qthelp {

namespace {

// What identifies one version of a file: its path, size and modification time.
QString Version(const QString& path) {
  const QFileInfo info(path);
  return info.absoluteFilePath() + ' ' + QString::number(info.size()) + ' ' +
         QString::number(info.lastModified().toMSecsSinceEpoch());
}

// create_directories reports no error for a folder that already exists, so one that is there but
// read-only is caught only by the separate isWritable test.
void MakeFolder(const QString& folder) {
  std::error_code ec;
  std::filesystem::create_directories(folder.toStdString(), ec);
  if (ec) throw ErrorFromErrno(ec.value());
  if (!QFileInfo(folder).isWritable()) throw RunTimeError(err::PermissionDenied);
}

// The installed collection with every topics file it registers, or a problem. Opened read-only.
QString DescribeInstalled(const QString& installed, QString& problem) {
  QHelpEngineCore engine(installed);
  engine.setReadOnly(true);
  if (!engine.setupData()) {
    problem = QStringLiteral("The help file %1 cannot be read: it is damaged or is not a help file.").arg(installed);
    return {};
  }
  const QStringList namespaces = engine.registeredDocumentations();
  if (namespaces.isEmpty()) {
    problem = QStringLiteral("The help file %1 cannot be read: it is damaged or is not a help file.").arg(installed);
    return {};
  }
  QString description = Version(installed);
  for (const QString& ns : namespaces) {
    const QString topics = engine.documentationFileName(ns);
    if (!QFileInfo(topics).isFile()) {
      problem = QStringLiteral("The topics of the help file %1 cannot be found: %2 is missing.").arg(installed, topics);
      return {};
    }
    // One line per file: a collection with two topics files gives three lines, and replacing
    // either topics file changes the text even though the collection itself is untouched.
    description += '\n' + Version(topics);
  }
  return description;
}

// An unreadable file gives an empty string, which never equals a description, so a missing stamp
// leads to a new copy.
QString ReadText(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

}  // namespace

QString HelpCacheFolder() {
  const std::string cache = XdgFolder("XDG_CACHE_HOME", ".cache");
  if (cache.empty()) return QString::fromStdString(OwnTempFolder("kestrel-help"));  // no usable home
  return QString::fromStdString(cache) + QStringLiteral("/Kestrel/help");
}

UserCollection PrepareUserCollection(const QString& installed) {
  if (!QSqlDatabase::isDriverAvailable(QStringLiteral("QSQLITE")))
    throw RunTimeError(err::FileNotFound,
                       "The help cannot be shown: Qt's SQLite database driver (package libqt6sql6-sqlite) is missing.");
  UserCollection result;
  const QFileInfo info(installed);
  if (!info.isFile()) {
    result.problem = QStringLiteral("The help file %1 cannot be found.").arg(installed);
    return result;
  }
  const QString description = DescribeInstalled(info.absoluteFilePath(), result.problem);
  // An empty description means that DescribeInstalled has already filled in the problem.
  if (description.isEmpty()) return result;

  // One folder per installed collection, so copies of the program in different places keep apart.
  const QString key = QString::fromLatin1(
      QCryptographicHash::hash(info.absoluteFilePath().toUtf8(), QCryptographicHash::Sha1).toHex().left(16));
  // The key is the first 16 of the hash's 40 hex digits, so the folder name has a fixed length and
  // no slashes whatever the path.
  const QString folder = HelpCacheFolder() + '/' + key;
  const QString copy = folder + '/' + info.fileName();
  const QString stamp = folder + QStringLiteral("/installed");
  if (QFileInfo(copy).isFile() && ReadText(stamp) == description) {
    result.path = copy;
    return result;
  }
  // Out of date or never made: start afresh, the old search index included.
  QDir(folder).removeRecursively();
  MakeFolder(folder);
  QHelpEngineCore engine(info.absoluteFilePath());
  engine.setReadOnly(true);
  if (!engine.setupData() || !engine.copyCollectionFile(copy)) {
    result.problem = QStringLiteral("The help file %1 cannot be read: it is damaged or is not a help file.").arg(installed);
    return result;
  }
  // Written only after the copy succeeded: a run cut short before this leaves no stamp, and the
  // next one starts afresh.
  QFile f(stamp);
  if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(description.toUtf8()) < 0) {
    // A copy without its stamp still works; it is only made again next time.
  }
  result.path = copy;
  return result;
}

}  // namespace kestrel::platform::qthelp

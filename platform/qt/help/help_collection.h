#pragma once
// The help file as the viewer opens it. The installed collection (beside the program, perhaps
// read-only) is never opened for writing: the viewer works on a per-user copy under
// $XDG_CACHE_HOME/Kestrel/help, where the help engine also keeps its search index. The copy is made
// again whenever the installed collection or a topics file it registers has changed.
#include <QString>

namespace kestrel::platform::qthelp {

struct UserCollection {
  QString path;     // the copy to open; empty when the installed file cannot be used
  QString problem;  // then why, in the viewer's words
};

// The per-user cache folder of the help: $XDG_CACHE_HOME/Kestrel/help (~/.cache/Kestrel/help), or a
// folder of its own below /tmp without a usable home.
QString HelpCacheFolder();

// Prepares the per-user copy of the collection at installed. A missing or damaged help file is
// reported in the result; throws RunTimeError when the help cannot run at all (no SQLite driver,
// no cache folder).
UserCollection PrepareUserCollection(const QString& installed);

}  // namespace kestrel::platform::qthelp

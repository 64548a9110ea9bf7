/*
 * Builds the box text RenameCase shows when it refuses a typed name, before any path is built.
 */
#include "fileops/rename_messages.h"

namespace kestrel {

std::string NameWithSeparatorMessage(const std::string& name) {
  // The name goes in unchecked and as typed, so a/b begins the text as "a/b" in quotes.
  return "\"" + name +
         "\" cannot be a file name: a name cannot hold \"/\".\nRename gives the file a new name in its "
         "folder; the file keeps its name.";
}

}  // namespace kestrel

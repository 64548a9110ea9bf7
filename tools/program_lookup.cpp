/*
 * Finds a program by name without regard to letter case: ProgramSearchFolders sets the order of
 * the folders, and FindProgram stops at the first one that holds a match.
 */
#include "tools/program_lookup.h"

#include <dirent.h>
#include <sys/stat.h>

#include <memory>

#include "platform/paths.h"
#include "tools/tool_names.h"

namespace kestrel::tools {

namespace {

bool IsRegularFile(const std::string& path) {
  struct stat st {};
  return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// The spelling on disk of wanted (a lower-case name) in folder, by the rule of FindProgram.
std::optional<std::string> FindInFolder(const std::string& folder, const std::string& wanted) {
  DIR* dir = opendir(folder.c_str());
  // A folder that cannot be opened counts as one without a match, so the search goes on.
  if (!dir) return std::nullopt;
  std::unique_ptr<DIR, int (*)(DIR*)> guard(dir, closedir);
  std::optional<std::string> best;
  while (dirent* e = readdir(dir)) {
    const std::string name = e->d_name;
    if (name.empty() || name[0] == '.' || LowerAscii(name) != wanted || !IsRegularFile(JoinPath(folder, name)))
      continue;
    // readdir promises no order, so the choice must not depend on it: Compress.exe gives way to
    // COMPRESS.EXE, which sorts first, and compress.exe replaces either and is then kept.
    if (!best || name == wanted || (*best != wanted && name < *best)) best = name;
  }
  return best;
}

}  // namespace

std::vector<std::string> ProgramSearchFolders(const std::string& ownFolder, const char* path) {
  std::vector<std::string> folders{ownFolder};
  for (std::string& folder : platform::SearchPathFolders(path)) folders.push_back(std::move(folder));
  return folders;
}

std::optional<std::string> FindProgram(const std::string& fileName, const std::vector<std::string>& folders) {
  for (const std::string& folder : folders)
    if (std::optional<std::string> found = FindInFolder(folder, LowerAscii(fileName))) return JoinPath(folder, *found);
  return std::nullopt;
}

}  // namespace kestrel::tools

/*
 * Turns a command's name into the path of a program file on a case-sensitive disk. The search
 * folders are put together first, then each is scanned once for the lower-cased name with each
 * extension. The folder outranks the extension: a .bat in an earlier folder beats a .com in a
 * later one. A folder that cannot be opened counts as one without a match.
 */
#include "tools/program_lookup.h"

#include <dirent.h>
#include <sys/stat.h>

#include <memory>

#include "tools/tool_names.h"

namespace kestrel::tools {

namespace {

bool IsRegularFile(const std::string& path) {
  struct stat st {};
  return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// The spelling on disk of the first of wanted (lower-case names, in order) found in folder, by the
// rule of FindDosProgram; the folder is read once.
std::optional<std::string> FindInFolder(const std::string& folder, const std::vector<std::string>& wanted) {
  DIR* dir = opendir(folder.c_str());
  if (!dir) return std::nullopt;
  std::unique_ptr<DIR, int (*)(DIR*)> guard(dir, closedir);
  std::vector<std::optional<std::string>> best(wanted.size());
  while (dirent* e = readdir(dir)) {
    const std::string name = e->d_name;
    if (name.empty() || name[0] == '.') continue;
    const std::string lower = LowerAscii(name);
    for (size_t i = 0; i < wanted.size(); ++i) {
      if (lower != wanted[i] || !IsRegularFile(JoinPath(folder, name))) continue;
      // The order readdir gives is arbitrary, so each spelling is compared with the best so far.
      // For edit.com, EDIT.COM replaces Edit.com because D sorts before d, and edit.com replaces
      // either and is then kept.
      if (!best[i] || name == wanted[i] || (*best[i] != wanted[i] && name < *best[i])) best[i] = name;
    }
  }
  for (const std::optional<std::string>& b : best)
    if (b) return b;
  return std::nullopt;
}

}  // namespace

std::vector<std::string> ProgramSearchFolders(const std::string& workingFolder, const std::string& ownFolder,
                                              const char* path) {
  std::vector<std::string> folders{workingFolder, ownFolder};
  if (!path) return folders;
  const std::string list = path;
  size_t start = 0;
  // For "/a::/b" this adds /a, skips the empty entry between the colons and adds /b. A trailing
  // colon ends the loop with nothing added.
  for (;;) {
    size_t end = list.find(':', start);
    if (end == std::string::npos) end = list.size();
    if (end > start) folders.push_back(list.substr(start, end - start));
    if (end == list.size()) break;
    start = end + 1;
  }
  return folders;
}

const std::vector<std::string>& ProgramExtensions() {
  static const std::vector<std::string> extensions{".com", ".exe", ".bat"};
  return extensions;
}

std::optional<std::string> FindDosProgram(const std::string& name, const std::vector<std::string>& folders) {
  std::vector<std::string> wanted;
  for (const std::string& ext : ProgramExtensions()) wanted.push_back(LowerAscii(name) + ext);
  for (const std::string& folder : folders)
    if (std::optional<std::string> found = FindInFolder(folder, wanted)) return JoinPath(folder, *found);
  return std::nullopt;
}

}  // namespace kestrel::tools

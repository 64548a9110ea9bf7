/*
 * Builds the script's lines in memory and tests long names for its rename lines; writing them to
 * disk is left to the caller.
 */
#include "fileops/compress_script.h"

#include "platform/run_time_error.h"
#include "platform/text.h"

namespace kestrel {

std::vector<std::string> CompressScriptLines(const std::string& dosPath, const std::vector<std::string>& dosNames,
                                             const std::vector<std::string>& longNames, const std::string& D) {
  std::vector<std::string> lines;
  for (const std::string& dosName : dosNames)
    lines.push_back("compress " + dosPath + dosName + " " + D + CompressedName(dosName));
  // longNames needs an entry for each short name, or at() throws.
  for (size_t j = 0; j < dosNames.size(); ++j)
    lines.push_back("ren " + D + CompressedName(dosNames[j]) + " \"" + CompressedName(longNames.at(j)) + "\"");
  // Comes last because the script deletes itself here.
  lines.push_back(std::string("del ") + kScriptName);
  return lines;
}

bool FitsRenameLine(const std::string& longName) {
  for (char ch : longName) {
    const auto c = static_cast<unsigned char>(ch);
    if (c == '"' || c < 32 || c == 127) return false;
  }
  return true;
}

}  // namespace kestrel

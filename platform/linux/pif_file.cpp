/*
 * Parses the launcher text line by line and stops at the first fault with error set. Fields from
 * earlier lines stay filled, so error has to be looked at before the rest is used. The program is
 * kept as written until PifProgramPath resolves it.
 */
#include "platform/linux/pif_file.h"

namespace kestrel::platform {

PifLaunch ParsePif(const std::string& text) {
  PifLaunch launch;
  if (text.find('\0') != std::string::npos) {
    launch.error = "a NUL character in the file";
    return launch;
  }
  bool haveProgram = false, haveWindow = false, haveReady = false;
  size_t start = 0, lineNumber = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    // A last line without a line feed still counts; start then passes the end of the text and the
    // loop stops.
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(start, end - start);
    start = end + 1;
    ++lineNumber;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    // Only a "#" in the first column makes a comment; an indented one is parsed as a key and
    // fails.
    if (line.find_first_not_of(" \t") == std::string::npos || line[0] == '#') continue;

    const std::string where = "line " + std::to_string(lineNumber) + ": ";
    const size_t eq = line.find('=');
    if (eq == std::string::npos) {
      launch.error = where + "no \"=\"";
      return launch;
    }
    // The first "=" splits the line, so "argument=a=b" gives the value "a=b".
    const std::string key = line.substr(0, eq), value = line.substr(eq + 1);
    if (key == "program") {
      if (haveProgram || value.empty()) {
        launch.error = where + (haveProgram ? "a second program" : "an empty program");
        return launch;
      }
      haveProgram = true;
      launch.program = value;
    } else if (key == "argument") {
      launch.arguments.push_back(value);
    } else if (key == "window") {
      if (haveWindow || value != "hidden") {
        launch.error = where + (haveWindow ? "a second window" : "window can only be hidden");
        return launch;
      }
      haveWindow = true;
    } else if (key == "ready") {
      if (haveReady || value != "yes") {
        launch.error = where + (haveReady ? "a second ready" : "ready can only be yes");
        return launch;
      }
      haveReady = true;
      launch.waitsForReady = true;
    } else {
      launch.error = where + "unknown key \"" + key + "\"";
      return launch;
    }
  }
  if (!haveProgram) launch.error = "no program";
  return launch;
}

std::string PifProgramPath(const std::string& pifPath, const std::string& program) {
  if (!program.empty() && program[0] == '/') return program;
  const size_t slash = pifPath.rfind('/');
  // Keeping the slash turns "/a/b.pif" and "run" into "/a/run".
  return slash == std::string::npos ? program : pifPath.substr(0, slash + 1) + program;
}

}  // namespace kestrel::platform

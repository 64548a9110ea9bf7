#pragma once
// The launcher file (".pif") of this program: a small text file naming the program to start.
//
// One key=value a line (LF or CR LF); blank lines and lines starting with "#" are skipped. Values
// are taken as they stand, nothing is quoted or expanded.
//   program=PATH     once: the program; a relative path is taken from the launcher file's folder
//   argument=TEXT    any number: the program's arguments, in order
//   window=hidden    at most once: how it runs; hidden (no terminal, no window) is the only way
//   ready=yes        at most once: the program says when it has read its input, by closing the
//                    descriptor named by $KESTREL_READY_FD; the launch returns only then (or after
//                    10 seconds), so that the caller may write a new input right after it
#include <string>
#include <vector>

namespace kestrel::platform {

struct PifLaunch {
  std::string program;  // as written in the file
  std::vector<std::string> arguments;
  bool waitsForReady = false;  // ready=yes
  std::string error;  // empty when the file is good; otherwise what is wrong, and nothing is started
};

// The launch a launcher file's text describes.
PifLaunch ParsePif(const std::string& text);

// The program's path: program as it stands when absolute, otherwise in the folder of pifPath.
std::string PifProgramPath(const std::string& pifPath, const std::string& program);

}  // namespace kestrel::platform

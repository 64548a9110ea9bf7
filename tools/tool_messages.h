#pragma once
// Every text the tools print: the help and one line per failure, built from plain values so that
// they can be checked without running anything.
#include <cstdint>
#include <optional>
#include <string>
#include <utility>

#include "platform/linux/lz_expand.h"
#include "szdd/szdd.h"

namespace kestrel::tools {

enum class Problem {
  Usage,                 // detail: what is wrong with the command line
  ExpandUsage,           // detail: what is wrong with expand's command line
  SourceOpen,            // path, sysError
  SourceNotRegular,      // path: a FIFO, device or socket; the tools read regular files only
  SourceTooLarge,        // path: 4 GiB or more
  SourceRead,            // path, sysError
  SourceChanged,         // path: it shrank while it was read
  SourceDamaged,         // path, codec (and byte for a bad mode)
  SameAsSource,          // path: the output would replace the source
  NameEndsInUnderscore,  // path: compress -r into the source's own folder would name it after itself
  FolderNeedsRestore,    // path: a folder as DESTINATION without -r
  LastCharNotStorable,   // path: compress -r on a name whose last character is not one usable byte
  NotCompressed,         // path: expand -r on a source that is not compressed
  RestoredIsSource,      // path: expand -r would name the output after the source itself
  OutputTaken,           // path, detail: expand -r names two sources' outputs alike; detail the first source
  DestinationCreate,     // path, sysError
  DestinationWrite,      // path, sysError
  OutOfMemory,
  Unexpected,  // path, detail: a failure of no kind above (the text it came with)
};

struct Failure {
  Failure() = default;
  Failure(Problem p, std::string where = {}, int err = 0) : problem(p), path(std::move(where)), sysError(err) {}
  Problem problem = Problem::Usage;
  std::string path;
  int sysError = 0;
  std::optional<szdd::Error> codec;      // SZDD damage
  std::optional<kwaj::Error> kwajCodec;  // KWAJ or SZ damage
  platform::LZFormat format = platform::LZFormat::Plain;
  uint16_t method = 0;  // an unknown KWAJ method
  uint8_t byte = 0;
  std::string detail;
};

// A path as a message shows it: in quotes, control characters as \xNN, so that it stays one line.
std::string QuotePath(const std::string& path);
// "tool: what went wrong", one line without the line end.
std::string FailureMessage(const std::string& tool, const Failure& f);
// The failure of an LZ call, seen from expand.
Failure FromLZFailure(const platform::LZFailure& f, const std::string& source, const std::string& destination);

// "tool (Kestrel) 1.5" and a line end: the answer to --version.
std::string VersionText(const std::string& tool);

// The help of each tool, naming it tool; compress's names its expand tool by ExpandToolFor(tool).
std::string CompressHelp(const std::string& tool);
std::string ExpandHelp(const std::string& tool);

}  // namespace kestrel::tools

#pragma once
// The lines of expand --list: a heading, then one line per source in fixed columns (format,
// method, stored name, length, declared expanded length, path), built from plain values.
#include <cstdint>
#include <optional>
#include <string>

#include "platform/linux/lz_expand.h"

namespace kestrel::tools {

struct ListEntry {
  platform::LZFormat format = platform::LZFormat::Plain;
  uint16_t method = 0;              // the KWAJ method, or the SZDD mode byte
  std::string stored;               // a KWAJ file's stored name, or an SZDD file's stored character; empty for none
  int64_t length = 0;               // the source file's length
  std::optional<int64_t> expanded;  // the length its header declares (a plain file's own length)
  std::string path;
};

// What --list shows of a source whose header was read whole (kind is Compressed or Plain).
ListEntry ListEntryOf(const platform::SourceKind& kind, int64_t length, const std::string& path);

// "format  method    stored        length    expanded  source", without the line end.
std::string ListHeading();
// For example "KWAJ    3 LZH     SETUP.EXE      27410     65536  /media/disk1/SETUP.EX_".
std::string ListLine(const ListEntry& e);

}  // namespace kestrel::tools

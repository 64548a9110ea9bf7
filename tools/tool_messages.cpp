#include "tools/tool_messages.h"

#include <cstdio>
#include <cstring>

#include "platform/lz.h"
#include "platform/version.h"
#include "tools/tool_names.h"

namespace kestrel::tools {

namespace {

std::string SystemText(int err) { return err ? std::strerror(err) : "unknown error"; }

std::string ByteText(uint8_t b) {
  char text[16];
  if (b >= 0x20 && b < 0x7F)
    std::snprintf(text, sizeof text, "'%c'", b);
  else
    std::snprintf(text, sizeof text, "0x%02X", b);
  return text;
}

std::string DamageText(const Failure& f) {
  if (!f.codec) return "its data cannot be read";
  switch (*f.codec) {
    case szdd::Error::NotSzdd:
      return "it begins with \"SZDD\" but the rest of its signature is wrong";
    case szdd::Error::BadMode:
      return "its compression mode " + ByteText(f.byte) + " is unknown (only 'A' is)";
    case szdd::Error::TruncatedHeader:
      return "its header is cut short";
    case szdd::Error::TruncatedData:
      return "its data ends before the length its header declares";
    default:
      return "its data cannot be read";
  }
}

}  // namespace

std::string QuotePath(const std::string& path) {
  std::string out = "'";
  for (char ch : path) {
    auto c = static_cast<uint8_t>(ch);
    if (c < 0x20 || c == 0x7F) {
      char esc[8];
      std::snprintf(esc, sizeof esc, "\\x%02X", c);
      out += esc;
    } else {
      out += ch;
    }
  }
  return out + "'";
}

std::string FailureMessage(const std::string& tool, const Failure& f) {
  const std::string p = QuotePath(f.path);
  std::string text;
  switch (f.problem) {
    case Problem::Usage:
      text = f.detail + " (usage: " + tool + " [-r] SOURCE DESTINATION; " + tool + " --help tells more)";
      break;
    case Problem::SourceOpen:
      text = "cannot open " + p + ": " + SystemText(f.sysError);
      break;
    case Problem::SourceNotRegular:
      text = p + " is not a regular file (a pipe, device or socket cannot be read as one)";
      break;
    case Problem::SourceTooLarge:
      text = p + " is 4 GiB or larger, more than a compressed file can hold";
      break;
    case Problem::SourceRead:
      text = "cannot read " + p + ": " + SystemText(f.sysError);
      break;
    case Problem::SourceChanged:
      text = p + " became shorter while it was read";
      break;
    case Problem::SourceDamaged:
      text = p + " is damaged: " + DamageText(f);
      break;
    case Problem::SameAsSource:
      text = "the output " + p + " is the source itself";
      break;
    case Problem::NameEndsInUnderscore:
      text = "the compressed name of " + p + " is its own name (it ends in \"_\"); give another DESTINATION";
      break;
    case Problem::FolderNeedsRestore:
      text = p + " is a folder: give the output's file name, or use -r to name it after the source";
      break;
    case Problem::LastCharNotStorable:
      text = "the last character of " + p + " cannot be stored (printable ASCII only); name the output or leave out -r";
      break;
    case Problem::NameNotStored:
      text = p + " does not store the last character of its name; give the output's file name";
      break;
    case Problem::NotCompressed:
      text = p + " is not a compressed file, so its name cannot be restored; give the output's file name";
      break;
    case Problem::NoUnderscore:
      text = "the name of " + p + " does not end in \"_\", so it cannot be restored; give the output's file name";
      break;
    case Problem::UnusableStoredChar:
      text = p + " stores " + ByteText(f.byte) + ", which cannot end a file name; give the output's file name";
      break;
    case Problem::DestinationCreate:
      text = "cannot create " + p + ": " + SystemText(f.sysError);
      break;
    case Problem::DestinationWrite:
      text = "cannot write " + p + ": " + SystemText(f.sysError);
      break;
    case Problem::OutOfMemory:
      text = "not enough memory";
      break;
    case Problem::Unexpected:
      text = "cannot process " + p + ": " + f.detail;
      break;
  }
  return tool + ": " + text;
}

Failure FromLZFailure(const platform::LZFailure& lz, const std::string& source, const std::string& destination) {
  Failure f;
  f.sysError = lz.sysError;
  f.codec = lz.codecError;
  f.byte = lz.mode;
  switch (lz.code) {
    case platform::LZERROR_BADINHANDLE:
      f.problem = Problem::SourceOpen;
      f.path = source;
      break;
    case platform::LZERROR_BADOUTHANDLE:
      f.problem = Problem::DestinationCreate;
      f.path = destination;
      break;
    case platform::LZERROR_WRITE:
      f.problem = Problem::DestinationWrite;
      f.path = destination;
      break;
    case platform::LZERROR_GLOBALLOC:
      f.problem = Problem::OutOfMemory;
      break;
    case platform::LZERROR_UNKNOWNALG:
      f.problem = Problem::SourceDamaged;
      f.path = source;
      f.codec = szdd::Error::BadMode;
      break;
    default:  // LZERROR_READ and anything else: a read failure, or damaged data
      f.problem = lz.codecError || !lz.sysError ? Problem::SourceDamaged : Problem::SourceRead;
      f.path = source;
      break;
  }
  return f;
}

std::string VersionText(const std::string& tool) { return tool + " (Kestrel) " + kVersionText + "\n"; }

namespace {

// text with every "@TOOL" replaced by tool and every "@EXPAND" by expand.
std::string Named(std::string text, const std::string& tool, const std::string& expand = {}) {
  for (const auto& [mark, name] : {std::pair<std::string, std::string>{"@TOOL", tool}, {"@EXPAND", expand}})
    for (size_t at = text.find(mark); at != std::string::npos; at = text.find(mark, at + name.size()))
      text.replace(at, mark.size(), name);
  return text;
}

}  // namespace

std::string CompressHelp(const std::string& tool) {
  return Named(R"(Usage: @TOOL [-r] SOURCE DESTINATION
Compresses the file SOURCE into the SZDD format (the "_"-named files of setup disks) and writes it
to DESTINATION.

  -r         store the last character of SOURCE's name in the output, so that @EXPAND -r can restore
             the name; when DESTINATION is a folder, name the output after SOURCE with its last
             character replaced by "_" (REPORT.DOC becomes REPORT.DO_)
  --help     show this help
  --version  show the version

Without -r, DESTINATION must name the output file: a folder is refused. With -r the last character
must be printable ASCII; a SOURCE whose name already ends in "_" keeps its name, which is refused
when the output would be SOURCE itself. SOURCE must be a regular file smaller than 4 GiB, and the
output may not be SOURCE itself.

An existing DESTINATION gets the new content only once the whole output is written, and stays the
same file (its links, permissions, owner and attributes are kept). On any failure or interruption
nothing is left behind. Exit status: 0 on success, 1 on failure, 2 for a wrong command line.
)",
               tool, ExpandToolFor(tool));
}

std::string ExpandHelp(const std::string& tool) {
  return Named(R"(Usage: @TOOL [-r] SOURCE DESTINATION
Expands the SZDD-compressed file SOURCE (the "_"-named files of setup disks) into DESTINATION.
A SOURCE that is not compressed (that does not begin with "SZDD") is copied unchanged.

  -r         when DESTINATION is a folder, name the output after SOURCE with its final "_" replaced
             by the character SOURCE stores (SETUP.EX_ becomes SETUP.EXE)
  --help     show this help
  --version  show the version

Without -r, DESTINATION must name the output file: a folder is refused. With -r and a folder, a
SOURCE that stores no character (compressed without -r), is not compressed, or whose name does not
end in "_" is refused: name the output instead. DESTINATION may be SOURCE itself: it is replaced
once the whole expansion has succeeded. A damaged SOURCE (wrong signature, unknown mode, header or
data cut short) is an error. Data after the length the header declares is ignored.

An existing DESTINATION gets the new content only once the whole output is written, and stays the
same file (its links, permissions, owner and attributes are kept). On any failure or interruption
nothing is left behind. Exit status: 0 on success, 1 on failure, 2 for a wrong command line.
)",
               tool);
}

}  // namespace kestrel::tools

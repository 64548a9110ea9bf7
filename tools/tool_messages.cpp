/*
 * Puts a tool's failures, help and version into words. FromLZFailure translates an error of the LZ
 * layer into a Failure, and FailureMessage makes the line from it; which fields of Failure count
 * depends on its problem. A damaged source takes a further step through DamageText, which picks
 * between the SZDD wording and that for KWAJ and SZ. The help texts are templates whose marks
 * Named replaces with the names the tools go by.
 */
#include "tools/tool_messages.h"

#include <cstdio>
#include <cstring>

#include "platform/lz.h"
#include "platform/version.h"
#include "tools/tool_names.h"

namespace kestrel::tools {

namespace {

// Zero means that no system error was recorded, and strerror(0) would read like a success. The
// text is copied into the string at once, since a later strerror call may overwrite it.
std::string SystemText(int err) { return err ? std::strerror(err) : "unknown error"; }

std::string ByteText(uint8_t b) {
  char text[16];
  // Byte 0x42 is shown as 'B' and byte 0x01 as 0x01, so a control character does not reach the
  // terminal.
  if (b >= 0x20 && b < 0x7F)
    std::snprintf(text, sizeof text, "'%c'", b);
  else
    std::snprintf(text, sizeof text, "0x%02X", b);
  return text;
}

std::string KwajDamageText(const Failure& f) {
  // The caller must have checked that kwajCodec is set, as DamageText does; it is dereferenced
  // without a test.
  switch (*f.kwajCodec) {
    case kwaj::Error::WrongMagic:
      // SZ files share the KWAJ error type, so the format decides which signature is named.
      return f.format == platform::LZFormat::Sz ? "it begins like an SZ file but the rest of its signature is wrong"
                                                : "it begins with \"KWAJ\" but the rest of its signature is wrong";
    case kwaj::Error::TruncatedHeader: return "its header is cut short";
    case kwaj::Error::BadHeader:
      return "its header is invalid (a field runs past the data, or a stored name is too long)";
    case kwaj::Error::UnknownMethod:
      return "its compression method " + std::to_string(f.method) + " is unknown (only 0 to 4 are)";
    case kwaj::Error::TruncatedData: return "its data is cut short";
    case kwaj::Error::BadData: return "its compressed data cannot be decoded";
  }
  return "its data cannot be read";
}

std::string DamageText(const Failure& f) {
  // A KWAJ error comes first, even when codec is set too. With neither set, the general wording is
  // all that can be said.
  if (f.kwajCodec) return KwajDamageText(f);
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

// A path made of "a", a line feed and "b" comes out as 'a\x0Ab', so that it does not split the
// message. Bytes from 0x80 up are left alone, which keeps UTF-8 names readable.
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

// Leaves the line end to the caller; RunTool adds it. Which fields must be set depends on the
// problem: detail for the usage errors, path where a file is named, and sysError where the
// system's reason is quoted. A new Problem needs its case here, or nothing follows the tool's
// name.
std::string FailureMessage(const std::string& tool, const Failure& f) {
  const std::string p = QuotePath(f.path);
  std::string text;
  switch (f.problem) {
    case Problem::Usage:
      text = f.detail + " (usage: " + tool + " [-r] SOURCE DESTINATION; " + tool + " --help tells more)";
      break;
    case Problem::ExpandUsage:
      text = f.detail + " (usage: " + tool + " [-r] SOURCE... DESTINATION, or " + tool + " --list SOURCE...; " + tool +
             " --help tells more)";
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
    case Problem::NotCompressed:
      text = p + " is not a compressed file, so its name cannot be restored; give the output's file name";
      break;
    case Problem::RestoredIsSource:
      text = "the restored name of " + p + " is its own name; give the output's file name or another folder";
      break;
    case Problem::OutputTaken:
      // Here path is the output, and detail carries the source that was not expanded.
      text = "not expanding " + QuotePath(f.detail) + ": its output " + p + " was already written from another source";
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

// The codec details are copied whatever the code is, and the switch then chooses the problem and
// which of the two paths it concerns. DamageText reads those details later, when the problem is
// SourceDamaged.
Failure FromLZFailure(const platform::LZFailure& lz, const std::string& source, const std::string& destination) {
  Failure f;
  f.sysError = lz.sysError;
  f.codec = lz.codecError;
  f.kwajCodec = lz.kwajError;
  f.format = lz.format;
  f.byte = lz.mode;
  f.method = lz.method;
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
      // path stays empty, since the message names no file.
      f.problem = Problem::OutOfMemory;
      break;
    case platform::LZERROR_UNKNOWNALG:
      f.problem = Problem::SourceDamaged;
      f.path = source;
      // Without a KWAJ error the unknown algorithm is put down to the SZDD mode byte, so the
      // message shows f.byte; a KWAJ error brings its own wording with the method number.
      if (!f.kwajCodec) f.codec = szdd::Error::BadMode;
      break;
    default:  // LZERROR_READ and anything else: a read failure, or damaged data
      // A codec error means damaged data, whatever sysError holds. An error number alone, such as
      // EIO, means a failed read. With none of them the source counts as damaged, and the message
      // ends in "its data cannot be read".
      f.problem = lz.codecError || lz.kwajError || !lz.sysError ? Problem::SourceDamaged : Problem::SourceRead;
      f.path = source;
      break;
  }
  return f;
}

// Ends its line itself, because RunTool prints it as it is.
std::string VersionText(const std::string& tool) { return tool + " (Kestrel) " + kVersionText + "\n"; }

namespace {

// text with every "@TOOL" replaced by tool and every "@EXPAND" by expand.
std::string Named(std::string text, const std::string& tool, const std::string& expand = {}) {
  // After a replacement the search goes on behind the inserted name, so a tool called "@TOOL" does
  // not make it loop for ever. @TOOL is replaced throughout before @EXPAND.
  for (const auto& [mark, name] : {std::pair<std::string, std::string>{"@TOOL", tool}, {"@EXPAND", expand}})
    for (size_t at = text.find(mark); at != std::string::npos; at = text.find(mark, at + name.size()))
      text.replace(at, mark.size(), name);
  return text;
}

}  // namespace

// The text is a raw string, so its line breaks and indentation appear as typed. Two names go in:
// the tool's own and, for the hint about restoring names, the one ExpandToolFor gives for it.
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

// This text holds no @EXPAND mark, so the empty default for expand is enough; if the mark were
// added without passing a name here, it would vanish from the output.
std::string ExpandHelp(const std::string& tool) {
  return Named(R"(Usage: @TOOL [-r] SOURCE DESTINATION
       @TOOL [-r] SOURCE... FOLDER
       @TOOL --list SOURCE...
Expands the compressed file SOURCE (the "_"-named files of setup disks) into DESTINATION. It reads
the three kinds found there: SZDD, KWAJ (methods 0 to 4) and the older SZ variant. A SOURCE that
is none of them is copied unchanged. With several SOURCEs the last name must be a folder; each
SOURCE is expanded into it in turn, a failure is reported on its own line and the rest go on.

  -r         when DESTINATION is a folder, restore the output's name: the name and extension a KWAJ
             file stores, or SOURCE's name with its final "_" replaced by the character an SZDD file
             stores (SETUP.EX_ becomes SETUP.EXE); a file that stores neither is named by the table
             of known extensions (DRIVER.IN_ becomes DRIVER.INF, other names end in "$")
  --list     expand nothing: show each SOURCE's format, method, stored name and lengths
  --help     show this help
  --version  show the version

Without -r, DESTINATION must name the output file: a folder is refused. With -r and a folder, a
SOURCE that is not compressed, or whose restored name is its own in its own folder, is refused, and
so is a SOURCE whose output another SOURCE of the same run has already written. A stored name that
could lead out of the folder ("/", "..") or holds other than printable ASCII is not used.
DESTINATION may be SOURCE itself: it is replaced once the whole expansion has succeeded. A damaged
SOURCE (wrong signature, unknown mode or method, header or data cut short, undecodable data) is an
error. Data after the length the header declares is ignored.

--list prints a heading, then one line for each SOURCE: its format (SZDD, KWAJ, SZ or plain),
method, stored name (a KWAJ name, an SZDD character in quotes, or "-"), its length and the
expanded length its header declares ("-" when it declares none), then its path.

An existing DESTINATION gets the new content only once the whole output is written, and stays the
same file (its links, permissions, owner and attributes are kept). On any failure or interruption
nothing is left behind. Exit status: 0 on success, 1 when any SOURCE failed, 2 for a wrong command
line.
)",
               tool);
}

}  // namespace kestrel::tools

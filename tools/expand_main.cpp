// expand [-r] SOURCE... DESTINATION, or expand --list SOURCE...: expands SZDD, KWAJ and SZ files
// through the LZ library, or lists what their headers hold.
#include <sys/stat.h>

#include <cstdio>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "fileops/propose_expanded_name.h"
#include "platform/linux/lz_expand.h"
#include "platform/linux/lz_failure.h"
#include "platform/linux/lz_source_header.h"
#include "platform/lz.h"
#include "tools/tool_args.h"
#include "tools/tool_list.h"
#include "tools/tool_messages.h"
#include "tools/tool_names.h"

namespace kestrel::tools {

namespace {

namespace lz = kestrel::platform;

// A trailing "/" is enough, even if the folder does not exist; any other path that stat cannot
// read is taken as a file.
bool IsFolder(const std::string& path) {
  struct stat st {};
  return (!path.empty() && path.back() == '/') || (stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode));
}

// Compares device and inode, so links and different spellings of one file match. If either path is
// missing the answer is false, which is the normal case for an output not yet written.
bool SameFile(const std::string& a, const std::string& b) {
  struct stat sa {
  }, sb{};
  return stat(a.c_str(), &sa) == 0 && stat(b.c_str(), &sb) == 0 && sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

// The header of source, or the failure to read it whole.
std::optional<Failure> ReadHeader(const std::string& source, lz::SourceHeader& h) {
  h = lz::ReadSourceHeaderOf(source);
  if (h.notRegular) return Failure{Problem::SourceNotRegular, source};
  // opened tells a file that could not be opened from one that failed while being read.
  if (h.error) return Failure{h.opened ? Problem::SourceRead : Problem::SourceOpen, source, h.error};
  // A plain, uncompressed source is no failure here: RestoredPath refuses it, List prints it.
  if (h.kind.kind == lz::SourceKind::Damaged) return FromLZFailure(h.kind.failure, source, {});
  return std::nullopt;
}

// The output's name for -r: the name a KWAJ file stores, the SZDD file's stored character in
// place of the final "_", else the name table's.
std::string RestoredName(const lz::SourceKind& kind, const std::string& name) {
  if (kind.format == lz::LZFormat::Kwaj) return ProposeExpandedName(name, kwaj::StoredFileName(kind.kwajHeader));
  if (kind.format == lz::LZFormat::Szdd) {
    tools::RestoredName r = RestoreName(name, kind.header.missingChar);
    // When the stored character cannot be applied to this name, the name table below decides, as
    // it does for the remaining format.
    if (r.problem == tools::RestoredName::None) return r.name;
  }
  return ProposeExpandedName(name);
}

// The output's path inside folder for -r.
std::optional<Failure> RestoredPath(const std::string& source, const std::string& folder, std::string& out) {
  lz::SourceHeader h;
  if (std::optional<Failure> f = ReadHeader(source, h)) return f;
  if (h.kind.kind == lz::SourceKind::Plain) return Failure{Problem::NotCompressed, source};
  out = JoinPath(folder, RestoredName(h.kind, BaseName(source)));
  // Has to be settled before Copy runs, since Copy opens the output with OF_CREATE and would do so
  // on the source itself.
  if (SameFile(out, source)) return Failure{Problem::RestoredIsSource, source};
  return std::nullopt;
}

// Handles and results below zero are failures. From the second open on, both ways out close the
// source handle.
std::optional<Failure> Copy(const std::string& source, const std::string& out) {
  lz::OFSTRUCT record;
  int32_t in = lz::LZOpenFileA(source, record, lz::OF_READ);
  // EINVAL from the open is reported as a source that is not a regular file; other values are
  // passed on as the reason.
  if (in < 0)
    return record.error == EINVAL ? Failure{Problem::SourceNotRegular, source}
                                  : Failure{Problem::SourceOpen, source, record.error};
  int32_t dst = lz::LZOpenFileA(out, record, lz::OF_CREATE);
  if (dst < 0) {
    lz::LZClose(in);
    return Failure{Problem::DestinationCreate, out, record.error};
  }
  int64_t copied = lz::LZCopy(in, dst);
  // Taken before the handles are closed, so that it is the failure of LZCopy and not of a later
  // call.
  lz::LZFailure failure = lz::LZLastFailure();
  lz::LZClose(in);
  lz::LZClose(dst);
  if (copied < 0) return FromLZFailure(failure, source, out);
  return std::nullopt;
}

// One source into destination (a folder when intoFolder); written holds the outputs of this run.
std::optional<Failure> ExpandOne(const ToolArgs& args, const std::string& source, bool intoFolder,
                                 std::set<std::string>& written) {
  std::string out = args.destination;
  if (intoFolder) {
    if (std::optional<Failure> f = RestoredPath(source, args.destination, out)) return f;
    // Two sources can lead to one output, as a/read.tx_ and b/read.tx_ may. The second is refused,
    // so the first one's result stays; path holds the output and detail the refused source.
    if (written.count(out)) {
      Failure f{Problem::OutputTaken, out};
      f.detail = source;
      return f;
    }
  }
  std::optional<Failure> f = Copy(source, out);
  // Only finished outputs are recorded, so after a failed copy a later source may still use the
  // same name.
  if (!f) written.insert(out);
  return f;
}

int Report(const std::string& tool, const Failure& f) {
  std::fprintf(stderr, "%s\n", FailureMessage(tool, f).c_str());
  return 1;
}

// Returns 2 for a wrong command line, 1 when something failed and 0 otherwise.
int Expand(const std::string& tool, const ToolArgs& args) {
  const bool intoFolder = IsFolder(args.destination);
  if (args.sources.size() > 1 && !intoFolder) {
    Failure f{Problem::ExpandUsage};
    f.detail = "with several SOURCEs, DESTINATION must be a folder";
    Report(tool, f);
    return 2;
  }
  if (intoFolder && !args.restore) return Report(tool, Failure{Problem::FolderNeedsRestore, args.destination});
  int status = 0;
  std::set<std::string> written;
  // A failing source does not stop the others. Nothing sets status back to 0, so one failure among
  // many still gives 1.
  for (const std::string& source : args.sources)
    if (std::optional<Failure> f = ExpandOne(args, source, intoFolder, written)) status = Report(tool, *f);
  return status;
}

int List(const std::string& tool, const ToolArgs& args) {
  int status = 0;
  std::printf("%s\n", ListHeading().c_str());
  for (const std::string& source : args.sources) {
    lz::SourceHeader h;
    if (std::optional<Failure> f = ReadHeader(source, h)) {
      // Sends out the lines listed so far before the message goes to stderr, which keeps them in
      // order when both streams end up in one place.
      std::fflush(stdout);
      status = Report(tool, *f);
      continue;
    }
    std::printf("%s\n", ListLine(ListEntryOf(h.kind, h.size, source)).c_str());
  }
  // A listing that could not be written out counts as a failure even if every header was read.
  return std::fflush(stdout) == 0 ? status : 1;
}

int Run(int argc, char** argv) {
  const std::string tool = ToolName(argc > 0 ? argv[0] : nullptr, "expand");
  // Skips the program name only if there is one: argc 3 gives two arguments, argc 0 an empty list.
  ToolArgs args = ParseExpandArgs(std::vector<std::string>(argv + (argc > 0 ? 1 : 0), argv + argc));
  // Help wins over version, and both win over a parse error.
  if (args.help || args.version) {
    std::fputs((args.help ? ExpandHelp(tool) : VersionText(tool)).c_str(), stdout);
    return std::fflush(stdout) == 0 ? 0 : 1;
  }
  if (!args.error.empty()) {
    Failure f{Problem::ExpandUsage};
    f.detail = args.error;
    Report(tool, f);
    return 2;
  }
  return args.list ? List(tool, args) : Expand(tool, args);
}

}  // namespace

}  // namespace kestrel::tools

int main(int argc, char** argv) { return kestrel::tools::Run(argc, argv); }

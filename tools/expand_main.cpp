// expand [-r] SOURCE DESTINATION: expands an SZDD file through the LZ library.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "platform/linux/lz_expand.h"
#include "platform/linux/lz_failure.h"
#include "platform/linux/lz_source_file.h"
#include "platform/lz.h"
#include "szdd/szdd.h"
#include "tools/tool_args.h"
#include "tools/tool_main.h"
#include "tools/tool_messages.h"
#include "tools/tool_names.h"

namespace kestrel::tools {

namespace {

namespace lz = kestrel::platform;

bool IsFolder(const std::string& path) {
  struct stat st {};
  return (!path.empty() && path.back() == '/') || (stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode));
}

// The source, refused unless it is a regular file; closed by the caller.
std::optional<Failure> OpenSource(const std::string& source, int& fd) {
  lz::SourceFile file = lz::OpenSourceFile(source);
  if (file.notRegular) return Failure{Problem::SourceNotRegular, source};
  if (file.fd < 0) return Failure{Problem::SourceOpen, source, file.error};
  fd = file.fd;
  return std::nullopt;
}

// The output's path inside folder for -r: the source's name restored from its header.
std::optional<Failure> RestoredPath(const std::string& source, const std::string& folder, std::string& out) {
  int fd = -1;
  if (std::optional<Failure> f = OpenSource(source, fd)) return f;
  uint8_t head[szdd::kHeaderSize];
  ssize_t n = pread(fd, head, sizeof head, 0);
  int err = n < 0 ? errno : 0;
  close(fd);
  if (err) return Failure{Problem::SourceRead, source, err};

  lz::SourceKind kind = lz::ClassifySource(head, static_cast<size_t>(n));
  if (kind.kind == lz::SourceKind::Plain) return Failure{Problem::NotCompressed, source};
  if (kind.kind == lz::SourceKind::Damaged) return FromLZFailure(kind.failure, source, folder);
  RestoredName r = RestoreName(BaseName(source), kind.header.missingChar);
  switch (r.problem) {
    case RestoredName::NotStored:
      return Failure{Problem::NameNotStored, source};
    case RestoredName::NoUnderscore:
      return Failure{Problem::NoUnderscore, source};
    case RestoredName::UnusableChar: {
      Failure f{Problem::UnusableStoredChar, source};
      f.byte = kind.header.missingChar;
      return f;
    }
    case RestoredName::None:
      break;
  }
  out = JoinPath(folder, r.name);
  return std::nullopt;
}

std::optional<Failure> Expand(const ToolArgs& args) {
  int fd = -1;
  if (std::optional<Failure> f = OpenSource(args.source, fd)) return f;
  close(fd);
  std::string out = args.destination;
  if (IsFolder(out)) {
    if (!args.restore) return Failure{Problem::FolderNeedsRestore, out};
    if (std::optional<Failure> f = RestoredPath(args.source, args.destination, out)) return f;
  }
  lz::OFSTRUCT record;
  int32_t in = lz::LZOpenFileA(args.source, record, lz::OF_READ);
  if (in < 0) return Failure{Problem::SourceOpen, args.source, record.error};
  int32_t dst = lz::LZOpenFileA(out, record, lz::OF_CREATE);
  if (dst < 0) {
    lz::LZClose(in);
    return Failure{Problem::DestinationCreate, out, record.error};
  }
  int64_t copied = lz::LZCopy(in, dst);
  lz::LZFailure failure = lz::LZLastFailure();
  lz::LZClose(in);
  lz::LZClose(dst);
  if (copied < 0) return FromLZFailure(failure, args.source, out);
  return std::nullopt;
}

}  // namespace

}  // namespace kestrel::tools

int main(int argc, char** argv) {
  using namespace kestrel::tools;
  return RunTool(argc, argv, "expand", ExpandHelp, Expand);
}

// compress [-r] SOURCE DESTINATION: writes the SZDD form of SOURCE.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <new>
#include <string>
#include <vector>

#include "platform/linux/lz_expand.h"
#include "platform/linux/lz_fd_io.h"
#include "platform/linux/lz_output_file.h"
#include "szdd/szdd.h"
#include "tools/tool_args.h"
#include "tools/tool_messages.h"
#include "tools/tool_names.h"

namespace kestrel::tools {

namespace {

using platform::FdReader;
using platform::FdWriter;
using platform::IoFailure;
using platform::OutputFile;

struct Source {
  ~Source() {
    if (fd >= 0) close(fd);
  }
  int fd = -1;
  uint64_t size = 0;
};

bool IsFolder(const std::string& path) {
  struct stat st {};
  return (!path.empty() && path.back() == '/') || (stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode));
}

// Compresses; returns the failure, or nothing on success.
std::optional<Failure> Compress(const ToolArgs& args) {
  Source src;
  src.fd = open(args.source.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY);
  if (src.fd < 0) return Failure{Problem::SourceOpen, args.source, errno};
  struct stat st {};
  if (fstat(src.fd, &st) != 0) return Failure{Problem::SourceOpen, args.source, errno};
  if (S_ISDIR(st.st_mode)) return Failure{Problem::SourceOpen, args.source, EISDIR};
  if (!S_ISREG(st.st_mode)) return Failure{Problem::SourceNotRegular, args.source};
  src.size = static_cast<uint64_t>(st.st_size);
  if (src.size > szdd::kMaxLength) return Failure{Problem::SourceTooLarge, args.source};

  const std::string name = BaseName(args.source);
  szdd::EncodeOptions options;
  if (args.restore) {
    std::optional<uint8_t> c = StorableLastChar(name);
    if (!c) return Failure{Problem::LastCharNotStorable, args.source};
    options.missingChar = *c;
  }

  std::string out = args.destination;
  bool folder = IsFolder(out);
  if (folder) {
    if (!args.restore) return Failure{Problem::FolderNeedsRestore, out};
    out = JoinPath(out, CompressedName(name));
  }
  if (platform::SameFile(args.source, out))
    return Failure{folder ? Problem::NameEndsInUnderscore : Problem::SameAsSource, folder ? args.source : out};

  OutputFile output;
  if (int err = output.Open(out)) return Failure{Problem::DestinationCreate, out, err};
  try {
    (void)posix_fadvise(src.fd, 0, 0, POSIX_FADV_SEQUENTIAL);
    FdReader reader(src.fd);
    FdWriter writer(output.fd());
    szdd::Encode(reader.Fn(), writer.Fn(), src.size, options);
    writer.Flush();
  } catch (const IoFailure& f) {
    return Failure{f.side == IoFailure::Read ? Problem::SourceRead : Problem::DestinationWrite,
                   f.side == IoFailure::Read ? args.source : out, f.sysError};
  } catch (const szdd::CodecError& e) {
    if (e.code() == szdd::Error::TooLarge) return Failure{Problem::SourceTooLarge, args.source};
    if (e.code() == szdd::Error::Write) return Failure{Problem::DestinationWrite, out, EIO};
    if (e.code() == szdd::Error::Read) return Failure{Problem::SourceRead, args.source, EIO};
    return Failure{Problem::SourceChanged, args.source};
  } catch (const std::bad_alloc&) {
    return Failure{Problem::OutOfMemory};
  }
  if (int err = output.Commit()) return Failure{Problem::DestinationWrite, out, err};
  return std::nullopt;
}

}  // namespace

}  // namespace kestrel::tools

int main(int argc, char** argv) {
  using namespace kestrel::tools;
  ToolArgs args = ParseToolArgs(std::vector<std::string>(argv + 1, argv + argc));
  if (args.help) {
    std::fputs(CompressHelp().c_str(), stdout);
    return std::fflush(stdout) == 0 ? 0 : 1;
  }
  if (!args.error.empty()) {
    Failure f;
    f.detail = args.error;
    std::fprintf(stderr, "%s\n", FailureMessage("compress", f).c_str());
    return 2;
  }
  if (std::optional<Failure> f = Compress(args)) {
    std::fprintf(stderr, "%s\n", FailureMessage("compress", *f).c_str());
    return 1;
  }
  return 0;
}

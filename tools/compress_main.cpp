// compress [-r] SOURCE DESTINATION: writes the SZDD form of SOURCE.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <cstdio>
#include <exception>
#include <new>
#include <optional>
#include <string>
#include <vector>

#include "platform/linux/lz_expand.h"
#include "platform/linux/lz_fd_io.h"
#include "platform/linux/lz_output_file.h"
#include "platform/linux/lz_source_file.h"
#include "szdd/szdd.h"
#include "tools/tool_args.h"
#include "tools/tool_main.h"
#include "tools/tool_messages.h"
#include "tools/tool_names.h"

namespace kestrel::tools {

namespace {

using platform::FdReader;
using platform::FdWriter;
using platform::IoFailure;
using platform::OutputFile;

// Once fd is set, each return from Compress closes the source through this destructor. While fd is
// -1 there is nothing to close.
struct Source {
  ~Source() {
    if (fd >= 0) close(fd);
  }
  int fd = -1;
  uint64_t size = 0;
};

// The encoder's reader and writer, which never throw: the encoder runs worker threads, and an
// exception leaving it mid-block is not safe. A failure is kept instead, the reader hands out zeros
// from then on, the writer drops what it gets, and the failure is reported when the encoder is done.
struct SourceReader {
  // Returns 0 only when nothing was asked for or all promised bytes are handed out. With 100 bytes
  // promised and a source that shrank to 60, the encoder gets the 60, then 40 zeros, and shorter
  // is set.
  size_t Read(uint8_t* buf, size_t n) {
    n = static_cast<size_t>(std::min<uint64_t>(n, left));
    if (n == 0) return 0;
    size_t got = 0;
    if (!failure && !shorter) {
      try {
        got = reader.Read(buf, n);
        // n is above zero here, so an empty read means the end of the file came before the
        // promised size.
        shorter = got == 0;
      } catch (const IoFailure& f) {
        failure = f;
      }
    }
    // Covers the read that just failed as well as every read after it, so the encoder still
    // receives its full length and ends normally.
    if (got == 0) {
      std::memset(buf, 0, n);
      got = n;
    }
    left -= got;
    return got;
  }
  // Compress fills these members by position, so their order matters.
  FdReader& reader;
  uint64_t left;                     // the bytes the encoder was promised
  std::optional<IoFailure> failure;  // a read failed
  bool shorter = false;              // the source ended early: it shrank while it was read
};

struct OutputWriter {
  void Write(const uint8_t* buf, size_t n) {
    // Keeps the first failure: a later one would hide the errno that explains the trouble.
    if (failure) return;
    try {
      writer.Write(buf, n);
    } catch (const IoFailure& f) {
      failure = f;
    }
  }
  // A write error may show up only here, so Compress calls this before it looks at failure.
  void Flush() {
    if (failure) return;
    try {
      writer.Flush();
    } catch (const IoFailure& f) {
      failure = f;
    }
  }
  FdWriter& writer;
  std::optional<IoFailure> failure;
};

// A trailing "/" makes a folder of the path even when nothing exists there. Otherwise a path that
// stat cannot read counts as a file name.
bool IsFolder(const std::string& path) {
  struct stat st {};
  return (!path.empty() && path.back() == '/') || (stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode));
}

// Compresses; returns the failure, or nothing on success.
std::optional<Failure> Compress(const ToolArgs& args) {
  Source src;
  platform::SourceFile file = platform::OpenSourceFile(args.source);
  if (file.notRegular) return Failure{Problem::SourceNotRegular, args.source};
  if (file.fd < 0) return Failure{Problem::SourceOpen, args.source, file.error};
  src.fd = file.fd;
  src.size = static_cast<uint64_t>(file.st.st_size);
  if (src.size > szdd::kMaxLength) return Failure{Problem::SourceTooLarge, args.source};

  const std::string name = BaseName(args.source);
  szdd::EncodeOptions options;
  // The stored character is what expand -r puts back in place of the final "_", so a name whose
  // last character cannot be stored is refused before any output is opened.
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
  // Checked once the folder is resolved and before the output is opened. In a folder the clash
  // comes from the derived name, not from one the user typed, so the report names the source.
  if (platform::SameFile(args.source, out))
    return Failure{folder ? Problem::NameEndsInUnderscore : Problem::SameAsSource, folder ? args.source : out};

  OutputFile output;
  if (int err = output.Open(out)) return Failure{Problem::DestinationCreate, out, err};
  try {
    (void)posix_fadvise(src.fd, 0, 0, POSIX_FADV_SEQUENTIAL);
    FdReader fdReader(src.fd);
    FdWriter fdWriter(output.fd());
    SourceReader reader{fdReader, src.size, {}, false};
    OutputWriter writer{fdWriter, {}};
    szdd::Encode([&](uint8_t* buf, size_t n) { return reader.Read(buf, n); },
                 [&](const uint8_t* buf, size_t n) { writer.Write(buf, n); }, src.size, options);
    writer.Flush();
    // The encoder ends normally even after a failure, so these checks alone keep an output padded
    // with zeros or missing bytes from reaching Commit.
    if (reader.failure) return Failure{Problem::SourceRead, args.source, reader.failure->sysError};
    if (reader.shorter) return Failure{Problem::SourceChanged, args.source};
    if (writer.failure) return Failure{Problem::DestinationWrite, out, writer.failure->sysError};
  } catch (const szdd::CodecError& e) {
    if (e.code() == szdd::Error::TooLarge) return Failure{Problem::SourceTooLarge, args.source};
    // These two codes come without an errno, so EIO stands in for it.
    if (e.code() == szdd::Error::Write) return Failure{Problem::DestinationWrite, out, EIO};
    if (e.code() == szdd::Error::Read) return Failure{Problem::SourceRead, args.source, EIO};
    return Failure{Problem::SourceChanged, args.source};
  } catch (const std::bad_alloc&) {
    // Must stay ahead of the std::exception handler, which would catch bad_alloc too.
    return Failure{Problem::OutOfMemory};
  } catch (const std::exception& e) {
    Failure f{Problem::Unexpected, args.source};
    f.detail = e.what();
    return f;
  }
  // Success is reported only after Commit has returned 0.
  if (int err = output.Commit()) return Failure{Problem::DestinationWrite, out, err};
  return std::nullopt;
}

}  // namespace

}  // namespace kestrel::tools

int main(int argc, char** argv) {
  using namespace kestrel::tools;
  return RunTool(argc, argv, "compress.exe", CompressHelp, Compress);
}

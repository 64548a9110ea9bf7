// Fuzz target: any bytes as the source of an LZ copy (SZDD, KWAJ, SZ or plain). The copy must succeed with the right
// byte count (the declared length for a compressed source, the input itself for a plain one) or fail with a known
// negative code; never crash, hang or overrun. With KESTREL_FUZZ_FILES=1 in the environment (always in the replay test)
// each input also goes through real files and handles, whose outcome must match the in-memory one, with no output left
// after a failure.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/linux/lz_expand.h"
#include "platform/lz.h"

namespace {

using namespace kestrel::platform;

void Check(bool ok) {
  if (!ok) __builtin_trap();
}

bool KnownCode(int64_t code) { return code >= LZERROR_UNKNOWNALG && code <= LZERROR_BADINHANDLE; }

bool ThroughFiles() {
  static const bool on = [] {
    const char* v = std::getenv("KESTREL_FUZZ_FILES");
    return v && std::strcmp(v, "1") == 0;
  }();
  return on;
}

std::string folderToRemove;  // the scratch folder of CheckThroughFiles, removed at exit

void RemoveFolder() {
  if (folderToRemove.empty()) return;
  unlink((folderToRemove + "/in").c_str());
  unlink((folderToRemove + "/out").c_str());
  rmdir(folderToRemove.c_str());
}

// The same input through files: the result must equal the in-memory one.
void CheckThroughFiles(const uint8_t* data, size_t size, const ExpandResult& expected) {
  static const std::string folder = [] {
    char tmpl[] = "/tmp/kestrel-fuzz-XXXXXX";
    Check(mkdtemp(tmpl) != nullptr);
    std::atexit(RemoveFolder);
    return std::string(tmpl);
  }();
  const std::string in = folder + "/in", out = folder + "/out";
  folderToRemove = folder;
  int fd = open(in.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  Check(fd >= 0 && write(fd, data, size) == static_cast<ssize_t>(size) && close(fd) == 0);
  unlink(out.c_str());

  OFSTRUCT record;
  int32_t src = LZOpenFileA(in, record, OF_READ);
  int32_t dst = LZOpenFileA(out, record, OF_CREATE);
  Check(src >= 0 && dst >= 0);
  int64_t result = LZCopy(src, dst);
  LZClose(src);
  LZClose(dst);
  Check(result == expected.result);
  Check(access(out.c_str(), F_OK) == (result >= 0 ? 0 : -1));
  if (result >= 0) {
    struct stat st {};
    Check(stat(out.c_str(), &st) == 0 && st.st_size == result);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // The reader hands out short pieces now and then, as a slow device would.
  size_t at = 0, calls = 0;
  auto read = [&](uint8_t* buf, size_t n) {
    static constexpr size_t pieces[] = {SIZE_MAX, 1, 3, SIZE_MAX, 4096, 2};
    n = std::min({n, size - at, pieces[calls++ % 6]});
    std::memcpy(buf, data + at, n);
    at += n;
    return n;
  };
  uint64_t written = 0;
  bool matchesInput = true;
  auto write = [&](const uint8_t* buf, size_t n) {
    if (written + n > size || std::memcmp(buf, data + written, n) != 0) matchesInput = false;
    written += n;
  };

  ExpandResult r = ExpandStream(read, write);
  if (r.result < 0) {
    Check(KnownCode(r.result) && r.failure.code == r.result);
    Check(r.source.kind != SourceKind::Plain);  // plain sources in memory cannot fail
  } else {
    Check(static_cast<uint64_t>(r.result) == written);
    if (r.source.kind == SourceKind::Compressed) {
      Check(!r.source.length || written == *r.source.length);  // a KWAJ file may declare none
    } else {
      Check(r.source.kind == SourceKind::Plain && matchesInput && written == size);
    }
  }
  if (ThroughFiles()) CheckThroughFiles(data, size, r);
  return 0;
}

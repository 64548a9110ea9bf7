// The LZ library over the SZDD and KWAJ codecs: a table of open handles, each a source file or an output.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <map>
#include <memory>
#include <mutex>
#include <new>

#include "platform/linux/lz_expand.h"
#include "platform/linux/lz_failure.h"
#include "platform/linux/lz_fd_io.h"
#include "platform/linux/lz_output_file.h"
#include "platform/linux/lz_source_file.h"
#include "platform/linux/lz_source_header.h"
#include "platform/lz.h"

namespace kestrel::platform {

namespace {

// Owned through shared pointers: the table holds one and a running copy another, so the descriptor
// is closed only when the last of them goes. A handle is either a source or a destination, and the
// unused member keeps its default.
struct Handle {
  ~Handle() {
    if (sourceFd >= 0) close(sourceFd);
  }
  int sourceFd = -1;                    // a source: the open file
  std::unique_ptr<OutputFile> output;   // a destination: its output until the copy is done
  bool used = false;                    // a destination already copied to
};

// Guards the table and nextHandle; file work is done outside it, so a long copy does not block
// opens and closes in other threads.
std::mutex tableMutex;
std::map<int32_t, std::shared_ptr<Handle>> table;
int32_t nextHandle = 0;

// One per thread, so a failure in another thread cannot replace the one a caller is about to ask
// for.
thread_local LZFailure lastFailure;

// Returns the code it records, so a caller can record and return in one statement. Details of an
// earlier failure are cleared first.
int32_t Fail(int32_t code, int sysError = 0) {
  lastFailure = {};
  lastFailure.code = code;
  lastFailure.sysError = sysError;
  return code;
}

// Numbers run upward from 0 and wrap from INT32_MAX to 0, so a handle is not negative and cannot
// be mistaken for a negative error code. After a wrap, numbers still in use are skipped.
int32_t Add(std::shared_ptr<Handle> h) {
  std::lock_guard lock(tableMutex);
  while (table.count(nextHandle)) nextHandle = nextHandle == INT32_MAX ? 0 : nextHandle + 1;
  int32_t id = nextHandle;
  nextHandle = nextHandle == INT32_MAX ? 0 : nextHandle + 1;
  table.emplace(id, std::move(h));
  return id;
}

// The pointer is copied under the lock, so the handle stays alive for the caller even if LZClose
// removes it right afterwards.
std::shared_ptr<Handle> Find(int32_t id) {
  std::lock_guard lock(tableMutex);
  auto it = table.find(id);
  return it == table.end() ? nullptr : it->second;
}

int32_t OpenSource(const std::string& path, OFSTRUCT& record) {
  SourceFile file = OpenSourceFile(path);
  if (file.fd < 0) {
    record.error = file.notRegular ? EINVAL : file.error;
    return Fail(LZERROR_BADINHANDLE, record.error);
  }
  (void)posix_fadvise(file.fd, 0, 0, POSIX_FADV_SEQUENTIAL);
  auto h = std::make_shared<Handle>();
  h->sourceFd = file.fd;
  lastFailure = {};
  return Add(std::move(h));
}

int32_t OpenDestination(const std::string& path, OFSTRUCT& record) {
  auto h = std::make_shared<Handle>();
  h->output = std::make_unique<OutputFile>();
  if (int err = h->output->Open(path)) return record.error = err, Fail(LZERROR_BADOUTHANDLE, err);
  lastFailure = {};
  return Add(std::move(h));
}

}  // namespace

// The reference is to the calling thread's own record, which its next open or copy overwrites;
// LZClose leaves it alone.
const LZFailure& LZLastFailure() { return lastFailure; }

int32_t LZOpenFileA(const std::string& path, OFSTRUCT& record, uint16_t style) {
  record = {};
  record.path = path;
  try {
    // The system call would stop at an embedded zero and open a shorter path than the one put in
    // the record.
    if (path.empty() || path.find('\0') != std::string::npos) {
      record.error = ENOENT;
      return Fail(LZERROR_BADVALUE, ENOENT);
    }
    if (style == OF_READ) return OpenSource(path, record);
    if (style == OF_CREATE) return OpenDestination(path, record);
    record.error = EINVAL;
    return Fail(LZERROR_BADVALUE, EINVAL);
  } catch (const std::bad_alloc&) {
    record.error = ENOMEM;
    return Fail(LZERROR_GLOBALLOC, ENOMEM);
  }
}

int64_t LZCopy(int32_t source, int32_t destination) {
  try {
    std::shared_ptr<Handle> in = Find(source), out = Find(destination);
    if (!in || in->sourceFd < 0) return Fail(LZERROR_BADINHANDLE, EBADF);
    if (!out || !out->output || out->used) return Fail(LZERROR_BADOUTHANDLE, EBADF);
    out->used = true;
    std::unique_ptr<OutputFile> output = std::move(out->output);  // removed on failure, when it goes

    FdReader reader(in->sourceFd);
    FdWriter writer(output->fd());
    // The output's length, where the header declares it or the source is copied unchanged.
    auto expect = [&](const SourceKind& kind) {
      struct stat st {};
      if (kind.length && kind.kind == SourceKind::Compressed) {
        writer.Expect(*kind.length);
      } else if (kind.kind == SourceKind::Plain && fstat(in->sourceFd, &st) == 0) {
        writer.Expect(static_cast<uint64_t>(st.st_size));
      }
    };
    ExpandResult r = ExpandStream(reader.Fn(), writer.Fn(), expect);
    if (r.result < 0) {
      lastFailure = r.failure;
      return r.result;
    }
    try {
      writer.Flush();
    } catch (const IoFailure& f) {
      return Fail(LZERROR_WRITE, f.sysError);
    }
    // Expanding a file onto itself: make the new content safe on the disk before the old goes.
    struct stat st {};
    bool ontoSource = fstat(in->sourceFd, &st) == 0 && output->Replaces(st.st_dev, st.st_ino);
    if (int err = output->Commit(ontoSource)) return Fail(LZERROR_WRITE, err);
    lastFailure = {};
    return r.result;
  } catch (const std::bad_alloc&) {
    return Fail(LZERROR_GLOBALLOC, ENOMEM);
  }
}

void LZClose(int32_t handle) {
  std::shared_ptr<Handle> h;
  {
    std::lock_guard lock(tableMutex);
    auto it = table.find(handle);
    if (it == table.end()) return;
    // Moved out under the lock but destroyed after it is released, so closing the file does not
    // hold up other threads. If a copy is still using the handle, the descriptor stays open until
    // that copy ends.
    h = std::move(it->second);
    table.erase(it);
  }
  // h goes here: the source is closed, an output never copied to is removed.
}

std::string LZStoredName(const std::string& path) {
  try {
    SourceHeader h = ReadSourceHeaderOf(path);
    if (h.error || h.notRegular || h.kind.format != LZFormat::Kwaj) return {};
    return kwaj::StoredFileName(h.kind.kwajHeader);
  } catch (const std::bad_alloc&) {
    return {};
  }
}

}  // namespace kestrel::platform

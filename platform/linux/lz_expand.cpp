/*
 * Reads up to kHeaderSize bytes, has ClassifySource judge them, then decodes the body, copies the
 * source through or reports the damage. Those first bytes are already taken from the reader, so
 * DecodeBody gets the parsed header and CopyPlain the raw bytes. Failures while moving data travel
 * as exceptions to ExpandStream, which turns them into codes.
 */
#include "platform/linux/lz_expand.h"

#include <cstring>
#include <memory>
#include <new>

#include "platform/lz.h"

namespace kestrel::platform {

namespace {

constexpr size_t kCopyBufferSize = 256 * 1024;

int32_t CodeOf(szdd::Error e) {
  switch (e) {
    case szdd::Error::BadMode:
      return LZERROR_UNKNOWNALG;
    case szdd::Error::Write:
      return LZERROR_WRITE;
    default:  // NotSzdd, TruncatedHeader, TruncatedData, Read: the data cannot be had whole
      return LZERROR_READ;
  }
}

LZFailure Failed(int32_t code) {
  LZFailure f;
  f.code = code;
  return f;
}

// Copies a plain source: the bytes already read, then the rest.
int64_t CopyPlain(const uint8_t* head, size_t headSize, const szdd::ReadFn& read, const szdd::WriteFn& write) {
  if (headSize) write(head, headSize);
  int64_t total = static_cast<int64_t>(headSize);
  // A short head means read has already returned 0; an empty source thus returns 0 without
  // allocating the buffer.
  if (headSize < szdd::kHeaderSize) return total;  // the source ended inside the first bytes
  std::unique_ptr<uint8_t[]> buffer(new uint8_t[kCopyBufferSize]);
  for (;;) {
    size_t n = read(buffer.get(), kCopyBufferSize);
    if (n == 0) return total;
    write(buffer.get(), n);
    total += static_cast<int64_t>(n);
  }
}

}  // namespace

SourceKind ClassifySource(const uint8_t* p, size_t n) {
  SourceKind kind;
  // The length test comes first so that memcmp never reads past n; a source of 3 bytes is Plain.
  if (n < 4 || std::memcmp(p, szdd::kMagic, 4) != 0) return kind;
  try {
    kind.header = szdd::ParseHeader(p, n);
    kind.kind = SourceKind::Compressed;
  } catch (const szdd::CodecError& e) {
    kind.kind = SourceKind::Damaged;
    kind.failure = Failed(CodeOf(e.code()));
    kind.failure.codecError = e.code();
    if (n > 8) kind.failure.mode = p[8];
  }
  return kind;
}

ExpandResult ExpandStream(const szdd::ReadFn& read, const szdd::WriteFn& write) {
  ExpandResult r;
  try {
    uint8_t head[szdd::kHeaderSize];
    size_t got = 0;
    // A reader may return fewer bytes than asked, as a pipe does; stopping after one short read
    // could take a compressed source for a plain or damaged one.
    while (got < sizeof head) {
      size_t n = read(head + got, sizeof head - got);
      if (n == 0) break;
      got += n;
    }
    r.source = ClassifySource(head, got);
    switch (r.source.kind) {
      case SourceKind::Damaged:
        r.failure = r.source.failure;
        break;
      case SourceKind::Compressed:
        szdd::DecodeBody(r.source.header, read, write);  // writes exactly the declared length or throws
        r.result = r.source.header.length;
        break;
      case SourceKind::Plain:
        r.result = CopyPlain(head, got, read, write);
        break;
    }
  } catch (const IoFailure& f) {
    r.failure = Failed(f.side == IoFailure::Read ? LZERROR_READ : LZERROR_WRITE);
    r.failure.sysError = f.sysError;
  } catch (const szdd::CodecError& e) {
    r.failure = Failed(CodeOf(e.code()));
    r.failure.codecError = e.code();
  } catch (const std::bad_alloc&) {
    r.failure = Failed(LZERROR_GLOBALLOC);
  } catch (...) {
    r.failure = Failed(LZERROR_READ);
  }
  // Without this a failed decode would leave result at 0, which reads as an empty success.
  if (r.failure.code) r.result = r.failure.code;
  return r;
}

}  // namespace kestrel::platform

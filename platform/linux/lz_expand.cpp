/*
 * Recognises a compressed source by its opening bytes and writes its expanded data, or copies an
 * unrecognised source unchanged. ExpandStream has ReadSourceHeader read and classify the first
 * kHeadSize bytes; the reader cannot go back, so bytes read beyond a header come back in rest and
 * reach the KWAJ and SZ decoders ahead of the remaining input. Damage found in a header is
 * returned inside SourceKind, while later faults arrive as exceptions, and ExpandStream turns both
 * into a negative result.
 */
#include "platform/linux/lz_expand.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>

#include "kwaj/sz_variant.h"
#include "platform/lz.h"

namespace kestrel::platform {

namespace {

constexpr size_t kCopyBufferSize = 256 * 1024;
constexpr size_t kHeadSize = szdd::kHeaderSize;  // enough for every fixed header: SZDD 14, KWAJ 14, SZ 12
constexpr unsigned char kKwajPrefix[4] = {'K', 'W', 'A', 'J'};
constexpr unsigned char kSzPrefix[4] = {'S', 'Z', ' ', 0x88};
constexpr uint16_t kLastKwajMethod = 4;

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

LZFailure KwajFailed(LZFormat format, kwaj::Error e) {
  LZFailure f = Failed(e == kwaj::Error::UnknownMethod ? LZERROR_UNKNOWNALG : LZERROR_READ);
  f.format = format;
  f.kwajError = e;
  return f;
}

// Whether p (n bytes) begins with the first 4 bytes of prefix: the bytes that name a format.
bool Begins(const uint8_t* p, size_t n, const unsigned char* prefix) {
  return n >= 4 && std::memcmp(p, prefix, 4) == 0;
}

// A reader that hands out the bytes in front first, then what read gives.
szdd::ReadFn Replaying(const std::vector<uint8_t>& front, size_t& at, const szdd::ReadFn& read) {
  // front, at and read are captured by reference and must outlive the returned function. A call
  // never joins the two sources: with 2 bytes left in front and 100 asked for it returns 2, and
  // the next call goes to read.
  return [&front, &at, &read](uint8_t* buf, size_t n) -> size_t {
    if (at < front.size()) {
      size_t k = std::min(n, front.size() - at);
      std::memcpy(buf, front.data() + at, k);
      at += k;
      return k;
    }
    return read(buf, n);
  };
}

// Copies a plain source: the bytes already read, then the rest.
int64_t CopyPlain(const std::vector<uint8_t>& head, const szdd::ReadFn& read, const szdd::WriteFn& write) {
  if (!head.empty()) write(head.data(), head.size());
  // The head counts towards the total: a 5-byte source returns 5 and an empty one 0, with no
  // further read.
  int64_t total = static_cast<int64_t>(head.size());
  if (head.size() < kHeadSize) return total;  // the source ended inside the first bytes
  std::unique_ptr<uint8_t[]> buffer(new uint8_t[kCopyBufferSize]);
  for (;;) {
    size_t n = read(buffer.get(), kCopyBufferSize);
    if (n == 0) return total;
    write(buffer.get(), n);
    total += static_cast<int64_t>(n);
  }
}

void ReadSzdd(SourceKind& kind, const uint8_t* p, size_t n) {
  try {
    kind.header = szdd::ParseHeader(p, n);
    kind.length = kind.header.length;
    kind.kind = SourceKind::Compressed;
  } catch (const szdd::CodecError& e) {
    kind.kind = SourceKind::Damaged;
    kind.failure = Failed(CodeOf(e.code()));
    kind.failure.format = LZFormat::Szdd;
    kind.failure.codecError = e.code();
    // A header cut off before offset 8 has no mode byte, so mode keeps its 0.
    if (n > 8) kind.failure.mode = p[8];
  }
}

void ReadKwaj(SourceKind& kind, const szdd::ReadFn& read) {
  try {
    kind.kwajHeader = kwaj::ReadHeader(read);
    kind.length = kind.kwajHeader.length;
    // length is already set here even when the method is refused, so callers must look at kind
    // before using it.
    if (kind.kwajHeader.method > kLastKwajMethod) {
      kind.kind = SourceKind::Damaged;
      kind.failure = KwajFailed(LZFormat::Kwaj, kwaj::Error::UnknownMethod);
      kind.failure.method = kind.kwajHeader.method;
    } else {
      kind.kind = SourceKind::Compressed;
    }
  } catch (const kwaj::CodecError& e) {
    kind.kind = SourceKind::Damaged;
    kind.failure = KwajFailed(LZFormat::Kwaj, e.code());
  }
}

void ReadSz(SourceKind& kind, const uint8_t* p, size_t n) {
  try {
    kind.length = kwaj::sz::ParseLength(p, n);
    kind.kind = SourceKind::Compressed;
  } catch (const kwaj::CodecError& e) {
    kind.kind = SourceKind::Damaged;
    kind.failure = KwajFailed(LZFormat::Sz, e.code());
  }
}

}  // namespace

SourceKind ReadSourceHeader(const szdd::ReadFn& read, std::vector<uint8_t>& rest) {
  SourceKind kind;
  std::vector<uint8_t> head(kHeadSize);
  size_t got = 0;
  // A reader may return fewer bytes than asked for, so only 0 counts as the end: 10 bytes and then
  // 4 still fill the head.
  while (got < head.size()) {
    size_t n = read(head.data() + got, head.size() - got);
    if (n == 0) break;
    got += n;
  }
  head.resize(got);
  rest.clear();
  if (Begins(head.data(), got, szdd::kMagic)) {
    kind.format = LZFormat::Szdd;
    ReadSzdd(kind, head.data(), got);
  } else if (Begins(head.data(), got, kKwajPrefix)) {
    kind.format = LZFormat::Kwaj;
    size_t at = 0;
    ReadKwaj(kind, Replaying(head, at, read));  // the header is at least as long as the bytes read
    if (at < head.size()) rest.assign(head.begin() + static_cast<ptrdiff_t>(at), head.end());
  } else if (Begins(head.data(), got, kSzPrefix)) {
    kind.format = LZFormat::Sz;
    ReadSz(kind, head.data(), got);
    // With 14 bytes read and a 12-byte header, the last 2 already belong to the compressed data.
    if (got > kwaj::sz::kHeaderSize) rest.assign(head.begin() + kwaj::sz::kHeaderSize, head.end());
  } else {
    rest = std::move(head);
  }
  return kind;
}

ExpandResult ExpandStream(const szdd::ReadFn& read, const szdd::WriteFn& write,
                          const std::function<void(const SourceKind&)>& headerRead) {
  ExpandResult r;
  try {
    std::vector<uint8_t> rest;
    r.source = ReadSourceHeader(read, rest);
    // Called for damaged and plain sources too, and inside the try, so an exception from it also
    // becomes a code.
    if (headerRead) headerRead(r.source);
    size_t at = 0;
    const szdd::ReadFn body = Replaying(rest, at, read);
    if (r.source.kind == SourceKind::Damaged) {
      r.failure = r.source.failure;
    } else if (r.source.kind == SourceKind::Plain) {
      // Takes read, not body: CopyPlain writes rest itself, and body would deliver those bytes a
      // second time.
      r.result = CopyPlain(rest, read, write);
    } else if (r.source.format == LZFormat::Szdd) {
      // The SZDD header takes up all the bytes read ahead, so rest is empty and read already
      // stands at the data.
      szdd::DecodeBody(r.source.header, read, write);  // writes exactly the declared length or throws
      r.result = r.source.header.length;
    } else if (r.source.format == LZFormat::Sz) {
      kwaj::sz::DecodeBody(*r.source.length, body, write);  // exactly the declared length or throws
      r.result = *r.source.length;
    } else {
      // A KWAJ header may declare no length, so the result is counted from what is written.
      int64_t written = 0;
      kwaj::DecodeBody(r.source.kwajHeader, body, [&](const uint8_t* p, size_t n) {
        write(p, n);
        written += static_cast<int64_t>(n);
      });
      r.result = written;
    }
  } catch (const IoFailure& f) {
    r.failure = Failed(f.side == IoFailure::Read ? LZERROR_READ : LZERROR_WRITE);
    r.failure.sysError = f.sysError;
  } catch (const szdd::CodecError& e) {
    r.failure = Failed(CodeOf(e.code()));
    r.failure.format = LZFormat::Szdd;
    r.failure.codecError = e.code();
  } catch (const kwaj::CodecError& e) {
    // The SZ codec throws this same type, so the format comes from the header already recognised.
    r.failure = KwajFailed(r.source.format, e.code());
  } catch (const std::bad_alloc&) {
    r.failure = Failed(LZERROR_GLOBALLOC);
  } catch (...) {
    r.failure = Failed(LZERROR_READ);
  }
  if (r.failure.code) r.result = r.failure.code;
  return r;
}

}  // namespace kestrel::platform

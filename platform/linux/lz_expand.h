#pragma once
// The heart of LZCopy, free of files and handles: recognises the source by its first bytes, then
// expands it or copies it unchanged from a reader to a writer. The fuzz target runs it in memory.
#include <cstdint>
#include <optional>

#include "szdd/szdd.h"

namespace kestrel::platform {

// What went wrong in the last failed LZ call, beyond its code: for messages.
struct LZFailure {
  int32_t code = 0;                       // the LZERROR_* code, 0 for success
  int sysError = 0;                       // errno of the failed system call, 0 when none failed
  std::optional<szdd::Error> codecError;  // the fault found in damaged data
  uint8_t mode = 0;                       // the mode byte, for LZERROR_UNKNOWNALG
};

// A system call failure inside a reader or writer: carries errno and which side failed.
struct IoFailure {
  enum Side { Read, Write } side;
  int sysError;
};

// How a source's first bytes classify it.
struct SourceKind {
  enum Kind { Plain, Compressed, Damaged } kind = Plain;
  szdd::Header header;  // for Compressed
  LZFailure failure;    // for Damaged
};

// The first kHeaderSize bytes of a source (fewer when it is shorter) decide: a source that does not
// begin with "SZDD" is plain; one that does is compressed when its header is whole and valid, and
// damaged otherwise (LZERROR_READ, or LZERROR_UNKNOWNALG for a mode other than 'A').
SourceKind ClassifySource(const uint8_t* p, size_t n);

struct ExpandResult {
  int64_t result = 0;  // bytes written, or a negative LZERROR_* code
  LZFailure failure;   // its details when result is negative
  SourceKind source;
};

// Reads the whole source and writes its expanded (or, when plain, unchanged) data. Never throws:
// IoFailure from read or write, codec errors and allocation failures become codes. On failure some
// data may already have been written; the caller discards it.
ExpandResult ExpandStream(const szdd::ReadFn& read, const szdd::WriteFn& write);

}  // namespace kestrel::platform

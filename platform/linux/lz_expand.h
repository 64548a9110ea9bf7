#pragma once
// The heart of LZCopy, free of files and handles: recognises the source by its first bytes, then
// expands it or copies it unchanged from a reader to a writer. The fuzz target runs it in memory.
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "kwaj/kwaj.h"
#include "szdd/szdd.h"

namespace kestrel::platform {

// The compressed formats the LZ layer reads, each known by its first 4 bytes: "SZDD", "KWAJ" and
// "SZ " 0x88 (the older SZ variant). Any other source is plain.
enum class LZFormat { Plain, Szdd, Sz, Kwaj };

// What went wrong in the last failed LZ call, beyond its code: for messages.
struct LZFailure {
  int32_t code = 0;                       // the LZERROR_* code, 0 for success
  int sysError = 0;                       // errno of the failed system call, 0 when none failed
  LZFormat format = LZFormat::Plain;      // the source's format, when damaged data is the fault
  std::optional<szdd::Error> codecError;  // the fault found in damaged SZDD data
  std::optional<kwaj::Error> kwajError;   // the fault found in damaged KWAJ or SZ data
  uint8_t mode = 0;                       // the SZDD mode byte, for LZERROR_UNKNOWNALG
  uint16_t method = 0;                    // the KWAJ method, for LZERROR_UNKNOWNALG
};

// A system call failure inside a reader or writer: carries errno and which side failed.
struct IoFailure {
  enum Side { Read, Write } side;
  int sysError;
};

// What a source's header tells.
struct SourceKind {
  enum Kind { Plain, Compressed, Damaged } kind = Plain;
  LZFormat format = LZFormat::Plain;
  szdd::Header header;             // SZDD: its header
  kwaj::Header kwajHeader;         // KWAJ: its header
  std::optional<uint32_t> length;  // the declared expanded length (SZDD, SZ, and KWAJ when it holds one)
  LZFailure failure;               // for Damaged
};

// Reads a source's header from read: its first 4 bytes name the format; a compressed source is
// damaged when its header is cut short or invalid (LZERROR_READ), or names an unknown SZDD mode or
// KWAJ method (LZERROR_UNKNOWNALG). rest gets the bytes read past the header (all of a plain
// source's first bytes), which belong to the data that follows. Throws IoFailure from read.
SourceKind ReadSourceHeader(const szdd::ReadFn& read, std::vector<uint8_t>& rest);

struct ExpandResult {
  int64_t result = 0;  // bytes written, or a negative LZERROR_* code
  LZFailure failure;   // its details when result is negative
  SourceKind source;
};

// Reads the whole source and writes its expanded (or, when plain, unchanged) data. headerRead, when
// given, is told what the header says before anything is written (so the writer may prepare for
// the declared length). Never throws: IoFailure from read or write, codec errors and allocation
// failures become codes. On failure some data may already have been written; the caller discards it.
ExpandResult ExpandStream(const szdd::ReadFn& read, const szdd::WriteFn& write,
                          const std::function<void(const SourceKind&)>& headerRead = {});

}  // namespace kestrel::platform

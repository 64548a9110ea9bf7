#pragma once
// The SZDD compressed-file format: a 14-byte header, then LZSS data over a 4096-byte ring.
// Header: magic "SZDD" 88 F0 27 33, mode 'A', the missing last character of the name (0 when not
// stored), the 32-bit little-endian length of the expanded data.
// Std C++ only. Both directions stream: memory stays bounded whatever the input's size.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <stdexcept>

namespace kestrel::szdd {

inline constexpr unsigned char kMagic[8] = {'S', 'Z', 'D', 'D', 0x88, 0xF0, 0x27, 0x33};
inline constexpr size_t kHeaderSize = 14;
inline constexpr uint64_t kMaxLength = 0xFFFFFFFFull;  // the length field holds 32 bits

struct Header {
  char mode = 'A';
  uint8_t missingChar = 0;
  uint32_t length = 0;
};

enum class Error {
  NotSzdd,          // the data does not begin with the magic
  BadMode,          // a mode other than 'A'
  TruncatedHeader,  // fewer than 14 bytes
  TruncatedData,    // the data ends before the declared length has been produced
  TooLarge,         // an input of 4 GiB or more cannot be encoded
  Read,             // the reader failed
  Write,            // the writer failed
};

class CodecError : public std::runtime_error {
 public:
  CodecError(Error code, const char* what) : std::runtime_error(what), code_(code) {}
  Error code() const { return code_; }

 private:
  Error code_;
};

// Reads up to n bytes into buf and returns how many; 0 only at the end. A failure throws (any
// exception; the codec lets it pass).
using ReadFn = std::function<size_t(uint8_t* buf, size_t n)>;
// Writes all n bytes or throws.
using WriteFn = std::function<void(const uint8_t* buf, size_t n)>;

// Whether p (n bytes) begins with the 8-byte magic.
bool HasMagic(const uint8_t* p, size_t n);
// The header at p; throws CodecError NotSzdd, BadMode or TruncatedHeader.
Header ParseHeader(const uint8_t* p, size_t n);
// The 14 header bytes for h.
void WriteHeader(const Header& h, uint8_t out[kHeaderSize]);

// Decodes the data that follows a header: writes exactly h.length bytes. Throws TruncatedData when
// the data ends first; bytes after the declared length are ignored.
void DecodeBody(const Header& h, const ReadFn& read, const WriteFn& write);
// Reads the header, then decodes the body. Returns the header.
Header Decode(const ReadFn& read, const WriteFn& write);

struct EncodeOptions {
  uint8_t missingChar = 0;
  unsigned maxMatch = 16;  // 3 to 18; 16 keeps the output readable by every known reader
  // Worker threads for inputs of more than one 32 KiB block; 0: one per processor this process
  // may run on (its affinity mask). The output is the same for any number.
  unsigned threads = 0;
};

// Writes the header and the shortest encoding of the length bytes that read yields. Throws TooLarge
// for a length of 4 GiB or more, TruncatedData when read ends before length bytes. read and write
// are called on the calling thread only, and may throw: worker threads (see EncodeOptions::threads)
// are stopped before Encode returns or the exception leaves it.
void Encode(const ReadFn& read, const WriteFn& write, uint64_t length, const EncodeOptions& options = {});

}  // namespace kestrel::szdd

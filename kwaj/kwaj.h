#pragma once
// The KWAJ compressed-file format of later setup disks: a header whose optional fields may hold the
// expanded length, the original name and extension and a text, then data in one of five methods.
// Header: magic "KWAJ" 88 F0 27 D1, then 16-bit little-endian method, data offset and flags; the
// fields the flags name follow in this order: 0x01 length (32 bits), 0x02 two unknown bytes, 0x04 a
// 16-bit count and that many unknown bytes, 0x08 the name (NUL-ended, at most 8 characters), 0x10 the
// extension (NUL-ended, at most 3), 0x20 a 16-bit count and that much text. The data starts at the
// data offset.
// Std C++ (and zlib for method 4). Decoding streams: memory stays bounded whatever the input's size.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>

#include "szdd/szdd.h"

namespace kestrel::kwaj {

inline constexpr unsigned char kMagic[8] = {'K', 'W', 'A', 'J', 0x88, 0xF0, 0x27, 0xD1};
inline constexpr size_t kFixedHeaderSize = 14;

enum class Method : uint16_t {
  Stored = 0,  // the bytes as they are
  Xor = 1,     // each byte XOR 0xFF
  Lzss = 2,    // LZSS over a 4096-byte ring of spaces, first write at 4078
  Lzh = 3,     // LZ77 with five Huffman tables
  MsZip = 4,   // deflate blocks of at most 32 KiB, each "CK" and a 16-bit length ahead
};

namespace flag {
inline constexpr uint16_t kLength = 0x01;
inline constexpr uint16_t kUnknown1 = 0x02;
inline constexpr uint16_t kUnknown2 = 0x04;
inline constexpr uint16_t kName = 0x08;
inline constexpr uint16_t kExtension = 0x10;
inline constexpr uint16_t kExtraText = 0x20;
}  // namespace flag

struct Header {
  uint16_t method = 0;
  uint16_t dataOffset = kFixedHeaderSize;
  uint16_t flags = 0;
  std::optional<uint32_t> length;  // the expanded length, when the header holds it
  std::string name;                // the original name without its extension, or empty
  std::string extension;           // the original extension, or empty
  std::string extraText;           // the header's text, or empty
};

enum class Error {
  WrongMagic,       // the data does not begin with the magic
  TruncatedHeader,  // the data ends inside the header
  BadHeader,        // a field runs past the data offset, or a name or extension is too long
  UnknownMethod,    // a method other than 0 to 4
  TruncatedData,    // the data ends before the declared length, or inside a match or block
  BadData,          // a Huffman table or deflate block that cannot be decoded
};

class CodecError : public std::runtime_error {
 public:
  CodecError(Error code, const char* what) : std::runtime_error(what), code_(code) {}
  Error code() const { return code_; }

 private:
  Error code_;
};

// Whether p (n bytes) begins with the 8-byte magic.
bool HasMagic(const uint8_t* p, size_t n);

// Reads the header, exactly dataOffset bytes of the stream. Throws CodecError WrongMagic,
// TruncatedHeader or BadHeader.
Header ReadHeader(const szdd::ReadFn& read);

// The stored name: name, then "." and the extension when there is one; empty when neither is stored.
std::string StoredName(const Header& h);
// The stored name as a file name in a folder of the reader's choosing: StoredName when a name is
// stored and every character is printable ASCII other than "/" and "\" and the whole is neither
// "." nor ".."; otherwise empty, since the header is outside input.
std::string StoredFileName(const Header& h);

// Decodes the data that follows the header. With a declared length exactly that many bytes are
// written (TruncatedData when the data ends first; what follows is ignored); without one, the data
// is decoded to its end. Throws CodecError UnknownMethod, TruncatedData or BadData.
void DecodeBody(const Header& h, const szdd::ReadFn& read, const szdd::WriteFn& write);

// Reads the header, then decodes the body. Returns the header.
Header Decode(const szdd::ReadFn& read, const szdd::WriteFn& write);

}  // namespace kestrel::kwaj

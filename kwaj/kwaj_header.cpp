// The KWAJ header: the fixed 14 bytes, then the optional fields that the flags name.
#include <cstring>
#include <vector>

#include "kwaj/kwaj.h"

namespace kestrel::kwaj {
namespace {

// Reads exactly n bytes; false when the data ends first.
bool ReadExact(const szdd::ReadFn& read, uint8_t* p, size_t n) {
  while (n > 0) {
    // A read may hand over fewer bytes than asked for, so the loop goes on until n is used up;
    // only a read of 0 counts as the end.
    size_t k = read(p, n);
    if (k == 0) return false;
    p += k;
    n -= k;
  }
  return true;
}

uint16_t Le16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }
// The high half is widened to 32 bits before the shift, so a set top bit can't overflow an int: 78
// 56 34 12 gives 0x12345678.
uint32_t Le32(const uint8_t* p) { return Le16(p) | static_cast<uint32_t>(Le16(p + 2)) << 16; }

// The optional fields, read from the bytes between the fixed header and the data offset.
class Fields {
 public:
  explicit Fields(std::vector<uint8_t> bytes) : bytes_(std::move(bytes)) {}
  // The pointer leads into bytes_, so it is good only while this object lives. pos_ never passes
  // the size, which keeps the subtraction from wrapping.
  const uint8_t* Take(size_t n) {
    if (bytes_.size() - pos_ < n) throw CodecError(Error::BadHeader, "a header field runs past the data offset");
    pos_ += n;
    return bytes_.data() + pos_ - n;
  }
  // A NUL-ended text of at most most characters.
  std::string Text(size_t most) {
    std::string s;
    for (;;) {
      char c = static_cast<char>(*Take(1));
      if (c == '\0') return s;
      // Tested after the NUL, so with most at 8 a text of eight characters passes if the ninth
      // byte ends it.
      if (s.size() == most) throw CodecError(Error::BadHeader, "a stored name or extension is too long");
      s += c;
    }
  }

 private:
  std::vector<uint8_t> bytes_;
  size_t pos_ = 0;
};

}  // namespace

bool HasMagic(const uint8_t* p, size_t n) { return n >= sizeof kMagic && std::memcmp(p, kMagic, sizeof kMagic) == 0; }

Header ReadHeader(const szdd::ReadFn& read) {
  uint8_t fixed[kFixedHeaderSize];
  // The count is kept so that the two failures can be told apart: three bytes give WrongMagic, ten
  // that begin with the magic give TruncatedHeader.
  size_t got = 0;
  while (got < sizeof fixed) {
    size_t k = read(fixed + got, sizeof fixed - got);
    if (k == 0) break;
    got += k;
  }
  if (!HasMagic(fixed, got)) throw CodecError(Error::WrongMagic, "not a KWAJ file");
  if (got < sizeof fixed) throw CodecError(Error::TruncatedHeader, "the KWAJ header is cut short");
  Header h;
  h.method = Le16(fixed + 8);
  h.dataOffset = Le16(fixed + 10);
  h.flags = Le16(fixed + 12);
  if (h.dataOffset < kFixedHeaderSize) throw CodecError(Error::BadHeader, "the data offset lies inside the header");
  // Taking everything up to the data offset leaves read at the first byte of the data, even when
  // the fields don't fill the space. An offset of 14 makes this empty.
  std::vector<uint8_t> rest(h.dataOffset - kFixedHeaderSize);
  if (!ReadExact(read, rest.data(), rest.size()))
    throw CodecError(Error::TruncatedHeader, "the KWAJ header is cut short");
  Fields fields(std::move(rest));
  // Each field starts where the one before it ended, so the order of these tests matters, and
  // unused fields must still be taken.
  if (h.flags & flag::kLength) h.length = Le32(fields.Take(4));
  if (h.flags & flag::kUnknown1) fields.Take(2);
  if (h.flags & flag::kUnknown2) fields.Take(Le16(fields.Take(2)));
  if (h.flags & flag::kName) h.name = fields.Text(8);
  if (h.flags & flag::kExtension) h.extension = fields.Text(3);
  if (h.flags & flag::kExtraText) {
    uint16_t n = Le16(fields.Take(2));
    h.extraText.assign(reinterpret_cast<const char*>(fields.Take(n)), n);
  }
  return h;
}

std::string StoredName(const Header& h) {
  if (h.extension.empty()) return h.name;
  return h.name + "." + h.extension;
}

std::string StoredFileName(const Header& h) {
  if (h.name.empty()) return {};
  std::string name = StoredName(h);
  // Bytes from 0x80 up fail either way: negative where char is signed, above 0x7E where it isn't.
  for (char c : name)
    if (c < 0x20 || c > 0x7E || c == '/' || c == '\\') return {};
  if (name == "." || name == "..") return {};
  return name;
}

}  // namespace kestrel::kwaj

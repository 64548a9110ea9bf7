// Damaged KWAJ files, one named row each: the decoder reports the fault and never passes a short
// file as whole; and a declared length is what is written, whatever follows it.
#include <gtest/gtest.h>
#include <zlib.h>

#include <functional>

#include "tests/kwaj/kwaj_test_support.h"
#include "tests/szdd/szdd_test_support.h"

namespace kestrel::kwaj::testing {
namespace {

using szdd::test::TextBytes;

// Builds damaged KWAJ files in memory, decodes each one and checks which error code comes out. A
// row holds a function that makes its file, run inside its own test, and the code expected. Many
// rows take a good file or good encoder output and cut it or overwrite a byte; the others put
// hand-made data behind a header. A last test lowers the declared length in good files and expects
// exactly that many bytes from each method.
const std::string kText = TextBytes(60000, 41);

// Without a declared length the decoder has no size to compare with, so the error has to come from
// the data itself.
HeaderFields NoLength() {
  HeaderFields f;
  f.length = false;
  return f;
}

// The data is appended as it is, with no encoding, so it need not be valid for the method named in
// the header.
Bytes WithData(uint16_t method, const Bytes& data, const HeaderFields& fields = NoLength(), uint32_t length = 0) {
  Bytes file = MakeHeader(method, fields, length);
  file.insert(file.end(), data.begin(), data.end());
  return file;
}

// drop must not be larger than the size: the subtraction is unsigned and would wrap to a huge
// length.
Bytes Cut(Bytes b, size_t drop) {
  b.resize(b.size() - drop);
  return b;
}

// Method 3 data whose first table (16 symbols) has the given type and 4-bit lengths; the others are
// fixed, and no item follows.
Bytes LzhWithFirstTable(unsigned type, const std::vector<unsigned>& lengths) {
  Bytes bits;
  unsigned acc = 0;
  int count = 0;
  // Writes the lowest n bits of v, highest bit first, and stores a byte whenever eight have
  // gathered: put(3, 4) adds 0011.
  auto put = [&](unsigned v, int n) {
    for (int i = n - 1; i >= 0; --i) {
      acc = acc << 1 | (v >> i & 1);
      if (++count == 8) bits.push_back(static_cast<uint8_t>(acc)), acc = 0, count = 0;
    }
  };
  // Six 4-bit values fill exactly three bytes, so the lengths of the first table begin at byte 3.
  for (unsigned t : {type, 0u, 0u, 0u, 0u, 0u}) put(t, 4);
  for (unsigned n : lengths) put(n, 4);
  // On a byte boundary count is 0 and a whole zero byte is added. With no lengths the result is
  // therefore four bytes, 0 to 3, and the row that overwrites data[3] relies on that.
  put(0, 8 - count);
  return bits;
}

// A raw deflate stream of n bytes, too many for one block.
Bytes DeflateOf(size_t n) {
  std::string data = TextBytes(n, 42);
  // compressBound plus a margin leaves room for the whole stream, so the single deflate call with
  // Z_FINISH can complete.
  Bytes out(compressBound(static_cast<uLong>(n)) + 64);
  z_stream z{};
  // Negative window bits give a raw stream, without the zlib header and checksum.
  deflateInit2(&z, 9, Z_DEFLATED, -MAX_WBITS, 9, Z_DEFAULT_STRATEGY);
  z.next_in = reinterpret_cast<Bytef*>(data.data());
  z.avail_in = static_cast<uInt>(n);
  z.next_out = out.data();
  z.avail_out = static_cast<uInt>(out.size());
  deflate(&z, Z_FINISH);
  out.resize(out.size() - z.avail_out);
  deflateEnd(&z);
  // The block's size counts the two letters CK but not the size field itself, and is stored low
  // byte first. It must fit in 16 bits; the bound for 40000 bytes does.
  const size_t size = out.size() + 2;
  out.insert(out.begin(), {static_cast<uint8_t>(size & 0xFF), static_cast<uint8_t>(size >> 8), 'C', 'K'});
  return out;
}

struct Row {
  // Becomes part of the test's name, so keep to letters, digits and underscores.
  std::string name;
  std::function<Bytes()> file;
  Error expected;
};

class KwajDamaged : public ::testing::TestWithParam<Row> {};

TEST_P(KwajDamaged, IsReportedAsItsFault) {
  const Bytes file = GetParam().file();
  try {
    Decoded(file);
    FAIL() << "decoded without an error";
  } catch (const CodecError& e) {
    EXPECT_EQ(e.code(), GetParam().expected) << e.what();
  }
}

// Must stay below kText: objects in one file are initialised in the order they are written.
const Bytes kWhole = AsBytes(kText);

// Rows that cut a whole file keep the full length in its header, which is how missing data shows
// even where the cut falls between two items.
INSTANTIATE_TEST_SUITE_P(
    Files, KwajDamaged,
    ::testing::Values(
        Row{"not_kwaj",
            [] {
              return AsBytes(
                  "SZDD\x88\xF0\x27\x33"
                  "A\0\0\0\0\0");
            },
            Error::WrongMagic},
        Row{"fixed_header_cut", [] { return Cut(MakeHeader(0, NoLength(), 0), 4); }, Error::TruncatedHeader},
        Row{"fields_cut", [] { return Cut(MakeHeader(0, {}, 10), 2); }, Error::TruncatedHeader},
        Row{"data_offset_inside_header",
            [] {
              Bytes h = MakeHeader(0, NoLength(), 0);
              // Bytes 10 and 11 hold the data offset. The fixed header is 14 bytes long, so an
              // offset of 10 points back into it.
              h[10] = 10;
              return h;
            },
            Error::BadHeader},
        Row{"length_past_data_offset",
            [] {
              Bytes h = MakeHeader(0, NoLength(), 0);
              h[12] = 0x01;  // a length field that the data offset leaves no room for
              return h;
            },
            Error::BadHeader},
        Row{"name_of_nine_characters",
            [] {
              HeaderFields f = NoLength();
              f.name = "ABCDEFGHI";
              return MakeFile(0, kWhole, f);
            },
            Error::BadHeader},
        Row{"extension_of_four_characters",
            [] {
              HeaderFields f = NoLength();
              f.extension = "ABCD";
              return MakeFile(0, kWhole, f);
            },
            Error::BadHeader},
        Row{"method_5", [] { return WithData(5, kWhole); }, Error::UnknownMethod},
        Row{"stored_shorter_than_length", [] { return Cut(MakeFile(0, kWhole), 1); }, Error::TruncatedData},
        Row{"xor_shorter_than_length", [] { return Cut(MakeFile(1, kWhole), 1); }, Error::TruncatedData},
        Row{"lzss_shorter_than_length", [] { return Cut(MakeFile(2, kWhole), 100); }, Error::TruncatedData},
        Row{"lzss_cut_inside_a_match",
            [] {
              // The control byte 0x00 announces matches, and a match takes two bytes; just the
              // first of them is there.
              return WithData(2, {0x00, 0x10});
            },
            Error::TruncatedData},
        Row{"lzh_shorter_than_length", [] { return Cut(MakeFile(3, kWhole), 100); }, Error::TruncatedData},
        Row{"lzh_cut_inside_the_tables",
            [] {
              // Two bytes hold four 4-bit table types, so the data ends before the types of all
              // five tables are read.
              return WithData(3, {0x33, 0x33});
            },
            Error::TruncatedData},
        Row{"lzh_table_of_unknown_type", [] { return WithData(3, LzhWithFirstTable(4, {})); }, Error::BadData},
        Row{"lzh_table_over_full", [] { return WithData(3, LzhWithFirstTable(3, std::vector<unsigned>(16, 1))); },
            Error::BadData},
        Row{"lzh_table_not_full",
            [] {
              std::vector<unsigned> lengths(16, 0);
              // Three codes of 2 bits use 3/4 of the code space and leave one pattern without a
              // symbol. The sixteen 1-bit codes of the row above would need eight times the space.
              lengths[0] = lengths[1] = lengths[2] = 2;
              return WithData(3, LzhWithFirstTable(3, lengths));
            },
            Error::BadData},
        Row{"lzh_empty_table_read",
            [] {
              Bytes data = LzhWithFirstTable(3, std::vector<unsigned>(16, 0));
              // Gives the decoder bits to read, so the fault is the lookup in an empty table and
              // not the end of the data.
              data.push_back(0xFF);
              return WithData(3, data);
            },
            Error::BadData},
        Row{"lzh_code_length_over_16",
            [] {
              // type 1: 15, then "one more" twice
              std::vector<unsigned> none;
              Bytes data = LzhWithFirstTable(1, none);
              // The byte 0xFA reads 1111 10 10: length 15, then 16, then 17, one more than
              // allowed. It replaces the padding byte that the builder added after the three bytes
              // of types.
              data[3] = 0xF0 | 0x0A;  // after the types: length 15, then bits 10 10 (+1, +1)
              data.push_back(0xA0);
              return WithData(3, data);
            },
            Error::BadData},
        Row{"mszip_shorter_than_length", [] { return Cut(MakeFile(4, kWhole), 100); }, Error::TruncatedData},
        Row{"mszip_without_ck",
            [] {
              Bytes data = EncodeMsZip(kWhole);
              // A block starts with two size bytes, then C and K at 2 and 3, then the deflate
              // stream at 4.
              data[2] = 'X';
              return WithData(4, data);
            },
            Error::BadData},
        Row{"mszip_damaged_deflate",
            [] {
              Bytes data = EncodeMsZip(kWhole);
              data[4] = 0xFF;  // block type 3 does not exist
              return WithData(4, data);
            },
            Error::BadData},
        Row{"mszip_cut_inside_a_block", [] { return WithData(4, Cut(EncodeMsZip(kWhole), 10)); }, Error::TruncatedData},
        Row{"mszip_cut_inside_a_block_header", [] { return WithData(4, {0x10}); }, Error::TruncatedData},
        Row{"mszip_block_of_40000_bytes", [] { return WithData(4, DeflateOf(40000)); }, Error::BadData}),
    [](const auto& info) { return info.param.name; });

// A declared length shorter than the data: exactly that many bytes, whatever the method.
TEST(KwajLength, IsWhatIsWritten) {
  for (uint16_t method : {0, 1, 2, 3, 4}) {
    SCOPED_TRACE(method);
    Bytes file = MakeFile(method, kWhole);
    // The length is the first field after the 14-byte fixed header, low byte first: 0x3039 is
    // 12345. The data still holds all 60000 bytes, so the decoder has to stop in the middle of it.
    file[14] = 0x39;  // the length field, now 12345
    file[15] = 0x30;
    file[16] = 0;
    file[17] = 0;
    EXPECT_EQ(Decoded(file), kText.substr(0, 12345));
  }
}

}  // namespace
}  // namespace kestrel::kwaj::testing

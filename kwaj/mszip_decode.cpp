// Method 4: blocks of a 16-bit length, "CK" and a raw deflate stream that expands to at most
// 32 KiB, with the 32 KiB before it as its history. zlib inflates them.
#include <zlib.h>

#include <algorithm>
#include <vector>

#include "kwaj/method_decoders.h"

namespace kestrel::kwaj {
namespace {

constexpr size_t kBlockMost = 32 * 1024;

class Inflater {
 public:
  Inflater() {
    // Negative window bits tell zlib to expect raw deflate, with no zlib header or checksum around
    // it.
    if (inflateInit2(&z_, -MAX_WBITS) != Z_OK) throw std::bad_alloc();
  }
  ~Inflater() { inflateEnd(&z_); }
  // zlib's internal state is tied to this one z_stream, and a copy would have its state freed
  // twice.
  Inflater(const Inflater&) = delete;
  Inflater& operator=(const Inflater&) = delete;

  // Expands one block of size bytes from in into block, with history before it.
  void Block(ByteSource& in, size_t size, const std::vector<uint8_t>& history, std::vector<uint8_t>& block) {
    // Each block is a deflate stream of its own. The reset forgets the earlier output, so the
    // history has to be handed over again after it.
    inflateReset(&z_);
    if (!history.empty()) inflateSetDictionary(&z_, history.data(), static_cast<uInt>(history.size()));
    block.resize(kBlockMost);
    z_.next_out = block.data();
    z_.avail_out = static_cast<uInt>(block.size());
    int status = Z_OK;
    while (status != Z_STREAM_END) {
      const uint8_t* p;
      // size counts the block's bytes not yet taken from in. At 0 with the stream unfinished the
      // block is bad; if in runs dry sooner, the data is truncated.
      size_t n = size == 0 ? 0 : in.Take(&p, size);
      if (n == 0) {
        throw CodecError(size == 0 ? Error::BadData : Error::TruncatedData,
                         size == 0 ? "a deflate block longer than its length" : "the data ends inside a block");
      }
      size -= n;
      z_.next_in = const_cast<Bytef*>(p);
      z_.avail_in = static_cast<uInt>(n);
      while (z_.avail_in > 0 && status != Z_STREAM_END) {
        status = inflate(&z_, Z_NO_FLUSH);
        // No progress with the output full means there is more to write. A block of exactly 32 KiB
        // still passes, as its end code needs no room.
        if (status == Z_BUF_ERROR && z_.avail_out == 0)
          throw CodecError(Error::BadData, "a deflate block that expands past 32 KiB");
        if (status != Z_OK && status != Z_STREAM_END) throw CodecError(Error::BadData, "a damaged deflate block");
      }
    }
    block.resize(block.size() - z_.avail_out);
    // Passes over what the block holds after its deflate stream, so that the next header is read
    // from the right place.
    Skip(in, size);
  }

 private:
  static void Skip(ByteSource& in, size_t n) {
    const uint8_t* p;
    while (n > 0) {
      size_t k = in.Take(&p, n);
      if (k == 0) throw CodecError(Error::TruncatedData, "the data ends inside a block");
      n -= k;
    }
  }
  z_stream z_{};
};

}  // namespace

void DecodeMsZip(ByteSource& in, LimitedSink& out) {
  Inflater inflater;
  std::vector<uint8_t> history, block;
  while (!out.Full()) {
    int low = in.Next();
    // Data that ends between blocks is a normal end; the caller's Finish follows.
    if (low < 0) return;
    int high = in.Next(), c = in.Next(), k = in.Next();
    if (high < 0 || c < 0 || k < 0) throw CodecError(Error::TruncatedData, "the data ends inside a block header");
    // The length includes the two mark bytes: 0A 01 gives 266, leaving 264 of deflate data.
    size_t size = static_cast<size_t>(low | high << 8);
    if (c != 'C' || k != 'K' || size < 2) throw CodecError(Error::BadData, "a block without its \"CK\" mark");
    inflater.Block(in, size - 2, history, block);
    out.PutAll(block.data(), block.size());
    if (block.size() >= kBlockMost) {
      history.swap(block);  // block is sized afresh for the next one
    } else {
      // A short block keeps part of the older history: 32768 bytes plus 1000 new ones lose their
      // first 1000.
      history.insert(history.end(), block.begin(), block.end());
      if (history.size() > kBlockMost) history.erase(history.begin(), history.end() - kBlockMost);
    }
  }
}

}  // namespace kestrel::kwaj

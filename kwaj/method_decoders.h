#pragma once
// One decoder per KWAJ method. Each reads from in and writes to out until the data ends or out is
// full (its declared length written); the caller finishes out. They throw CodecError TruncatedData
// for data that ends inside a match or block and BadData for data that cannot be decoded.
#include "kwaj/byte_source.h"

namespace kestrel::kwaj {

// Methods 0 and 1: each byte XOR mask.
void DecodeStored(ByteSource& in, LimitedSink& out, uint8_t mask);
// Method 2: LZSS over a 4096-byte ring of spaces whose first write is at 4078.
void DecodeLzss(ByteSource& in, LimitedSink& out);
// Method 3: LZ77 with five Huffman tables.
void DecodeLzh(ByteSource& in, LimitedSink& out);
// Method 4: deflate blocks, each with the 32 KiB before it as its history.
void DecodeMsZip(ByteSource& in, LimitedSink& out);

}  // namespace kestrel::kwaj

// parallel_expand_probe THREADS CHUNK_KIB SOURCE OUTPUT [--phases]: a measuring prototype of SZDD
// expansion on several processors, kept to repeat the measurement (bench/README.md). Not the
// product's decoder: it reads the whole source into memory and trusts the stream's structure beyond
// a bounds check of the first pass.
//
// 1. A serial first pass over the control bytes only finds where each output chunk (CHUNK_KIB or a
//    little more, whole groups) starts in the input and in the output.
// 2. Workers decode chunks in parallel. A chunk after the first does not know the 4096 bytes before
//    it: each byte's origin (a position in those 4096, or known) is tracked beside it until 4096
//    bytes in a row are known; after that no unknown byte can arise and the plain fast path runs.
// 3. In chunk order, each worker resolves its chunk's last 4096 bytes from the previous chunk's, so
//    the next chunk may go on; then it resolves the rest of its unknown bytes and pwrites its range.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <bit>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr uint32_t kRing = 4096;
constexpr uint32_t kMask = kRing - 1;
constexpr uint16_t kKnown = 0xFFFF;
constexpr size_t kSlack = 1024;  // room past a chunk for its last group's overshoot

struct Chunk {
  size_t in;     // input offset of its first group
  uint64_t out;  // output offset of its first byte
  uint64_t end;  // output offset past its last group
};

double Now() {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

uint32_t Distance(uint32_t w, uint32_t p) { return ((w - p - 1) & kMask) + 1; }

// A match of up to 18 elements from d back, as a byte-by-byte copy would; writes 24 elements.
template <typename T>
void CopyBack(T* o, uint32_t d) {
  const T* src = o - d;
  if (d >= 8) {
    std::memcpy(o, src, 8 * sizeof(T));
    std::memcpy(o + 8, src + 8, 8 * sizeof(T));
    std::memcpy(o + 16, src + 16, 8 * sizeof(T));
    return;
  }
  static constexpr uint8_t kStep[8] = {0, 8, 8, 9, 8, 10, 12, 14};  // d * ceil(8 / d)
  for (uint32_t t = 0; t < 8; ++t) o[t] = src[t];
  const uint32_t step = kStep[d];
  std::memcpy(o + 8, o + 8 - step, 8 * sizeof(T));
  std::memcpy(o + 16, o + 16 - step, 8 * sizeof(T));
}

// Decodes one group at o; with kTrack, also copies the origins beside the bytes (orig is indexed as buf).
template <bool kTrack>
const uint8_t* Group(const uint8_t* ip, uint8_t*& o, uint8_t* buf, uint16_t* orig, uint32_t bias) {
  uint32_t control = *ip++;
  uint32_t left = 8;
  for (;;) {
    const size_t i = static_cast<size_t>(o - buf);
    const uint32_t literals = static_cast<uint32_t>(std::countr_one(control));
    std::memcpy(o, ip, 8);
    if constexpr (kTrack) std::memset(orig + i, 0xFF, 8 * sizeof(uint16_t));
    o += literals;
    ip += literals;
    left -= literals;
    if (left == 0) break;
    control >>= literals + 1;
    const uint32_t p = ip[0] | (ip[1] & 0xF0) << 4;
    const uint32_t len = (ip[1] & 0x0F) + 3;
    ip += 2;
    const uint32_t d = Distance(static_cast<uint32_t>(reinterpret_cast<uintptr_t>(o)) + bias, p);
    CopyBack(o, d);
    if constexpr (kTrack) CopyBack(orig + i + literals, d);
    o += len;
    if (--left == 0) break;
  }
  return ip;
}

// Decodes chunk c into buf (its first 4096 bytes: the history). With unknown, orig tracks origins
// until 4096 known bytes in a row; returns the buffer index where that tracking stopped.
size_t DecodeChunk(const uint8_t* ip, uint8_t* buf, uint16_t* orig, const Chunk& c, bool unknown) {
  uint8_t* o = buf + kRing;
  uint8_t* const stop = buf + kRing + (c.end - c.out);
  // The ring position of buffer index i is (c.out + i - 16) mod 4096.
  const uint32_t bias = static_cast<uint32_t>(c.out - reinterpret_cast<uintptr_t>(buf) - 16);
  size_t slowEnd = kRing;
  if (unknown) {
    for (uint32_t j = 0; j < kRing; ++j) orig[j] = static_cast<uint16_t>(j);
    size_t nextCheck = 2 * kRing;
    while (o < stop) {
      ip = Group<true>(ip, o, buf, orig, bias);
      const size_t at = static_cast<size_t>(o - buf);
      if (at >= nextCheck) {
        nextCheck = at + kRing;
        bool any = false;
        for (size_t j = at - kRing; j < at; ++j) any |= orig[j] != kKnown;
        if (!any) break;
      }
    }
    slowEnd = static_cast<size_t>(o - buf);
  }
  while (o < stop) ip = Group<false>(ip, o, buf, orig, bias);
  return slowEnd;
}

int Fail(const char* what) {
  std::fprintf(stderr, "parallel_expand_probe: %s\n", what);
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 5) return Fail("usage: parallel_expand_probe THREADS CHUNK_KIB SOURCE OUTPUT [--phases]");
  unsigned threads = static_cast<unsigned>(std::max(1, std::atoi(argv[1])));
  const uint64_t chunkSize = static_cast<uint64_t>(std::max(8, std::atoi(argv[2]))) << 10;
  const bool phases = argc > 5 && std::string(argv[5]) == "--phases";
  const double t0 = Now();
  const int in = open(argv[3], O_RDONLY);
  struct stat st {};
  if (in < 0 || fstat(in, &st) != 0) return Fail("cannot open the source");
  const size_t size = static_cast<size_t>(st.st_size);
  std::vector<uint8_t> data(size + 64);
  for (size_t got = 0; got < size;) {
    const ssize_t k = read(in, data.data() + got, size - got);
    if (k <= 0) return Fail("cannot read the source");
    got += static_cast<size_t>(k);
  }
  close(in);
  if (size < 14 || std::memcmp(data.data(), "SZDD\x88\xF0\x27\x33", 8) != 0) return Fail("not an SZDD file");
  uint32_t length = 0;
  std::memcpy(&length, data.data() + 10, 4);
  const int out = open(argv[4], O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (out < 0) return Fail("cannot create the output");
  if (length && fallocate(out, 0, 0, length) != 0) return Fail("cannot reserve the output");

  const double t1 = Now();
  // Pass 1. Where each item's second byte lies after its group's control byte, per control byte.
  static uint8_t offsets[256][8];
  for (int c = 0; c < 256; ++c)
    for (int k = 0, at = 1; k < 8; ++k) {
      offsets[c][k] = static_cast<uint8_t>(at + 1);
      at += (c >> k & 1) ? 1 : 2;
    }
  std::vector<Chunk> chunks;
  const uint8_t* d = data.data();
  size_t ip = 14;
  uint64_t op = 0, next = 0;
  while (op < length) {
    if (ip + 17 > size + 17) return Fail("the data ends before its declared length");
    if (op >= next) {
      chunks.push_back({ip, op, 0});
      next = op + chunkSize;
    }
    const uint32_t control = d[ip];
    uint32_t sum = 0;
    for (int k = 0; k < 8; ++k) {  // without branches: literal and match alternate unpredictably
      const uint32_t v = (d[ip + offsets[control][k]] & 15) + 3, lit = 0u - (control >> k & 1);
      sum += (v & ~lit) | (1 & lit);
    }
    op += sum;
    ip += 17 - static_cast<size_t>(std::popcount(control));
  }
  if (ip > size + 17) return Fail("the data ends before its declared length");
  for (size_t k = 0; k < chunks.size(); ++k) chunks[k].end = k + 1 < chunks.size() ? chunks[k + 1].out : op;

  const double t2 = Now();
  const size_t n = chunks.size();
  threads = static_cast<unsigned>(std::min<size_t>(threads, n));
  std::vector<uint8_t> tails(n * kRing);  // each chunk's last 4096 bytes, resolved
  std::unique_ptr<std::atomic<int>[]> tailReady(new std::atomic<int>[n]);
  for (size_t k = 0; k < n; ++k) tailReady[k] = 0;
  std::atomic<size_t> nextChunk{0};
  std::atomic<bool> writeFailed{false};
  auto work = [&] {
    std::vector<uint8_t> buf(kRing + chunkSize + kSlack);
    std::vector<uint16_t> orig(kRing + chunkSize + kSlack);
    for (size_t k; (k = nextChunk++) < n;) {
      const Chunk& c = chunks[k];
      if (k == 0) std::memset(buf.data(), 0x20, kRing);
      const size_t slowEnd = DecodeChunk(d + c.in, buf.data(), orig.data(), c, k != 0);
      const size_t bytes = static_cast<size_t>(c.end - c.out);
      uint8_t* tail = &tails[k * kRing];
      const uint8_t* prev = k ? &tails[(k - 1) * kRing] : nullptr;
      if (k) {
        while (!tailReady[k - 1].load(std::memory_order_acquire)) tailReady[k - 1].wait(0);
        for (size_t i = bytes; i < bytes + kRing; ++i)
          tail[i - bytes] = i < slowEnd && orig[i] != kKnown ? prev[orig[i]] : buf[i];
      } else {
        std::memcpy(tail, buf.data() + bytes, kRing);
      }
      tailReady[k].store(1, std::memory_order_release);
      tailReady[k].notify_all();
      for (size_t i = kRing; i < slowEnd; ++i)
        if (orig[i] != kKnown) buf[i] = prev[orig[i]];
      const size_t w = static_cast<size_t>(std::min<uint64_t>(bytes, length - c.out));
      if (pwrite(out, buf.data() + kRing, w, static_cast<off_t>(c.out)) != static_cast<ssize_t>(w)) writeFailed = true;
    }
  };
  std::vector<std::thread> pool;
  for (unsigned t = 1; t < threads; ++t) pool.emplace_back(work);
  work();
  for (std::thread& t : pool) t.join();
  const double t3 = Now();
  if (close(out) != 0 || writeFailed) return Fail("cannot write the output");
  if (phases)
    std::fprintf(stderr, "open and read %.2f ms, first pass %.2f ms, decode and write %.2f ms (%zu chunks)\n", t1 - t0,
                 t2 - t1, t3 - t2, n);
  return 0;
}

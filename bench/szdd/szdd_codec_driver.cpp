// A small driver over the codec for the SZDD benchmark:
//   szdd_codec_driver compress [-m N] [-t T] SOURCE DESTINATION
//       encodes with match lengths up to N (default 16) and T worker threads (default: automatic)
//   szdd_codec_driver expand SOURCE DESTINATION
//   szdd_codec_driver optimum [-m N] SOURCE
//       prints the smallest SZDD file size for SOURCE, from one parse of the whole input in memory
//   szdd_codec_driver noise BYTES SEED DESTINATION
//       writes BYTES pseudo-random bytes, the same for the same SEED
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "szdd/match_finder.h"
#include "szdd/szdd.h"

namespace {

using namespace kestrel::szdd;

// Owns one descriptor and accepts a negative one from a failed open(). It must not be copied, as
// both copies would close the same descriptor.
struct Fd {
  explicit Fd(int f) : fd(f) {}
  ~Fd() {
    if (fd >= 0) close(fd);
  }
  int fd;
};

// Call it straight after the failing call, while errno still holds the reason. std::exit() does
// not unwind the stack, so bytes waiting in a Writer are dropped.
[[noreturn]] void Die(const std::string& what) {
  std::fprintf(stderr, "szdd_codec_driver: %s: %s\n", what.c_str(), std::strerror(errno));
  std::exit(1);
}

// Returns as soon as some bytes are there, so a count below n is normal and only 0 means the end
// of the input.
ReadFn Reader(int fd) {
  return [fd](uint8_t* buf, size_t n) {
    for (;;) {
      ssize_t k = read(fd, buf, n);
      if (k >= 0) return static_cast<size_t>(k);
      if (errno != EINTR) Die("read");
    }
  };
}

// Writes through a 256 KiB buffer; Flush at the end.
class Writer {
 public:
  explicit Writer(int fd) : fd_(fd) { buf_.reserve(kSize); }
  // The returned function keeps a pointer to this Writer, which must therefore outlive it and stay
  // in place.
  WriteFn Fn() {
    return [this](const uint8_t* p, size_t n) {
      // Flushing first keeps the output in order when a large block bypasses the buffer. With 200
      // KiB waiting, a further 100 KiB first empties the buffer and is then stored in it.
      if (buf_.size() + n > kSize) Flush();
      if (n >= kSize) return All(p, n);
      buf_.insert(buf_.end(), p, p + n);
    };
  }
  void Flush() {
    All(buf_.data(), buf_.size());
    buf_.clear();
  }

 private:
  static constexpr size_t kSize = 256 * 1024;
  void All(const uint8_t* p, size_t n) {
    // write() may take only part of the block, so the loop goes on with the rest; a result of 0
    // counts as a failure.
    while (n) {
      ssize_t k = write(fd_, p, n);
      if (k < 0 && errno == EINTR) continue;
      if (k <= 0) Die("write");
      p += k;
      n -= static_cast<size_t>(k);
    }
  }
  int fd_;
  std::vector<uint8_t> buf_;
};

std::vector<uint8_t> ReadAll(const char* path) {
  Fd in(open(path, O_RDONLY));
  if (in.fd < 0) Die(path);
  std::vector<uint8_t> data;
  uint8_t chunk[1 << 16];
  for (;;) {
    size_t n = Reader(in.fd)(chunk, sizeof chunk);
    if (n == 0) return data;
    data.insert(data.end(), chunk, chunk + n);
  }
}

// The smallest file: longest matches at every position, then one backward pass over the whole input
// in 64-bit bits (9 a literal, 17 a match), so that no cost wraps however long the input. Its bytes
// are the bits rounded up to whole bytes (8 per literal and 16 per match, and a control byte per 8
// items), and the header.
uint64_t OptimumSize(const std::vector<uint8_t>& data, uint32_t maxMatch) {
  const int32_t start = 4096, end = start + static_cast<int32_t>(data.size());
  std::vector<uint8_t> v(static_cast<size_t>(end) + 32, 0);
  std::memset(v.data(), ' ', start);
  std::memcpy(v.data() + start, data.data(), data.size());
  std::vector<uint8_t> longest(static_cast<size_t>(end), 0);
  auto finder = std::make_unique<MatchFinder>(maxMatch);
  Match known;
  for (int32_t x = 0; x < end; ++x) {
    if (x >= start) {
      const Match m = finder->Longest(v.data(), x, end, known);
      longest[x] = static_cast<uint8_t>(m.length);
      known = m.length > 3 ? Match{m.length - 1, m.distance} : Match{};
    }
    finder->Insert(v.data(), x);
  }
  std::vector<uint64_t> bits(static_cast<size_t>(end) + 1, 0);
  for (int32_t x = end - 1; x >= start; --x) {
    uint64_t best = bits[x + 1] + 9;
    for (int32_t k = 3; k <= longest[x] && x + k <= end; ++k) best = std::min(best, bits[x + k] + 17);
    bits[x] = best;
  }
  return kHeaderSize + (bits[start] + 7) / 8;
}

int Usage() {
  std::fputs("usage: szdd_codec_driver compress [-m N] [-t T] SOURCE DESTINATION | expand SOURCE DESTINATION |"
             " optimum [-m N] SOURCE | noise BYTES SEED DESTINATION\n",
             stderr);
  return 2;
}

// xorshift64*: fast, and the same bytes everywhere for a seed.
void WriteNoise(uint64_t bytes, uint64_t seed, const char* path) {
  Fd out(open(path, O_WRONLY | O_CREAT | O_TRUNC, 0644));
  if (out.fd < 0) Die(path);
  Writer writer(out.fd);
  WriteFn write = writer.Fn();
  // Adding 1 gives seed 0 the state 1; from a state of 0 the shifts below would produce nothing
  // but zeros.
  uint64_t state = seed * 0x9E3779B97F4A7C15ull + 1;
  uint8_t chunk[1 << 16];
  while (bytes) {
    const size_t n = static_cast<size_t>(std::min<uint64_t>(bytes, sizeof chunk));
    for (size_t i = 0; i < n; i += 8) {
      state ^= state >> 12;
      state ^= state << 25;
      state ^= state >> 27;
      const uint64_t v = state * 0x2545F4914F6CDD1Dull;
      // The last word is cut to what is left: 20 bytes take 8, 8 and 4.
      std::memcpy(chunk + i, &v, std::min<size_t>(8, n - i));
    }
    write(chunk, n);
    bytes -= n;
  }
  writer.Flush();
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  if (args.empty()) return Usage();
  const std::string mode = args[0];
  args.erase(args.begin());
  EncodeOptions options;
  while (args.size() >= 2 && (args[0] == "-m" || args[0] == "-t")) {
    // Text that is not a number becomes 0.
    const unsigned value = static_cast<unsigned>(std::strtoul(args[1].c_str(), nullptr, 10));
    (args[0] == "-m" ? options.maxMatch : options.threads) = value;
    args.erase(args.begin(), args.begin() + 2);
  }
  try {
    if (mode == "noise" && args.size() == 3) {
      WriteNoise(std::strtoull(args[0].c_str(), nullptr, 10), std::strtoull(args[1].c_str(), nullptr, 10),
                 args[2].c_str());
      return 0;
    }
    if (mode == "optimum" && args.size() == 1) {
      std::printf("%llu\n", static_cast<unsigned long long>(OptimumSize(ReadAll(args[0].c_str()), options.maxMatch)));
      return 0;
    }
    if ((mode != "compress" && mode != "expand") || args.size() != 2) return Usage();
    // The source is opened first, so a missing one does not truncate the destination.
    Fd in(open(args[0].c_str(), O_RDONLY));
    if (in.fd < 0) Die(args[0]);
    Fd out(open(args[1].c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644));
    if (out.fd < 0) Die(args[1]);
    Writer writer(out.fd);
    if (mode == "compress") {
      // Encode is told the size in advance, so the source must be seekable; a pipe ends in Die.
      const off_t size = lseek(in.fd, 0, SEEK_END);
      if (size < 0 || lseek(in.fd, 0, SEEK_SET) != 0) Die(args[0]);
      Encode(Reader(in.fd), writer.Fn(), static_cast<uint64_t>(size), options);
    } else {
      Decode(Reader(in.fd), writer.Fn());
    }
    // Writer has no destructor that flushes, so without this call the tail of the output would be
    // lost.
    writer.Flush();
  } catch (const std::exception& e) {
    std::fprintf(stderr, "szdd_codec_driver: %s\n", e.what());
    return 1;
  }
  return 0;
}

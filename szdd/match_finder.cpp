#include "szdd/match_finder.h"

namespace kestrel::szdd {

using format::kMinMatch;

MatchFinder::MatchFinder(uint32_t maxMatch)
    : maxMatch_(maxMatch),
      runs_(new Run[kRunSlots]),
      runHead_(new int16_t[kRunLists]),
      runAtLeast_(new int32_t[256][format::kMaxMatch + 1]) {
  Reset();
}

void MatchFinder::Reset(int32_t first) {
  chain3_.Reset();
  chain4_.Reset();
  chain7_.Reset();
  std::fill_n(runHead_.get(), kRunLists, int16_t{-1});
  std::fill_n(&runAtLeast_[0][0], 256 * (format::kMaxMatch + 1), kEmpty);
  nextRunSlot_ = 0;
  first_ = insertRunStart_ = first;
  tailEnd_ = tailDataEnd_ = -1;
}

void MatchFinder::AddRun(const uint8_t* buf, int32_t start, int32_t end) {
  const uint8_t value = buf[start];
  const uint16_t key = static_cast<uint16_t>(value << 8 | buf[end]);
  const uint32_t slot = nextRunSlot_++ & (kRunSlots - 1);
  int16_t& head = runHead_[RunList(key)];
  runs_[slot] = {start, end, head, key};
  head = static_cast<int16_t>(slot);
  const uint32_t top = static_cast<uint32_t>(std::min<int32_t>(end - start, format::kMaxMatch));
  for (uint32_t n = kMinMatch; n <= top; ++n) runAtLeast_[value][n] = end;
}

// x has `run` bytes of its run left (or at least cap). Sources inside the same run, one byte back,
// give the whole of it; otherwise the longest earlier run within reach, at most `run` bytes; and
// an earlier run followed by the same byte may go on past the run.
Match MatchFinder::InRun(const uint8_t* buf, int32_t x, uint32_t run, uint32_t cap, int32_t end) {
  Match best = buf[x - 1] == buf[x] ? Match{run, 1} : LongestEarlierRun(buf[x], x, run);
  if (run == cap) return best;
  const int32_t runEnd = x + static_cast<int32_t>(run);
  if (runEnd != tailEnd_ || end != tailDataEnd_) SummariseRunsBefore(buf, runEnd, end);
  const int32_t after = tailAfter_[run];
  if (after > 0) {
    const uint32_t length = run + std::min(static_cast<uint32_t>(after), cap - run);
    best = {length, static_cast<uint32_t>(runEnd - tailSource_[run])};
  }
  return best;
}

// The longest source at x, at most upTo bytes, that lies in an earlier run of `value`: a source
// that many bytes before the end of the most recent run at least that long, if it is in the window.
Match MatchFinder::LongestEarlierRun(uint8_t value, int32_t x, uint32_t upTo) const {
  const int32_t limit = x - kWindow;
  for (uint32_t n = upTo; n >= kMinMatch; --n) {
    const int32_t source = runAtLeast_[value][n] - static_cast<int32_t>(n);
    if (source >= limit) return {n, static_cast<uint32_t>(x - source)};
  }
  return {};
}

// For the positions of the run ending at runEnd: for each length r, among the earlier runs of the
// same byte that are at least r long, followed by the same byte and end within 4096 of runEnd,
// the most bytes after the runs that agree (at most what the data and the cap leave).
void MatchFinder::SummariseRunsBefore(const uint8_t* buf, int32_t runEnd, int32_t end) {
  tailEnd_ = runEnd;
  tailDataEnd_ = end;
  const uint32_t top = maxMatch_ - 1;  // the longest run a position can have left below the cap
  std::fill_n(tailAfter_, format::kMaxMatch + 1, -1);
  const uint32_t room = static_cast<uint32_t>(std::min<int32_t>(static_cast<int32_t>(maxMatch_ - kMinMatch), end - runEnd));
  const uint16_t key = static_cast<uint16_t>(buf[runEnd - 1] << 8 | buf[runEnd]);
  int32_t newerEnd = runEnd;
  for (int32_t slot = runHead_[RunList(key)]; slot >= 0;) {
    const Run& rec = runs_[slot];
    // Out of the window, or the slot was reused for a newer run.
    if (rec.end < runEnd - kWindow || rec.end >= newerEnd) break;
    newerEnd = rec.end;
    if (rec.key != key) {  // another key of the same list
      slot = rec.older;
      continue;
    }
    const uint32_t length = std::min<uint32_t>(static_cast<uint32_t>(rec.end - rec.start), top);
    const int32_t after = static_cast<int32_t>(CommonLength(buf + rec.end, buf + runEnd, room));
    if (after > tailAfter_[length]) {
      tailAfter_[length] = after;
      tailSource_[length] = rec.end;
    }
    slot = rec.older;
  }
  // A run of at least r bytes also serves every shorter length.
  for (uint32_t r = top; r-- > kMinMatch;) {
    if (tailAfter_[r + 1] > tailAfter_[r]) {
      tailAfter_[r] = tailAfter_[r + 1];
      tailSource_[r] = tailSource_[r + 1];
    }
  }
}

}  // namespace kestrel::szdd

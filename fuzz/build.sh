#!/usr/bin/env bash
# Builds the libFuzzer target lz_expand_fuzz (clang, AddressSanitizer + UndefinedBehaviorSanitizer):
# the SZDD, KWAJ and SZ decoders through the LZ layer's copy. Usage: fuzz/build.sh [OUTPUT_FOLDER]
# (default build-fuzz/ in the repository). Then, for example, 10 minutes on 8 cores:
#   mkdir -p fuzz/corpus-work
#   OUT/lz_expand_fuzz -max_total_time=600 -jobs=8 -workers=8 -max_len=131072 \
#       fuzz/corpus-work fuzz/seeds fuzz/regressions tests/lz/bad
# -max_len must pass 31 KB or so: below that no input expands far enough (about 260 KB) for the
# decoder to flush its output in mid-stream; the seeds ours-run-400k.tx_ and ours-mixed-433k.tx_
# (text, runs, random bytes) reach several flushes, and so do the kwaj-*-90k and sz-90k seeds
# (from bin/fuzz_make_kwaj_seeds).
# Crashes land as crash-* files in the current folder: keep each in fuzz/regressions/ (the replay
# test in the normal build runs them). KESTREL_FUZZ_FILES=1 also runs each input through real files.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
out=${1:-$here/build-fuzz}
mkdir -p "$out"
shopt -s nullglob
sources=(
  "$here"/szdd/*.cpp "$here"/kwaj/*.cpp
  "$here"/platform/linux/lz.cpp "$here"/platform/linux/lz_expand.cpp
  "$here"/platform/linux/lz_fd_io.cpp "$here"/platform/linux/lz_interruptions.cpp
  "$here"/platform/linux/lz_output_file.cpp "$here"/platform/linux/lz_source_file.cpp
  "$here"/platform/linux/lz_source_header.cpp
  "$here"/fuzz/lz_expand_fuzz.cpp
)
clang++ -std=c++20 -O1 -g -fno-omit-frame-pointer \
  -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined \
  -I"$here" "${sources[@]}" -lz -o "$out/lz_expand_fuzz"
echo "$out/lz_expand_fuzz"

#pragma once
// The LZ library: opening, expanding copy and closing of compressed files (SZDD, KWAJ, SZ).
// Std C++ and POSIX; the implementation lives in platform/linux/ (target kestrel_lz).
//
// Handles are 0 or more; every failure is a negative LZERROR_* code.
// - LZOpenFileA(path, record, OF_READ) opens an existing regular file for reading. A missing,
//   unopenable or folder path gives LZERROR_BADINHANDLE, and so does, at once and with the error
//   EINVAL, a FIFO, device or socket (never waited for nor read without end).
// - LZOpenFileA(path, record, OF_CREATE) prepares path to be created or replaced. The data goes to a
//   temporary file made at once (unnamed where the file system allows, so that nothing can be left
//   behind), so a missing or read-only folder fails here (LZERROR_BADOUTHANDLE, as does a path
//   naming a folder or a file that may not be written). An existing file is opened for writing
//   here, so a writable file in a folder that cannot be written is fine. An existing device or
//   pipe (/dev/null, /dev/full, a FIFO) is written directly instead.
// - LZCopy(source, destination) expands a compressed source into the destination, or copies any
//   other source unchanged, and returns the byte count written. A source is compressed when its
//   first 4 bytes are "SZDD" (SZDD), "KWAJ" (KWAJ, methods 0 to 4) or "SZ " 0x88 (the older SZ
//   variant). Only a whole copy counts: a new destination appears only then, and an existing one
//   then gets the whole result copied into it (its space reserved first), keeping its inode,
//   links, mode, owner, ACLs and extended attributes; a failed copy leaves no file behind and an
//   existing destination untouched. A destination that is the source itself (same file, or a hard
//   link to it) is safe: the source is read in full, then the result is renamed over that name.
//   Codes: LZERROR_BADINHANDLE / LZERROR_BADOUTHANDLE for a handle that is not an open source / an
//   unused destination; LZERROR_READ for a read failure or damaged data (a signature wrong after
//   its first 4 bytes, a header cut short or invalid, data ending before the declared length or
//   inside a match or block, a Huffman table or deflate block that cannot be decoded);
//   LZERROR_UNKNOWNALG for an SZDD mode other than 'A' or a KWAJ method above 4; LZERROR_WRITE for
//   a write failure (disk full); LZERROR_GLOBALLOC when buffers cannot be had. Data after the
//   declared length is ignored; a KWAJ file that declares no length expands to the end of its data.
//   Each destination handle takes one copy.
// - LZClose(handle) closes a handle; a destination never successfully copied to leaves nothing
//   behind. Negative or unknown handles are ignored, so a caller may close whatever it was given.
// - LZStoredName(path) gives the original name a KWAJ source stores in its header (name, "." and
//   extension), when it is usable as a file name in any folder (printable ASCII, no "/" or "\\",
//   not "." or ".."); otherwise, and for every other source or a file that cannot be read, the
//   empty text. Reads the header only.
// Calls may come from any thread; one handle is used by one call at a time.
#include <cstdint>
#include <string>

namespace kestrel::platform {

inline constexpr int32_t LZERROR_BADINHANDLE = -1;
inline constexpr int32_t LZERROR_BADOUTHANDLE = -2;
inline constexpr int32_t LZERROR_READ = -3;
inline constexpr int32_t LZERROR_WRITE = -4;
inline constexpr int32_t LZERROR_GLOBALLOC = -5;
inline constexpr int32_t LZERROR_GLOBLOCK = -6;
inline constexpr int32_t LZERROR_BADVALUE = -7;  // a style other than OF_READ or OF_CREATE, an empty path
inline constexpr int32_t LZERROR_UNKNOWNALG = -8;

inline constexpr uint16_t OF_READ = 0;
inline constexpr uint16_t OF_CREATE = 0x1000;

// The open-file record: filled by every LZOpenFileA call.
struct OFSTRUCT {
  std::string path;  // the path as given
  int error = 0;     // the system's errno when the open failed, 0 when it succeeded
};

int32_t LZOpenFileA(const std::string& path, OFSTRUCT& record, uint16_t style);
// 64 bits wide, so that expansions of 2 GiB and more, and plain copies of any size, count exactly.
int64_t LZCopy(int32_t source, int32_t destination);
void LZClose(int32_t handle);
std::string LZStoredName(const std::string& path);

}  // namespace kestrel::platform

#include "platform/linux/folder_entries.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <memory>
#include <new>

#include "platform/run_time_error.h"

namespace kestrel::platform {
namespace {

unsigned char Lower(unsigned char c) { return (c >= 'A' && c <= 'Z') ? static_cast<unsigned char>(c + 32) : c; }

// The sort compares names by their case-folded bytes: the first 16 as two numbers kept beside the
// index (most comparisons end there, without touching the names), the rest in one buffer of all
// folded names, each followed by a 0, so that memcmp also puts a name before its longer kin.
struct SortKey {
  uint64_t head[2];  // folded bytes 0-7 and 8-15, first byte highest, zeros past the end
  uint32_t at;       // where the folded name starts in the buffer
  uint32_t length;
  uint32_t index;  // in the names being sorted
};

void SortByFolding(std::vector<std::string>& names) {
  const size_t n = names.size();
  if (n < 2) return;
  size_t total = 0;
  for (const std::string& s : names) total += s.size() + 1;
  if (total > UINT32_MAX) throw std::bad_alloc();  // 4 GiB of names
  std::unique_ptr<unsigned char[]> folded(new unsigned char[total]);
  std::vector<SortKey> keys(n);
  uint32_t at = 0;
  for (size_t i = 0; i < n; ++i) {
    const std::string& s = names[i];
    SortKey& k = keys[i];
    k = {{0, 0}, at, static_cast<uint32_t>(s.size()), static_cast<uint32_t>(i)};
    for (size_t j = 0; j < s.size(); ++j) {
      const unsigned char c = Lower(static_cast<unsigned char>(s[j]));
      folded[at + j] = c;
      if (j < 16) k.head[j / 8] |= static_cast<uint64_t>(c) << (56 - 8 * (j % 8));
    }
    folded[at + s.size()] = 0;
    at += static_cast<uint32_t>(s.size() + 1);
  }
  const unsigned char* f = folded.get();
  std::sort(keys.begin(), keys.end(), [&](const SortKey& a, const SortKey& b) {
    if (a.head[0] != b.head[0]) return a.head[0] < b.head[0];
    if (a.head[1] != b.head[1]) return a.head[1] < b.head[1];
    if (a.length > 16 && b.length > 16) {
      // Equal heads of two long names: the rest, up to the shorter one's closing 0.
      const int c = std::memcmp(f + a.at + 16, f + b.at + 16, std::min(a.length, b.length) - 16 + 1);
      if (c != 0) return c < 0;
    }
    // Equal when folded: either the same length and letters in other cases, or one name ends
    // within the head (then its zeros would differ from the other's bytes, unless equal length).
    if (a.length != b.length) return a.length < b.length;
    return names[a.index] < names[b.index];
  });
  std::vector<std::string> sorted;
  sorted.reserve(n);
  for (const SortKey& k : keys) sorted.push_back(std::move(names[k.index]));
  names = std::move(sorted);
}

FolderStamp StampFrom(const struct stat& st) {
  FolderStamp s;
  s.device = st.st_dev;
  s.inode = st.st_ino;
  s.modifiedNs = static_cast<int64_t>(st.st_mtim.tv_sec) * 1'000'000'000 + st.st_mtim.tv_nsec;
  s.changedNs = static_cast<int64_t>(st.st_ctim.tv_sec) * 1'000'000'000 + st.st_ctim.tv_nsec;
  return s;
}

}  // namespace

bool StampOf(const std::string& path, FolderStamp& stamp) {
  struct stat st;
  if (stat(path.c_str(), &st) != 0) return false;
  stamp = StampFrom(st);
  return true;
}

void SortNames(std::vector<std::string>& names) { SortByFolding(names); }

FolderEntries ReadFolderEntries(const std::string& folder) {
  DIR* dir = opendir(folder.c_str());
  if (!dir) throw ErrorFromErrno(errno);
  std::unique_ptr<DIR, int (*)(DIR*)> guard(dir, closedir);
  const int fd = dirfd(dir);
  FolderEntries entries;
  struct stat self;
  if (fstat(fd, &self) == 0) entries.stamp = StampFrom(self);
  for (;;) {
    errno = 0;
    dirent* e = readdir(dir);
    if (!e) break;
    if (e->d_name[0] == '.') continue;
    unsigned char type = e->d_type;
    if (type == DT_LNK || type == DT_UNKNOWN) {
      struct stat st;
      if (fstatat(fd, e->d_name, &st, 0) != 0) continue;
      type = S_ISDIR(st.st_mode) ? DT_DIR : S_ISREG(st.st_mode) ? DT_REG : DT_UNKNOWN;
    }
    if (type == DT_DIR) {
      entries.folders.emplace_back(e->d_name);
    } else if (type == DT_REG) {
      entries.files.emplace_back(e->d_name);
    }
  }
  if (errno != 0) throw ErrorFromErrno(errno);
  SortNames(entries.folders);
  SortNames(entries.files);
  return entries;
}

}  // namespace kestrel::platform

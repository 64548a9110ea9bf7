#include "fileops/propose_expanded_name.h"

#include <string_view>

#include "platform/text.h"

namespace kestrel {
namespace {

struct Restoration {
  std::string_view suffix;  // lower case, compared with the end of the name
  char upper;
  char lower;
};

// Tried in this order; the first match ends the search.
constexpr Restoration kRestorations[] = {
    {"ex_", 'E', 'e'},  {"dl_", 'L', 'l'}, {"oc_", 'X', 'x'}, {"in_", 'F', 'f'}, {"hl_", 'P', 'p'},
    {"cn_", 'T', 't'},  {"ht_", 'M', 'm'}, {"cs_", 'S', 's'}, {"an_", 'I', 'i'}, {"gi_", 'F', 'f'},
    {"tx_", 'T', 't'},  {"bm_", 'P', 'p'}, {"jpe_", 'G', 'g'}, {"zi_", 'P', 'p'}, {"do_", 'C', 'c'},
    {"wr_", 'I', 'i'},  {"jp_", 'G', 'g'}, {"mi_", 'D', 'd'}, {"ic_", 'O', 'o'}, {"wa_", 'V', 'v'},
    {"pd_", 'F', 'f'},  {"dt_", 'A', 'a'}, {"da_", 'T', 't'}, {"pi_", 'F', 'f'}, {"ba_", 'T', 't'},
    {"md_", 'B', 'b'},  {"cu_", 'R', 'r'}, {"xl_", 'S', 's'}, {"htm_", 'L', 'l'},
};

// The last count characters of name, ASCII letters in lower case (the whole name when shorter).
std::string LowerTail(const std::string& name, size_t length, size_t count) {
  return platform::LowerAscii(length > count ? platform::CharMid(name, length - count) : name);
}

}  // namespace

std::string ProposeExpandedName(const std::string& name) {
  if (name.empty()) return name;
  const size_t length = platform::CharCount(name);
  const std::string kept = platform::DropLastChar(name);
  for (const Restoration& r : kRestorations) {
    if (LowerTail(name, length, r.suffix.size()) != r.suffix) continue;
    // A match means at least three characters; the case comes from the third one from the end. A
    // character outside ASCII has a code above "a" and so gives the lower-case letter.
    const auto caseChar = static_cast<unsigned char>(platform::CharMid(name, length - 3, 1)[0]);
    return kept + (caseChar < 'a' ? r.upper : r.lower);
  }
  return kept + "$";
}

std::string ProposeExpandedName(const std::string& name, const std::string& storedName) {
  return storedName.empty() ? ProposeExpandedName(name) : storedName;
}

}  // namespace kestrel

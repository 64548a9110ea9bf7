/*
 * Converts text between UTF-8 and the locale's encoding, asking for the codeset anew on each call,
 * so a later setlocale takes effect. Codesets that need no conversion return the text untouched
 * and unchecked; the others go through iconv, where one bad character makes the whole result
 * empty-handed and no partial text is returned.
 */
#include "platform/linux/locale_text.h"

#include <iconv.h>
#include <langinfo.h>

#include <cerrno>

namespace kestrel::platform {

std::string LocaleCodeset() {
  const char* codeset = nl_langinfo(CODESET);
  return codeset ? codeset : "";
}

bool PassesThrough(const std::string& codeset) {
  // "ANSI_X3.4-1968" is the name glibc gives to plain ASCII in the C locale.
  return codeset.empty() || codeset == "UTF-8" || codeset == "utf8" || codeset == "ANSI_X3.4-1968" ||
         codeset == "ASCII" || codeset == "US-ASCII";
}

std::optional<std::string> ConvertEncoding(const std::string& text, const std::string& from, const std::string& to) {
  iconv_t cd = iconv_open(to.c_str(), from.c_str());
  if (cd == reinterpret_cast<iconv_t>(-1)) return std::nullopt;
  std::string out;
  char buffer[4096];
  char* in = const_cast<char*>(text.data());
  size_t inLeft = text.size();
  bool ok = true;
  for (;;) {
    char* next = buffer;
    size_t room = sizeof buffer;
    // A null input flushes the converter's shift state once all of the text is in.
    size_t r = inLeft ? iconv(cd, &in, &inLeft, &next, &room) : iconv(cd, nullptr, nullptr, &next, &room);
    out.append(buffer, static_cast<size_t>(next - buffer));
    // E2BIG only means that the buffer is full: its bytes have been kept above and the next round
    // goes on from there. An incomplete character at the end of the text is a failure.
    if (r == static_cast<size_t>(-1) && errno != E2BIG) {
      ok = false;
      break;
    }
    // The loop ends only after a flush that wrote nothing. For 5000 ASCII bytes going to a
    // single-byte encoding, the rounds write 4096, 904 and 0 bytes; empty text ends on the first
    // round.
    if (r != static_cast<size_t>(-1) && inLeft == 0 && next == buffer) break;
  }
  iconv_close(cd);
  if (!ok) return std::nullopt;
  return out;
}

std::optional<std::string> Utf8ToLocale(const std::string& text) {
  const std::string codeset = LocaleCodeset();
  if (PassesThrough(codeset)) return text;
  return ConvertEncoding(text, "UTF-8", codeset);
}

std::optional<std::string> LocaleToUtf8(const std::string& text) {
  const std::string codeset = LocaleCodeset();
  if (PassesThrough(codeset)) return text;
  return ConvertEncoding(text, codeset, "UTF-8");
}

}  // namespace kestrel::platform

#pragma once
// Text between the program's UTF-8 and the locale's encoding, the encoding of the files it hands to
// outside programs (the compression script). File names are bytes on Linux, so a UTF-8 locale and
// the C/POSIX locale (plain ASCII) pass text through unchanged; any other encoding converts.
#include <optional>
#include <string>

namespace kestrel::platform {

// The locale's encoding (nl_langinfo(CODESET) of the current LC_CTYPE), e.g. "UTF-8".
std::string LocaleCodeset();
// Whether text in codeset is taken byte for byte (UTF-8, and the C locale's ASCII).
bool PassesThrough(const std::string& codeset);

// text converted from one encoding to another through iconv; nothing when a character cannot be
// converted or an encoding is unknown.
std::optional<std::string> ConvertEncoding(const std::string& text, const std::string& from, const std::string& to);

// The program's UTF-8 text in the locale's encoding, and back.
std::optional<std::string> Utf8ToLocale(const std::string& text);
std::optional<std::string> LocaleToUtf8(const std::string& text);

}  // namespace kestrel::platform

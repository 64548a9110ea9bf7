// Text between UTF-8 and the locale's encoding.
#include <clocale>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/linux/locale_text.h"

namespace kestrel::platform {
namespace {

TEST(LocaleText, ConvertsBetweenEncodingsOrSaysItCannot) {
  struct Case {
    const char* what;
    std::string text, from, to;
    // No value means the text cannot be converted; an empty string is a successful result, as the
    // "empty" case shows.
    std::optional<std::string> want;
  };
  const std::string longText(10000, 'a');
  std::string longUtf16;
  // UTF-16LE stores the low byte first, so each 'a' becomes the bytes 61 00 and 10000 characters
  // grow to 20000 bytes. The braces keep the zero byte, which would end an ordinary C string.
  for (char c : longText) longUtf16 += std::string{c, '\0'};
  const std::vector<Case> cases = {
      {"Latin-1 out", "Gr\xC3\xBC\xC3\x9F" "e", "UTF-8", "ISO-8859-1", std::string("Gr\xFC\xDF" "e")},
      {"Latin-1 in", "Gr\xFC\xDF" "e", "ISO-8859-1", "UTF-8", std::string("Gr\xC3\xBC\xC3\x9F" "e")},
      {"Windows-1252 euro", "\xE2\x82\xAC", "UTF-8", "CP1252", std::string("\x80")},
      {"no euro in Latin-1", "\xE2\x82\xAC", "UTF-8", "ISO-8859-1", std::nullopt},
      {"bad UTF-8", "\xC3", "UTF-8", "ISO-8859-1", std::nullopt},
      {"unknown encoding", "x", "UTF-8", "NO-SUCH-ENCODING", std::nullopt},
      {"empty", "", "UTF-8", "ISO-8859-1", std::string()},
      {"longer than the buffer", longText, "UTF-8", "UTF-16LE", longUtf16},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(ConvertEncoding(c.text, c.from, c.to), c.want);
  }
}

TEST(LocaleText, UTF8AndTheCLocalePassBytesThrough) {
  // ANSI_X3.4-1968 is the name glibc reports for the C locale's character set.
  for (const char* codeset : {"UTF-8", "ANSI_X3.4-1968"}) EXPECT_TRUE(PassesThrough(codeset)) << codeset;
  EXPECT_FALSE(PassesThrough("ISO-8859-1"));
  // FF never occurs in UTF-8, and C3 needs a continuation byte where "(" follows.
  const std::string bytes = "name \xFF\xC3(";  // not valid UTF-8: file names are bytes
  for (const char* locale : {"C", "C.UTF-8"}) {
    SCOPED_TRACE(locale);
    ASSERT_TRUE(std::setlocale(LC_CTYPE, locale));
    EXPECT_EQ(Utf8ToLocale(bytes), bytes);
    EXPECT_EQ(LocaleToUtf8(bytes), bytes);
  }
  // The locale is shared by the whole process, so later tests get the C locale back.
  std::setlocale(LC_CTYPE, "C");
}

}  // namespace
}  // namespace kestrel::platform

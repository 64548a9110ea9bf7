// The name proposed for an expanded file.
#include <gtest/gtest.h>

#include "fileops/propose_expanded_name.h"

namespace kestrel {
namespace {

TEST(ProposeExpandedName, RestoresTheKnownEndingsAndMarksTheRest) {
  const struct {
    const char* name;
    const char* proposed;
  } cases[] = {
      {"SETUP.EX_", "SETUP.EXE"},
      {"setup.ex_", "setup.exe"},
      // The case follows the third character from the end alone.
      {"Setup.Ex_", "Setup.ExE"},
      {"Setup.eX_", "Setup.eXe"},
      {"letter.DO_", "letter.DOC"},
      {"LETTER.do_", "LETTER.doc"},
      // The two four-character rows: the case comes from their second character.
      {"PHOTO.JPE_", "PHOTO.JPEG"},
      {"photo.jpe_", "photo.jpeg"},
      {"photo.jPe_", "photo.jPeG"},
      {"INDEX.HTM_", "INDEX.HTML"},
      {"index.htm_", "index.html"},
      {"PAGE.HT_", "PAGE.HTM"},
      {"DATA.DT_", "DATA.DTA"},
      {"PHOTO.PE_", "PHOTO.PE$"},
      {"INDEX.TM_", "INDEX.TM$"},
      // The last row of the table and one from the middle.
      {"BOOK.XL_", "BOOK.XLS"},
      {"tune.mi_", "tune.mid"},
      // No match: "$" replaces the last character, whatever it is.
      {"README.TXT", "README.TX$"},
      {"PROG.QQ_", "PROG.QQ$"},
      {"NOTES.AB$", "NOTES.AB$"},
      {"X", "$"},
      {"_", "$"},
      {"EX_", "EXE"},
      {"X_", "X$"},
      {"PE_", "PE$"},
      // The compared part must be the end of the name.
      {"SETUP.EX_.BAK", "SETUP.EX_.BA$"},
      // Characters outside ASCII count as one each and give the lower-case letter.
      {"r\xC3\xA9sum\xC3\xA9.ex_", "r\xC3\xA9sum\xC3\xA9.exe"},
      {"\xC3\x89X_", "\xC3\x89X$"},
      {"na\xC3\xAF", "na$"},
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(ProposeExpandedName(c.name), c.proposed) << c.name;
}

}  // namespace
}  // namespace kestrel

// The name proposed for an expanded file.
#include <gtest/gtest.h>

#include <cctype>
#include <string>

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

std::string Upper(std::string s) {
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

// Every row of the restoration table, as the table reads: the suffix and the restored ending of a
// lower-case name. Each row is tried on a lower-case and on an upper-case name.
TEST(ProposeExpandedName, EveryRowOfTheTableInBothCases) {
  const std::pair<const char*, const char*> rows[29] = {
      {"ex_", "exe"},   {"dl_", "dll"}, {"oc_", "ocx"}, {"in_", "inf"}, {"hl_", "hlp"},   {"cn_", "cnt"},
      {"ht_", "htm"},   {"cs_", "css"}, {"an_", "ani"}, {"gi_", "gif"}, {"tx_", "txt"},   {"bm_", "bmp"},
      {"jpe_", "jpeg"}, {"zi_", "zip"}, {"do_", "doc"}, {"wr_", "wri"}, {"jp_", "jpg"},   {"mi_", "mid"},
      {"ic_", "ico"},   {"wa_", "wav"}, {"pd_", "pdf"}, {"dt_", "dta"}, {"da_", "dat"},   {"pi_", "pif"},
      {"ba_", "bat"},   {"md_", "mdb"}, {"cu_", "cur"}, {"xl_", "xls"}, {"htm_", "html"},
  };
  for (const auto& [suffix, restored] : rows) {
    SCOPED_TRACE(suffix);
    EXPECT_EQ(ProposeExpandedName(std::string("file.") + suffix), std::string("file.") + restored);
    EXPECT_EQ(ProposeExpandedName("FILE." + Upper(suffix)), "FILE." + Upper(restored));
  }
}

}  // namespace
}  // namespace kestrel

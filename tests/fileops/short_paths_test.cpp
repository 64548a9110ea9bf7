// The Linux short form: one word on a script line, case kept, no form for a control character.
#include <gtest/gtest.h>

#include "platform/linux/linux_short_paths.h"

namespace kestrel {
namespace {

TEST(LinuxShortForm, EscapesWhatWouldSplitOrEndAWordAndKeepsTheRest) {
  struct Case {
    std::string path, form;
  };
  const Case cases[] = {
      {"/home/ann/Setup.ex_", "/home/ann/Setup.ex_"},  // case kept: upper case names another file
      {"/My Documents/Quarterly Report.doc", "/My\\ Documents/Quarterly\\ Report.doc"},
      {"/a\tb", "/a\\\tb"},
      {"/say \"hi\"", "/say\\ \\\"hi\\\""},
      {"/back\\slash", "/back\\\\slash"},
      {"/caf\xC3\xA9/$'x'*?", "/caf\xC3\xA9/$'x'*?"},  // only the script's own specials are escaped
      {"/", "/"},
      {"", ""},
      {"/new\nline", ""},
      {"/bell\a", ""},
      {"/del\x7F", ""},
      {"/" + std::string(400, 'x'), "/" + std::string(400, 'x')},  // long paths are never cut
  };
  platform::LinuxShortPaths service;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(service.ShortPathName(c.path), c.form);
  }
}

}  // namespace
}  // namespace kestrel

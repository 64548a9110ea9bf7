// The files service's text output for outside programs: open (creating or emptying), lines with
// CR LF, close; and the failures a caller's error frame sees.
#include <gtest/gtest.h>

#include <functional>

#include "platform/linux/linux_files.h"
#include "platform/run_time_error.h"
#include "tests/support/temp_dir.h"

namespace kestrel::platform {
namespace {

using test::ReadWholeFile;
using test::TempDir;

// Zero means that f threw nothing. An exception of another type is not caught here and fails the
// test.
int32_t ErrorNumberOf(const std::function<void()>& f) {
  try {
    f();
  } catch (const RunTimeError& e) {
    return e.Number();
  }
  return 0;
}

TEST(TextOutput, WritesLinesWithCrLfOverAnyEarlierContent) {
  TempDir t;
  LinuxFiles files(t.path());
  t.MakeFile("script.bat", "an older and longer script\r\n");
  const int32_t h = files.OpenForOutput(t / "script.bat");
  files.WriteLine(h, "compress a b");
  files.WriteLine(h, "ren b \"B \xC3\xBC\"");
  // An empty line still writes its CR LF, hence the doubled ending in the expected text.
  files.WriteLine(h, "");
  files.Close(h);
  EXPECT_EQ(ReadWholeFile(t / "script.bat"), "compress a b\r\nren b \"B \xC3\xBC\"\r\n\r\n");
}

TEST(TextOutput, FailuresAreRunTimeErrors) {
  TempDir t;
  LinuxFiles files(t.path());
  t.MakeFolder("folder");
  // Only some error is asked for here, while the next lines pin the exact number.
  EXPECT_NE(ErrorNumberOf([&] { files.OpenForOutput(t / "folder"); }), 0);
  EXPECT_EQ(ErrorNumberOf([&] { files.OpenForOutput(t / "no/such/folder/x"); }), err::PathNotFound);
  EXPECT_EQ(ErrorNumberOf([&] { files.WriteLine(-1, "x"); }), err::BadFileNameOrNumber);
  EXPECT_EQ(ErrorNumberOf([&] { files.Close(12345); }), err::BadFileNameOrNumber);
  // /dev/full can be opened, but every write to it fails for lack of space. WriteLine must report
  // that itself; output held back in a buffer would fail only at Close.
  const int32_t full = files.OpenForOutput("/dev/full");
  EXPECT_EQ(ErrorNumberOf([&] { files.WriteLine(full, "x"); }), err::DiskFull);
  // Called outside ErrorNumberOf, so closing after a failed write must not throw. It must also end
  // the handle's validity, as the next line checks.
  files.Close(full);
  EXPECT_EQ(ErrorNumberOf([&] { files.WriteLine(full, "x"); }), err::BadFileNameOrNumber);  // closed
}

}  // namespace
}  // namespace kestrel::platform

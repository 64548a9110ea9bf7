// The program's start-up order for fonts, as app/main.cpp has it: the font configuration loads on a
// thread from the first line, while Qt makes its application object, and the program waits for it
// before its first use of fonts. The load makes its configuration current, so nothing may touch
// fontconfig before it is done: Qt's application object does not, and afterwards Qt's own font
// matching follows the user's fonts.conf.
// Calls into fontconfig are counted at the entry points Qt's font database starts from; this
// program's definitions of them come first, for Qt's libraries too (the executable exports them).
#include <dlfcn.h>
#include <fontconfig/fontconfig.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <QApplication>
#include <QFont>
#include <QFontInfo>
#include <atomic>
#include <cstdio>

#include "platform/qt/font_warmup.h"
#include "tests/support/temp_dir.h"

namespace {

std::atomic<int> entries{0};

template <typename R, typename... A>
R Enter(const char* name, A... arguments) {
  ++entries;
  auto real = reinterpret_cast<R (*)(A...)>(dlsym(RTLD_NEXT, name));
  return real(arguments...);
}

}  // namespace

extern "C" {
FcBool FcInit() { return Enter<FcBool>("FcInit"); }
FcConfig* FcConfigGetCurrent() { return Enter<FcConfig*>("FcConfigGetCurrent"); }
FcConfig* FcConfigReference(FcConfig* c) { return Enter<FcConfig*>("FcConfigReference", c); }
FcFontSet* FcFontList(FcConfig* c, FcPattern* p, FcObjectSet* os) { return Enter<FcFontSet*>("FcFontList", c, p, os); }
FcBool FcConfigSubstitute(FcConfig* c, FcPattern* p, FcMatchKind k) {
  return Enter<FcBool>("FcConfigSubstitute", c, p, k);
}
FcPattern* FcFontMatch(FcConfig* c, FcPattern* p, FcResult* r) { return Enter<FcPattern*>("FcFontMatch", c, p, r); }
FcFontSet* FcFontSort(FcConfig* c, FcPattern* p, FcBool trim, FcCharSet** cs, FcResult* r) {
  return Enter<FcFontSet*>("FcFontSort", c, p, trim, cs, r);
}
}

namespace kestrel::platform {
namespace {

// As main() starts, with the user's folders under home; exits 0 when all is as it should be.
[[noreturn]] void ExitAfterStartingAsTheProgramDoes(const test::TempDir& home) {
  setenv("XDG_CONFIG_HOME", home.MakeFolder("config").c_str(), 1);
  setenv("HOME", home.path().c_str(), 1);
  setenv("XDG_CACHE_HOME", home.MakeFolder("cache").c_str(), 1);
  unsetenv("FC_DEBUG");
  FontWarmup fonts;
  int argc = 1;
  char name[] = "font_startup_test";
  char* argv[] = {name, nullptr};
  QApplication app(argc, argv);
  const int early = entries;
  fonts.Wait();
  if (early != 0) {
    std::fprintf(stderr, "fontconfig was entered %d times while its configuration loaded\n", early);
    std::exit(2);
  }
  const QString alias = QFontInfo(QFont("KestrelMonoAlias")).family();
  const QString mono = QFontInfo(QFont("monospace")).family();
  const QString sans = QFontInfo(QFont("sans-serif")).family();
  if (entries == 0) std::exit(3);  // the counting does not see Qt's calls: the check above proves nothing
  if (mono == sans) {
    std::fprintf(stderr, "monospace and sans-serif are one face here: the alias cannot be told apart\n");
    std::exit(0);
  }
  if (alias != mono) {
    std::fprintf(stderr, "KestrelMonoAlias is %s, not the monospace face %s\n", qPrintable(alias),
                 qPrintable(mono));
    std::exit(4);
  }
  std::exit(0);
}

TEST(FontStartupTest, NothingTouchesFontconfigBeforeTheLoadAndQtFollowsTheUsersAlias) {
  const test::TempDir home;
  home.MakeFile("config/fontconfig/fonts.conf",
                "<?xml version=\"1.0\"?>\n<!DOCTYPE fontconfig SYSTEM \"fonts.dtd\">\n"
                "<fontconfig><alias><family>KestrelMonoAlias</family>"
                "<prefer><family>monospace</family></prefer></alias></fontconfig>\n");
  EXPECT_EXIT(ExitAfterStartingAsTheProgramDoes(home), ::testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace kestrel::platform

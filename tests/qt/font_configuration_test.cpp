// The program's own load of the font configuration against fontconfig's: the same fonts, the same
// matches (the user's own rules included), and FcInit's way out when there is no configuration.
// Fontconfig keeps one configuration per process, so each case runs in a child process of its own.
#include <fontconfig/fontconfig.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdio>
#include <set>
#include <string>

#include "platform/qt/font_configuration.h"
#include "tests/support/temp_dir.h"

namespace kestrel::platform {
namespace {

std::set<std::string> FontFiles(FcConfig* config) {
  std::set<std::string> files;
  if (FcFontSet* fonts = FcConfigGetFonts(config, FcSetSystem))
    for (int i = 0; i < fonts->nfont; ++i) {
      FcChar8* file = nullptr;
      if (FcPatternGetString(fonts->fonts[i], FC_FILE, 0, &file) == FcResultMatch)
        files.insert(reinterpret_cast<const char*>(file));
    }
  return files;
}

// The file of the font a name matches under a configuration (nullptr: the current one).
std::string MatchedFile(FcConfig* config, const char* name) {
  FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(name));
  FcConfigSubstitute(config, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result;
  FcPattern* match = FcFontMatch(config, pattern, &result);
  std::string file;
  FcChar8* text = nullptr;
  if (match && FcPatternGetString(match, FC_FILE, 0, &text) == FcResultMatch)
    file = reinterpret_cast<const char*>(text);
  if (match) FcPatternDestroy(match);
  FcPatternDestroy(pattern);
  return file;
}

bool LoadedFile(const std::string& path) {
  bool found = false;
  if (FcStrList* files = FcConfigGetConfigFiles(nullptr)) {
    while (FcChar8* f = FcStrListNext(files)) found = found || path == reinterpret_cast<const char*>(f);
    FcStrListDone(files);
  }
  return found;
}

// Whether a configuration knows of configuration files it did not load: fontconfig's own load lists
// the templates a user could enable; the shorter load never reads them.
bool ListsFilesNotLoaded(FcConfig* config) {
  FcConfigFileInfoIter it;
  FcConfigFileInfoIterInit(config, &it);
  bool any = false;
  do {
    FcChar8 *name = nullptr, *description = nullptr;
    FcBool enabled = FcTrue;
    if (FcConfigFileInfoIterGet(config, &it, &name, &description, &enabled)) {
      any = any || !enabled;
      FcStrFree(name);
      FcStrFree(description);
    }
  } while (FcConfigFileInfoIterNext(config, &it));
  return any;
}

// Compares the current configuration with one fontconfig loads itself; exits 0 when they agree.
[[noreturn]] void ExitComparingWithFontconfigsOwn(const std::string& userFile) {
  FcConfig* reference = FcInitLoadConfigAndFonts();
  int faults = 0;
  auto fault = [&faults](const std::string& what) {
    std::fprintf(stderr, "%s\n", what.c_str());
    ++faults;
  };
  if (!reference) fault("fontconfig loaded no configuration of its own");
  const std::set<std::string> ours = FontFiles(nullptr);
  if (ours.empty()) fault("no fonts in the configuration made current");
  if (reference && ours != FontFiles(reference)) fault("the two configurations hold different fonts");
  for (const char* name : {"sans-serif", "serif", "monospace", "Helvetica", "Times New Roman", "Courier",
                           "DejaVu Sans:weight=bold", "KestrelMonoAlias", "No Such Face Anywhere"})
    if (reference && MatchedFile(nullptr, name) != MatchedFile(reference, name))
      fault(std::string("a different font for ") + name);
  if (!userFile.empty()) {
    // The configuration made current is the shorter load's, not one fontconfig made on demand.
    if (reference && ListsFilesNotLoaded(reference) && ListsFilesNotLoaded(FcConfigGetCurrent()))
      fault("the current configuration is not the one the shorter load made");
    if (!LoadedFile(userFile)) fault("the user's own configuration file was not read");
    const std::string mono = MatchedFile(nullptr, "monospace");
    if (mono != MatchedFile(nullptr, "sans-serif") && MatchedFile(nullptr, "KestrelMonoAlias") != mono)
      fault("the user's own alias rule did not take effect");
  }
  if (reference) FcConfigDestroy(reference);
  std::exit(faults == 0 ? 0 : 1);
}

TEST(FontConfigurationTest, HoldsTheSameFontsAndMatchesAsFontconfigsOwnLoadWithTheUsersRules) {
  const test::TempDir home;
  const std::string userFile = home.MakeFile("config/fontconfig/fonts.conf",
                                             "<?xml version=\"1.0\"?>\n<!DOCTYPE fontconfig SYSTEM \"fonts.dtd\">\n"
                                             "<fontconfig><alias><family>KestrelMonoAlias</family>"
                                             "<prefer><family>monospace</family></prefer></alias></fontconfig>\n");
  EXPECT_EXIT(
      {
        setenv("XDG_CONFIG_HOME", home.MakeFolder("config").c_str(), 1);
        setenv("HOME", home.path().c_str(), 1);
        setenv("XDG_CACHE_HOME", home.MakeFolder("cache").c_str(), 1);
        unsetenv("FC_DEBUG");
        if (!LoadFontConfigurationWithoutTemplates()) {
          std::fprintf(stderr, "the shorter load did not succeed\n");
          std::exit(2);
        }
        ExitComparingWithFontconfigsOwn(userFile);
      },
      ::testing::ExitedWithCode(0), "");
}

TEST(FontConfigurationTest, WithoutAConfigurationFileFallsBackToFontconfigsOwnDefaults) {
  EXPECT_EXIT(
      {
        setenv("FONTCONFIG_FILE", "/nonexistent/kestrel/fonts.conf", 1);
        if (LoadFontConfigurationWithoutTemplates()) {
          std::fprintf(stderr, "the shorter load claimed a configuration that does not exist\n");
          std::exit(2);
        }
        LoadFontConfiguration();
        ExitComparingWithFontconfigsOwn({});
      },
      ::testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace kestrel::platform

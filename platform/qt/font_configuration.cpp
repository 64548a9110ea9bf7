#include "platform/qt/font_configuration.h"

#include <fontconfig/fontconfig.h>

#include <cstdlib>

namespace kestrel::platform {

namespace {

// True when the configuration names at least one cache folder; without one FcInit adds its
// defaults, with warnings, and that is left to it.
bool NamesCacheFolder(FcConfig* config) {
  FcStrList* folders = FcConfigGetCacheDirs(config);
  if (!folders) return false;
  const bool any = FcStrListNext(folders) != nullptr;
  FcStrListDone(folders);
  return any;
}

}  // namespace

bool LoadFontConfigurationWithoutTemplates() {
  FcConfig* config = FcConfigCreate();
  if (!config) return false;
  // A missing configuration file is not reported here: FcInit, which the caller falls back to, does.
  const bool loaded = FcConfigParseAndLoad(config, nullptr, FcFalse) && NamesCacheFolder(config) &&
                      FcConfigBuildFonts(config) && FcConfigSetCurrent(config);
  FcConfigDestroy(config);  // once current, fontconfig holds its own reference
  return loaded;
}

void LoadFontConfiguration() {
  const char* debug = std::getenv("FC_DEBUG");
  if ((debug && *debug) || !LoadFontConfigurationWithoutTemplates()) FcInit();
}

}  // namespace kestrel::platform

#pragma once
// The font configuration, loaded for the program's fonts.

namespace kestrel::platform {

// Makes the user's font configuration fontconfig's current one, as FcInit does: the same
// configuration files (FONTCONFIG_FILE and FONTCONFIG_PATH are honoured) and the same fonts. It
// leaves out one step of FcInit: parsing the folder of configuration templates, which fontconfig
// does only to list the configurations a user could enable, and which costs about a third of the
// load. Wherever that shorter way cannot be taken (debugging asked for through FC_DEBUG, no
// configuration file, no cache folder named, any failure) it calls FcInit itself.
// Call it before anything else in the process uses fontconfig: a configuration made current by
// someone else in the meantime would be replaced.
void LoadFontConfiguration();

// The shorter way alone: true when it made the configuration current, false (with nothing made
// current) when a step failed.
bool LoadFontConfigurationWithoutTemplates();

}  // namespace kestrel::platform

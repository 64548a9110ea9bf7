#pragma once
// What the About window says and where its links lead: the project's own, kept here once.
#include <string>

namespace kestrel {

inline constexpr const char* kAboutWebLink = "https://kestrel.example.org/";
inline constexpr const char* kAboutEmailLink = "mailto:kestrel@example.org";
inline constexpr const char* kAboutNotice = "(c) 2026 The Kestrel developers";

// "version " + major + "." + minor, both in decimal without leading zeros.
std::string VersionText(int major, int minor);

}  // namespace kestrel

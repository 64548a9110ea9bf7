#pragma once
// The boxes Compress shows, word for word.
#include <string>

namespace kestrel {

// Where the compressor message sends the user for a copy of the compressor.
inline constexpr const char* kCompressorDownloadSite = "https://www.microsoft.com/download";

// The launcher kestrel.pif is missing (style 16).
std::string LauncherMissingMessage();
// compress.exe is neither beside the program nor along PATH (style 16).
std::string CompressorMissingMessage();
// A selected file whose name (or whose folder's path) the script cannot carry (style 48).
std::string NameNotScriptableMessage(const std::string& name);
// A destination folder whose path the script cannot carry (style 48).
std::string FolderNotScriptableMessage(const std::string& folder);
// A name already ending in "_" compressed into its own folder would replace itself (style 48).
std::string WouldReplaceItselfMessage(const std::string& name);

}  // namespace kestrel

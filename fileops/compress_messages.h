#pragma once
// The boxes Compress shows, word for word.
#include <string>

namespace kestrel {

// The launcher kestrel.pif is missing, or the program it names cannot be started (style 16).
std::string LauncherMissingMessage();
// compress.exe is neither beside the program nor along PATH (style 16). Its last line tells where a
// copy comes from here: Kestrel's own package, which puts it in programFolder.
std::string CompressorMissingMessage(const std::string& programFolder);
// A selected file whose name (or whose folder's path) the script cannot carry (style 48).
std::string NameNotScriptableMessage(const std::string& name);
// A selected file of 4 GiB or more, whose length the compressed format cannot store (style 48).
std::string SourceTooLargeMessage(const std::string& name);
// A selected file that cannot be read, and why (style 48).
std::string SourceUnreadableMessage(const std::string& name, const std::string& reason);
// A destination folder whose path the script cannot carry (style 48).
std::string FolderNotScriptableMessage(const std::string& folder);
// A destination folder in which no file can be made, and why (style 48).
std::string FolderNotWritableMessage(const std::string& folder, const std::string& reason);
// A name already ending in "_" compressed into its own folder would replace itself (style 48).
std::string WouldReplaceItselfMessage(const std::string& name);
// What the script's run in the background reports back: its text as the interpreter sent it (style 48).
std::string BackgroundFailureMessage(const std::string& report);

}  // namespace kestrel

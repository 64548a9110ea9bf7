/*
 * Builds the texts of Compress's boxes as plain strings; the caller picks style and title and
 * shows the box. File names and folders pass through Shown first, so that a control character in
 * one cannot break a line of the box, while reasons and reports go in as they come. The functions
 * share no state, so they can be called in any order.
 */
#include "fileops/compress_messages.h"

namespace kestrel {

namespace {

// A name as a box shows it: control characters as "?", so that it stays on its line.
std::string Shown(const std::string& name) {
  std::string out = name;
  for (char& ch : out) {
    // Where char is signed, UTF-8 bytes from 128 up would be negative without the cast, so below
    // 32, and become "?". With it, byte 0xC3 counts as 195 and stays, while a tab (9) is replaced.
    const auto c = static_cast<unsigned char>(ch);
    if (c < 32 || c == 127) ch = '?';
  }
  return out;
}

}  // namespace

std::string LauncherMissingMessage() {
  return "The DOS PIF File Kestrel is missing\r\n"
         "\r\n"
         "This file is needed to process compression and expansion requests\r\n"
         "\r\n"
         "Please re-install Kestrel ensuring that the PIF file is placed in the same directory as the main program";
}

std::string CompressorMissingMessage(const std::string& programFolder) {
  return std::string(
             "The Microsoft\xC2\xAE Program COMPRESS.EXE is missing\r\n"
             "\r\n"
             "Please ensure that this program is placed in the same folder\r\n"
             "as Kestrel\r\n"
             "\r\n"
             "Alternatively, COMPRESS.EXE may be placed in a folder along\r\n"
             "your PATH\r\n"
             "\r\n"
             "COMPRESS.EXE is included with most Programmers Software\r\n"
             "or can be obtained at ") +
         "Kestrel's own package: reinstalling Kestrel puts it back in " + Shown(programFolder);
}

// SourceRefused also shows this when the file's short name is empty, so the text names the
// folder's path as a second cause.
std::string NameNotScriptableMessage(const std::string& name) {
  return "The file \"" + Shown(name) +
         "\" cannot be compressed: its name holds a double quote or a control character, or its "
         "folder's path a control character, which the compression script cannot carry.\r\n"
         "\r\n"
         "Rename it, then compress it again.";
}

// The caller's limit is 4294967295 bytes: a file of that length passes, one byte more brings this
// box.
std::string SourceTooLargeMessage(const std::string& name) {
  return "The file \"" + Shown(name) +
         "\" cannot be compressed: it is 4 GiB or larger, and a compressed file can only record a "
         "length below 4 GiB.";
}

std::string SourceUnreadableMessage(const std::string& name, const std::string& reason) {
  return "The file \"" + Shown(name) + "\" cannot be compressed: it cannot be read (" + reason + ").";
}

std::string FolderNotWritableMessage(const std::string& folder, const std::string& reason) {
  return "Nothing can be compressed into \"" + Shown(folder) + "\": no file can be made in that folder (" + reason +
         ").\r\n"
         "\r\n"
         "Choose another folder.";
}

std::string FolderNotScriptableMessage(const std::string& folder) {
  return "Nothing can be compressed into \"" + Shown(folder) +
         "\": its path holds a control character, which the compression script cannot carry.\r\n"
         "\r\n"
         "Choose another folder.";
}

std::string WouldReplaceItselfMessage(const std::string& name) {
  return "The file \"" + Shown(name) +
         "\" already ends in \"_\": compressed into its own folder, it would replace itself.\r\n"
         "\r\n"
         "Choose another folder.";
}

// The report does not go through Shown, which would turn its line breaks into "?".
std::string BackgroundFailureMessage(const std::string& report) {
  return "Compression failed after it was started.\r\n\r\n" + report;
}

}  // namespace kestrel

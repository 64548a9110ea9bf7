/*
 * Builds the text table of expand --list. ListEntryOf reduces a source's header to plain values,
 * and ListLine turns those into one row; the heading goes through the same Columns call, which
 * keeps titles and values aligned. Stored names and paths pass through Visible first, so a control
 * character in them cannot break a row.
 */
#include "tools/tool_list.h"

#include <cstdio>

#include "kwaj/kwaj.h"

namespace kestrel::tools {

namespace {

using platform::LZFormat;

// The columns: format, method, stored name, then the two lengths right-aligned, then the path.
std::string Columns(const std::string& format, const std::string& method, const std::string& stored,
                    const std::string& length, const std::string& expanded, const std::string& path) {
  char text[128];
  std::snprintf(text, sizeof text, "%-6s  %-8s  %-12s  %10s  %10s  ", format.c_str(), method.c_str(), stored.c_str(),
                length.c_str(), expanded.c_str());
  // The path is appended outside the buffer, so its length is not bound by it.
  return text + path;
}

// Control characters and bytes outside ASCII as \xNN, so that a line stays one readable line.
std::string Visible(const std::string& s) {
  std::string out;
  for (char ch : s) {
    auto c = static_cast<uint8_t>(ch);
    // A line feed becomes \x0A, and the two UTF-8 bytes of "é" become \xC3\xA9.
    if (c < 0x20 || c >= 0x7F) {
      char esc[8];
      std::snprintf(esc, sizeof esc, "\\x%02X", c);
      out += esc;
    } else {
      out += ch;
    }
  }
  return out;
}

std::string FormatName(LZFormat f) {
  switch (f) {
    case LZFormat::Szdd: return "SZDD";
    case LZFormat::Kwaj: return "KWAJ";
    case LZFormat::Sz: return "SZ";
    case LZFormat::Plain: break;
  }
  return "plain";
}

std::string MethodName(const ListEntry& e) {
  static const char* const kKwajMethods[] = {"stored", "XOR", "LZSS", "LZH", "MSZIP"};
  switch (e.format) {
    case LZFormat::Szdd: return std::string(1, static_cast<char>(e.method)) + " LZSS";
    // Method 3 gives "3 LZH"; 7 lies past the table and gives "7 ?".
    case LZFormat::Kwaj: return std::to_string(e.method) + " " + (e.method < 5 ? kKwajMethods[e.method] : "?");
    case LZFormat::Sz: return "LZSS";
    case LZFormat::Plain: break;
  }
  return "-";
}

}  // namespace

ListEntry ListEntryOf(const platform::SourceKind& kind, int64_t length, const std::string& path) {
  ListEntry e;
  // For a plain source kind.format is not consulted.
  e.format = kind.kind == platform::SourceKind::Plain ? LZFormat::Plain : kind.format;
  e.length = length;
  e.path = path;
  if (kind.length) e.expanded = *kind.length;
  switch (e.format) {
    case LZFormat::Szdd:
      e.method = kind.header.mode;
      // A zero missingChar is taken as no stored character.
      if (kind.header.missingChar) e.stored = std::string(1, static_cast<char>(kind.header.missingChar));
      break;
    case LZFormat::Kwaj:
      e.method = kind.kwajHeader.method;
      e.stored = kwaj::StoredName(kind.kwajHeader);
      break;
    case LZFormat::Sz: break;
    // A plain file is copied unchanged, so its own length stands in for a declared one.
    case LZFormat::Plain: e.expanded = length; break;
  }
  return e;
}

std::string ListHeading() { return Columns("format", "method", "stored", "length", "expanded", "source"); }

std::string ListLine(const ListEntry& e) {
  std::string stored = "-";
  // The quotes tell a stored character "-" from the bare "-" that means none.
  if (!e.stored.empty()) stored = e.format == LZFormat::Szdd ? "'" + Visible(e.stored) + "'" : Visible(e.stored);
  std::string expanded = e.expanded ? std::to_string(*e.expanded) : "-";
  return Columns(FormatName(e.format), MethodName(e), stored, std::to_string(e.length), expanded, Visible(e.path));
}

}  // namespace kestrel::tools

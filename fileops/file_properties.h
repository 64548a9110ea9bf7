#pragma once
// The Properties box's text.
#include <string>

namespace kestrel {

// "Last Modified: " and the date, one line feed, "File Size: ", the grouped length and " bytes".
std::string PropertiesText(const std::string& modified, const std::string& groupedLength);

}  // namespace kestrel

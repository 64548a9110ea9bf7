#pragma once
// The text shown when a drive or folder cannot be read.
#include <cstdint>
#include <string>

namespace kestrel {

// "Error " + number + ":  " + description + "."
std::string BrowseErrorText(int32_t number, const std::string& description);

}  // namespace kestrel

/*
 * Builds the failure text: 53 with "File not found" gives "Error 53:  File not found."
 */
#include "shell/browse_messages.h"

namespace kestrel {

std::string BrowseErrorText(int32_t number, const std::string& description) {
  return "Error " + std::to_string(number) + ":  " + description + ".";
}

}  // namespace kestrel

#pragma once
// The texts of Rename's own box, as pure functions.
#include <string>

namespace kestrel {

// Why a new name holding "/" is refused: Rename gives a file a new name in its folder and never
// moves it into another folder.
std::string NameWithSeparatorMessage(const std::string& name);

}  // namespace kestrel

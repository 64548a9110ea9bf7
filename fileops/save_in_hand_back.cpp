/*
 * Holds the two texts through which a Save In dialog answers.
 */
#include "fileops/save_in_hand_back.h"

namespace kestrel {

std::string gSaveDirectory;
std::string gSaveFileName;

}  // namespace kestrel

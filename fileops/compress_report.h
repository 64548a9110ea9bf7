#pragma once
// What the compression script's background run reports back to the running program.
#include <string>

namespace kestrel {

// Shows the interpreter's report of a failed background run in a box (style 48, "Kestrel"). A box
// that cannot be shown is skipped: the report is in error.log as well.
void ShowCompressReport(const std::string& report);

}  // namespace kestrel

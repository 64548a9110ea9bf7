#pragma once
// The tray icon's record and numbers, kept for the whole run: ShellTrayAdd fills the record and
// ShellTrayRemove passes it again unchanged, so removal names the same window and icon.
#include <cstdint>
#include <string>

#include "platform/form.h"
#include "platform/shell_tray.h"
#include "platform/window_procedure.h"

namespace kestrel {

inline constexpr uint32_t kTrayIconId = 125;
inline constexpr uint32_t kTrayCallbackMessage = platform::WM_USER + 1;  // 1025
inline constexpr const char* kTrayTip = "Kestrel";

// Zero in every field until the first ShellTrayAdd of the run.
extern platform::NOTIFYICONDATA TrayIconData;

// The tip field: text, one NUL, then spaces to the end of the 64 bytes (text cut to 63 bytes).
void FillTip(char (&field)[64], const std::string& text);

// The second half of showing the window from the tray: a minimised window is restored too.
void RestoreIfMinimised(platform::Form& form);

}  // namespace kestrel

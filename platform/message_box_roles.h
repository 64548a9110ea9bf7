#pragma once
// What a message-box style offers: its buttons, the one Enter presses and the one Esc and the close
// box press. The real box and the scripted user of the tests both follow this table.
#include <vector>

namespace kestrel::platform {

struct BoxRoles {
  std::vector<int> buttons;  // the answers of the buttons (mb::OK ...), in their order on the box
  int defaultAnswer = 0;     // the default button: Enter, and what an unanswered scripted box takes
  int cancelAnswer = 0;      // Esc and the close box; 0 when the box can only be left by a button
};

// Buttons by style & 7: 0 OK, 1 OK Cancel, 2 Abort Retry Ignore, 3 Yes No Cancel, 4 Yes No,
// 5 Retry Cancel (6 and 7 as 0). The default is the first button, the second with 256, the third
// with 512 (the first again when there is no such button). Esc is Cancel where the box has one, OK
// for the OK-only box, and nothing for Abort Retry Ignore and Yes No; with mb::EscapeAnswersNo it is
// No on a box that has No.
BoxRoles RolesOf(int style);

// Whether the box has a button with that answer.
bool Offers(const BoxRoles& roles, int answer);

}  // namespace kestrel::platform

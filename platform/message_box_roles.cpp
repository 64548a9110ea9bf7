/*
 * Builds the answers of a message box from its style number in three steps: the buttons, then
 * Enter, then Esc. The buttons come first because the other two steps check against them.
 */
#include "platform/message_box_roles.h"

#include <algorithm>
#include <cstddef>

#include "platform/window_toolkit.h"

namespace kestrel::platform {

BoxRoles RolesOf(int style) {
  BoxRoles roles;
  switch (style & 7) {
    case mb::OkCancel: roles.buttons = {mb::OK, mb::Cancel}; roles.cancelAnswer = mb::Cancel; break;
    case mb::AbortRetryIgnore: roles.buttons = {mb::Abort, mb::Retry, mb::Ignore}; break;
    case mb::YesNoCancel: roles.buttons = {mb::Yes, mb::No, mb::Cancel}; roles.cancelAnswer = mb::Cancel; break;
    case mb::YesNo: roles.buttons = {mb::Yes, mb::No}; break;
    case mb::RetryCancel: roles.buttons = {mb::Retry, mb::Cancel}; roles.cancelAnswer = mb::Cancel; break;
    default: roles.buttons = {mb::OK}; roles.cancelAnswer = mb::OK; break;
  }
  const int choice = style & (mb::DefaultButton2 | mb::DefaultButton3);
  // With both default bits set, choice is 256 + 512 = 768, which matches neither test, so d is 0.
  std::size_t d = choice == mb::DefaultButton2 ? 1 : choice == mb::DefaultButton3 ? 2 : 0;
  if (d >= roles.buttons.size()) d = 0;
  roles.defaultAnswer = roles.buttons[d];
  // Runs after the switch so that No also replaces the Cancel already set for Yes No Cancel.
  if ((style & mb::EscapeAnswersNo) && Offers(roles, mb::No)) roles.cancelAnswer = mb::No;
  return roles;
}

bool Offers(const BoxRoles& roles, int answer) {
  return std::find(roles.buttons.begin(), roles.buttons.end(), answer) != roles.buttons.end();
}

}  // namespace kestrel::platform

#pragma once

#include <string>

// What the story's menu and its settings both offer for the player's profile: a new name and an e-mail address. Each
// asks in the input dialog and answers with a message.
namespace quillora::gameui {

/// Asks for a new name, starting from `current`, and gives it to the story when it is a valid one. The menus ask over
/// themselves; the settings dialog hides itself while it asks.
void OpenChangeName(const std::string& current, bool hideOtherModals);
/// Asks for an address, checks its form, and registers it with the server behind the loading dialog.
void OpenRegisterEmail(bool hideOtherModals);

}  // namespace quillora::gameui

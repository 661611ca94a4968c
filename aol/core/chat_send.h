#pragma once

#include <string_view>

namespace aol {

// Types one line into the open chat room's entry box and presses Enter. The
// room is looked up afresh; with no room the messages go to handle 0 and
// nothing happens.
void ChatSend(std::string_view text);
// ChatSend for a program that speaks while its user may be typing in the
// room: ChatSend sets the entry box's whole content, so what the user had
// half typed would be lost. It is read first and, once the line went out
// (the client empties the box when it sends), put back, unless something
// new was typed meanwhile.
void ChatSendKeepingTyped(std::string_view text);

}  // namespace aol

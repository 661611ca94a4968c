#include "aol/core/chat_send.h"

#include "aol/core/client_classes.h"
#include "aol/core/client_lock.h"
#include "aol/core/find_chat_room.h"
#include "aol/core/wait_limits.h"
#include "aol/core/window_path.h"
#include "desktop/window_utils.h"
#include "platform/platform.h"

namespace aol {

namespace {

Hwnd EntryBox() {
  const Hwnd room = FindChatRoom();
  const Hwnd history = FirstChild(room, kRichTextClass);
  return NextChild(room, history, kRichTextClass);
}

void TypeLine(Hwnd entry, std::string_view text) {
  platform::Platform& os = platform::Current();
  os.SendMessageText(entry, platform::kWmSetText, 0, text);
  os.SendMessage(entry, platform::kWmChar, platform::kVkReturn, 0);
}

}  // namespace

void ChatSend(std::string_view text) {
  // Typing into the room's entry box: not while another routine drives the client.
  const ClientTurn turn(Limits().message_handled);
  if (!turn.held()) return;
  TypeLine(EntryBox(), text);
}

void ChatSendKeepingTyped(std::string_view text) {
  const ClientTurn turn(Limits().message_handled);
  if (!turn.held()) return;
  const Hwnd entry = EntryBox();
  const std::string typed = entry != 0 ? desktop::GetText(entry) : std::string();
  TypeLine(entry, text);
  if (typed.empty() || platform::GaveUpOnAny()) return;
  if (desktop::GetText(entry).empty() && !platform::GaveUpOnAny()) {
    platform::Current().SendMessageText(entry, platform::kWmSetText, 0, typed);
  }
}

}  // namespace aol

#include "aol/toolkit/room_wait.h"

#include <string>

#include "aol/core/client_classes.h"
#include "aol/core/client_lock.h"
#include "aol/core/find_chat_room.h"
#include "aol/core/new_windows.h"
#include "aol/core/wait_limits.h"
#include "aol/core/window_path.h"
#include "aol/toolkit/names.h"
#include "desktop/window_utils.h"
#include "platform/platform.h"

namespace aol::toolkit {

using platform::Hwnd;

void WaitForChatRoom(std::string_view room_name) {
  platform::Platform& os = platform::Current();
  // It may press OK on the client's box: the client's turn is taken for
  // the whole wait.
  const ClientTurn turn(Limits().window_appears);
  if (!turn.held()) return;
  if (FindFrame() == 0) return;  // no client: no room and no box will come
  // A box up before the call (an old notice, the user's own) is no refusal
  // of this room; nor is a box of another program.
  NewWindows boxes(ClientMessageBoxes);
  const std::string wanted = Normalised(room_name);
  Hwnd box = 0;
  Hwnd ok = 0;
  const auto find_box = [&] {
    box = boxes.First([](Hwnd window) { return FirstChild(window, kButtonClass, "OK") != 0; });
    ok = FirstChild(box, kButtonClass, "OK");
  };
  const bool settled = WaitFor(Limits().window_appears, [&] {
    const std::string caption = Normalised(desktop::GetCaption(FindChatRoom()));
    find_box();
    return (box != 0 && ok != 0) || caption == wanted;
  });
  os.Yield();
  if (settled && box != 0) {
    // The refusal: press space on its OK, twice a pass, until it has gone.
    // Only that box is pressed: once it has gone, another is left alone.
    const Hwnd refusal = box;
    WaitFor(Limits().client_answers, [&] {
      desktop::PressSpace(ok);
      desktop::PressSpace(ok);
      const bool gone = !os.IsWindow(refusal);
      ok = gone ? 0 : FirstChild(refusal, kButtonClass, "OK");
      return gone || ok == 0;
    });
  }
  os.Yield();
}

Hwnd FindMessageWindow() {
  return FindClientWindow(FindMdi(), [](Hwnd candidate) {
    // All five lookups every time. A window with an address field (a
    // "Send Instant Message" window, a compose window) is being written,
    // never a received message.
    const Hwnd first = FirstChild(candidate, kRichTextClass);
    const Hwnd second = NextChild(candidate, first, kRichTextClass);
    const Hwnd combo = FirstChild(candidate, kComboClass);
    const Hwnd fonts = FirstChild(candidate, kFontComboClass);
    const Hwnd field = FirstChild(candidate, kEditFieldClass);
    return first != 0 && second == 0 && combo == 0 && fonts == 0 && field == 0;
  });
}

}  // namespace aol::toolkit

#include "aol/toolkit/member_window.h"

#include <algorithm>
#include <optional>
#include <string>

#include "aol/core/client_classes.h"
#include "aol/core/client_lock.h"
#include "aol/core/find_chat_room.h"
#include "aol/core/new_windows.h"
#include "aol/core/wait_limits.h"
#include "aol/core/window_path.h"
#include "aol/toolkit/chat_roster.h"
#include "aol/toolkit/roster_reader.h"
#include "aol/toolkit/screen_name.h"
#include "platform/platform.h"
#include "text/string_primitives.h"

namespace aol::toolkit {

using platform::Hwnd;

namespace {

bool IsMemberWindow(Hwnd candidate) {
  // All five lookups every time.
  const Hwnd box = FirstChild(candidate, kCheckboxClass);
  const Hwnd label = FirstChild(candidate, kStaticClass);
  const Hwnd glyph = FirstChild(candidate, kGlyphClass);
  const Hwnd first = FirstChild(candidate, kIconClass);
  const Hwnd second = NextChild(candidate, first, kIconClass);
  return box != 0 && label != 0 && glyph != 0 && first != 0 && second != 0;
}

}  // namespace

Hwnd FindMemberWindow() { return FindClientWindow(FindMdi(), IsMemberWindow); }

void ClickMemberCheckbox(int index) {
  const ClientTurn turn(Limits().window_appears);
  if (!turn.held()) return;
  platform::Platform& os = platform::Current();
  const int count = CountRoomMembers();
  // A negative position names no member: the list would select none and the
  // double-click open nothing to wait for.
  if (index > count - 1 || index < 0) return;
  const Hwnd room = FindChatRoom();
  const Hwnd roster = FirstChild(room, kListClass);
  os.SendMessage(roster, platform::kLbSetCurSel, static_cast<platform::WParam>(index), 0);
  // Another member's window the user has open is theirs: only the one the
  // double-click opens has its box pressed.
  const Hwnd mdi = FindMdi();
  NewWindows members([mdi] { return ClientWindowsWhere(mdi, IsMemberWindow); });
  os.PostMessage(roster, platform::kWmLButtonDblClk, 0, 0);

  Hwnd member = 0;
  if (!WaitFor(Limits().window_appears, [&] {
        member = members.First();
        return member != 0;
      })) {
    return;
  }
  os.Yield();
  const Hwnd box = FirstChild(member, kCheckboxClass);
  os.Yield();

  // Each pass reads the box, then presses it once; the pass whose reading,
  // taken before its press, shows the box ticked (or indeterminate) is the
  // last. A client that never shows it ticked costs a bounded number of
  // presses, a pause between them, and a bounded time.
  const double deadline = os.Now() + Limits().client_answers;
  for (int presses = 0; presses < Limits().checkbox_presses; ++presses) {
    os.Yield();
    const auto state = os.SendMessage(box, platform::kBmGetCheck, 0, 0);
    os.PostMessage(box, platform::kWmLButtonDown, 0, 0);
    os.Yield();
    os.PostMessage(box, platform::kWmLButtonUp, 0, 0);
    os.Yield();
    if (state != 0 || os.Closing() || os.Now() >= deadline) break;
    os.WaitUntil(std::min(deadline, os.Now() + Limits().poll_interval));
  }
  os.Yield();
  os.PostMessage(member, platform::kWmClose, 0, 0);
}

void ClickMemberCheckboxByName(std::string_view screen_name) {
  const ClientTurn turn(Limits().window_appears);
  if (!turn.held()) return;
  platform::Platform& os = platform::Current();
  const RosterReader roster;
  if (!roster.has_room()) return;
  const std::string wanted = text::LowerCase(screen_name);
  for (int i = 0; i < roster.count(); ++i) {
    const std::optional<std::string> name = roster.ReadEntry(i);
    if (!name) return;  // past the list's real end
    if (*name != GetScreenName() && text::LowerCase(*name) == wanted) {
      ClickMemberCheckbox(i);
      os.Yield();
      return;  // the process handle closes with the reader
    }
  }
}

}  // namespace aol::toolkit

#include "aol/toolkit/toolbar_popups.h"

#include <vector>

#include "aol/core/client_classes.h"
#include "aol/core/client_lock.h"
#include "aol/core/new_windows.h"
#include "aol/core/wait_limits.h"
#include "aol/core/window_path.h"
#include "platform/platform.h"

namespace aol::toolkit {
namespace {

using platform::kVkDown;
using platform::kVkReturn;
using platform::kVkRight;
using platform::kVkUp;

struct FamilyRow {
  ToolbarPick member;
  int button;
  std::vector<std::uint32_t> keys;
};

const std::vector<FamilyRow>& Family() {
  static const std::vector<FamilyRow> kFamily = {
      {ToolbarPick::kIcon3Down4, 3, {kVkDown, kVkDown, kVkDown, kVkDown, kVkReturn}},
      {ToolbarPick::kIcon3Down5, 3, {kVkDown, kVkDown, kVkDown, kVkDown, kVkDown, kVkReturn}},
      {ToolbarPick::kIcon3UpRight, 3, {kVkUp, kVkRight, kVkReturn}},
      {ToolbarPick::kIcon3Down2, 3, {kVkDown, kVkDown, kVkReturn}},
      {ToolbarPick::kMemberProfile, 10, {kVkUp, kVkUp, kVkReturn}},
      {ToolbarPick::kMailPreferences, 6, {kVkDown, kVkDown, kVkDown, kVkReturn}},
  };
  return kFamily;
}

// The button-th "_AOL_Icon" of the toolbar, as that many lookups in a row
// would find it. The lookups run past the last button to none and then start
// again at the first, so once the chain has come round the rest repeats:
// only the remainder is walked, and a huge position costs no more than a
// small one.
Hwnd ToolbarButton(Hwnd toolbar, int button) {
  Hwnd found = 0;
  for (int k = 1; k <= button; ++k) {
    found = NextChild(toolbar, found, kIconClass);
    if (found == 0) return NthChild(toolbar, kIconClass, (button - k) % k);
  }
  return found;
}

}  // namespace

void PickToolbarMenuItem(int button, std::span<const std::uint32_t> keys) {
  const ClientTurn turn(Limits().window_appears);
  if (!turn.held()) return;
  platform::Platform& os = platform::Current();
  const Hwnd inner = AolWindowPath{{kToolbarOuterClass}, {kToolbarInnerClass}}.Walk();
  // n lookups in a row: a position below 1 names no button.
  const Hwnd icon = ToolbarButton(inner, button);
  // No client or no such button: no popup can come, so the cursor stays.
  if (inner == 0 || icon == 0) return;

  // Unknown on a locked desktop: then there is no place to put it back to.
  const std::optional<platform::Point> saved = os.GetCursorPos();
  // The screen's size as a point: the platform keeps the cursor on the
  // screen, in its bottom-right corner.
  const platform::Size screen = os.GetScreenSize();
  os.SetCursorPos(screen.width, screen.height);
  // A popup already up (another program's context menu, say) is not the
  // one this click opens: its keys would pick from the wrong menu.
  NewWindows popups([] { return TopWindows(kPopupMenuClass); });
  os.PostMessage(icon, platform::kWmLButtonDown, 0, 0);
  os.PostMessage(icon, platform::kWmLButtonUp, 0, 0);

  // The program's window does not react until the popup is up.
  Hwnd menu = 0;
  const bool shown = WaitWithoutDispatch(Limits().popup_appears, [&] {
    menu = popups.First([&](Hwnd popup) { return os.IsWindowVisible(popup); });
    return menu != 0;
  });
  if (shown) {
    for (std::uint32_t key : keys) {
      os.PostMessage(menu, platform::kWmKeyDown, key, 0);
      os.PostMessage(menu, platform::kWmKeyUp, key, 0);
    }
    // While its popup is up the client holds the pointer, and under Wine a
    // move from another program only reaches Windows' record of the cursor,
    // not the screen: put it back once the popup has gone (or the bound has).
    WaitWithoutDispatch(Limits().popup_closes, [&] { return !os.IsWindowVisible(menu); });
    // The popup hides before the client's menu loop lets go of the pointer,
    // and a move made in between is refused. The client answers a message
    // only once that loop is over: ask it for nothing first (a bounded send).
    os.SendMessage(icon, platform::kWmNull, 0, 0);
  }
  if (saved) os.SetCursorPos(saved->x, saved->y);
}

void PickFromToolbar(ToolbarPick member) {
  for (const FamilyRow& row : Family()) {
    if (row.member == member) {
      PickToolbarMenuItem(row.button, row.keys);
      return;
    }
  }
}

void PickIcon3Down4() { PickFromToolbar(ToolbarPick::kIcon3Down4); }

void PickIcon3Down5() { PickFromToolbar(ToolbarPick::kIcon3Down5); }

void PickIcon3UpRight() { PickFromToolbar(ToolbarPick::kIcon3UpRight); }

void PickIcon3Down2() { PickFromToolbar(ToolbarPick::kIcon3Down2); }

}  // namespace aol::toolkit

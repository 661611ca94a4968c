#include "aol/toolkit/mail_preferences.h"

#include "aol/core/client_classes.h"
#include "aol/core/client_lock.h"
#include "aol/core/new_windows.h"
#include "aol/core/pause.h"
#include "aol/core/wait_limits.h"
#include "aol/core/window_path.h"
#include "aol/toolkit/toolbar_popups.h"
#include "platform/platform.h"

namespace aol::toolkit {
namespace {

constexpr std::string_view kPreferencesCaption = "Preferences";
constexpr std::string_view kMailPreferencesCaption = "Mail Preferences";
constexpr std::string_view kLabels[] = {"General", "Mail", "Font", "Marketing"};
constexpr int kMailButton = 3;
// The dialog is looked for after each click, then the client gets this long.
constexpr double kClickInterval = 0.6;
// Set with every bit of a 32-bit wParam, as the client has always been sent.
constexpr platform::WParam kAllBitsSet = 0xFFFFFFFFu;

}  // namespace

void SetMailPreferences() {
  const ClientTurn turn(Limits().window_appears);
  if (!turn.held()) return;
  platform::Platform& os = platform::Current();
  const Hwnd frame = FindFrame();
  const Hwnd mdi = FirstChild(frame, "MDICLIENT");
  // A "Preferences" window or "Mail Preferences" dialog the user has open is theirs.
  NewWindows windows([mdi] { return ClientWindowsCaptioned(mdi, kPreferencesCaption); });
  PickFromToolbar(ToolbarPick::kMailPreferences);
  if (frame == 0) return;

  Hwnd prefs = 0;
  Hwnd mail_button = 0;
  const bool opened = WaitFor(Limits().window_appears, [&] {
    prefs = windows.First();
    bool labels = true;
    for (std::string_view label : kLabels)
      labels = FirstChild(prefs, kStaticClass, label) != 0 && labels;
    // A window still being built may have its labels and not yet its
    // buttons, and a chain of three lookups over one button wraps round to
    // that first one: wait until there really is a third.
    mail_button = NthChildNoWrap(prefs, kIconClass, kMailButton);
    return prefs != 0 && labels && mail_button != 0;
  });
  if (!opened) {
    // The window the pick opened came, but never whole: close it all the same.
    os.PostMessage(prefs, platform::kWmClose, 0, 0);
    return;
  }

  // Clicked again on every pass until the dialog has come.
  NewWindows dialogs([] { return TopWindows(kModalClass, kMailPreferencesCaption); });
  Hwnd dialog = 0;
  const double deadline = os.Now() + Limits().window_appears;
  for (;;) {
    os.Yield();
    os.SendMessage(mail_button, platform::kWmLButtonDown, 0, 0);
    os.SendMessage(mail_button, platform::kWmLButtonUp, 0, 0);
    dialog = dialogs.First();
    Pause(kClickInterval);
    if (dialog != 0) break;
    if (os.Closing() || os.Now() >= deadline) {
      os.PostMessage(prefs, platform::kWmClose, 0, 0);
      return;
    }
  }

  const Hwnd box1 = FirstChild(dialog, kCheckboxClass);
  const Hwnd box2 = NextChild(dialog, box1, kCheckboxClass);
  Hwnd box6 = box2;
  for (int k = 3; k <= 6; ++k) box6 = NextChild(dialog, box6, kCheckboxClass);
  const Hwnd save = FirstChild(dialog, "_AOL_icon");
  os.SendMessage(box1, platform::kBmSetCheck, 0, 0);
  os.SendMessage(box2, platform::kBmSetCheck, kAllBitsSet, 0);
  os.SendMessage(box6, platform::kBmSetCheck, 0, 0);
  os.SendMessage(save, platform::kWmLButtonDown, 0, 0);
  os.SendMessage(save, platform::kWmLButtonUp, 0, 0);
  os.Yield();
  os.PostMessage(prefs, platform::kWmClose, 0, 0);
}

}  // namespace aol::toolkit

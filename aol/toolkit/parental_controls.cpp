#include "aol/toolkit/parental_controls.h"

#include <string>

#include "aol/core/client_classes.h"
#include "aol/core/client_lock.h"
#include "aol/core/keyword.h"
#include "aol/core/new_windows.h"
#include "aol/core/pause.h"
#include "aol/core/wait_limits.h"
#include "aol/core/window_path.h"
#include "desktop/window_utils.h"
#include "platform/platform.h"
#include "text/string_primitives.h"

namespace aol::toolkit {
namespace {

constexpr std::string_view kParentalControlsLink = "bbk://2926:0096.afofwyk.36636663.435203322";
constexpr std::string_view kControlsCaption = "Parental Controls";
constexpr std::string_view kAvailable = "Set Parental Controls";
constexpr double kSettle = 0.3;         // before the first press
constexpr double kPressInterval = 0.8;  // between presses

}  // namespace

bool CheckParentalControls() {
  const ClientTurn turn(Limits().window_appears);
  if (!turn.held()) return false;
  platform::Platform& os = platform::Current();
  const Hwnd frame = FindFrame();
  const Hwnd mdi = FirstChild(frame, "MDICLIENT");
  // A "Parental Controls" window or dialog the user has open is theirs.
  NewWindows windows([mdi] { return ClientWindowsCaptioned(mdi, kControlsCaption); });
  Keyword(kParentalControlsLink);
  if (frame == 0) return false;

  Hwnd controls = 0;
  Hwnd button = 0;
  const bool opened = WaitFor(Limits().window_appears, [&] {
    controls = windows.First();
    button = FirstChild(controls, kIconClass);
    return controls != 0 && button != 0;
  });
  if (!opened) {
    // The window came without its button: close it all the same.
    os.PostMessage(controls, platform::kWmClose, 0, 0);
    return false;
  }
  Pause(kSettle);

  // Pressed again on every pass until a dialog shows a text. The dialog is
  // a top-level "_AOL_Modal", not one under the frame, and one that came
  // after the first press.
  NewWindows dialogs([] { return TopWindows(kModalClass); });
  Hwnd dialog = 0;
  std::string text;
  const double deadline = os.Now() + Limits().client_answers;
  for (;;) {
    os.Yield();
    os.PostMessage(button, platform::kWmLButtonDown, 0, 0);
    os.PostMessage(button, platform::kWmLButtonUp, 0, 0);
    Pause(kPressInterval);
    dialog = dialogs.First();
    const Hwnd label = FirstChild(dialog, kStaticClass);
    text = desktop::GetText(label);
    if (dialog != 0 && label != 0 && !text.empty()) break;
    if (os.Closing() || os.Now() >= deadline) {
      // No answer: close what came of the question.
      os.PostMessage(dialog, platform::kWmClose, 0, 0);
      os.PostMessage(controls, platform::kWmClose, 0, 0);
      return false;
    }
  }

  text::ReplaceText(text, "\n", "");
  text::ReplaceText(text, "\r", "");
  const bool available = text == kAvailable;
  os.PostMessage(dialog, platform::kWmClose, 0, 0);
  os.Yield();
  os.PostMessage(controls, platform::kWmClose, 0, 0);
  return available;
}

}  // namespace aol::toolkit

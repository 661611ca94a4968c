#include "aol/toolkit/member_profile.h"

#include "aol/core/client_classes.h"
#include "aol/core/client_lock.h"
#include "aol/core/new_windows.h"
#include "aol/core/wait_limits.h"
#include "aol/core/window_path.h"
#include "aol/toolkit/names.h"
#include "aol/toolkit/toolbar_popups.h"
#include "desktop/window_utils.h"
#include "platform/platform.h"

namespace aol::toolkit {
namespace {

constexpr std::string_view kRequestCaption = "Get a Member's Profile";
constexpr std::string_view kProfileCaption = "Member Profile";
constexpr std::string_view kNoProfile = "< No Profile >";

}  // namespace

std::string GetMemberProfile(std::string_view screen_name) {
  const ClientTurn turn(Limits().window_appears);
  if (!turn.held()) return "";
  platform::Platform& os = platform::Current();
  const Hwnd frame = FindFrame();
  const Hwnd mdi = FirstChild(frame, kMdiClass);
  // Request and profile windows the user has open are theirs: only the ones
  // this pick and this request open are filled, read and closed.
  NewWindows requests([mdi] { return ClientWindowsCaptioned(mdi, kRequestCaption); });
  PickFromToolbar(ToolbarPick::kMemberProfile);
  if (frame == 0) return "";

  Hwnd request = 0;
  Hwnd field = 0;
  Hwnd go = 0;
  const bool opened = WaitFor(Limits().window_appears, [&] {
    request = requests.First();
    field = FirstChild(request, kEditFieldClass);
    go = FirstChild(request, kIconClass);
    return request != 0 && field != 0 && go != 0;
  });
  if (!opened) {
    // A request window that came without its field or button is closed too.
    os.PostMessage(request, platform::kWmClose, 0, 0);
    return "";
  }

  NewWindows profiles([mdi] { return ClientWindowsCaptioned(mdi, kProfileCaption); });
  NewWindows boxes(ClientMessageBoxes);
  os.SendMessageText(field, platform::kWmSetText, 0, screen_name);
  os.SendMessage(go, platform::kWmLButtonDown, 0, 0);
  os.SendMessage(go, platform::kWmLButtonUp, 0, 0);
  os.Yield();

  // The answer names the member asked for: the profile window in its
  // label, the client's box in its text. A profile the user asked for
  // meanwhile, or a box of something else, is not it.
  const std::string wanted = Normalised(screen_name);
  const auto names_member = [&](Hwnd window) {
    return Normalised(desktop::GetText(FirstChild(window, kStaticClass))) == wanted;
  };
  const auto box_names_member = [&](Hwnd window) {
    if (FirstChild(window, kButtonClass, "OK") == 0) return false;
    const std::string said = Normalised(desktop::GetText(NthChild(window, kPlainStaticClass, 2)));
    return !wanted.empty() && said.find(wanted) != std::string::npos;
  };
  NewWindows::Pick shown;
  NewWindows::Pick refused;
  Hwnd profile = 0;
  Hwnd box = 0;
  std::string text;
  const bool answered = WaitFor(Limits().client_answers, [&] {
    shown = profiles.Only(names_member);
    profile = shown.window;
    const Hwnd view = FirstChild(profile, kViewClass);
    text = desktop::GetText(view);
    refused = boxes.Only(box_names_member);
    box = refused.window;
    return shown.ambiguous || refused.ambiguous || (profile != 0 && view != 0) || box != 0;
  });
  if (answered && (shown.ambiguous || refused.ambiguous)) {
    ReportUnclearWindow("two answers to the profile request for " + std::string(screen_name) +
                        " came at once; neither was read or closed");
    os.PostMessage(request, platform::kWmClose, 0, 0);
    return "";
  }
  if (!answered) {
    // No answer: close the window opened for the question.
    os.PostMessage(request, platform::kWmClose, 0, 0);
    return "";
  }
  os.Yield();

  // The client's box is its "no profile", even beside a profile window.
  if (box != 0) {
    const Hwnd ok = FirstChild(box, kButtonClass, "OK");
    os.SendMessage(ok, platform::kWmKeyDown, platform::kVkSpace, 0);
    os.SendMessage(ok, platform::kWmKeyUp, platform::kVkSpace, 0);
    os.PostMessage(request, platform::kWmClose, 0, 0);
    return std::string(kNoProfile);
  }
  os.PostMessage(profile, platform::kWmClose, 0, 0);
  os.PostMessage(request, platform::kWmClose, 0, 0);
  return text;
}

}  // namespace aol::toolkit

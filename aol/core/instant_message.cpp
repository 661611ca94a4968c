#include "aol/core/instant_message.h"

#include <algorithm>
#include <functional>
#include <string>

#include "aol/core/client_classes.h"
#include "aol/core/client_lock.h"
#include "aol/core/keyword.h"
#include "aol/core/new_windows.h"
#include "aol/core/wait_limits.h"
#include "aol/core/window_path.h"
#include "desktop/window_utils.h"
#include "platform/codec.h"
#include "platform/platform.h"

namespace aol {
namespace {

constexpr std::string_view kSendImCaption = "Send Instant Message";
constexpr std::string_view kImLink = "aol://9293:";
constexpr std::string_view kOnlinePhrase = "is online and able to receive";
// The answer box's text is taken once it is longer than this: the client
// fills it in after showing the box.
constexpr std::size_t kAnswerReadyLength = 15;

// The "Send Instant Message" windows, noted before the keyword: the user's
// own (a half-written IM) are never filled, sent or closed.
NewWindows SendImWindowsBefore(Hwnd mdi) {
  return NewWindows([mdi] { return ClientWindowsCaptioned(mdi, kSendImCaption); });
}

bool IsAddressedTo(Hwnd im, std::string_view screen_name) {
  return platform::EqualsIgnoreCase(desktop::GetText(FirstChild(im, kEditFieldClass)), screen_name);
}

// The window the keyword opened is as the client opens it: addressed to the
// name it asked for, its message field empty. A window the user opened
// meanwhile to someone else is not it, nor one to the same name that holds
// their words.
std::function<bool(Hwnd)> AsOpenedFor(std::string_view screen_name) {
  return [screen_name](Hwnd im) {
    return IsAddressedTo(im, screen_name) &&
           desktop::GetText(FirstChild(im, kRichTextClass)).empty();
  };
}

// Read back right before the press: `im` is still addressed to the name and
// holds `written`, and no other new window to the name waits empty beside
// it (the user's, opened in the same instant, which nothing tells apart).
bool StillOursAlone(NewWindows& ims, Hwnd im, std::string_view screen_name,
                    const std::string& written) {
  const auto fresh = AsOpenedFor(screen_name);
  const NewWindows::Pick again = ims.Only([&](Hwnd window) {
    if (window != im) return fresh(window);
    return IsAddressedTo(im, screen_name) &&
           desktop::GetText(FirstChild(im, kRichTextClass)) == written;
  });
  return again.window == im;
}

// Two windows to the name, both as the client opens them: neither is taken.
void ReportTwoImWindows(std::string_view screen_name) {
  ReportUnclearWindow("two \"Send Instant Message\" windows to " + std::string(screen_name) +
                      " opened at once; neither was written into");
}

// `own` while the client still lists it, 0 once it has closed.
Hwnd StillOpen(Hwnd mdi, Hwnd own) {
  const std::vector<Hwnd> open = ClientWindowsCaptioned(mdi, kSendImCaption);
  return std::find(open.begin(), open.end(), own) != open.end() ? own : 0;
}

// The client refuses an IM with a notice: a box whose one button is "OK". A
// box that asks (the client's question whether to keep a draft, "&Yes" and
// "&No") is the user's to answer, whenever it came up, and is never pressed.
bool IsRefusal(Hwnd box) {
  const Hwnd first = FirstChild(box, kButtonClass);
  return first != 0 && platform::EqualsIgnoreCase(desktop::GetText(first), "OK") &&
         NextChild(box, first, kButtonClass) == 0;
}

// One look at the client's answer to a sent IM: its refusal (dismissed with
// a space press, and the window it left open closed), or its window gone.
ImOutcome ReadAnswer(ImInFlight& sent) {
  platform::Platform& os = platform::Current();
  const Hwnd dialog = sent.boxes->First(IsRefusal);
  // The close below goes to the window this look saw: 0 once it has
  // closed, never an older handle.
  sent.im = StillOpen(sent.mdi, sent.im);
  if (dialog != 0) {
    const Hwnd button = FirstChild(dialog, kButtonClass);
    os.PostMessage(button, platform::kWmKeyDown, platform::kVkSpace, 0);
    os.PostMessage(button, platform::kWmKeyUp, platform::kVkSpace, 0);
    os.PostMessage(sent.im, platform::kWmClose, 0, 0);
    return ImOutcome::kNotSent;
  }
  return sent.im == 0 ? ImOutcome::kSent : ImOutcome::kUndecided;
}

// Whether `text` holds `name` anywhere, letter case aside.
bool Mentions(const std::string& text, std::string_view name) {
  const std::u32string haystack = platform::Utf8ToCodePoints(text);
  const std::size_t length = platform::Utf8ToCodePoints(name).size();
  if (length == 0) return true;
  for (std::size_t at = 0; at + length <= haystack.size(); ++at) {
    const std::u32string_view part = std::u32string_view(haystack).substr(at, length);
    if (platform::EqualsIgnoreCase(platform::CodePointsToUtf8(part), name)) return true;
  }
  return false;
}

std::size_t CharacterCount(const std::string& text) {
  return platform::Utf8ToCodePoints(text).size();
}

}  // namespace

ImOutcome SendInstantMessage(std::string_view screen_name, std::string_view message,
                             ImInFlight* in_flight) {
  platform::Platform& os = platform::Current();
  const ClientTurn turn(Limits().window_appears);
  if (!turn.held())
    return ImOutcome::kNotSent;  // another of our programs drove the client all along
  const Hwnd frame = FindFrame();
  const Hwnd mdi = FirstChild(frame, kMdiClass);
  NewWindows ims = SendImWindowsBefore(mdi);
  const auto fresh = AsOpenedFor(screen_name);
  Keyword(std::string(kImLink) + std::string(screen_name));
  if (frame == 0) return ImOutcome::kNotSent;  // no client: no window will come

  NewWindows::Pick pick;
  Hwnd im = 0;
  Hwnd box = 0;
  Hwnd send = 0;
  const bool opened = WaitFor(Limits().window_appears, [&] {
    pick = ims.Only(fresh);
    im = pick.window;
    box = FirstChild(im, kRichTextClass);
    // A window the client is still building has fewer buttons, and a chain
    // of nine lookups would wrap round to one of its first: that is no send
    // button, so wait until there really are nine.
    send = NthChildNoWrap(im, kIconClass, 9);
    return pick.ambiguous || (im != 0 && box != 0 && send != 0);
  });
  if (!opened) return ImOutcome::kNotSent;
  if (pick.ambiguous) {
    ReportTwoImWindows(screen_name);
    return ImOutcome::kNotSent;
  }

  // A box already up (the user's own question, an old notice) is no refusal.
  ImInFlight sent{frame, mdi, im, NewWindows(ClientMessageBoxes)};
  os.SendMessageText(box, platform::kWmSetText, 0, message);
  if (!StillOursAlone(ims, im, screen_name, desktop::GetText(box))) {
    // The window was empty when taken: it is left so, and not sent.
    os.SendMessageText(box, platform::kWmSetText, 0, "");
    ReportTwoImWindows(screen_name);
    return ImOutcome::kNotSent;
  }
  os.SendMessage(send, platform::kWmLButtonDown, 0, 0);
  os.SendMessage(send, platform::kWmLButtonUp, 0, 0);

  // Either the window closes (the message went out) or the client refuses
  // with its message box. A client slower than the bound may do either
  // later: the caller can read its answer then.
  ImOutcome outcome = ImOutcome::kUndecided;
  WaitFor(Limits().client_answers, [&] {
    outcome = ReadAnswer(sent);
    return outcome != ImOutcome::kUndecided;
  });
  if (outcome == ImOutcome::kUndecided && in_flight != nullptr) *in_flight = std::move(sent);
  return outcome;
}

ImOutcome SettleInstantMessage(ImInFlight& in_flight) {
  if (!in_flight.boxes) return ImOutcome::kNotSent;
  // The refusal is pressed: not while another routine drives the client.
  const ClientTurn turn(Limits().message_handled);
  if (!turn.held()) return ImOutcome::kUndecided;
  return ReadAnswer(in_flight);
}

void InstantMessage(std::string_view screen_name, std::string_view message) {
  SendInstantMessage(screen_name, message);
}

bool CheckOnline(std::string_view screen_name) {
  const ClientTurn turn(Limits().window_appears);
  if (!turn.held()) return false;
  platform::Platform& os = platform::Current();
  const Hwnd frame = FindFrame();
  const Hwnd mdi = FirstChild(frame, kMdiClass);
  NewWindows ims = SendImWindowsBefore(mdi);
  const auto fresh = AsOpenedFor(screen_name);
  Keyword(std::string(kImLink) + std::string(screen_name));
  if (frame == 0) return false;

  NewWindows::Pick pick;
  Hwnd im = 0;
  Hwnd avail = 0;
  const bool opened = WaitFor(Limits().window_appears, [&] {
    pick = ims.Only(fresh);
    if (pick.ambiguous) return true;
    im = pick.window;
    const Hwnd box = FirstChild(im, kRichTextClass);
    const Hwnd icon1 = NextChild(im, 0, kIconClass);
    const Hwnd icon2 = NextChild(im, icon1, kIconClass);
    const Hwnd icon3 = NextChild(im, icon2, kIconClass);
    // A window with fewer than ten buttons (one the client is still
    // building, say) wraps round: with five, the tenth lookup lands on the
    // fourth. So the chain must reach the tenth without running out, beside
    // differing from the first three.
    avail = icon3;
    for (int k = 4; k <= 10 && avail != 0; ++k) avail = NextChild(im, avail, kIconClass);
    return im != 0 && box != 0 && icon1 != 0 && icon2 != 0 && avail != 0 && avail != icon1 &&
           avail != icon2 && avail != icon3;
  });
  if (!opened) return false;
  if (pick.ambiguous) {
    ReportTwoImWindows(screen_name);
    return false;
  }

  // A notice already up answers something else: only a box that comes after
  // the click is the answer.
  NewWindows boxes(ClientMessageBoxes);
  os.Yield();
  os.SendMessage(avail, platform::kWmLButtonDown, 0, 0);
  os.SendMessage(avail, platform::kWmLButtonUp, 0, 0);

  // The answer is a box with OK; a second such box beside it (the user's,
  // or a notice of the client's) leaves the routine no way to tell them apart.
  NewWindows::Pick answer;
  Hwnd dialog = 0;
  Hwnd ok = 0;
  const auto has_ok = [](Hwnd box) { return FirstChild(box, kButtonClass, "OK") != 0; };
  const bool answered = WaitFor(Limits().client_answers, [&] {
    answer = boxes.Only(has_ok);
    dialog = answer.window;
    ok = FirstChild(dialog, kButtonClass, "OK");
    return answer.ambiguous || (dialog != 0 && ok != 0);
  });
  if (answered && answer.ambiguous) {
    ReportUnclearWindow("two boxes came in answer to the question about " +
                        std::string(screen_name) + "; neither was pressed");
    os.PostMessage(im, platform::kWmClose, 0, 0);
    return false;
  }
  if (!answered) {
    // No answer: close the window opened for the question and say no.
    os.PostMessage(im, platform::kWmClose, 0, 0);
    return false;
  }

  std::string text;
  const bool filled = WaitFor(Limits().client_answers, [&] {
    const Hwnd label = NthChild(dialog, kPlainStaticClass, 2);
    text = desktop::GetText(label);
    return label != 0 && CharacterCount(text) > kAnswerReadyLength;
  });
  const bool online = text.find(kOnlinePhrase) != std::string::npos;
  // Read back before the press: a whole text that neither names the member
  // nor says "online" answers something else (a notice that came alone
  // before the answer), and is left up.
  if (filled && !online && !Mentions(text, screen_name)) {
    ReportUnclearWindow("the box that came after the question about " + std::string(screen_name) +
                        " answers something else; it was left up");
    os.PostMessage(im, platform::kWmClose, 0, 0);
    return false;
  }
  // The box is dismissed even when its text never came, so none is left behind.
  os.SendMessage(ok, platform::kWmKeyDown, platform::kVkSpace, 0);
  os.SendMessage(ok, platform::kWmKeyUp, platform::kVkSpace, 0);
  os.PostMessage(im, platform::kWmClose, 0, 0);
  return online;
}

void TurnImsOn() { InstantMessage("$IM_ON", "=)"); }

void TurnImsOff() { InstantMessage("$IM_OFF", "=)"); }

void TurnImsOnFor(std::string_view screen_name) {
  InstantMessage("$IM_ON, " + std::string(screen_name), "=)");
}

void TurnImsOffFor(std::string_view screen_name) {
  InstantMessage("$IM_OFF, " + std::string(screen_name), "=)");
}

}  // namespace aol

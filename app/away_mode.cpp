#include "app/away_mode.h"

#include <charconv>
#include <cmath>

#include "aol/core/chat_send.h"
#include "aol/core/instant_message.h"
#include "aol/core/pause.h"
#include "aol/core/window_path.h"
#include "app/form3.h"
#include "desktop/window_utils.h"
#include "platform/messages.h"

namespace app {
namespace {

// A fixed line, as a line source.
auto Fixed(std::string_view text) {
  return [text] { return std::string(text); };
}

// Whether the client answers now: a no-op message, sent with the usual
// bound. A message the client leaves unanswered stays in its queue and is
// handled when it wakes; this one does nothing then, where a chat line or a
// keyword would go out late, in a burst with the ones after it. Called in a
// handler's unanswered scope, so a client that already left one message
// unanswered there is not asked again.
bool ClientAnswers(platform::Platform& os) {
  const Hwnd frame = aol::FindFrame();
  if (frame == 0) return false;
  platform::Pid client = 0;
  os.GetWindowThreadProcessId(frame, &client);
  os.SendMessage(frame, platform::kWmNull, 0, 0);
  return !platform::GaveUpOn(client);
}

}  // namespace

// Whole numbers come out without a decimal point and in plain digits at any
// size: "1", "2", ... "100000", never "1e+05" (the shortest form of a double
// turns to exponents from 100,000 on).
std::string CounterText(double value) {
  char buffer[400];  // room for the largest double in plain digits
  const auto result =
      std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
  return std::string(buffer, result.ptr);
}

bool AwayMode::Ending() const { return os_.Closing() || !form_.Alive() || unloading_; }

std::string AwayMode::ReasonLine() const {
  return std::string(lines::kReasonPrefix) + desktop::GetText(form_.Text1());
}

bool AwayMode::Announce(std::initializer_list<LineSource> sources) {
  if (Ending()) return false;
  // A client that does not answer gets none of the lines: the next
  // announcement, when it answers again, says all they would have.
  if (!ClientAnswers(os_)) return true;
  bool first = true;
  for (const LineSource& source : sources) {
    if (!first) aol::Pause(kLinePause);
    first = false;
    if (Ending()) return false;
    aol::ChatSend(source());
  }
  return true;
}

void AwayMode::Count() {
  if (!counted_at_) return;
  const double now = os_.Now();
  const double gap = now - *counted_at_;
  if (gap > 0 && gap <= kLongestTickGap) idle_ += gap;  // a longer gap: the machine slept
  counted_at_ = now;
}

void AwayMode::OnLoad() {
  const platform::UnansweredScope scope;
  Announce({Fixed(lines::kBanner), Fixed(lines::kCredit), Fixed(lines::kLoaded)});
}

// The window goes once the IMs are back on: a switch that is running (the
// close came while it waited for the client) finishes first.
void AwayMode::OnUnload() {
  const platform::UnansweredScope scope;
  Announce({Fixed(lines::kFarewell1), Fixed(lines::kFarewell2)});
  unloading_ = true;
  wants_off_ = false;
  // An $IM_OFF that may be going out right now counts as gone out: its
  // $IM_ON follows if it did. One that has not begun never will.
  due_ = ims_off_ || switching_ ? ImSwitch::kOnIfOff : ImSwitch::kNone;
  SwitchIms();
}

void AwayMode::OnStart() {
  const platform::UnansweredScope scope;
  if (Ending()) return;
  form_.Timer1().SetEnabled(true);
  form_.Timer2().SetEnabled(true);
  // Start while idling goes on counting, as its timers keep their rhythm.
  if (!counted_at_) counted_at_ = os_.Now();
  // Wished for at the click: a Stop clicked during the lines below comes later.
  due_ = ImSwitch::kOff;
  wants_off_ = true;
  if (!Announce({Fixed(lines::kBanner), Fixed(lines::kStatus), [this] { return ReasonLine(); }})) {
    return;
  }
  SwitchIms();
}

void AwayMode::OnStop() {
  const platform::UnansweredScope scope;
  if (Ending()) return;
  form_.Timer1().SetEnabled(false);
  form_.Timer2().SetEnabled(false);
  Count();
  counted_at_.reset();
  due_ = ImSwitch::kOn;
  wants_off_ = false;
  if (!Announce({Fixed(lines::kShortBanner), Fixed(lines::kCredit), Fixed(lines::kStopped)})) {
    return;
  }
  SwitchIms();
}

void AwayMode::SwitchIms() {
  if (switching_) return;
  const platform::UnansweredScope scope;  // its callers' when it runs in one
  switching_ = true;
  while (due_ != ImSwitch::kNone && !os_.Closing()) {
    const ImSwitch now = due_;
    due_ = ImSwitch::kNone;
    // A keyword to a client that does not answer would wait in its queue
    // and open an IM window when it wakes, long after the button: a switch
    // not begun is left to the next wish (the minute tick asks for $IM_OFF
    // again).
    if (!ClientAnswers(os_)) continue;
    if (now == ImSwitch::kOff) {
      const platform::Hwnd frame = aol::FindFrame();
      if (aol::TrySendInstantMessage(kImOff, kImText)) {
        ims_off_ = true;
        off_in_ = frame;
      }
    } else if (now == ImSwitch::kOn || ims_off_) {
      if (aol::TrySendInstantMessage(kImOn, kImText)) ims_off_ = false;
    }
  }
  switching_ = false;
  if (unloading_) form_.Destroy();
}

// Exit ends the program by closing the window, so the unload announcement
// (the two farewells) follows Exit's own lines, as when the user closes it.
void AwayMode::OnExit() {
  const platform::UnansweredScope scope;
  if (Ending()) return;
  if (!Announce({Fixed(lines::kBanner), Fixed(lines::kCredit), Fixed(lines::kUnloaded)})) return;
  form_.Close();
}

// Each tick writes the time idled, rounded to the second: a timer fires on
// its period give or take a clock tick, and a tick that was lost loses no time.
void AwayMode::OnSecondTick() {
  if (Ending()) return;
  Count();
  desktop::SetText(form_.Label1(), CounterText(std::round(idle_)));
}

void AwayMode::OnMinuteTick() {
  const platform::UnansweredScope scope;
  if (Ending()) return;
  Count();
  desktop::SetText(form_.Label2(), CounterText(std::floor(std::round(idle_) / 60)));
  if (!Announce({Fixed(lines::kBanner), Fixed(lines::kStatus), [this] { return ReasonLine(); }})) {
    return;
  }
  // Start's $IM_OFF has not gone out (no client then, say), or went to a
  // client that has ended since: the one running now signed on with IMs on.
  // Try again.
  const bool off_here = ims_off_ && aol::FindFrame() == off_in_;
  if (wants_off_ && !off_here && !switching_ && due_ == ImSwitch::kNone) {
    due_ = ImSwitch::kOff;
    SwitchIms();
  }
}

}  // namespace app

#include "app/away_mode.h"

#include <algorithm>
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

// What the user is told when IMs stay off after the program has gone.
constexpr std::string_view kImsStayOff =
    "Your Instant Messages are still turned off: the client did not let the idler "
    "turn them back on.\n\nIn the client, send an Instant Message to $IM_ON (any text) "
    "to turn them on again.";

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

// Whether the client answers now: a no-op message, sent with the usual
// bound. A message the client leaves unanswered stays in its queue and is
// handled when it wakes; this one does nothing then, where a chat line or a
// keyword would go out late, in a burst with the ones after it. Called in a
// handler's unanswered scope, so a client that already left one message
// unanswered there is not asked again.
bool AwayMode::ClientAnswers() {
  const Hwnd frame = aol::FindFrame();
  if (frame == 0) return false;
  platform::Pid client = 0;
  os_.GetWindowThreadProcessId(frame, &client);
  os_.SendMessage(frame, platform::kWmNull, 0, 0);
  client_answered_ = !platform::GaveUpOn(client);
  return client_answered_;
}

bool AwayMode::Ending() const { return os_.Closing() || !form_.Alive() || unloading_; }

std::string AwayMode::ReasonLine() const {
  return std::string(lines::kReasonPrefix) + desktop::GetText(form_.Text1());
}

bool AwayMode::Announce(std::initializer_list<LineSource> sources) {
  if (Ending()) return false;
  // A client that does not answer gets none of the lines: the next
  // announcement, when it answers again, says all they would have.
  if (!ClientAnswers()) return true;
  bool first = true;
  for (const LineSource& source : sources) {
    if (!first) aol::Pause(kLinePause);
    first = false;
    if (Ending()) return false;
    aol::ChatSendKeepingTyped(source());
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
  ShowStatus();
}

// The window goes once the IMs are back on: a switch that is running (the
// close came while it waited for the client) finishes first.
void AwayMode::OnUnload() {
  {
    const platform::UnansweredScope scope;
    Announce({Fixed(lines::kFarewell1), Fixed(lines::kFarewell2)});
  }
  unloading_ = true;
  // An $IM_OFF that may be going out right now counts as gone out: its
  // $IM_ON follows if it did. One that has not begun never will.
  Wish(ImWish::kOnIfOff);
  if (switching_) return;  // the switch running finishes the closing
  FinishClosing();
}

void AwayMode::FinishClosing() {
  if (finishing_) return;
  finishing_ = true;
  form_.RetryTimer().SetEnabled(false);
  tries_end_ = os_.Now() + kClosingTries;
  for (;;) {
    {
      // Each try asks the client afresh, even inside a handler that found
      // it unanswering before: it may have woken since.
      const platform::UnansweredScope scope;
      platform::ForgetUnanswered();
      SwitchIms();
    }
    const double now = os_.Now();
    if (settled_ || now >= tries_end_ || os_.Closing() || !form_.Alive()) break;
    ShowStatus();
    os_.WaitUntil(std::min(tries_end_, now + 1.0));
  }
  if (!settled_ && ims_off_ && form_.Alive() && !os_.Closing()) {
    // Never silently: the user learns that IMs are off, and how to turn them on.
    status_ = "Instant Messages are still off";
    desktop::SetText(form_.StatusLabel(), status_);
    const Hwnd box = os_.ShowMessageBox(form_.hwnd(), kImsStayOff, Form3::kCaption);
    while (box != 0 && os_.IsWindow(box) && !os_.Closing()) os_.WaitUntil(os_.Now() + 0.25);
  }
  form_.Destroy();
}

void AwayMode::OnStart() {
  const platform::UnansweredScope scope;
  if (Ending()) return;
  form_.Timer1().SetEnabled(true);
  form_.Timer2().SetEnabled(true);
  // Start while idling goes on counting, as its timers keep their rhythm.
  if (!counted_at_) counted_at_ = os_.Now();
  // Wished for at the click: a Stop clicked during the lines below comes later.
  Wish(ImWish::kOff);
  const bool said =
      Announce({Fixed(lines::kBanner), Fixed(lines::kStatus), [this] { return ReasonLine(); }});
  ShowStatus();
  if (said) SwitchIms();
}

void AwayMode::OnStop() {
  const platform::UnansweredScope scope;
  if (Ending()) return;
  form_.Timer1().SetEnabled(false);
  form_.Timer2().SetEnabled(false);
  Count();
  counted_at_.reset();
  Wish(ImWish::kOn);
  const bool said =
      Announce({Fixed(lines::kShortBanner), Fixed(lines::kCredit), Fixed(lines::kStopped)});
  ShowStatus();
  if (said) SwitchIms();
}

void AwayMode::Wish(ImWish wish) {
  wish_ = wish;
  ++wishes_;
  settled_ = false;
  next_try_ = 0;
}

void AwayMode::SwitchIms() {
  if (switching_) return;
  const platform::UnansweredScope scope;  // its callers' when it runs in one
  switching_ = true;
  while (!settled_ && !os_.Closing()) {
    if (in_flight_) {
      // One the client may still send: nothing goes after it until it has
      // gone out or been refused, so the last one sent is the last one out.
      const aol::ImOutcome answer = aol::SettleInstantMessage(*in_flight_);
      if (answer == aol::ImOutcome::kUndecided) {
        next_try_ = os_.Now();  // looked at again at the next retry tick
        break;
      }
      const std::string_view name = in_flight_name_;
      const Hwnd frame = in_flight_->frame;
      const int wish = in_flight_wish_;
      in_flight_.reset();
      if (answer == aol::ImOutcome::kNotSent) {
        if (name == kImOff) ims_off_ = in_flight_was_off_;  // refused: it never went out
        if (wish != wishes_) continue;  // a button pressed since: its switch at once
        CouldNot(false);
        break;
      }
      WentOut(name, frame, wish);
      continue;
    }
    // No $IM_OFF went out, or it went to a client that has ended since (a
    // new sign-on has IMs on): nothing to undo.
    if (wish_ == ImWish::kOnIfOff && (!ims_off_ || aol::FindFrame() != off_in_)) {
      settled_ = true;
      break;
    }
    const std::string_view name = wish_ == ImWish::kOff ? kImOff : kImOn;
    const int wish = wishes_;
    // A keyword to a client that does not answer would wait in its queue
    // and open an IM window when it wakes, long after the button: the
    // switch waits until the client answers again.
    if (!ClientAnswers()) {
      CouldNot(aol::FindFrame() != 0);
      break;
    }
    ShowStatus();
    const Hwnd frame = aol::FindFrame();
    aol::ImInFlight flight;
    const aol::ImOutcome outcome = aol::SendInstantMessage(name, kImText, &flight);
    if (outcome == aol::ImOutcome::kSent) {
      WentOut(name, frame, wish);
    } else if (outcome == aol::ImOutcome::kUndecided) {
      in_flight_ = std::move(flight);
      in_flight_name_ = name;
      in_flight_wish_ = wish;
      in_flight_was_off_ = ims_off_;
      if (name == kImOff) {  // it may go out yet: closing switches IMs back on
        ims_off_ = true;
        off_in_ = frame;
      }
      next_try_ = os_.Now();
      break;
    } else {
      // A client that went busy meanwhile is tried again once it answers;
      // one that answers and still did not send, a minute later.
      CouldNot(frame != 0 && !ClientAnswers());
      break;
    }
  }
  switching_ = false;
  form_.RetryTimer().SetEnabled(!settled_ && !finishing_);
  ShowStatus();
  if (unloading_) FinishClosing();
}

// The switch asked for by wish number `wish` went out: the client is as
// wished unless a button was pressed since.
void AwayMode::WentOut(std::string_view name, Hwnd frame, int wish) {
  if (name == kImOff) {
    ims_off_ = true;
    off_in_ = frame;
  } else {
    ims_off_ = false;
  }
  if (wish == wishes_) settled_ = true;
}

// A busy client is asked again at the next retry tick, and switched as soon
// as it answers; no client, a refusal or a window that never came wait for
// the next minute.
void AwayMode::CouldNot(bool client_busy) {
  next_try_ = os_.Now() + (client_busy ? 0 : kSwitchRetry);
}

void AwayMode::OnRetryTick() {
  if (Ending() || switching_ || settled_) return;
  if (AlreadyAsWished()) return;
  if (os_.Now() < next_try_) return;
  const platform::UnansweredScope scope;
  SwitchIms();
}

// A retry of a switch the client has had already is none: Start clicked
// again while the client was busy, its first $IM_OFF gone out to this very
// client. (A click itself always sends: Start twice, $IM_OFF twice.)
bool AwayMode::AlreadyAsWished() {
  if (wish_ != ImWish::kOff || !ims_off_ || in_flight_ || aol::FindFrame() != off_in_) return false;
  settled_ = true;
  form_.RetryTimer().SetEnabled(false);
  ShowStatus();
  return true;
}

void AwayMode::ShowStatus() {
  std::string text;
  const bool ims_off = ims_off_ && !in_flight_;
  if (finishing_ && !settled_) {
    const double left = std::max(0.0, std::ceil(tries_end_ - os_.Now()));
    text = "Turning IMs back on: " + CounterText(left) + " s left";
  } else if (aol::FindFrame() == 0) {
    text = "No client running: nothing is sent";
  } else if (!client_answered_) {
    text = "Client not answering: waiting";
  } else if (switching_ || in_flight_) {
    text = wish_ == ImWish::kOff ? "Client found, turning IMs off" : "Client found, turning IMs on";
  } else if (!settled_) {
    text = wish_ == ImWish::kOff ? "IMs not off yet: trying again" : "IMs not on yet: trying again";
  } else if (wish_ == ImWish::kNone) {
    text = "Client found";
  } else {
    text = ims_off ? "Client found, IMs off" : "Client found, IMs on";
  }
  if (text == status_) return;
  status_ = text;
  desktop::SetText(form_.StatusLabel(), status_);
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
  ShowStatus();
}

void AwayMode::OnMinuteTick() {
  const platform::UnansweredScope scope;
  if (Ending()) return;
  Count();
  desktop::SetText(form_.Label2(), CounterText(std::floor(std::round(idle_) / 60)));
  if (!Announce({Fixed(lines::kBanner), Fixed(lines::kStatus), [this] { return ReasonLine(); }})) {
    return;
  }
  // Start's $IM_OFF went to a client that has ended since: the one running
  // now signed on with IMs on. Off again.
  if (wish_ == ImWish::kOff && settled_ && ims_off_ && aol::FindFrame() != off_in_) {
    settled_ = false;
  }
  // The minute tick is a retry of its own, whatever the retry ticks wait for.
  if (!settled_ && !AlreadyAsWished()) SwitchIms();
  ShowStatus();
}

}  // namespace app

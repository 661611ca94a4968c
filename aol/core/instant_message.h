// Instant Messages through the client's "Send Instant Message" window. The
// idler switches the user's incoming Instant Messages off and on by writing
// to the reserved screen names "$IM_OFF" and "$IM_ON".
//
// Every wait here is bounded (see wait_limits.h) and processes window
// messages, so the program's window stays live; a wait that runs out gives up
// without typing or clicking anything.
#pragma once

#include <optional>
#include <string_view>

#include "aol/core/new_windows.h"

namespace aol {

// Only the "Send Instant Message" window its own keyword opened, addressed
// to `screen_name`, is filled and sent, and only a message box that came
// after its send counts as the client's refusal: the user's own IM window
// and question box are left alone.
void InstantMessage(std::string_view screen_name, std::string_view message);

// What became of an Instant Message handed to the client.
enum class ImOutcome {
  kNotSent,    // no client, no window, the turn not had, or the client refused
  kSent,       // its window closed: the client sent it
  kUndecided,  // sent on, but neither gone out nor refused within the bound
};

// An Instant Message the client had neither sent nor refused within the
// bound: a slow client may still send it, or still refuse it.
struct ImInFlight {
  Hwnd frame = 0;  // the client it went to
  Hwnd mdi = 0;
  Hwnd im = 0;                      // its window
  std::optional<NewWindows> boxes;  // the client's boxes, noted before its send
};

// The same as InstantMessage, telling what became of it. When the outcome
// is undecided, `in_flight` (if given) gets what SettleInstantMessage needs
// to read the client's answer later.
ImOutcome SendInstantMessage(std::string_view screen_name, std::string_view message,
                             ImInFlight* in_flight = nullptr);
// Reads, once and without waiting, the client's answer to an Instant
// Message left undecided: sent once its window has closed; not sent once
// the client refused it (the refusal is dismissed and the window closed, as
// within the bound); undecided while neither.
ImOutcome SettleInstantMessage(ImInFlight& in_flight);
// Asks the client whether a screen name is online; false also when the
// client never answers.
bool CheckOnline(std::string_view screen_name);

void TurnImsOn();
void TurnImsOff();
void TurnImsOnFor(std::string_view screen_name);
void TurnImsOffFor(std::string_view screen_name);

}  // namespace aol

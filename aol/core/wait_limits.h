// Bounds of every wait on the client. The client is another program: it may
// be slow, refuse, or not run at all, so no wait on it is endless. A wait
// that runs out gives up quietly: nothing is typed or clicked, the routine
// returns its neutral result, and the program goes on. A test or a caller may
// change the bounds.
#pragma once

#include <functional>

namespace aol {

struct WaitLimits {
  double window_appears = 10.0;  // a client window to open after a keyword or click
  double client_answers = 10.0;  // the client to act on a click (send, close, answer box)
  double mail_sends = 60.0;      // a mail to go out
  double compose_ready = 10.0;   // a compose window to be built, all its fields and buttons
  // How often a wait looks at the client again: quick for a person, and a
  // wait that runs to its bound costs well under 1% of a processor.
  double poll_interval = 0.1;
  int checkbox_presses = 20;     // presses on a checkbox that never shows ticked
  // The client to handle one message sent to it (a chat line, a click, a
  // text read). A client that has stopped answering costs at most this per
  // message, then the routine goes on as with a missing window. The platform
  // bounds every send to another program by it.
  double message_handled = 2.0;
  double popup_appears = 5.0;    // a toolbar popup menu to show after its button is clicked
  double popup_closes = 2.0;     // that popup to end after the keys that pick from it
};

WaitLimits& Limits();

// Each pass processes waiting messages, then asks `ready`; polls until it holds, the bound passes or the program is closing,
// processing messages between polls (the window stays live). Returns whether
// `ready` held.
bool WaitFor(double bound, const std::function<bool()>& ready);

// The same bounded polling for a wait that must not let the program's own
// window react: each pass asks `ready`, then the program sleeps a poll
// interval (Sleep) while its messages wait and the client runs. Returns
// whether `ready` held.
bool WaitWithoutDispatch(double bound, const std::function<bool()>& ready);

}  // namespace aol

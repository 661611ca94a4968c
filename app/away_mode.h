// What the idler does while its user is away: the handlers of the window's
// events. It counts the idle time in the window, posts a three-line status
// into the chat room once a minute, and switches the user's Instant Messages
// off on Start and on again on Stop.
//
// Handlers run on the window's thread and wait with the window live, so a
// tick or a click can run inside another handler's wait; their lines may
// interleave in the room. Once the program begins to end, a handler that
// resumes from a wait stops instead of going on.
//
// The Instant Message switches are not left to that nesting: each button
// says which state it wants when it is clicked, and one switch runs at a
// time, taking the latest wish when the one before is done, so the state
// the client ends in is the last button's. Start wants IMs off; Stop wants
// them on; closing the window (Exit too) wants them back on after the
// farewells, but only when an $IM_OFF went out (or may have). A switch that
// could not go out (no client, a busy client, another of our programs
// holding the client's turn, a refusal) is tried again: every few seconds
// once a client that did not answer answers again, and otherwise at each
// minute tick, idling or stopped. An IM the client sends after the bound
// counts as gone out once its window has closed; until the client has sent
// or refused it, no other is sent after it. Closing keeps trying $IM_ON
// for about a minute, the window saying so, and when it still could not,
// a message box tells the user what to do in the client before the
// program ends.
//
// A line under the reason shows, at a glance, whether a client is running,
// whether it answers and where the Instant Messages stand.
//
// A client that freezes and wakes must not get a backlog: a message whose
// sender gave up waiting stays in the client's queue and is handled when it
// wakes. So each handler that speaks to the client runs in one unanswered
// scope (after one message the client left unanswered, nothing more goes to
// it in that handler), and each announcement and each IM switch first asks
// the client for nothing, with the usual bound, and is skipped whole when it
// gets no answer. Scopes nest as the platform's do: a handler that runs
// inside another's wait shares that handler's scope, the outermost counts. A
// client found unanswering by either is so not spoken to again until the
// outermost handler returns (at worst a tick's announcement in that span is
// skipped, which the next tick makes up for); a fresh scope for the inner
// one would let it send into a client the outer one has just found frozen.
//
// The counters show the time spent idling, measured on the platform's
// monotonic clock and summed over every Start-Stop span (they are never
// reset), not a count of timer messages: Windows keeps one WM_TIMER at a
// time, so ticks that fall due while a send blocks the thread would be
// lost. A tick only writes the time measured so far. Time the machine spends
// asleep does not count: while it sleeps the client is offline and nobody is
// present in the room. A gap of more than kLongestTickGap between two counts
// can only be that (a send blocks for a few seconds at most), so it is left out.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "aol/core/instant_message.h"
#include "platform/platform.h"

namespace app {

class Form3;

// The lines the idler says, exactly as the room receives them.
namespace lines {
inline constexpr std::string_view kBanner = ".·´`°·• Brix Quorvallianz 2k Idler";
inline constexpr std::string_view kShortBanner = ".·´`°·• Brix Idler";
inline constexpr std::string_view kCredit = ".·´`°·• By Zed";
inline constexpr std::string_view kStatus = ".·´`°·• Status: Idle'n";
inline constexpr std::string_view kStopped = ".·´`°·• Status: Idle'n Stopped";
inline constexpr std::string_view kReasonPrefix = ".·´`°·• Reason: ";
inline constexpr std::string_view kLoaded = ".·´`°·• Now Loaded";
inline constexpr std::string_view kUnloaded = ".·´`°·• Now Unloaded";
inline constexpr std::string_view kFarewell1 = "°•>> Vyn³°°° • Idler Bot <<•°";
inline constexpr std::string_view kFarewell2 = "°•>> UnLøaÐeÐ <<•°";
}  // namespace lines

inline constexpr std::string_view kImOff = "$IM_OFF";
inline constexpr std::string_view kImOn = "$IM_ON";
inline constexpr std::string_view kImText = "Brix Idler";
inline constexpr double kLinePause = 0.7;
inline constexpr double kLongestTickGap = 60.0;
// A switch that could not go out for another reason than a busy client is
// tried again this long after.
inline constexpr double kSwitchRetry = 60.0;
// How long closing keeps trying to switch the IMs back on.
inline constexpr double kClosingTries = 60.0;

// A count of seconds or minutes in plain digits: "100000", never "1e+05".
std::string CounterText(double value);

class AwayMode {
 public:
  AwayMode(platform::Platform& os, Form3& form) : os_(os), form_(form) {}

  void OnLoad();
  void OnUnload();
  void OnStart();
  void OnStop();
  void OnExit();
  void OnSecondTick();
  void OnMinuteTick();
  // Every few seconds while the client is not as the last button wants.
  void OnRetryTick();

 private:
  using LineSource = std::function<std::string()>;
  // Sends the lines 0.7 s apart, each made when it is sent. Returns false
  // when the program began to end before all went out.
  bool Announce(std::initializer_list<LineSource> lines);
  std::string ReasonLine() const;
  // Adds the time since the last count to the idle time, while idling.
  void Count();
  bool Ending() const;

  enum class ImWish { kNone, kOff, kOn, kOnIfOff };
  // A button's wish: the switch runs as soon as it can, even when one that
  // went out before already set the state (Start twice sends $IM_OFF twice).
  void Wish(ImWish wish);
  // Runs the switch wished for last, and any wished for while it ran,
  // unless one is running already (it takes the latest wish when it is
  // done). Returns when the client is as wished or an attempt could not go
  // through (the retries take it up).
  void SwitchIms();
  void WentOut(std::string_view name, platform::Hwnd frame, int wish_number);
  void CouldNot(bool client_busy);
  // Closing: $IM_ON tried for a while, the user told when it could not go
  // out, then the window goes.
  void FinishClosing();
  bool ClientAnswers();
  bool AlreadyAsWished();
  void ShowStatus();

  platform::Platform& os_;
  Form3& form_;
  ImWish wish_ = ImWish::kNone;  // the last button's
  int wishes_ = 0;               // how many were made: a wish made during a switch is new
  bool settled_ = true;          // the client is as the last wish wants
  bool switching_ = false;
  bool ims_off_ = false;       // an $IM_OFF went out (or may have), and no $IM_ON since
  platform::Hwnd off_in_ = 0;  // the frame of the client it went to
  // An IM the client neither sent nor refused within the bound.
  std::optional<aol::ImInFlight> in_flight_;
  std::string_view in_flight_name_;
  int in_flight_wish_ = 0;
  bool in_flight_was_off_ = false;    // whether IMs were off before it
  double next_try_ = 0;               // a switch not gone out is tried again from then on
  bool client_answered_ = true;       // at the last look
  bool unloading_ = false;            // the farewells are said: the window goes after the switch
  bool finishing_ = false;            // closing's tries have begun
  double tries_end_ = 0;              // when they end
  std::string status_;                // shown under the reason
  double idle_ = 0;                   // seconds idled, up to counted_at_
  std::optional<double> counted_at_;  // while idling: when idle_ was last brought up to date
};

}  // namespace app

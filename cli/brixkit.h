// brixkit: any toolkit routine from a shell, against the running client.
//
//   brixkit [--wait SECONDS] [--json] ROUTINE [ARG...]
//   brixkit [--wait SECONDS] --batch          one call a line from standard input
//   brixkit help [ROUTINE] | ROUTINE --help   what a routine does, waits for, gives
//   brixkit status                            the client, who is on, the room, the mailbox
//   brixkit --list | --version | --help | docs
//
// ROUTINE is matched ignoring case; ARGs are positional, in the routine's
// order. The result goes to standard output in UTF-8 (a String as returned,
// a Long in decimal, a Boolean as true/false, a window handle in 0x-hex or
// 0), then the entries of any list or combo box the routine filled, one a
// line; with --json, one JSON object instead. Exit status 0 once the routine
// ran, 2 for a usage error (one line on standard error, and nothing sent to
// the client) or for a routine that did nothing because another program
// held the client's turn past the routine's bound (see aol/core/client_lock.h)
// or left two windows alone that it could not tell apart (aol/core/new_windows.h),
// 3 when no client runs for a routine that needs one (or for status), 4
// when Ctrl-C or Ctrl-Break interrupted it after it had asked the client for
// something (which may still happen), 130 when they interrupted it before.
// With --json every outcome, a failure too, is a JSON object on standard
// output.
#pragma once

#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace cli {

inline constexpr int kRan = 0;
inline constexpr int kUsageError = 2;
inline constexpr int kNoClient = 3;
// Ctrl-C or Ctrl-Break once the routine had sent the client a request (a
// key, a click, a text): the client may still act on it, so a script must
// not take the call for undone.
inline constexpr int kInterruptedAfterAsking = 4;
// Ctrl-C or Ctrl-Break before anything was asked of the client, as shells
// report a program ended by Ctrl-C: nothing happened.
inline constexpr int kInterrupted = 130;

// Runs brixkit on the current platform with its arguments (the program's
// name left out). A batch reads its calls from `in` one line at a time and
// writes each answer as soon as it has it.
int RunBrixkit(const std::vector<std::string>& args, std::istream& in, std::ostream& out,
               std::ostream& err);

// The same with nothing on standard input, keeping what it prints.
int RunBrixkit(const std::vector<std::string>& args, std::string& out, std::string& err);

// How one call written as a batch line went.
enum class LineEnd { kRan, kBlank, kUsageError, kNoClient, kInterrupted, kInterruptedAfterAsking };

// One call written as a --batch line (its words, quoting and --wait; `wait`
// is the bound in force when the line gives none), run on the current
// platform. `members` are those of the JSON object --batch prints for the
// line, after its "line" member and without braces: the routine, its
// arguments and result, or "error". Empty for a blank line. `called` names
// the call in problems ("line 3"). Nothing it meets ends it on an exception.
struct LineAnswer {
  LineEnd end = LineEnd::kRan;
  std::string members;
};
LineAnswer AnswerLine(std::string_view line, std::string_view called,
                      std::optional<double> wait = std::nullopt);

}  // namespace cli
